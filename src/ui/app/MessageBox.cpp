/*
 * Implements the skinned message box and the platform message dialog with one set of button bits
 * and result codes. The skinned box is built with all four answer buttons. Prepare then sizes it
 * to the text, and Arrange shows and places only the requested buttons and picks the Escape answer
 * and the first focus. Both entry functions ask the shared answerer first.
 */
#include "ui/app/MessageBox.h"

#include "ui/app/ImageEx.h"
#include "ui/app/WindowSkin.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>

namespace {
// Designed geometry: 352 × 224 client pixels; the panel holds the label 10
// pixels in and 12 down, so width = 30 + label and height = label + 129.
constexpr int kTitleHeight = 26;
constexpr int kPanelLeft = 5;
constexpr int kLabelLeft = 10;
constexpr int kLabelTop = 12;
constexpr int kHeightBesideLabel = 129;
// Yes and No are 31 pixels tall and OK and Cancel 22, so their rows sit at different distances
// from the bottom; e.g. at height 224 the Yes/No top is 179 and the OK/Cancel top is 184.
constexpr int kYesNoFromBottom = 45;
constexpr int kOkCancelFromBottom = 40;
constexpr int kGap = 20;

DialogAnswerer& Answerer()
{
    static DialogAnswerer answerer;
    return answerer;
}

QString NormaliseLineBreaks(QString text)
{
    // "\r\n" must be replaced first; replacing a lone "\r" first would turn each "\r\n" into two
    // breaks.
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    return text;
}
} // namespace

TFormMsg::TFormMsg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Kestrix Clipfolio");
    skin_ = new WindowSkin(this, 6, 1);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xef, 0xef, 0xef));
    setPalette(palette);
    resize(352, 224);

    skin_->AddPicture(this, "MsgTitleLeft", {0, 0, 160, kTitleHeight}, true);
    // The middle and right title pieces and the close cross get their geometry in Prepare, once
    // the width is known.
    titleMid_ = skin_->AddPicture(this, "MsgTitleMid", {}, true);
    titleRight_ = skin_->AddPicture(this, "MsgTitleRight", {}, true);
    close_ = skin_->AddButton(this, "btnClose", {});

    panel_ = new QWidget(this);
    panel_->setAutoFillBackground(true);
    QPalette white = panel_->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel_->setPalette(white);
    label_ = new QLabel(panel_);
    label_->setTextFormat(Qt::PlainText);
    label_->move(kLabelLeft, kLabelTop);
    QFont font = label_->font();
    font.setBold(true);
    font.setPixelSize(11);
    label_->setFont(font);
    QPalette black = label_->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    label_->setPalette(black);

    yes_ = skin_->AddButton(this, "btnYes", {0, 0, 108, 31});
    no_ = skin_->AddButton(this, "btnNo", {0, 0, 108, 31});
    ok_ = skin_->AddButton(this, "btnOK", {0, 0, 98, 22});
    cancel_ = skin_->AddButton(this, "btnCancel", {0, 0, 98, 22});
    connect(yes_, &TImageEx::Clicked, this, [this] { done(mrYes); });
    connect(no_, &TImageEx::Clicked, this, [this] { done(mrNo); });
    connect(ok_, &TImageEx::Clicked, this, [this] { done(mrOK); });
    connect(cancel_, &TImageEx::Clicked, this, [this] { done(mrCancel); });
    // The close cross answers mrNone, which differs from every button's result.
    connect(close_, &TImageEx::Clicked, this, [this] { done(mrNone); });
}

TImageEx* TFormMsg::Button(int buttonBit) const
{
    switch (buttonBit) {
    case mbYes:
        return yes_;
    case mbNo:
        return no_;
    case mbOK:
        return ok_;
    case mbCancel:
        return cancel_;
    default:
        return close_;
    }
}

void TFormMsg::Prepare(const QString& text, int buttons)
{
    label_->setText(NormaliseLineBreaks(text));
    label_->adjustSize();
    // E.g. a label 200 wide gives max(360, 30 + 200) = 360; one 400 wide gives 430.
    const int width = std::max(kMinimumWidth, 2 * (kPanelLeft + kLabelLeft) + label_->width());
    const int height = label_->height() + kHeightBesideLabel;
    resize(width, height);
    // The white panel spans the label plus 12 pixels above and below it, inset 5 pixels from each
    // side.
    panel_->setGeometry(kPanelLeft, kTitleHeight, width - 2 * kPanelLeft, label_->height() + 2 * kLabelTop);
    // The middle title piece stretches between the fixed left piece, 160 pixels wide, and the
    // right piece, 24 pixels wide.
    titleMid_->setGeometry(160, 0, width - 160 - 24, kTitleHeight);
    titleRight_->setGeometry(width - 24, 0, 24, kTitleHeight);
    close_->setGeometry(width - 18, 7, 13, 12);
    Arrange(buttons);
}

