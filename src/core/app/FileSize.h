#pragma once
#include <QString>
#include <cstdint>

// "1.50 KB", "2.00 GB", "512 Byte(s)".
QString FormatFileSize(int64_t bytes);
