// Opening and deleting the selected entry. Both act on the entry's exact bytes in the folder that is listed:
// a name that is not valid UTF-8 is shown as well as text allows, but never looked up by that text.
#include "Browser.h"

#include "FileAttributes.h"
#include "PathRules.h"
#include "ScanRules.h"
#include "TextRules.h"

#include <QFile>

namespace {

QByteArray joinBytes(const QByteArray& folder, const QByteArray& name) {
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

} // namespace

void Browser::buildSelectedPath() {
    m_state.selectedPath = PathRules::joinPath(m_state.currentFolder, m_state.selectedName);
}

QByteArray Browser::selectedEntryPath(int index) const {
    return joinBytes(QFile::encodeName(m_state.currentFolder), m_state.entryNameBytes.at(index));
}

void Browser::openSelected() {
    const int index = m_state.currentEntryNo - 1;
    const QString cellText = m_grid.cell(1, index);
    m_state.selectedName = TextRules::trimmed(cellText);
    if (m_state.selectedName.isEmpty() || index >= m_state.entryNameBytes.size()) return;
    buildSelectedPath();
    if (m_state.selectedName == u"..") {
        goUp();
        return;
    }
    const QByteArray path = selectedEntryPath(index);
    // A folder's path is kept as text from here on (slots, settings). Where the text cannot stand for the
    // bytes it would lead to another folder or none, so such an entry goes to the desktop like a file: by
    // its bytes, which reach the right entry whatever it is.
    const QString pathText = QFile::decodeName(path);
    if (QFile::encodeName(pathText) == path && m_folders.isFolder(pathText)) {
        enterFolder(pathText);
        return;
    }
    const FileOpener::Result result = m_opener.open(path);
    m_log.append(cellText + u' ' + QString::number(int(result)));
    noteOpened(path, result);
}

void Browser::goUp() {
    const QString parent = PathRules::parentFolder(m_state.currentFolder);
    if (!parent.isEmpty()) enterFolder(parent);
}

void Browser::enterFolder(const QString& path) {
    m_state.currentFolder = path;
    m_state.slotFolders[m_state.currentSlot] = path;
    m_state.currentEntryNo = 1;
    switchSlot(m_state.currentSlot);
    m_grid.selectRow(0);
    m_grid.setTopRow(0);
}

void Browser::deleteSelected() {
    const int index = m_state.currentEntryNo - 1;
    if (m_state.entryNames.size() <= index || index < 0) return;
    m_state.selectedName = m_state.entryNames.at(index);
    buildSelectedPath();
    if (TextRules::trimmed(m_state.selectedName).isEmpty()) return;
    const QByteArray path = selectedEntryPath(index);
    FileRemover::Entry entry;
    if (!isDeletable(path, &entry) || !m_dialogs) return;
    if (!m_dialogs->confirmDelete(m_state.currentFolder, m_state.selectedName)) return;
    const bool gone = m_state.deleteMode == DeleteMode::Trash ? m_remover.moveToTrash(path, entry)
                                                              : m_remover.remove(path, entry);
    if (!gone) m_log.append(QStringLiteral("Delet fail. : ") + m_state.selectedPath);
    scanFolder(m_state.currentFolder);
    fillGrid();
    // The row now shows the entry that followed; the picture follows it too.
    updateIndicator(m_grid.cell(1, m_grid.row()));
}

bool Browser::isDeletable(const QByteArray& path, FileRemover::Entry* found) {
    using namespace FileAttributes;
    if (TextRules::trimmed(QFile::decodeName(path)).isEmpty()) return false;
    const std::optional<FileRemover::Entry> entry = m_remover.entryOf(path);
    if (!entry) return false;
    const QString name = QFile::decodeName(path.mid(path.lastIndexOf('/') + 1));
    if (name == u"." || name == u"..") return false;
    if (entry->attributes & (kSystem | kReadOnly | kHidden | kVolumeLabel | kDirectory)) return false;
    if (!ScanRules::extensionListed(name, TextRules::lowerCase(m_state.viewFileExt))) return false;
    if (found) *found = *entry;
    return true;
}
