#include "gui/widgets/Fonts.h"

namespace Fonts {
namespace {

QFont face(const QStringList& families, int pixelSize, bool bold) {
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace

QFont gothic(int pixelSize, bool bold) {
    return face({QStringLiteral("IPAPGothic")}, pixelSize, bold);
}

// Japanese text (the log's help text, a Japanese file name) comes from the gothic the window has loaded
// already, rather than from whichever face the system would pick for it.
QFont sans(int pixelSize, bool bold) {
    return face({QStringLiteral("DejaVu Sans"), QStringLiteral("IPAPGothic")}, pixelSize, bold);
}

} // namespace Fonts
