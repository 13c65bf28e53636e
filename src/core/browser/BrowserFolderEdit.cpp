// The Folder Edit exchange and folders dropped on the window: the two ways a slot gets a new path by hand.
#include "core/browser/Browser.h"

#include "core/rules/PathRules.h"
#include "core/rules/TextRules.h"

void Browser::editFolders() {
    openDialogLater([this] { editFoldersNow(); });
}

void Browser::editFoldersNow() {
    fillFolderEdit();
    if (!m_dialogs ||
        !m_input.whileOpen(m_folderEdit, [this] { return m_dialogs->runFolderEdit(m_folderEdit); }))
        return;
    takeFolderEdit();
    switchSlot(m_folderEdit.selectedSlot());
    saveSettings();
}

void Browser::fillFolderEdit() {
    m_folderEdit.fill(m_state.slotFolders.mid(1, Limits::kSlotCount), m_state.currentSlot);
}

void Browser::takeFolderEdit() {
    for (int slot = 1; slot <= Limits::kSlotCount; ++slot) {
        const QString value = m_folderEdit.value(slot);
        if (value.size() <= Limits::kPathKeep) {
            m_state.slotFolders[slot] = value;
        } else {
            m_state.slotFolders[slot] = TextRules::leftCut(value, Limits::kPathKeep);
            m_log.append(QString::number(value.size()));
        }
    }
}

void Browser::takeDroppedItem(const QString& droppedPath) {
    const QString droppedItem = TextRules::leftCut(droppedPath, Limits::kPathKeep);
    // The name alone decides: an item without extension is taken for a folder, any other for a file.
    const QString folder = PathRules::folderOfDroppedItem(droppedItem);
    if (PathRules::extensionOf(droppedItem).isEmpty()) {
        m_log.append(QStringLiteral("Drop folder : ") + droppedItem);
    } else {
        m_log.append(QStringLiteral("Drop file : ") + droppedItem + QStringLiteral("-> ") + folder);
        m_log.append(folder);
    }
    m_state.currentFolder = folder;
    m_state.slotFolders[m_state.currentSlot] = folder;
    listFolder(folder, std::nullopt);
    setFolderCaptions(m_state.currentSlot);
}
