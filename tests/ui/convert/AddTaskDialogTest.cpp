// The add task dialog: modes, the address check, formats with their
// presets, the input file, the OK checks and the filled task.
#include "core/app/DataFolder.h"
#include "core/app/Settings.h"
#include "core/convert/OutputFormats.h"
#include "core/tasks/TaskItem.h"
#include "core/upload/AccountStore.h"
#include "support/MediaClips.h"
#include "support/TempEnvironment.h"
#include "ui/DialogSeams.h"
#include "ui/UiTestSeams.h"
#include "ui/app/ImageEx.h"
#include "ui/convert/AddTaskDialog.h"
#include "ui/convert/ConversionSettingsDialog.h"
#include "ui/upload/AccountFieldsGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

namespace {
// The video id AbC123 is what the expected file names yt_AbC123.* are built from.
const QString kYouTube = "http://www.youtube.com/watch?v=AbC123";

void Click(QWidget* button)
{
    // Sends a real left click at the widget's centre, through the same mouse handling a user's
    // click takes, rather than calling a slot.
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

void ChooseFormat(TForm_AddTask& dialog, const QString& ext)
{
    // Unlike a user's pick, setCurrentIndex emits no activated signal, so the presets the tests
    // check must follow from the index change alone.
    dialog.FormatList()->setCurrentIndex(OutputFormatIndexOfExt(ext));
}
} // namespace

class AddTaskDialogTest : public TempEnvironmentTest {
protected:
    void SetUp() override
    {
        // Runs after the member dialog is constructed, so the layout is in place before the tests
        // call Open.
        EnsureProgramFolderLayout();
        // Showing the dialog lets isVisible report its children's state and lets clicks reach
        // them.
        dialog.show();
    }

