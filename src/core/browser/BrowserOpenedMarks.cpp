// The marks on entries that were handed to an application before. They are looked up only for the few
// hundred entries a listing keeps, after the folder has been read, so a huge folder costs no more to scan.
#include "core/browser/Browser.h"

#include <QFile>

void Browser::restoreOpenedMarks(bool holdsLock) {
    if (!m_marksFile) return;
    if (holdsLock) m_marksFile->removeLeftovers();
    // Whatever the file holds, a start goes on: at worst without marks.
    const std::optional<QByteArray> stored = m_marksFile->read();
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
    // A mark that cannot be stored still shows for this run; the next successful open stores it as well.
    if (m_marksFile) m_marksFile->replace(m_marks.toStored());
    markListedEntries();
    showOpenedMarks();
}
