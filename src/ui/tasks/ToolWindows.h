#pragma once
#include "ui/tasks/MainWindowLink.h"

class QWidget;
enum class ToolWindow;

// Makes the tool window asked for, not yet shown, at its designed place;
// file is the video for the player. The capture window runs modally here
// and the result is null. Null too for a window not built yet.
QWidget* OpenToolWindowFor(ToolWindow window, MainWindowLink& main, const QString& file);
