/*
 * Makes one folder per slot in the tree, and builds start settings that name every slot's folder.
 * A folder given through setSlotFolder wins over the tree's own "slotN".
 */
#include "RealProgramFixture.h"

RealProgramFixture::RealProgramFixture(const DisplaySession& display, const QString& builtExe)
    : program(builtExe), m_display(display) {
    for (int slot = 1; slot <= kSlots; ++slot)
        tree.folder(QByteArray("slot") + QByteArray::number(slot));
}

QString RealProgramFixture::errorText() const {
    return program.errorText();
}

QString RealProgramFixture::slotFolder(int slot) const {
    // Slot 3 with no folder of its own gives the tree's path for "slot3".
    return m_slotFolders.value(slot, tree.filePath(QStringLiteral("slot%1").arg(slot)));
}

StartSettings RealProgramFixture::startSettings(int slot, int entry) const {
    StartSettings settings(slot, entry);
    settings.folder(slotFolder(slot));
    for (int s = 1; s <= kSlots; ++s)
        settings.slotFolder(s, slotFolder(s));
    return settings;
}

QString RealProgramFixture::iniValue(const QString& section, const QString& key) const {
    return program.ini().value(section, key, kAbsent);
}