void TFormMsg::Arrange(int buttons)
{
    const int w = width();
    // All four buttons are hidden first, so buttons from an earlier Prepare on the same box do not
    // stay.
    for (TImageEx* b : {yes_, no_, ok_, cancel_})
        b->hide();
    const int yesNoTop = height() - kYesNoFromBottom;
    const int okTop = height() - kOkCancelFromBottom;
    const auto place = [](TImageEx* b, int left, int top) {
        b->move(left, top);
        b->show();
    };
    switch (buttons) {
    case mbYes | mbNo:
        // The right button of a pair is placed first, 10 pixels right of centre, then the left one
        // 20 pixels before it; at width 360, No starts at 190 and Yes at 62.
        place(no_, w / 2 + 10, yesNoTop);
        place(yes_, no_->x() - kGap - yes_->width(), yesNoTop);
        break;
    case mbOK:
        place(ok_, w / 2 - ok_->width() / 2, okTop);
        break;
    case mbYes | mbNo | mbCancel:
        place(no_, w / 2 - no_->width() / 2, yesNoTop);
        place(yes_, no_->x() - kGap - yes_->width(), yesNoTop);
        place(cancel_, no_->x() + no_->width() + kGap, okTop);
        break;
    case mbOK | mbCancel:
        place(cancel_, w / 2 + 10, okTop);
        place(ok_, cancel_->x() - kGap - ok_->width(), okTop);
        break;
    default:
        // Sets the application never uses: offer OK so the box can be answered.
        place(ok_, w / 2 - ok_->width() / 2, okTop);
        break;
    }
    // This reads the hidden flags set above, so it must come after the placing; e.g. Yes and No
    // give mrNo, and a lone Yes falls to the default OK and gives mrOK.
    escapeAnswer_ = !cancel_->isHidden() ? mrCancel : !no_->isHidden() ? mrNo : mrOK;
    // The first answer takes the focus, so Enter gives it and Tab moves on.
    for (TImageEx* b : {yes_, ok_, cancel_})
        if (!b->isHidden()) {
            b->setFocus();
            break;
        }
}

void TFormMsg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    skin_->CentreOnScreen();
}

void TFormMsg::keyPressEvent(QKeyEvent* event)
{
    // Only a bare Escape is handled here; every other key keeps QDialog's handling.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        done(escapeAnswer_);
    else
        QDialog::keyPressEvent(event);
}

int ShowMessageBox(const QString& text, int /*kind*/, int buttons, int /*helpContext*/)
{
    TFormMsg box;
    box.Prepare(text, buttons);
    // The box is prepared before the answerer is asked, so a test can inspect its label and
    // buttons; it never runs modally then.
    if (Answerer())
        return Answerer()({text, buttons, &box, {}});
    return box.exec();
}

int ShowPlatformMessage(QWidget* parent, int kind, const QString& text, int buttons, const QString& title,
                        int defaultButton)
{
    const QString caption = title.isEmpty() ? QStringLiteral("Kestrix Clipfolio") : title;
    if (Answerer())
        return Answerer()({text, buttons, nullptr, caption});
    // Indexed by the mt* kind values 0 to 3; any other kind gets no icon.
    const QMessageBox::Icon icons[] = {QMessageBox::Warning, QMessageBox::Critical, QMessageBox::Information,
                                       QMessageBox::Question};
    QMessageBox::StandardButtons standard;
    if (buttons & mbYes)
        standard |= QMessageBox::Yes;
    if (buttons & mbNo)
        standard |= QMessageBox::No;
    if (buttons & mbOK)
        standard |= QMessageBox::Ok;
    if (buttons & mbCancel)
        standard |= QMessageBox::Cancel;
    QMessageBox box(kind >= 0 && kind <= 3 ? icons[kind] : QMessageBox::NoIcon, caption,
                    NormaliseLineBreaks(text), standard, parent);
    box.setTextFormat(Qt::PlainText);
    // A value with any answer bit set is matched against Yes, No and OK in turn, and anything else
    // becomes Cancel; 0 leaves Qt's own choice of default.
    if (defaultButton & (mbYes | mbNo | mbOK | mbCancel))
        box.setDefaultButton(defaultButton == mbYes  ? QMessageBox::Yes
                             : defaultButton == mbNo ? QMessageBox::No
                             : defaultButton == mbOK ? QMessageBox::Ok
                                                     : QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return mrYes;
    case QMessageBox::No:
        return mrNo;
    case QMessageBox::Ok:
        return mrOK;
    case QMessageBox::Cancel:
        return mrCancel;
    default:
        return mrNone;
    }
}

void SetDialogAnswerer(DialogAnswerer answerer)
{
    Answerer() = std::move(answerer);
}
