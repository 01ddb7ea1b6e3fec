/*
 * Paints the skin's shared shapes into images: a two-stop or flat background, antialiased text,
 * raised button faces, hover glows and the line-art glyphs. Each function opens its own QPainter
 * on the image and ends it on return, so no pen, brush or font carries over between calls, and a
 * later call simply paints over an earlier one. Colours come from the palette in SkinPainter.h,
 * and shades of them are made with Mix. DrawGlyph lays every glyph out in fractions of a centred
 * square, so a glyph keeps its proportions in any box.
 */
#include "SkinPainter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace Skin {
namespace {
// Blends a towards b channel by channel, with t = 0 giving a and t = 1 giving b. For example, a
// red of 0x2c (0.173) mixed with white at 0.35 gives 0.173 + 0.827 × 0.35 ≈ 0.46. The result is
// always opaque, because the alpha of both inputs is dropped.
QColor Mix(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}

// A page icon: the outline uses the caller's pen, and three ruled lines in the given colour sit at
// 1/4.5, 2/4.5 and 3/4.5 of the height, inset by a fifth of the width on each side.
void Document(QPainter& p, const QRectF& r, const QColor& colour)
{
    // With no brush the page stays hollow, so the second page of Duplicates does not cover the
    // first.
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r, 1.5, 1.5);
    const QPen old = p.pen();
    p.setPen(QPen(colour, 1));
    for (int i = 1; i <= 3; ++i) {
        const double y = r.top() + r.height() * i / 4.5;
        p.drawLine(QPointF(r.left() + r.width() * 0.2, y), QPointF(r.right() - r.width() * 0.2, y));
    }
    // Restores the caller's pen, so the glyph's later strokes keep their width and caps.
    p.setPen(old);
}
} // namespace

void FillGround(QImage& image, Ground ground, int stripY, int stripHeight)
{
    QPainter p(&image);
    if (ground == Ground::Panel || ground == Ground::Body) {
        p.fillRect(image.rect(), ground == Ground::Panel ? kPanel : kBody);
        return;
    }
    // The bottom strip mirrors the title, so the frame meets both in one colour.
    const QColor top = ground == Ground::Title ? kTitleTop : kTitleBottom;
    const QColor bottom = ground == Ground::Title ? kTitleBottom : kTitleTop;
    // Keeps a zero or negative height from putting both ends of the gradient on the same row.
    const double h = std::max(1, stripHeight);
    // The gradient is shifted up by stripY, so image row 0 takes the colour of strip row stripY.
    // For example, with stripY 10 and stripHeight 30, the top row is a third of the way from top
    // to bottom. Rows past the strip's end keep the end colour.
    QLinearGradient g(0, -stripY, 0, -stripY + h);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(image.rect(), g);
}

void DrawText(QImage& image, const QRect& box, const QString& text, const QColor& colour, int pixelSize, bool bold,
              Qt::Alignment alignment)
{
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Qt substitutes another font when this family is not installed, so text metrics can vary
    // between build machines.
    QFont font("DejaVu Sans");
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(box, alignment, text);
}

