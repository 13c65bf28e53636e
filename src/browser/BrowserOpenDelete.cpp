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

void Browser::BuildSelectedPath() {
    m_state.CurFilePath = PathRules::joinPath(m_state.CurFolder, m_state.CurFileName);
}

QByteArray Browser::selectedEntryPath(int index) const {
    return joinBytes(QFile::encodeName(m_state.CurFolder), m_state.FileListBytes.at(index));
}

void Browser::OpenSelected() {
    const int index = m_state.CurFileNo - 1;
    const QString cellText = m_grid.cell(1, index);
    m_state.CurFileName = TextRules::trimmed(cellText);
    if (m_state.CurFileName.isEmpty() || index >= m_state.FileListBytes.size()) return;
    BuildSelectedPath();
    if (m_state.CurFileName == u"..") {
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
    m_log.append(cellText + u' ' + QString::number(m_opener.open(path)));
}

void Browser::goUp() {
    const QString parent = PathRules::parentFolder(m_state.CurFolder);
    if (!parent.isEmpty()) enterFolder(parent);
}

void Browser::enterFolder(const QString& path) {
    m_state.CurFolder = path;
    m_state.FolderTable[m_state.CurFolderNo] = path;
    m_state.CurFileNo = 1;
    SwitchFolder(m_state.CurFolderNo);
    m_grid.selectRow(0);
    m_grid.setTopRow(0);
}

void Browser::DeleteSelected() {
    const int index = m_state.CurFileNo - 1;
    if (m_state.FileList.size() <= index || index < 0) return;
    m_state.CurFileName = m_state.FileList.at(index);
    BuildSelectedPath();
    if (TextRules::trimmed(m_state.CurFileName).isEmpty()) return;
    const QByteArray path = selectedEntryPath(index);
    FileRemover::Entry entry;
    if (!IsDeletableFile(path, &entry) || !m_dialogs) return;
    if (!m_dialogs->confirmDelete(m_state.CurFolder, m_state.CurFileName)) return;
    if (!m_remover.remove(path, entry)) m_log.append(QStringLiteral("Delet fail. : ") + m_state.CurFilePath);
    ScanFolder(m_state.CurFolder);
    FillGrid();
    // The row now shows the entry that followed; the picture follows it too.
    UpdateIndicator(m_grid.cell(1, m_grid.row()));
}

bool Browser::IsDeletableFile(const QByteArray& path, FileRemover::Entry* found) {
    using namespace FileAttributes;
    if (TextRules::trimmed(QFile::decodeName(path)).isEmpty()) return false;
    const std::optional<FileRemover::Entry> entry = m_remover.entryOf(path);
    if (!entry) return false;
    const QString name = QFile::decodeName(path.mid(path.lastIndexOf('/') + 1));
    if (name == u"." || name == u"..") return false;
    if (entry->attributes & (kSystem | kReadOnly | kHidden | kVolumeLabel | kDirectory)) return false;
    if (!ScanRules::extensionListed(name, TextRules::lowerCase(m_state.ViewFileExt))) return false;
    if (found) *found = *entry;
    return true;
}
