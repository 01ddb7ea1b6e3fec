// clipfolio-cli convert INPUT OUTPUT [options]: converts one file the way a
// convert task of the add task dialog would, through the same conversion step.
#include "cli/Command.h"
#include "core/convert/ConversionSettings.h"
#include "core/convert/OutputFormats.h"
#include "core/tasks/TaskSteps.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

#include <functional>
#include <vector>

namespace {
// Runs one step alone: prints the log lines and the progress.
class TerminalStepHost final : public TaskStepHost {
public:
    // Hosts a single task with no task list around it: progress goes to standard error on one
    // rewritten line, and log lines go to standard output.
    explicit TerminalStepHost(TvdwTaskItem& task) : task_(task) {}
    void SetTaskState(int32_t code) override
    {
        // Once the task is at tsBreak, no later state replaces it, so a stop is never overwritten
        // by whatever state the step reports afterwards.
        if (task_.State.load() != tsBreak)
            task_.State = code;
    }
    void RefreshTaskRow() override
    {
        const int64_t percent = task_.Progress.load();
        // Prints only when the percent changed, and the leading "\r" rewrites the same terminal
        // line, so 41% and then 42% show in one place.
        if (percent != shownPercent_) {
            shownPercent_ = percent;
            QTextStream(stderr) << "\rConverting: " << percent << "%" << Qt::flush;
        }
    }
    // There are no other rows to refresh.
    void RefreshAllRows() override {}
    void RunnerLog(const QString& text) override
    {
        // A log line that arrives while a progress line is open first ends that line. Setting -1
        // makes the next percent, even 0, start a fresh progress line below the log text.
        if (shownPercent_ >= 0)
            QTextStream(stderr) << "\n";
        shownPercent_ = -1;
        QTextStream(stdout) << text << "\n" << Qt::flush;
    }
    ManualResetEvent& WakeEvent() override { return wake_; }
    TvdwTaskItem* CurrentTask() const override { return &task_; }

private:
    TvdwTaskItem& task_;
    // The host owns the wake event, so the event lives exactly as long as the host does.
    ManualResetEvent wake_;
    // -1 means no progress line is on screen.
    int64_t shownPercent_ = -1;
};

// The options, each beside the setting of the settings dialog it fills.
struct ConvertOption {
    // The declaration feeds the parser and --help.
    CliOption Declaration;
    // Apply writes the parsed value into the settings.
    std::function<void(ConversionSettings&, const QString& value)> Apply;
};

// The list is built once as a function-local static. Declarations and RunConvert both walk it, so
// the options parsed and the options applied are the same list in the same order.
const std::vector<ConvertOption>& ConvertOptions()
{
    using S = ConversionSettings;
    // Bit rates are kbit/s and become bit/s in a 32-bit field.
    const CliNumberRange kbps{1, 2000000, false};
    static const std::vector<ConvertOption> options = {
        {{"vcodec", "NAME", "Video encoder."}, [](S& s, const QString& v) { s.VideoEncoder = v; }},
        {{"acodec", "NAME", "Audio encoder."}, [](S& s, const QString& v) { s.AudioEncoder = v; }},
        {{"size", "WxH", "Picture size in pixels, each side from 2 to 16384."},
         [](S& s, const QString& v) {
             // "1280x720" gives "1280" from the text before the first x and "720" from the text
             // after it. RunConvert has already matched the WxH form with IsFrameSize before any
             // Apply runs.
             s.ChooseFrameWidth(v.section('x', 0, 0));
             s.ChooseFrameHeight(v.section('x', 1));
         }},
        {{"rate", "R", "Frame rate (a number, a fraction such as 30000/1001, or ntsc/pal)."},
         [](S& s, const QString& v) { s.FrameRate = v; }},
        {{"aspect", "W:H", "Display aspect ratio."}, [](S& s, const QString& v) { s.AspectRatio = v; }},
        {{"vbitrate", "KBPS", "Video bit rate in kbit/s.", {}, kbps}, [](S& s, const QString& v) { s.VideoBitrate = v; }},
        {{"abitrate", "KBPS", "Audio bit rate in kbit/s.", {}, kbps}, [](S& s, const QString& v) { s.AudioBitrate = v; }},
        {{"channels", "N", "Audio channels.", {}, CliNumberRange{1, 8}},
         [](S& s, const QString& v) {
             // The checked flag is what turns the channel count on; the value alone is not enough.
             s.ChannelsChecked = true;
             s.Channels = v;
         }},
        {{"samplerate", "HZ", "Audio sample rate.", {}, CliNumberRange{1000, 384000}},
         [](S& s, const QString& v) { s.SampleRate = v; }},
        {{"volume", "N", "Audio volume; 256 keeps the level.", {}, CliNumberRange{0, 1024}},
         [](S& s, const QString& v) {
             // As with channels, the volume takes effect only with its checked flag set.
             s.VolumeChecked = true;
             s.Volume = v;
         }},
        {{"no-video", "", "Leaves the picture out."}, [](S& s, const QString&) { s.EnableVideo = false; }},
        {{"target", "DISC", "Disc target preset.", {"vcd", "svcd", "dvd"}},
         [](S& s, const QString& v) { s.TargetType = v; }},
        {{"norm", "NORM", "Television norm of the disc target.", NormTypeChoices()},
         [](S& s, const QString& v) { s.NormType = v; }},
    };
    return options;
}

// Runs during static initialisation, for the registration below, and copies only the declarations
// out of the shared list.
std::vector<CliOption> Declarations()
{
    std::vector<CliOption> declarations;
    for (const ConvertOption& option : ConvertOptions())
        declarations.push_back(option.Declaration);
    return declarations;
}

bool IsFrameSize(const QString& text)
{
    // Allowing at most five digits keeps toInt from overflowing. "0x720" fails the minimum of 2,
    // and "20000x720" fails the maximum of 16384.
    static const QRegularExpression pattern("^(\\d{1,5})x(\\d{1,5})$");
    const QRegularExpressionMatch match = pattern.match(text);
    const auto side = [&](int n) { return match.captured(n).toInt(); };
    return match.hasMatch() && side(1) >= 2 && side(1) <= 16384 && side(2) >= 2 && side(2) <= 16384;
}

int RunConvert(const CliArguments& args)
{
    // Exactly two positional arguments exist here, because MinArguments and MaxArguments are both
    // 2.
    const QString input = args.Positional()[0];
    const QString output = QFileInfo(args.Positional()[1]).absoluteFilePath();
    // The extension is lowercased and given a dot, so "out.MP4" becomes ".mp4", and that chooses
    // the output format.
    const QString ext = "." + QFileInfo(output).suffix().toLower();
    if (OutputFormatIndexOfExt(ext) < 0)
        return args.Bad("no output format has the extension " + ext);
    if (args.IsSet("size") && !IsFrameSize(args.Value("size")))
        return args.Bad("--size takes WIDTHxHEIGHT, each from 2 to 16384, not \"" + args.Value("size") + "\"");
    ConversionSettings settings;
    // The format's preset is loaded first, so that the options applied after it override only the
    // settings they name.
    FormatPresets(settings, ext);
    for (const ConvertOption& option : ConvertOptions())
        if (args.IsSet(option.Declaration.Name))
            option.Apply(settings, args.Value(option.Declaration.Name));
    auto task = NewTask();
    task->Kind = tkConvert;
    task->Source = input;
    task->FileSize = QFileInfo(input).size();
    task->ConvertFile = output;
    task->TargetExt = ext;
    task->OutputOptions = ReadOutputOptions(settings);
    CompleteOutputOptions(task->OutputOptions, output, ext);
    TerminalStepHost host(*task);
    // The exit status comes from the task state, not from the reason. A reason is only printed,
    // after the state text.
    const QString reason = ConversionStep(host, *task, {});
    QTextStream(stdout) << StateText(task->State.load()) << "\n";
    if (!reason.isEmpty())
        QTextStream(stderr) << reason << "\n";
    // Only tsConverted counts as success; every other final state exits 1.
    return task->State.load() == tsConverted ? kExitDone : kExitFailed;
}

const CliCommandRegistration registration(
    "convert", {.Arguments = "INPUT OUTPUT",
                .Summary = "Converts INPUT into OUTPUT, whose extension picks the output format and its preset; "
                           "the options change the preset's settings.",
                .Options = Declarations(),
                .MinArguments = 2,
                .MaxArguments = 2,
                .Run = RunConvert,
                .NeedsApplication = false});
} // namespace