    // Declared before dialog, so it is built before the dialog and destroyed after it, catching
    // every message the dialog raises.
    ScriptedDialogs messages;
    TForm_AddTask dialog;
};

TEST_F(AddTaskDialogTest, ModesChooseThePageAndTitle)
{
    // Kind 0 fixes no mode: both choices show and download is picked.
    dialog.Open(nullptr, 0);
    EXPECT_EQ(dialog.TitleLabel()->text(), "Task");
    EXPECT_TRUE(dialog.DownloadChoice()->isVisible());
    EXPECT_TRUE(dialog.DownloadChoice()->isChecked());
    EXPECT_EQ(dialog.Pages()->currentWidget()->objectName(), "WebURL");
    // Convert mode checks and disables the convert box, so conversion cannot be turned off there.
    dialog.ConvertChoice()->click();
    EXPECT_EQ(dialog.Pages()->currentWidget()->objectName(), "LocalFile");
    EXPECT_TRUE(dialog.ConvertBox()->isChecked());
    EXPECT_FALSE(dialog.ConvertBox()->isEnabled());

    // A fixed mode hides its own choice and sets its own title.
    dialog.Open(nullptr, tkDownload);
    EXPECT_EQ(dialog.TitleLabel()->text(), "Download a Video");
    EXPECT_FALSE(dialog.DownloadChoice()->isVisible());
    EXPECT_EQ(dialog.Pages()->currentWidget()->objectName(), "WebURL");

    dialog.Open(nullptr, tkConvert);
    EXPECT_EQ(dialog.TitleLabel()->text(), "Convert Video");
    EXPECT_FALSE(dialog.ConvertChoice()->isVisible());
    EXPECT_EQ(dialog.Pages()->currentWidget()->objectName(), "LocalFile");
    // Entries read extension, backslash, description; .mp4 is the default, and the output folder
    // starts at the common videos folder.
    EXPECT_EQ(dialog.FormatList()->currentText(), ".mp4\\iPod PSP iPhone Video");
    EXPECT_EQ(dialog.FolderBox()->text(), CommonVideosFolder());
}

TEST_F(AddTaskDialogTest, SiteNamesOpenTheirHomePages)
{
    // RecordedShell collects, in order, what the dialog asks the shell to open.
    RecordedShell shell;
    dialog.Open(nullptr, tkDownload);
    Click(dialog.findChild<QLabel*>("Label_YouTubeURL"));
    Click(dialog.findChild<QLabel*>("Label_YahooURL"));
    EXPECT_EQ(shell.opened, QStringList({"http://www.youtube.com/", "http://video.yahoo.com/"}));
}

TEST_F(AddTaskDialogTest, YouTubeAddressProposesFlvThenTheChosenFormat)
{
    dialog.Open(nullptr, tkDownload);
    EXPECT_FALSE(dialog.AccountGroup()->isVisible());
    // Typing an address parses it at once: the file name becomes a site prefix, the id and .flv,
    // and the account fields appear for this site.
    dialog.AddressBox()->setEditText(kYouTube);
    EXPECT_EQ(dialog.FileNameBox()->text(), "yt_AbC123.flv");
    EXPECT_EQ(dialog.VerdictLabel()->text(), "This video file is from YouTube");
    EXPECT_TRUE(dialog.AccountGroup()->isVisible());
    EXPECT_FALSE(dialog.ConvertBox()->isChecked());
    EXPECT_FALSE(dialog.FormatList()->isEnabled());

    // Turning conversion on swaps the extension for the chosen format's, .mp4 by default; turning
    // it off restores .flv.
    dialog.ConvertBox()->click();
    EXPECT_EQ(dialog.FileNameBox()->text(), "yt_AbC123.mp4");
    EXPECT_TRUE(dialog.FormatList()->isEnabled());
    EXPECT_TRUE(dialog.SettingsButton()->isEnabled());
    dialog.ConvertBox()->click();
    EXPECT_EQ(dialog.FileNameBox()->text(), "yt_AbC123.flv");

    // Another known site gives its own prefix and hides the account group, which shows only for
    // the first site's addresses.
    dialog.AddressBox()->setEditText("http://video.google.com/videoplay?docid=42");
    EXPECT_EQ(dialog.FileNameBox()->text(), "gl_42.flv");
    EXPECT_FALSE(dialog.AccountGroup()->isVisible());
}

TEST_F(AddTaskDialogTest, Mp3ClearsVideoAndSetsItsAudio)
{
    dialog.Open(nullptr, tkDownload);
    dialog.AddressBox()->setEditText(kYouTube);
    dialog.ConvertBox()->click();
    // The .mp3 preset turns video off and sets 44100, 64 and libmp3lame, and the file name follows
    // the format.
    ChooseFormat(dialog, ".mp3");
    const TForm_VCS& vcs = *dialog.Settings();
    EXPECT_FALSE(vcs.EnableVideoBox()->isChecked());
    EXPECT_EQ(vcs.SampleRateList()->currentText(), "44100");
    EXPECT_EQ(vcs.AudioBitrateList()->currentText(), "64");
    EXPECT_EQ(vcs.AudioEncoderList()->currentText(), "libmp3lame");
    EXPECT_EQ(dialog.FileNameBox()->text(), "yt_AbC123.mp3");
    // ReadOptions turns the list texts into numbers: the 64 shown in the bitrate list is read as
    // 64000.
    const TOutputOptions options = vcs.ReadOptions();
    EXPECT_TRUE(options.DisableVideo);
    EXPECT_EQ(options.AudioSampleRate, 44100);
    EXPECT_EQ(options.AudioBitrate, 64000);
}

TEST_F(AddTaskDialogTest, AviAfter3gpResetsTheAudioAndFrameSettings)
{
    dialog.Open(nullptr, tkConvert);
    // Choosing .3gp first fills the channels and a 352 frame width, so the .avi choice below has
    // something to clear.
    ChooseFormat(dialog, ".3gp");
    const TForm_VCS& vcs = *dialog.Settings();
    ASSERT_TRUE(vcs.ChannelsBox()->isChecked());
    ASSERT_EQ(vcs.FrameWidthList()->currentText(), "352");
    // A format change resets audio and frame settings to <No Change> and channels to an unchecked
    // 2, then applies its own preset, here only wmv2 for video.
    ChooseFormat(dialog, ".avi");
    EXPECT_FALSE(vcs.ChannelsBox()->isChecked());
    EXPECT_FALSE(vcs.ChannelsField()->isEnabled());
    EXPECT_EQ(vcs.ChannelsField()->text(), "2");
    EXPECT_EQ(vcs.SampleRateList()->currentText(), "<No Change>");
    EXPECT_EQ(vcs.AudioBitrateList()->currentText(), "<No Change>");
    EXPECT_EQ(vcs.AudioEncoderList()->currentText(), "<No Change>");
    EXPECT_EQ(vcs.FrameWidthList()->currentText(), "<No Change>");
    EXPECT_EQ(vcs.FrameHeightList()->currentText(), "<No Change>");
    EXPECT_EQ(vcs.VideoEncoderList()->currentText(), "wmv2");

    ChooseFormat(dialog, ".h264"); // no preset beyond the reset
    // The reset covers the video encoder and the enable-video box too, so .avi's wmv2 is gone.
    EXPECT_EQ(vcs.VideoEncoderList()->currentText(), "<No Change>");
    EXPECT_TRUE(vcs.EnableVideoBox()->isChecked());
}

TEST_F(AddTaskDialogTest, FolderWithDoubledSeparatorsIsRememberedWithSingleOnes)
{
    dialog.Open(nullptr, tkDownload);
    dialog.AddressBox()->setEditText(kYouTube);
    dialog.ConvertBox()->click();
    // Doubled and tripled slashes are collapsed, and a trailing slash is added, before the folder
    // is saved as the default and used for the output path.
    dialog.FolderBox()->setText(env.Root() + "my//videos///today");
    Click(dialog.OkButton());
    // On failure the asked messages are printed, to show which check refused OK.
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.asked.join('|').toStdString();
    EXPECT_EQ(ReadDefaultDownloadPath(QString()), env.Root() + "my/videos/today/");

    const auto task = dialog.TakeCreatedTask();
    ASSERT_TRUE(task);
    // Kind is a bit set: download and convert together.
    EXPECT_EQ(task->Kind, tkDownload | tkConvert);
    EXPECT_EQ(task->ConvertFile, env.Root() + "my/videos/today/yt_AbC123.mp4");
    // The download goes to DlTemp under the program folder, with .flv appended to the output name,
    // so it stays apart from the converted file.
    EXPECT_EQ(task->DownloadFile, ProgramFolder() + "DlTemp/yt_AbC123.mp4.flv");
    EXPECT_EQ(task->TargetExt, ".mp4");
    EXPECT_EQ(task->OutputOptions.VideoCodec, "mpeg4");
    // A successful OK also adds the address to the history.
    EXPECT_TRUE(UrlHistoryContains(kYouTube));
}

TEST_F(AddTaskDialogTest, ConvertModeRefusesAMissingFile)
{
    dialog.Open(nullptr, tkConvert);
    // The input name alone is enough to derive missing.mp4, but OK also checks that the file
    // exists.
    dialog.InputFileBox()->setText(env.Root() + "missing.avi");
    EXPECT_EQ(dialog.FileNameBox()->text(), "missing.mp4");
    double opacityWhileAsked = 1;
    // Records the opacity while the warning is up, to check that the dialog dims itself like a
    // skinned window.
    messages.onAsk = [&](const DialogRequest&) { opacityWhileAsked = dialog.windowOpacity(); };
    Click(dialog.OkButton());
    EXPECT_NEAR(opacityWhileAsked, 140 / 255.0, 0.01);
    EXPECT_EQ(messages.asked, QStringList({"Please enter the File Name of the local video!"}));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // No task is made when OK is refused.
    EXPECT_FALSE(dialog.TakeCreatedTask());

    // Download mode with an empty address gives its own message.
    dialog.Open(nullptr, tkDownload);
    Click(dialog.OkButton());
    EXPECT_EQ(messages.asked.last(), "Please enter the URL of the video!");
}

TEST_F(AddTaskDialogTest, InputFileShowsItsMediaSummary)
{
    const QString clip = env.Root() + "clip.mkv";
    ASSERT_TRUE(MakeTestClip(clip));
    ScriptedFileChooser files;
    // The chooser returns this clip on its next call and records the folder it was started in.
    files.next = {clip};
    dialog.Open(nullptr, tkConvert);
    dialog.InputFileBox()->setText(env.Root() + "start.avi");
    Click(dialog.InputFileButton());
    // The start folder is that of the name already typed, even though start.avi does not exist.
    EXPECT_EQ(files.startFolders, QStringList({env.Root()}));
    EXPECT_EQ(dialog.InputFileBox()->text(), clip);
    EXPECT_EQ(dialog.FileNameBox()->text(), "clip.mp4");
    // Picking a file fills the media summary from the file itself.
    EXPECT_TRUE(dialog.MediaSummaryBox()->toPlainText().contains("clip.mkv"));

    Click(dialog.OkButton());
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    const auto task = dialog.TakeCreatedTask();
    EXPECT_EQ(task->Kind, tkConvert);
    EXPECT_EQ(task->Source, clip);
    // FileSize is read with load(); the task made holds a nonzero size for the chosen clip.
    EXPECT_GT(task->FileSize.load(), 0);
}

TEST_F(AddTaskDialogTest, UnknownDirectLinkStillMakesADownloadTask)
{
    dialog.Open(nullptr, tkDownload);
    dialog.AddressBox()->setEditText(kYouTube);
    dialog.ConvertBox()->click();
    // An address that matches no site disables and clears conversion, but the name from the link
    // is kept.
    dialog.AddressBox()->setEditText("http://example.org/files/notes.txt");
    EXPECT_EQ(dialog.VerdictLabel()->text(), "Please specify a correct video URL");
    EXPECT_FALSE(dialog.ConvertBox()->isEnabled());
    EXPECT_FALSE(dialog.ConvertBox()->isChecked());
    EXPECT_EQ(dialog.FileNameBox()->text(), "notes.txt");
    // OK still accepts it: the link is downloaded as it is, with its own extension.
    Click(dialog.OkButton());
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    const auto task = dialog.TakeCreatedTask();
    EXPECT_EQ(task->Kind, tkDownload);
    EXPECT_EQ(task->DownloadExt, ".txt");
    EXPECT_TRUE(task->DownloadFile.endsWith("/notes.txt"));
}

TEST_F(AddTaskDialogTest, HistoryFillsTheDropDownAndClearingEmptiesIt)
{
    // Both saved addresses fill the drop-down when the dialog opens, and picking one parses it
    // like typed text.
    AddUrlHistory("http://example.org/a.avi");
    AddUrlHistory(kYouTube);
    dialog.Open(nullptr, tkDownload);
    EXPECT_EQ(dialog.AddressBox()->count(), 2);
    dialog.AddressBox()->setCurrentIndex(dialog.AddressBox()->findText(kYouTube));
    EXPECT_EQ(dialog.FileNameBox()->text(), "yt_AbC123.flv");

    // Clearing empties the list, the edit text, the verdict, the account group and the saved
    // history.
    Click(dialog.ClearHistoryButton());
    EXPECT_EQ(dialog.AddressBox()->count(), 0);
    EXPECT_TRUE(dialog.AddressBox()->currentText().isEmpty());
    EXPECT_EQ(dialog.VerdictLabel()->text(), "...");
    EXPECT_FALSE(dialog.AccountGroup()->isVisible());
    QStringList history;
    ReadUrlHistory(history);
    EXPECT_TRUE(history.isEmpty());
}

TEST_F(AddTaskDialogTest, EditingShowsTheTaskAndChangesItOnlyOnOk)
{
    // An existing task is passed to Open; the dialog shows its fields but writes nothing back
    // until OK.
    auto task = NewTask();
    task->Kind = tkDownload | tkConvert;
    task->Source = kYouTube;
    task->UserName = "bob";
    task->Password = "secret";
    task->ConvertFile = env.Root() + "out/film.vob";
    task->TargetExt = ".vob";
    // TargetType 3 and NormType 2 are shown below as dvd and ntsc, and the norm list is enabled
    // because a target is set.
    task->OutputOptions.TargetType = 3;
    task->OutputOptions.NormType = 2;
    dialog.Open(task.get(), task->Kind);
    EXPECT_TRUE(dialog.ConvertBox()->isChecked());
    EXPECT_EQ(dialog.FileNameBox()->text(), "film.vob");
    EXPECT_EQ(dialog.FolderBox()->text(), env.Root() + "out/");
    EXPECT_EQ(dialog.FormatList()->currentText(), ".vob\\Versioned Object Base");
    EXPECT_EQ(dialog.Settings()->TargetTypeList()->currentText(), "dvd");
    EXPECT_EQ(dialog.Settings()->NormTypeList()->currentText(), "ntsc");
    EXPECT_TRUE(dialog.Settings()->NormTypeList()->isEnabled());
    EXPECT_EQ(dialog.Account()->UserName(), "bob");
    EXPECT_EQ(dialog.Account()->Password(), "secret");

    dialog.FileNameBox()->setText("renamed.vob");
    EXPECT_EQ(task->ConvertFile, env.Root() + "out/film.vob"); // not before OK
    Click(dialog.OkButton());
    EXPECT_EQ(task->ConvertFile, env.Root() + "out/renamed.vob");
    // Fields the user did not touch keep their values after OK.
    EXPECT_EQ(task->OutputOptions.TargetType, 3);
    EXPECT_EQ(task->OutputOptions.NormType, 2);

    // An unknown extension matches no format entry, so the list selects nothing and reports index
    // -1.
    task->TargetExt = ".xyz";
    dialog.Open(task.get(), task->Kind);
    EXPECT_EQ(dialog.FormatList()->currentIndex(), -1);
}

TEST_F(AddTaskDialogTest, AccountIsSavedOnlyForYouTubeAddresses)
{
    dialog.Open(nullptr, tkDownload);
    dialog.AddressBox()->setEditText(kYouTube);
    // Spaces around the user name are trimmed in both the task and the saved default account.
    dialog.Account()->UserNameBox()->setEditText(" Alice ");
    dialog.Account()->PasswordField()->setText("pw1");
    Click(dialog.OkButton());
    const auto task = dialog.TakeCreatedTask();
    EXPECT_EQ(task->UserName, "Alice");
    EXPECT_EQ(task->Password, "pw1");
    // OK also stores the account as the default, which a new dialog loads when opened.
    EXPECT_EQ(ReadDefaultAccount().UserName, "Alice");
    EXPECT_EQ(ReadDefaultAccount().Password, "pw1");

    // A new dialog starts with the default account.
    TForm_AddTask again;
    again.Open(nullptr, tkDownload);
    EXPECT_EQ(again.Account()->UserName(), "Alice");
    EXPECT_EQ(again.Account()->Password(), "pw1");
}
