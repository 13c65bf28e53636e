// Keeping the listed folder current: a change the watch reports, or the window's return for a folder without
// one, reads the folder again in the background, and the list follows what changed without moving the person.
#include "core/browser/Browser.h"

#include <QFile>

#include <algorithm>

Browser::~Browser() {
    if (!m_watch) return;
    m_watch->setChangeReport({});
    unwatch();
}

void Browser::setFolderWatch(std::shared_ptr<FolderWatch> watch) {
    unwatch();
    m_watchedFolder.clear();
    m_watch = std::move(watch);
    if (!m_watch) return;
    m_watch->setChangeReport([this](FolderWatch::Id id) {
        if (m_watchId == id) rereadListedFolder();
    });
}

void Browser::unwatch() {
    ++m_watchSerial;
    m_watchState = WatchState::Unwatched;
    if (m_watch && m_watchId) m_watch->remove(*m_watchId);
    m_watchId.reset();
}

void Browser::watchListedFolder() {
    if (m_listedFolder == m_watchedFolder) return;
    unwatch();
    m_watchedFolder = m_listedFolder;
    if (!m_watch || m_listedFolder.isEmpty()) return;
    // Looking the folder up waits on its file system like any other call; until the watch is there, the list
    // just read is as fresh as anything a read would give.
    m_watchState = WatchState::Adding;
    auto id = std::make_shared<std::optional<FolderWatch::Id>>();
    const QByteArray folder = QFile::encodeName(m_listedFolder);
    m_calls.start([watch = m_watch, id, folder](BackgroundCalls::Call&) { *id = watch->add(folder); },
                  [this, id, serial = m_watchSerial] {
                      if (serial != m_watchSerial) {
                          if (*id) m_watch->remove(**id);
                          return;
                      }
                      m_watchId = *id;
                      m_watchState = m_watchId ? WatchState::Watched : WatchState::Unwatched;
                  });
}

void Browser::setRereadPace(std::chrono::milliseconds gap, std::chrono::milliseconds pollInterval) {
    m_rereadGap = gap;
    m_pollInterval = pollInterval;
    if (m_pollTimer.isActive()) m_pollTimer.start(m_pollInterval);
    if (!m_rereadTimer.isActive()) return;
    m_rereadTimer.stop();
    tryReread();
}

void Browser::setWindowActive(bool active) {
    if (!active) {
        m_pollTimer.stop();
        return;
    }
    m_pollTimer.start(m_pollInterval);
    // Back from the player: whatever it or anything else did to a folder no watch reports on shows now.
    if (m_watchState == WatchState::Unwatched) rereadListedFolder();
}

void Browser::rereadListedFolder() {
    m_rereadWanted = true;
    tryReread();
}

void Browser::tryReread() {
    if (!m_rereadWanted || m_rereadTimer.isActive()) return;
    // A listing on its way shows the folder as it is by then.
    if (!m_state.awaitedFolder.isEmpty() || m_listedFolder.isEmpty()) {
        m_rereadWanted = false;
        return;
    }
    const qint64 gap = m_rereadGap.count();
    const qint64 since = m_sinceRead.isValid() ? m_sinceRead.elapsed() : gap;
    if (since < gap) {
        m_rereadTimer.start(int(gap - since));
        return;
    }
    // One read of a folder at a time: a folder of a million files is not read twice at once, and one that
    // does not answer keeps a single thread. The read under way may have begun before the change.
    m_reads.removeIf([this](const auto& read) { return m_calls.hasReturned(read.value().call); });
    if (m_reads.contains(readKey(m_listedFolder))) {
        m_rereadTimer.start(int(gap));
        return;
    }
    m_rereadWanted = false;
    auto listing = std::make_shared<FolderListing>();
    startRead(m_listedFolder, listing, [this, listing, serial = m_listingSerial] {
        if (serial == m_listingSerial && m_state.awaitedFolder.isEmpty()) showReread(*listing);
        tryReread();
    });
}

int Browser::followedEntryNo(int entryNo, const QByteArrayList& before, const QByteArrayList& after) {
    if (entryNo < 1 || entryNo > before.size()) return entryNo;
    const qsizetype at = after.indexOf(before.at(entryNo - 1));
    return at < 0 ? entryNo : int(at) + 1;
}

void Browser::showReread(const FolderListing& listing) {
    MainState& s = m_state;
    // The usual answer: nothing changed, and nothing is drawn again.
    if (listing.nameBytes == s.entryNameBytes && listing.names == s.entryNames) return;
    const QByteArrayList before = s.entryNameBytes;
    for (int slot = 1; slot <= Limits::kSlotCount; ++slot) {
        if (slot == s.currentSlot || s.slotFolders.value(slot) != m_listedFolder) continue;
        const int entryNo = followedEntryNo(s.slotEntryNo[slot], before, listing.nameBytes);
        s.slotTopRow[slot] =
            std::clamp(s.slotTopRow[slot] + entryNo - s.slotEntryNo[slot], 0, Limits::kMaxTopRow);
        s.slotEntryNo[slot] = entryNo;
    }
    s.slotEntryNo[s.currentSlot] = followedEntryNo(s.slotEntryNo[s.currentSlot], before, listing.nameBytes);
    const int entryNo = followedEntryNo(m_grid.row() + 1, before, listing.nameBytes);
    takeEntries(listing);
    // Selecting scrolls only as far as it takes to show the row.
    m_grid.selectRow(entryNo - 1);
    const IndicatorKind kind = indicatorKindOf(m_grid.cell(1, m_grid.row()));
    if (kind != s.indicatorKind) updateIndicator(m_grid.cell(1, m_grid.row()));
}
