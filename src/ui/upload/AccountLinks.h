#pragma once
class QWidget;

// The site's three account links ("Create your youtube account", "Forgot
// username", "Forgot password") stacked in the account group, their left
// edge at x; each opens its page with the default handler.
void AddAccountLinks(QWidget* group, int x);
