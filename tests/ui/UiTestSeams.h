#pragma once
// Seams for window tests: shell actions that only record, and message boxes
// answered from a script instead of running modally.
#include "ui/app/MessageBox.h"
#include "ui/app/ShellActions.h"

#include <QStringList>

#include <deque>
#include <functional>

// Replaces every outside action with a recorder for its lifetime.
class RecordedShell {
public:
    QStringList opened;        // OpenAddress
    QStringList revealed;      // ShowInFileManager
    QStringList properties;    // ShowProperties
    int powerOffs = 0;
    QList<QStringList> started; // program followed by its arguments
    bool startSucceeds = true;  // what StartProgram answers
    QList<quint32> screenSaverHolds; // cookies of the screen saver holds not yet released
    bool inhibitSucceeds = true;     // what InhibitScreenSaver answers

    RecordedShell() : saved_(ShellActions())
    {
        ShellActions().OpenAddress = [this](const QString& a) { opened << a; return true; };
        ShellActions().ShowInFileManager = [this](const QString& p) { revealed << p; return true; };
        ShellActions().ShowProperties = [this](const QString& p) { properties << p; return true; };
        ShellActions().PowerOff = [this] { ++powerOffs; return true; };
        ShellActions().StartProgram = [this](const QString& program, const QStringList& arguments) {
            started << (QStringList{program} + arguments);
            return startSucceeds;
        };
        ShellActions().InhibitScreenSaver = [this](const QString&, QString& error) -> std::optional<quint32> {
            if (!inhibitSucceeds) {
                error = "refused";
                return std::nullopt;
            }
            screenSaverHolds << ++lastCookie_;
            return lastCookie_;
        };
        ShellActions().UnInhibitScreenSaver = [this](quint32 cookie) { screenSaverHolds.removeOne(cookie); };
    }
    ~RecordedShell() { ShellActions() = saved_; }
    RecordedShell(const RecordedShell&) = delete;
    RecordedShell& operator=(const RecordedShell&) = delete;

private:
    TShellActions saved_;
    quint32 lastCookie_ = 0;
};

// Answers message boxes in order from a script (mrNone once it runs out)
// and keeps every request's text. onAsk, when set, runs first for each one.
class ScriptedDialogs {
public:
    std::deque<int> answers;
    QStringList asked;
    std::function<void(const DialogRequest&)> onAsk;

    explicit ScriptedDialogs(std::initializer_list<int> script = {}) : answers(script)
    {
        SetDialogAnswerer([this](const DialogRequest& request) {
            asked << request.text;
            if (onAsk)
                onAsk(request);
            if (answers.empty())
                return int(mrNone);
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }
    ~ScriptedDialogs() { SetDialogAnswerer({}); }
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;
};
