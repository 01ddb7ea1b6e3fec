/*
 * Wraps the shell actions' screen saver hooks: the cookie from a successful inhibit marks the
 * hold, and Release or destruction hands it back once.
 */
#include "ui/app/ScreenSaverBlock.h"

#include "core/app/Log.h"
#include "ui/app/ShellActions.h"

ScreenSaverBlock::ScreenSaverBlock(QString why) : why_(std::move(why)) {}

ScreenSaverBlock::~ScreenSaverBlock() { Release(); }

void ScreenSaverBlock::Hold()
{
    if (Held() || !ShellActions().InhibitScreenSaver)
        return;
    QString error;
    cookie_ = ShellActions().InhibitScreenSaver(why_, error);
    if (!cookie_)
        AddLogLine("Cannot hold the screen saver off: " + error);
}

void ScreenSaverBlock::Release()
{
    if (!cookie_)
        return;
    if (ShellActions().UnInhibitScreenSaver)
        ShellActions().UnInhibitScreenSaver(*cookie_);
    // Cleared even without an uninhibit hook, so Held turns false and a later Hold can ask again.
    cookie_.reset();
}
