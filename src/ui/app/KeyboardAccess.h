#pragma once
class QKeyEvent;
class QString;
class QWidget;
class TImageEx;

// The text a skinned button named after its pictures is labelled and
// announced with (e.g. "btnOK" is "OK").
QString SkinButtonText(const QString& name);

// Space, Enter and Return press the focused picture button or text link.
bool IsPressKey(const QKeyEvent* event);

// The dotted rectangle the skin draws round the focused control.
void DrawFocusMark(QWidget* widget);

// Makes a picture control a button named `name` that the keyboard reaches
// and presses (hand cursor), or, with no name, a plain picture that offers
// no press, for while it has nothing to do.
void SetPressable(TImageEx* picture, const QString& name);

// Enter or Return reaching the dialog (not taken by a focused control)
// presses its default button.
void SetDefaultButton(QWidget* dialog, TImageEx* button);

// Shows picture buttons and text links to assistive technology as push
// buttons and links with a press action. Safe to call more than once.
void InstallAccessibleControls();