void DrawButtonFace(QImage& image, const QRect& box, bool highlighted)
{
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts a 1-pixel outline on pixel centres, so it draws crisp.
    const QRectF r = QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    const QColor base = highlighted ? QColor(0x3b, 0x72, 0xb0) : QColor(0x2c, 0x56, 0x8a);
    g.setColorAt(0, Mix(base, Qt::white, 0.35));
    g.setColorAt(0.5, base);
    g.setColorAt(1, Mix(base, Qt::black, 0.25));
    // The corner radius is a third of the height but at most 6. A 12-pixel-high face gets 4, and
    // any face 18 or more pixels high gets 6.
    const double radius = std::min(6.0, r.height() / 3);
    p.setPen(QPen(highlighted ? kAccent : Mix(base, Qt::black, 0.4), highlighted ? 2 : 1));
    p.setBrush(g);
    // A second half-pixel inset keeps the 2-pixel rim of a highlighted face inside the box.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

void DrawHoverGlow(QImage& image, const QRect& box)
{
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = Mix(kTitleTop, Qt::white, 0.18);
    p.setPen(QPen(kAccent, 1.5));
    p.setBrush(fill);
    // The 1-pixel inset keeps the 1.5-pixel accent outline from being clipped at the image edge.
    p.drawRoundedRect(QRectF(box).adjusted(1, 1, -1, -1), 7, 7);
}

void DrawGlyph(QImage& image, Glyph glyph, const QRectF& box, const QColor& colour)
{
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Glyphs are drawn in the largest square centred in the box, so a wide box gives a centred
    // glyph rather than a stretched one.
    const double s = std::min(box.width(), box.height());
    const QRectF b(box.center().x() - s / 2, box.center().y() - s / 2, s, s);
    // The stroke width grows with the square but is never below 1.2. A 22-pixel square gets 2, and
    // an 11-pixel one gets 1.2.
    const double w = std::max(1.2, s / 11);
    p.setPen(QPen(colour, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // Maps fractions of the square to points: at(0, 0) is its top-left and at(1, 1) is its
    // bottom-right.
    const auto at = [&](double x, double y) { return QPointF(b.left() + b.width() * x, b.top() + b.height() * y); };
    // Fills a closed polygon in the glyph colour without touching the pen. The list must hold at
    // least one point because the first point is read unconditionally, and every call here passes
    // three or four.
    const auto fill = [&](std::initializer_list<QPointF> points) {
        QPainterPath path;
        auto it = points.begin();
        path.moveTo(*it);
        for (++it; it != points.end(); ++it)
            path.lineTo(*it);
        path.closeSubpath();
        p.fillPath(path, colour);
    };
    switch (glyph) {
    case Glyph::None:
        break;
    case Glyph::Search:
        p.drawEllipse(QRectF(at(0.1, 0.1), at(0.62, 0.62)));
        p.setPen(QPen(colour, w * 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(at(0.58, 0.58), at(0.88, 0.88));
        break;
    case Glyph::Upload:
    case Glyph::Download: {
        p.drawPolyline(QPolygonF({at(0.1, 0.62), at(0.1, 0.9), at(0.9, 0.9), at(0.9, 0.62)}));
        p.setPen(QPen(colour, w * 1.6, Qt::SolidLine, Qt::RoundCap));
        const bool up = glyph == Glyph::Upload;
        p.drawLine(at(0.5, up ? 0.72 : 0.08), at(0.5, up ? 0.2 : 0.6));
        fill(up ? std::initializer_list<QPointF>{at(0.5, 0.05), at(0.28, 0.3), at(0.72, 0.3)}
                : std::initializer_list<QPointF>{at(0.5, 0.75), at(0.28, 0.5), at(0.72, 0.5)});
        break;
    }
    case Glyph::Convert:
        // Qt arc angles are in sixteenths of a degree. These two 150° arcs leave 30° gaps where
        // the filled arrowheads sit.
        p.drawArc(QRectF(at(0.12, 0.12), at(0.88, 0.88)), 30 * 16, 150 * 16);
        p.drawArc(QRectF(at(0.12, 0.12), at(0.88, 0.88)), 210 * 16, 150 * 16);
        fill({at(0.93, 0.28), at(0.7, 0.26), at(0.88, 0.48)});
        fill({at(0.07, 0.72), at(0.3, 0.74), at(0.12, 0.52)});
        break;
    case Glyph::Manager:
        p.drawEllipse(QRectF(at(0.33, 0.08), at(0.67, 0.42)));
        // The arc's rectangle reaches below the square, but only its upper half (0° to 180°) is
        // drawn, so the shoulders end at the rectangle's middle height.
        p.drawArc(QRectF(at(0.15, 0.5), at(0.85, 1.2)), 0, 180 * 16);
        break;
    case Glyph::Capture:
        p.drawRoundedRect(QRectF(at(0.06, 0.28), at(0.66, 0.78)), 2, 2);
        fill({at(0.7, 0.53), at(0.94, 0.3), at(0.94, 0.76)});
        p.drawEllipse(QRectF(at(0.22, 0.42), at(0.42, 0.62)));
        break;
    case Glyph::Play:
        p.drawEllipse(QRectF(at(0.06, 0.06), at(0.94, 0.94)));
        fill({at(0.4, 0.28), at(0.74, 0.5), at(0.4, 0.72)});
        break;
    case Glyph::Duplicates:
        Document(p, QRectF(at(0.08, 0.06), at(0.58, 0.7)), colour);
        Document(p, QRectF(at(0.42, 0.3), at(0.92, 0.94)), colour);
        // The cross always uses the accent colour, whatever colour was passed for the rest of the
        // glyph.
        p.setPen(QPen(Skin::kAccent, w * 1.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(at(0.55, 0.5), at(0.8, 0.75));
        p.drawLine(at(0.8, 0.5), at(0.55, 0.75));
        break;
    case Glyph::Shred:
        Document(p, QRectF(at(0.22, 0.04), at(0.78, 0.46)), colour);
        p.drawRect(QRectF(at(0.08, 0.46), at(0.92, 0.58)));
        for (int i = 0; i < 5; ++i) {
            const double x = 0.2 + i * 0.15;
            p.drawLine(at(x, 0.64), at(x, 0.94));
        }
        break;
    case Glyph::Start:
        fill({at(0.22, 0.1), at(0.88, 0.5), at(0.22, 0.9)});
        break;
    case Glyph::Stop:
        p.fillRect(QRectF(at(0.18, 0.18), at(0.82, 0.82)), colour);
        break;
    case Glyph::Skip:
        fill({at(0.08, 0.15), at(0.5, 0.5), at(0.08, 0.85)});
        fill({at(0.45, 0.15), at(0.87, 0.5), at(0.45, 0.85)});
        p.fillRect(QRectF(at(0.86, 0.15), at(0.96, 0.85)), colour);
        break;
    case Glyph::Close:
    case Glyph::Cross:
        p.drawLine(at(0.2, 0.2), at(0.8, 0.8));
        p.drawLine(at(0.8, 0.2), at(0.2, 0.8));
        break;
    case Glyph::Minimize:
        p.drawLine(at(0.2, 0.78), at(0.8, 0.78));
        break;
    case Glyph::ArrowUp:
        fill({at(0.5, 0.25), at(0.15, 0.7), at(0.85, 0.7)});
        break;
    case Glyph::ArrowDown:
        fill({at(0.5, 0.75), at(0.15, 0.3), at(0.85, 0.3)});
        break;
    case Glyph::ArrowLeft:
        fill({at(0.25, 0.5), at(0.7, 0.15), at(0.7, 0.85)});
        break;
    case Glyph::ArrowRight:
        fill({at(0.75, 0.5), at(0.3, 0.15), at(0.3, 0.85)});
        break;
    case Glyph::MoveUp:
        p.drawLine(at(0.2, 0.15), at(0.8, 0.15));
        fill({at(0.5, 0.3), at(0.15, 0.8), at(0.85, 0.8)});
        break;
    case Glyph::MoveDown:
        p.drawLine(at(0.2, 0.85), at(0.8, 0.85));
        fill({at(0.5, 0.7), at(0.15, 0.2), at(0.85, 0.2)});
        break;
    case Glyph::Check:
        p.setPen(QPen(colour, w * 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({at(0.15, 0.55), at(0.4, 0.8), at(0.88, 0.22)}));
        break;
    case Glyph::Clear:
        p.drawRect(QRectF(at(0.25, 0.28), at(0.75, 0.92)));
        p.drawLine(at(0.12, 0.2), at(0.88, 0.2));
        p.drawLine(at(0.4, 0.08), at(0.6, 0.08));
        p.drawLine(at(0.42, 0.4), at(0.42, 0.8));
        p.drawLine(at(0.58, 0.4), at(0.58, 0.8));
        break;
    case Glyph::Hide:
        p.drawPolyline(QPolygonF({at(0.15, 0.3), at(0.5, 0.65), at(0.85, 0.3)}));
        p.drawLine(at(0.15, 0.85), at(0.85, 0.85));
        break;
    case Glyph::Log:
        Document(p, QRectF(at(0.18, 0.05), at(0.82, 0.95)), colour);
        break;
    case Glyph::Help:
    case Glyph::About: {
        p.drawEllipse(QRectF(at(0.05, 0.05), at(0.95, 0.95)));
        QFont font("DejaVu Sans");
        // The letter is 0.7 of the square's side but never smaller than 6 pixels.
        font.setPixelSize(std::max(6, int(s * 0.7)));
        font.setBold(true);
        p.setFont(font);
        p.drawText(b, Qt::AlignCenter, glyph == Glyph::Help ? "?" : "i");
        break;
    }
    case Glyph::Update:
        // A 280° arc starting at 60° leaves its gap at the upper right, where the arrowhead is
        // filled.
        p.drawArc(QRectF(at(0.12, 0.12), at(0.88, 0.88)), 60 * 16, 280 * 16);
        fill({at(0.78, 0.02), at(0.8, 0.4), at(0.48, 0.22)});
        break;
    case Glyph::Open:
        p.drawPolyline(QPolygonF({at(0.06, 0.82), at(0.06, 0.18), at(0.38, 0.18), at(0.46, 0.3), at(0.84, 0.3),
                                  at(0.84, 0.42)}));
        fill({at(0.06, 0.82), at(0.22, 0.42), at(0.96, 0.42), at(0.8, 0.82)});
        break;
    case Glyph::Pause:
        p.fillRect(QRectF(at(0.22, 0.15), at(0.42, 0.85)), colour);
        p.fillRect(QRectF(at(0.58, 0.15), at(0.78, 0.85)), colour);
        break;
    }
}

} // namespace Skin
