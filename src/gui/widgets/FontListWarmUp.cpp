#include "gui/widgets/FontListWarmUp.h"

#include <QFontDatabase>

// Qt fills its font database once, under its own lock, on whichever thread asks first.
FontListWarmUp::FontListWarmUp() : m_thread([] { QFontDatabase::families(); }) {}

FontListWarmUp::~FontListWarmUp() {
    m_thread.join();
}
