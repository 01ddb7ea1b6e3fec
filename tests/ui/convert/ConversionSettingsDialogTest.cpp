// The conversion settings dialog bound to its settings record.
#include "ui/app/ImageEx.h"
#include "ui/convert/ConversionSettingsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// Chooses an entry the way the user does (the list reports it as activated).
void Choose(QComboBox* list, const QString& text)
{
    // Fails the test if the text is not an entry, instead of selecting index -1.
    const int index = list->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    list->setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, which a user's pick does; emitting it runs
    // the handlers tied to that signal.
    emit list->activated(index);
}
} // namespace

TEST(ConversionSettingsDialog, DefaultsListsAndHiddenControls)
{
    TForm_VCS vcs;
    EXPECT_EQ(vcs.windowTitle(), "Convert Video Advanced Setting");
    EXPECT_EQ(vcs.TargetTypeList()->currentText(), "<Ignore>");
    EXPECT_FALSE(vcs.NormTypeList()->isEnabled());
    // The entry counts of the two encoder lists; adding or removing an encoder changes these
    // numbers.
    EXPECT_EQ(vcs.VideoEncoderList()->count(), 46);
    EXPECT_EQ(vcs.AudioEncoderList()->count(), 41);
    EXPECT_EQ(vcs.FrameWidthList()->count(), 122); // "<No Change>", 64 to 1984 by 16
    EXPECT_TRUE(vcs.FrameRateList()->isEditable());
    EXPECT_FALSE(vcs.AspectRatioList()->isEditable());
    EXPECT_EQ(vcs.VolumeField()->text(), "255");
    EXPECT_FALSE(vcs.VolumeField()->isEnabled());
    // These controls exist but are hidden in the plain dialog; the presets of the add task dialog
    // still set them.
    EXPECT_TRUE(vcs.EnableVideoBox()->isHidden());
    EXPECT_TRUE(vcs.EnableAudioBox()->isHidden());
    EXPECT_TRUE(vcs.DefaultButton()->isHidden());

    vcs.VolumeBox()->setChecked(true);
    EXPECT_TRUE(vcs.VolumeField()->isEnabled());
    vcs.ChannelsBox()->setChecked(true);
    vcs.ChannelsField()->setText("two");
    // Text that is not a number is read as 2 channels.
    EXPECT_EQ(vcs.ReadOptions().AudioChannels, 2);
    // The default button still works while hidden, clearing the channels and volume.
    vcs.DefaultButton()->click();
    EXPECT_FALSE(vcs.ChannelsBox()->isChecked());
    EXPECT_FALSE(vcs.VolumeField()->isEnabled());
}

TEST(ConversionSettingsDialog, FrameSizeListsFollowEachOther)
{
    TForm_VCS vcs;
    Choose(vcs.FrameWidthList(), "352");
    // Choosing a width sets the same height, giving a square until a height is picked.
    EXPECT_EQ(vcs.FrameHeightList()->currentText(), "352");
    Choose(vcs.FrameHeightList(), "288");
    EXPECT_EQ(vcs.FrameWidthList()->currentText(), "352");
    // Width and height join as widthxheight; setting either to <No Change> clears both and gives
    // an empty size.
    EXPECT_EQ(vcs.ReadOptions().FrameSize, "352x288");
    Choose(vcs.FrameHeightList(), "<No Change>");
    EXPECT_EQ(vcs.FrameWidthList()->currentText(), "<No Change>");
    EXPECT_TRUE(vcs.ReadOptions().FrameSize.isEmpty());
}

TEST(ConversionSettingsDialog, TargetAndNormShowAndReadBack)
{
    TForm_VCS vcs;
    Choose(vcs.TargetTypeList(), "dvd");
    EXPECT_TRUE(vcs.NormTypeList()->isEnabled());
    Choose(vcs.NormTypeList(), "ntsc");
    vcs.VideoBitrateList()->setCurrentText("800");
    // Bitrates are entered in thousands: 800 becomes 800000 and 12.2 becomes 12200.
    vcs.AudioBitrateList()->setCurrentText("12.2");
    const TOutputOptions options = vcs.ReadOptions();
    EXPECT_EQ(options.TargetType, 3);
    EXPECT_EQ(options.NormType, 2);
    EXPECT_EQ(options.VideoBitrate, 800000);
    EXPECT_EQ(options.AudioBitrate, 12200);

    TForm_VCS shown;
    shown.ShowOptions(options);
    EXPECT_EQ(shown.TargetTypeList()->currentText(), "dvd");
    EXPECT_EQ(shown.NormTypeList()->currentText(), "ntsc");
    EXPECT_TRUE(shown.NormTypeList()->isEnabled());
    // Shown back with two decimals, 800000 appears as 800.00.
    EXPECT_EQ(shown.VideoBitrateList()->currentText(), "800.00");

    TOutputOptions odd;
    odd.VideoCodec = "notanencoder";
    odd.DisableAudio = true;
    shown.ShowOptions(odd);
    // An unknown codec leaves no entry selected rather than adding one.
    EXPECT_EQ(shown.VideoEncoderList()->currentIndex(), -1); // no such entry
    EXPECT_FALSE(shown.EnableAudioBox()->isChecked());
}

TEST(ConversionSettingsDialog, OkHidesAShownDialog)
{
    TForm_VCS vcs;
    vcs.show();
    QTest::mouseClick(vcs.OkButton(), Qt::LeftButton, {}, vcs.OkButton()->rect().center());
    EXPECT_FALSE(vcs.isVisible());
    vcs.show();
    QTest::mouseClick(vcs.CloseButton(), Qt::LeftButton, {}, vcs.CloseButton()->rect().center());
    EXPECT_FALSE(vcs.isVisible());
}
