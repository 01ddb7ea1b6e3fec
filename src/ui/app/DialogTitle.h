#pragma once
#include <QString>

class QWidget;
class TImageEx;
class WindowSkin;

// Height of a dialog's title strip.
inline constexpr int kDialogTitleHeight = 26;

// Gives a fixed-size skinned dialog its look: the body colour of the
// application, a title strip across the top carrying the caption (both drag
// the window) and the close cross "btnClose" at its right end, which is
// returned for the dialog to connect. Call after the dialog has its size.
TImageEx* AddDialogTitle(WindowSkin& skin, QWidget* dialog, const QString& caption);
