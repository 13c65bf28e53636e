#include "gui/widgets/Fonts.h"

namespace Fonts {
namespace {

QFont face(const QString& family, int pixelSize, bool bold) {
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace

QFont gothic(int pixelSize, bool bold) {
    return face(QStringLiteral("IPAPGothic"), pixelSize, bold);
}

QFont sans(int pixelSize, bool bold) {
    return face(QStringLiteral("DejaVu Sans"), pixelSize, bold);
}

} // namespace Fonts
