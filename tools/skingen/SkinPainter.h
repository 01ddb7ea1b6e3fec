#pragma once
#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

// The drawing vocabulary of the skin: one palette and a few shapes, so every
// picture shares one look. All functions paint into an opaque image.
namespace Skin {

inline const QColor kTitleTop{0x26, 0x4a, 0x78};
inline const QColor kTitleBottom{0x12, 0x27, 0x44};
inline const QColor kAccent{0xff, 0x80, 0x00}; // the orange of hover texts
inline const QColor kBody{0xef, 0xef, 0xef};


inline const QColor kPanel{0xff, 0xff, 0xff};
inline const QColor kInk{0x1c, 0x2c, 0x40};
inline const QColor kTitleInk{0xe6, 0xee, 0xf8};

// What a picture shows; each glyph names one action.
enum class Glyph {
    None, Search, Upload, Download, Convert, Manager, Capture, Play, Duplicates, Shred,
    Start, Stop, Skip, Close, Minimize, ArrowUp, ArrowDown, ArrowLeft, ArrowRight,
    MoveUp, MoveDown, Check, Cross, Clear, Hide, Log, Help, About, Update,
    Open, Pause,
};

// Background of a picture that sits on a strip: the strip's vertical
// gradient sampled from row stripY on, so picture and strip meet seamlessly.
enum class Ground { Title, Bottom, Panel, Body };

void FillGround(QImage& image, Ground ground, int stripY, int stripHeight);
// A glyph in the box, stroked with the colour.
void DrawGlyph(QImage& image, Glyph glyph, const QRectF& box, const QColor& colour);
void DrawText(QImage& image, const QRect& box, const QString& text, const QColor& colour, int pixelSize,
              bool bold, Qt::Alignment alignment = Qt::AlignCenter);
// A raised rounded button face; highlighted faces are brighter with an accent rim.
void DrawButtonFace(QImage& image, const QRect& box, bool highlighted);
// A soft rounded glow behind tool buttons under the mouse.
void DrawHoverGlow(QImage& image, const QRect& box);

} // namespace Skin
