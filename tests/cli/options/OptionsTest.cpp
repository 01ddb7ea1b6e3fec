// The one parser of every command: --help from the declarations, and one
// line with exit status 2 for every kind of bad argument.
#include "support/CliProcess.h"
#include "support/TempEnvironment.h"

#include <QProcess>

using OptionsTest = TempEnvironmentTest;

// Runs `--help` for each command and checks three things: the usage line names the command, the
// shared exit-status sentence is present, and every declared option is listed with its value
// placeholder.
TEST_F(OptionsTest, EveryCommandListsItsOptionsAndTheExitStatuses)
{
    // For each command, the option spellings `--help` must list, each with its placeholder.
    // Commands with an empty list are checked only for the usage and exit-status lines.
    const struct {
        QString Command;
        QStringList Options;
    } commands[] = {
        {"convert", {"--vcodec NAME", "--volume N", "--vbitrate KBPS", "--target DISC", "--no-video"}},
        {"download", {"--convert EXT", "--user NAME", "--password-stdin", "--to FOLDER"}},
        {"upload", {"--user NAME", "--title T", "--category NAME", "--private"}},
        {"search", {"--engine ENGINE", "--browse TYPE", "--max-pages N"}},
        {"dupes", {"--by-content", "--type TYPE", "--min-kb N", "--export FILE"}},
        {"fetch", {}}, {"resolve", {}}, {"probe", {}}, {"shred", {}}, {"codes", {}},
    };
    for (const auto& c : commands) {
        const ProgramRun run = RunProgram(CliPath(), {c.Command, "--help"});
        EXPECT_EQ(run.exitCode, 0) << c.Command.toStdString();
        EXPECT_TRUE(run.out.startsWith("Usage: clipfolio-cli " + c.Command)) << run.out.toStdString();
        EXPECT_TRUE(run.out.contains("Exit status: 0 done, 1 failed, 2 bad arguments.")) << c.Command.toStdString();
        // The two leading spaces and the trailing space tie the match to an option column, so a
        // mention of the option inside a description does not count.
        for (const QString& option : c.Options)
            EXPECT_TRUE(run.out.contains("  " + option + " ")) << c.Command.toStdString() << " " << option.toStdString();
    }
    // The top-level `--help`, given without a command, must carry the same exit-status sentence.
    EXPECT_TRUE(RunProgram(CliPath(), {"--help"}).out.contains("Exit status: 0 done, 1 failed, 2 bad arguments."));
}

TEST_F(OptionsTest, BadArgumentsExitTwoWithOneLineNamingTheProblem)
{
    // Neither path is created here, and the `upload`, `shred` and `dupes` cases also reuse them.
    const QString in = env.Root() + "in.avi";
    const QString out = env.Root() + "out.mp4";
    // `Named` is what the error line must contain. It is an option name for unknown or value-less
    // options, the placeholder of a missing positional argument, the stray argument itself, or the
    // option whose value is non-numeric, fractional, negative, zero, not finite or out of range.
    const struct {
        QStringList Args;
        QString Named; // in the line
    } cases[] = {
        {{"convert", in, out, "--bogus"}, "bogus"},
        {{"convert", in, out, "--vcodec"}, "vcodec"},
        {{"convert", in}, "INPUT OUTPUT"},
        {{"convert", in, out, "extra"}, "extra"},
        {{"convert", in, out, "--volume", "1e12"}, "--volume"},
        {{"convert", in, out, "--volume", "-1"}, "--volume"},
        {{"convert", in, out, "--volume", "loud"}, "--volume"},
        {{"convert", in, out, "--volume", "12.5"}, "--volume"},
        {{"convert", in, out, "--vbitrate", "1e12"}, "--vbitrate"},
        {{"convert", in, out, "--vbitrate", "0"}, "--vbitrate"},
        {{"convert", in, out, "--vbitrate", "nan"}, "--vbitrate"},
        {{"convert", in, out, "--abitrate", "inf"}, "--abitrate"},
        {{"convert", in, out, "--channels", "99999999999"}, "--channels"},
        {{"convert", in, out, "--samplerate", "-44100"}, "--samplerate"},
        {{"convert", in, out, "--target", "cd"}, "--target"},
        {{"convert", in, out, "--norm", "secam"}, "--norm"},
        {{"convert", in, out, "--size", "320"}, "--size"},
        {{"convert", in, out, "--size", "99999x2"}, "--size"},
        {{"download", "http://x.example/a.flv", "--password", "secret"}, "password"},
        {{"download"}, "URL"},
        {{"upload", in, "--user"}, "user"},
        {{"search", "x", "--engine", "bing"}, "--engine"},
        {{"search", "x", "--max-pages", "1e12"}, "--max-pages"},
        {{"dupes", "--min-kb", "0", env.Root()}, "--min-kb"},
        {{"dupes", "--type", "films", env.Root()}, "--type"},
        {{"dupes"}, "DIR"},
        {{"fetch", "http://x.example/"}, "URL FILE"},
        {{"shred", "--force", in}, "force"},
        {{"probe", "-x"}, "x"},
        {{"codes", "more"}, "more"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = RunProgram(CliPath(), c.Args);
        // The joined argument list labels every failed expectation, so a failure shows which case
        // broke.
        const std::string shown = c.Args.join(' ').toStdString();
        EXPECT_EQ(run.exitCode, 2) << shown;
        // A bad argument produces no standard output at all.
        EXPECT_TRUE(run.out.isEmpty()) << shown;
        // Exactly one newline on standard error: the message is a single line with nothing
        // appended to it.
        EXPECT_EQ(run.err.count('\n'), 1) << shown << ": " << run.err.toStdString();
        // The prefix uses `Args[0]`, the command word, so even a case with no further arguments,
        // such as `{"download"}`, is checked for it.
        EXPECT_TRUE(run.err.startsWith("clipfolio-cli " + c.Args[0] + ": ")) << shown << ": " << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.Named)) << shown << ": " << run.err.toStdString();
        // Checked for every case, but only the `--password` case passes `"secret"`: the rejected
        // value must never be echoed back.
        EXPECT_FALSE(run.err.contains("secret")) << shown;
    }
}

