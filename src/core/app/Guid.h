#pragma once
#include <QString>

// A new GUID in its usual 38-character text form: braces, hyphens,
// upper-case hexadecimal digits.
QString NewGuidText();
