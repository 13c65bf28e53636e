// Keeping the listed folder current: a change the watch reports, the end of its watch, a change of the
// mounts, or the window's return for a folder without a watch, reads the folder again in the background, and
// the list follows what changed without moving the person.
#include "core/browser/Browser.h"

#include <QFile>

#include <algorithm>
#include <utility>

Browser::~Browser() {
    if (!m_watch) return;
    m_watch->setReports({});
    unwatch();
}

void Browser::setFolderWatch(std::shared_ptr<FolderWatch> watch) {
    unwatch();
    m_watchedFolder.clear();
    m_watchAnew = false;
    m_watch = std::move(watch);
    if (!m_watch) return;
    FolderWatch::Reports reports;
    reports.changed = [this](FolderWatch::Id id) {
        if (m_watchId == id || m_keptWatchId == id) rereadListedFolder();
    };
    reports.ended = [this](FolderWatch::Id id) { watchEnded(id); };
    // A disk mounted on the listed folder or one above it, or taken away from there, says nothing through the
    // folder's own watch, which stays with the folder it was made for.
    reports.mountsChanged = [this] { decideWatchAnew(); };
    m_watch->setReports(std::move(reports));
}

void Browser::unwatch() {
    ++m_watchSerial;
    m_watchState = WatchState::Unwatched;
    m_endedWhileAdding.clear();
    for (std::optional<FolderWatch::Id>* held : {&m_watchId, &m_keptWatchId}) {
        if (m_watch && *held) m_watch->remove(**held);
        held->reset();
    }
}

void Browser::decideWatchAnew() {
    m_watchAnew = true;
    rereadListedFolder();
}

void Browser::watchEnded(FolderWatch::Id id) {
    // The add under way may have been given this very watch before it ended.
    if (m_watchState == WatchState::Adding) m_endedWhileAdding.append(id);
    if (m_keptWatchId == id) {
        m_watch->remove(id);
        m_keptWatchId.reset();
    }
    if (m_watchId != id) return;
    // The folder went away, was moved, or its disk was taken away: until it lists again it is read like a
    // folder without a watch.
    unwatch();
    decideWatchAnew();
}

void Browser::watchListedFolder(bool folderRead, bool afterReread) {
    const bool sameFolder = m_listedFolder == m_watchedFolder;
    if (sameFolder && !m_watchAnew) return;
    // The same folder keeps its watch until the new one is there: adding it again gives the same watch, and a
    // watch that never lapsed missed nothing.
    std::optional<FolderWatch::Id> kept;
    if (sameFolder && folderRead) {
        kept = m_watchId ? m_watchId : m_keptWatchId;
        m_watchId.reset();
        m_keptWatchId.reset();
    }
    unwatch();
    m_watchedFolder = m_listedFolder;
    // A folder missing or unreadable (a mount point whose disk does not answer) has nothing to watch yet.
    m_watchAnew = !folderRead;
    if (!m_watch || !folderRead || m_listedFolder.isEmpty()) {
        if (m_watch && kept) m_watch->remove(*kept);
        return;
    }
    m_keptWatchId = kept;
    // Looking the folder up waits on its file system like any other call; until the watch is there, the list
    // just read is as fresh as anything a read would give.
    m_watchState = WatchState::Adding;
    auto id = std::make_shared<std::optional<FolderWatch::Id>>();
    const QByteArray folder = QFile::encodeName(m_listedFolder);
    m_calls.start([watch = m_watch, id, folder](BackgroundCalls::Call&) { *id = watch->add(folder); },
                  [this, id, afterReread, serial = m_watchSerial] {
                      if (serial != m_watchSerial) {
                          if (*id) m_watch->remove(**id);
                          return;
                      }
                      const std::optional<FolderWatch::Id> kept = std::exchange(m_keptWatchId, std::nullopt);
                      const bool ended = *id && m_endedWhileAdding.contains(**id);
                      m_endedWhileAdding.clear();
                      m_watchId = ended ? std::nullopt : *id;
                      m_watchState = m_watchId ? WatchState::Watched : WatchState::Unwatched;
                      if (ended) m_watch->remove(**id);
                      if (kept) m_watch->remove(*kept);
                      if (ended) {
                          decideWatchAnew();
                          return;
                      }
                      if (m_watchId && afterReread && m_watchId != kept) rereadListedFolder();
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
        if (serial == m_listingSerial && m_state.awaitedFolder.isEmpty()) {
            showReread(*listing);
            watchListedFolder(listing->read, true);
        }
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