// The manual page and the bash completion are made from the declarations
// too: the page renders without a roff warning and shows the choices; the
// completion offers options and choices.
TEST_F(OptionsTest, ManualPageAndCompletionFollowTheDeclarations)
{
    // Renders the `--manpage` output with groff as UTF-8 text. `-ww` turns on all warnings, so any
    // roff problem reaches standard error, which must stay empty.
    QProcess groff;
    // `-P-cbou` asks grotty for plain text without escape sequences or overstriking. `-rLL=500n`
    // widens lines and `-rHY=0` stops hyphenation, so the expected phrases are not split across
    // lines.
    groff.start("groff", {"-man", "-Tutf8", "-ww", "-P-cbou", "-rLL=500n", "-rHY=0"});
    groff.write(RunProgram(CliPath(), {"--manpage"}).out.toUtf8());
    groff.closeWriteChannel();
    // The assertion fails if groff cannot be started or does not finish within the default wait.
    ASSERT_TRUE(groff.waitForFinished());
    const QString page = QString::fromUtf8(groff.readAllStandardOutput());
    EXPECT_EQ(groff.readAllStandardError(), "");
    for (const char* text : {"clipfolio-cli - scripting front end", "convert INPUT OUTPUT",
                                "--target DISC", "One of: vcd, svcd, dvd.", "--password-stdin", "EXIT STATUS"})
        EXPECT_TRUE(page.contains(text)) << text;

    // bash-completion's helpers, reduced to what the script needs.
    const QString completion = RunProgram(CliPath(), {"--bash-completion"}).out;
    // Stands in for two bash-completion helpers the generated script calls. `_init_completion`
    // sets `words`, `cword`, `cur` and `prev` from `COMP_WORDS` and `COMP_CWORD`. `_filedir` puts
    // the literal word FILES in `COMPREPLY`, so a file completion shows up as that word.
    const QString harness = "_init_completion() { words=(\"${COMP_WORDS[@]}\"); cword=$COMP_CWORD; "
                            "cur=${words[cword]}; prev=${words[cword-1]}; }\n"
                            "_filedir() { COMPREPLY=(FILES); }\n"
                          + completion;
    // `words` is what follows the program name, and its last word is the one being completed (`''`
    // makes it empty). An option with a free value, such as `--vcodec`, offers nothing, while a
    // positional argument falls back to `_filedir`.
    const struct {
        QString words;
        QString offered;
    } cases[] = {
        {"con", "convert"},
        {"convert --tar", "--target"},
        {"convert --target ''", "vcd svcd dvd"},
        {"dupes --type vi", "video"},
        {"convert --vcodec ''", ""},
        {"convert ''", "FILES"},
    };
    for (const auto& c : cases) {
        // `COMP_CWORD` is set to the last index of `COMP_WORDS`, and `COMPREPLY` is echoed
        // space-joined for comparison.
        const ProgramRun run = RunProgram(
            "bash", {"-c", harness + "COMP_WORDS=(clipfolio-cli " + c.words
                               + "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _clipfolio_cli; echo \"${COMPREPLY[*]}\""});
        // `trimmed` removes echo's newline, so an empty reply compares equal to `""`.
        EXPECT_EQ(run.out.trimmed(), c.offered) << c.words.toStdString() << run.err.toStdString();
    }
}
