// clipfolio-cli convert INPUT OUTPUT [options]: converts one file the way a
// convert task of the add task dialog would, through the same conversion step.
#include "cli/Command.h"
#include "core/convert/ConversionSettings.h"
#include "core/convert/OutputFormats.h"
#include "core/tasks/TaskSteps.h"

#include <QFileInfo>
#include <QTextStream>

namespace {
// Runs one step alone: prints the log lines and the progress.
class TerminalStepHost final : public TaskStepHost {
public:
    explicit TerminalStepHost(TvdwTaskItem& task) : task_(task) {}
    void SetTaskState(int32_t code) override
    {
        if (task_.State.load() != tsBreak)
            task_.State = code;
    }
    void RefreshTaskRow() override
    {
        const int64_t percent = task_.Progress.load();
        if (percent != shownPercent_) {
            shownPercent_ = percent;
            QTextStream(stderr) << "\rConverting: " << percent << "%" << Qt::flush;
        }
    }
    void RefreshAllRows() override {}
    void RunnerLog(const QString& text) override
    {
        if (shownPercent_ >= 0)
            QTextStream(stderr) << "\n";
        shownPercent_ = -1;
        QTextStream(stdout) << text << "\n" << Qt::flush;
    }
    ManualResetEvent& WakeEvent() override { return wake_; }
    TvdwTaskItem* CurrentTask() const override { return &task_; }

private:
    TvdwTaskItem& task_;
    ManualResetEvent wake_;
    int64_t shownPercent_ = -1;
};

// Applies one "--name value" option as the settings dialog would; false
// for an unknown option.
bool ApplyOption(ConversionSettings& s, const QString& name, const QString& value)
{
    if (name == "--vcodec") s.VideoEncoder = value;
    else if (name == "--acodec") s.AudioEncoder = value;
    else if (name == "--size") {
        s.ChooseFrameWidth(value.section('x', 0, 0));
        s.ChooseFrameHeight(value.section('x', 1));
    } else if (name == "--rate") s.FrameRate = value;
    else if (name == "--aspect") s.AspectRatio = value;
    else if (name == "--vbitrate") s.VideoBitrate = value;
    else if (name == "--abitrate") s.AudioBitrate = value;
    else if (name == "--channels") {
        s.ChannelsChecked = true;
        s.Channels = value;
    } else if (name == "--samplerate") s.SampleRate = value;
    else if (name == "--volume") {
        s.VolumeChecked = true;
        s.Volume = value;
    } else if (name == "--target") s.TargetType = value;
    else if (name == "--norm") s.NormType = value;
    else return false;
    return true;
}

int Usage(const QString& problem)
{
    return BadArguments("convert", problem);
}

int RunConvert(const QStringList& args)
{
    if (args.size() < 2)
        return Usage("INPUT and OUTPUT are needed");
    const QString input = args[0];
    const QString output = QFileInfo(args[1]).absoluteFilePath();
    const QString ext = "." + QFileInfo(output).suffix().toLower();
    if (OutputFormatIndexOfExt(ext) < 0)
        return Usage("no output format has the extension " + ext);
    ConversionSettings settings;
    FormatPresets(settings, ext);
    for (int i = 2; i < args.size(); ++i) {
        if (args[i] == "--no-video") {
            settings.EnableVideo = false;
            continue;
        }
        if (i + 1 >= args.size() || !ApplyOption(settings, args[i], args[i + 1]))
            return Usage("unknown option or missing value: " + args[i]);
        ++i;
    }
    auto task = NewTask();
    task->Kind = tkConvert;
    task->Source = input;
    task->FileSize = QFileInfo(input).size();
    task->ConvertFile = output;
    task->TargetExt = ext;
    task->OutputOptions = ReadOutputOptions(settings);
    CompleteOutputOptions(task->OutputOptions, output, ext);
    TerminalStepHost host(*task);
    const QString reason = ConversionStep(host, *task, {});
    QTextStream(stdout) << StateText(task->State.load()) << "\n";
    if (!reason.isEmpty())
        QTextStream(stderr) << reason << "\n";
    return task->State.load() == tsConverted ? 0 : 1;
}

const CliCommandRegistration registration(
    "convert",
    {"INPUT OUTPUT [--vcodec NAME --acodec NAME --size WxH --rate R --aspect W:H --vbitrate KBPS --abitrate KBPS "
     "--channels N --samplerate HZ --volume N --no-video --target vcd|svcd|dvd --norm auto|pal|ntsc]",
     "Converts INPUT into OUTPUT, whose extension picks the output format and its preset; exits 0 when converted.",
     RunConvert, false});
} // namespace
