#pragma once

#include <QFont>

// The two faces the screens are drawn in, at pixel sizes so that the type is as large on every display.
namespace Fonts {

QFont gothic(int pixelSize, bool bold = false); // IPAPGothic, the Japanese proportional gothic
QFont sans(int pixelSize, bool bold = false);   // DejaVu Sans, and IPAPGothic for what it lacks

} // namespace Fonts
