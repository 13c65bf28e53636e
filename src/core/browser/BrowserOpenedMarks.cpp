// The marks on entries that were handed to an application before. They are looked up only for the few
// hundred entries a listing keeps, after the folder has been read, so a huge folder costs no more to scan.
#include "core/browser/Browser.h"

#include <QFile>

// Read at start-up, before the window shows, like the settings: the first listing's marks come with it.
void Browser::restoreOpenedMarks(bool holdsLock) {
    OpenedMarksFile* file = m_marksWriter.file();
    if (!file) return;
    if (holdsLock) file->removeLeftovers();
    // Whatever the file holds, a start goes on: at worst without marks.
    const std::optional<QByteArray> stored = file->read();
    if (stored) m_marks.restore(*stored);
}

void Browser::markListedEntries() {
    m_state.entryOpened = m_marks.marksOf(QFile::encodeName(m_listedFolder), m_state.entryNameBytes);
}

void Browser::showOpenedMarks() {
    for (int r = 0; r < EntryGrid::kRows; ++r)
        m_grid.setOpened(r, m_state.entryOpened.value(r, false));
}

void Browser::noteOpened(const QByteArray& path, FileOpener::Result result) {
    if (result != FileOpener::Result::Started) return;
    m_marks.add(path);
    m_marksWriter.write(m_marks.toStored());
    markListedEntries();
    showOpenedMarks();
}
