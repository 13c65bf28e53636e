/*
 * Answers the browser's system calls from a MemoryFileSystem: folder checks and listings, opening,
 * removal and trashing, the settings file, the opened-marks file and folder watches. Most of these
 * calls first pass through a shared HeldFolders. It blocks the calling thread while a test holds
 * that path or a folder above it, and releaseAll lets every blocked call go on. The opener, marks
 * file, held folders and folder watch each guard their own state with a mutex.
 */
#include "MemorySystem.h"

#include "core/rules/FileAttributes.h"

#include <QFile>

#include <algorithm>

namespace {

quint32 attributesOf(const QByteArray& name, const MemoryFileSystem::Node& node) {
    quint32 attributes = node.folder ? FileAttributes::kDirectory : 0;
    // A name starting with a dot is hidden unless it is "." or "..", so ".cache" is hidden and
    // ".." is not.
    if (name.startsWith('.') && name != "." && name != "..") attributes |= FileAttributes::kHidden;
    return attributes;
}

QByteArray nameOf(const QByteArray& path) {
    // "/a/b" gives "b". A path with no slash comes back whole, since lastIndexOf gives -1.
    return path.mid(path.lastIndexOf('/') + 1);
}

} // namespace

void HeldFolders::hold(const QByteArray& folder) {
    const std::lock_guard lock(m_mutex);
    m_folders.append(MemoryFileSystem::normal(folder));
}

void HeldFolders::releaseAll() {
    const std::lock_guard lock(m_mutex);
    m_folders.clear();
    // Every thread blocked in pass wakes, checks its path against the now empty list, and goes on.
    m_released.notify_all();
}

// pass calls this with m_mutex already held. A held folder covers itself and everything below it:
// holding /a blocks /a and /a/b but not /ab, because of the added slash.
bool HeldFolders::held(const QByteArray& path) const {
    const QByteArray normal = MemoryFileSystem::normal(path);
    return std::any_of(m_folders.cbegin(), m_folders.cend(), [&](const QByteArray& folder) {
        return normal == folder || normal.startsWith(folder + '/');
    });
}

void HeldFolders::pass(const QByteArray& path) {
    std::unique_lock lock(m_mutex);
    // m_waiting counts every caller inside pass, including those whose path is not held, and
    // waiting() reads it.
    ++m_waiting;
    m_released.wait(lock, [&] { return !held(path); });
    --m_waiting;
}

int HeldFolders::waiting() const {
    const std::lock_guard lock(m_mutex);
    return m_waiting;
}

FileOpener::Result RecordingOpener::open(const QByteArray& path) {
    // The hold is passed before this opener's mutex is taken, so a held open does not block
    // opened().
    m_held->pass(path);
    const std::lock_guard lock(m_mutex);
    m_opened.append(path);
    return result;
}

QByteArrayList RecordingOpener::opened() const {
    const std::lock_guard lock(m_mutex);
    return m_opened;
}

bool MemoryFolderEnumerator::isFolder(const QString& path) {
    m_held->pass(QFile::encodeName(path));
    const MemoryFileSystem::Node* node = m_files.find(QFile::encodeName(path));
    return node && node->folder;
}

bool MemoryFolderEnumerator::firstTaken(const QString& folder,
                                        const std::function<bool(const EnumeratedEntry&)>& takes, int limit,
                                        QList<EnumeratedEntry>& taken, EntryOrder) {
    // taken is cleared before the folder is looked up, so a false return for a missing folder
    // leaves it empty. m_reads counts missing folders as well.
    taken.clear();
    ++m_reads;
    m_held->pass(QFile::encodeName(folder));
    const QByteArray path = MemoryFileSystem::normal(QFile::encodeName(folder));
    const std::optional<QByteArrayList> names = m_files.list(path);
    if (!names) return false;
    // Root entries are joined as "/name" and others as "path/name". ".." comes first everywhere
    // but at the root.
    const QByteArray prefix = path == "/" ? path : path + '/';
    QList<EnumeratedEntry> entries;
    if (path != "/") entries.append({QStringLiteral(".."), "..", FileAttributes::kDirectory});
    for (const QByteArray& name : *names)
        entries.append({QFile::decodeName(name), name, attributesOf(name, *m_files.find(prefix + name))});
    for (const EnumeratedEntry& entry : std::as_const(entries)) {
        // limit caps what is taken, not what is looked at: entries that takes rejects do not count
        // toward it.
        if (taken.size() >= limit) break;
        if (takes(entry)) taken.append(entry);
    }
    return true;
}

std::optional<FileRemover::Entry> MemoryFileRemover::entryOf(const QByteArray& path) {
    m_held->pass(path);
    const MemoryFileSystem::Node* node = m_files.find(path);
    if (!node) return std::nullopt;
    Entry entry;
    entry.attributes = attributesOf(nameOf(path), *node);
    // A node without the owner write bit 0200 reads as read-only, so 0444 does and 0644 does not.
    if (!(node->mode & 0200)) entry.attributes |= FileAttributes::kReadOnly;
    // Every entry reports device 1, so entries are told apart by inode alone.
    entry.device = 1;
    entry.inode = node->inode;
    return entry;
}

bool MemoryFileRemover::remove(const QByteArray& path, const Entry& expected) {
    m_held->pass(path);
    const MemoryFileSystem::Node* node = m_files.find(path);
    // Folders are never removed. The inode must match what entryOf gave, so a file rewritten since
    // then has a fresh inode from put and is left alone.
    if (!node || node->folder || node->inode != expected.inode) return false;
    return m_files.erase(path);
}

bool MemoryFileRemover::moveToTrash(const QByteArray& path, const Entry& expected) {
    // With trashRefuses set, nothing is touched. Otherwise trashing is a removal that also records
    // the path.
    if (trashRefuses || !remove(path, expected)) return false;
    trashed.append(path);
    return true;
}

std::optional<QByteArray> MemoryOpenedMarksFile::read() {
    const std::lock_guard lock(m_mutex);
    // Content that was never stored reads as absent, and so does any content after makeUnreadable.
    if (m_unreadable || m_content.isNull()) return std::nullopt;
    return m_content;
}

bool MemoryOpenedMarksFile::replace(const QByteArray& bytes) {
    // The write waits on kFolder/opened-files, so holding that path or kFolder delays it. An
    // unreadable file refuses only after the wait, and a refused write is not recorded.
    m_held->pass(QByteArray(kFolder) + "/opened-files");
    const std::lock_guard lock(m_mutex);
    if (m_unreadable) return false;
    m_content = bytes;
    m_writes.append(bytes);
    return true;
}

QByteArray MemoryOpenedMarksFile::stored() const {
    const std::lock_guard lock(m_mutex);
    return m_content;
}

void MemoryOpenedMarksFile::store(const QByteArray& bytes) {
    const std::lock_guard lock(m_mutex);
    // Unlike replace, this neither waits on the hold nor appends to writes().
    m_content = bytes;
}

void MemoryOpenedMarksFile::makeUnreadable() {
    const std::lock_guard lock(m_mutex);
    m_unreadable = true;
}

QByteArrayList MemoryOpenedMarksFile::writes() const {
    const std::lock_guard lock(m_mutex);
    return m_writes;
}

std::optional<qint64> MemorySettingsFile::sizeOf(const QString& path) {
    const MemoryFileSystem::Node* node = m_files.find(QFile::encodeName(path));
    if (!node) return std::nullopt;
    // A folder reports kFolderSize bytes, and a file reports the length of its content.
    return node->folder ? qint64(MemoryFileSystem::kFolderSize) : node->content.size();
}

SettingsFile::ReadResult MemorySettingsFile::read(const QString& path, QByteArray& out) {
    out.clear();
    const MemoryFileSystem::Node* node = m_files.find(QFile::encodeName(path));
    if (!node) return ReadResult::Missing;
    // A folder at the settings path reads as a failure, not as missing.
    if (node->folder) return ReadResult::Failed;
    out = node->content;
    return ReadResult::Read;
}

bool MemorySettingsFile::replace(const QString& path, const QByteArray& bytes) {
    const QByteArray name = QFile::encodeName(path);
    const MemoryFileSystem::Node* node = m_files.find(name);
    // An existing folder, or a file without the owner write bit, refuses the write. Otherwise the
    // file is put as a fresh node, keeping the old mode or taking 0644 when new.
    if (node && (node->folder || !(node->mode & 0200))) return false;
    m_files.put(name, MemoryFileSystem::Node{false, bytes, node ? node->mode : 0644, 0});
    return true;
}

void MemorySettingsFile::removeLeftovers(const QString& path) {
    // Only the path is recorded; nothing in the tree is removed.
    sweptPaths.append(path);
}

std::optional<FolderWatch::Id> MemoryFolderWatch::add(const QByteArray& folder) {
    m_held->pass(folder);
    const QByteArray path = MemoryFileSystem::normal(folder);
    Id id = 0;
    {
        const std::lock_guard lock(m_mutex);
        if (m_refused.contains(path)) return std::nullopt;
        // Adding a watched folder again returns the same id and counts one more add. Adding /a
        // twice gives m_adds[id] == 2, so the id is dropped only on the second remove.
        id = m_ids.contains(path) ? m_ids.value(path) : m_nextId++;
        m_ids.insert(path, id);
        ++m_adds[id];
    }
    // m_answers is a second hold, passed after the lock is released, so a call can wait there with
    // its id already recorded.
    m_answers.pass(path);
    return id;
}

void MemoryFolderWatch::remove(Id id) {
    const std::lock_guard lock(m_mutex);
    // An unknown id, or one whose adds are not yet all removed, is left in place.
    if (!m_adds.contains(id) || --m_adds[id] > 0) return;
    m_adds.remove(id);
    m_ids.remove(m_ids.key(id));
}

void MemoryFolderWatch::refuse(const QByteArray& folder) {
    const std::lock_guard lock(m_mutex);
    m_refused.append(MemoryFileSystem::normal(folder));
}

void MemoryFolderWatch::accept(const QByteArray& folder) {
    const std::lock_guard lock(m_mutex);
    m_refused.removeAll(MemoryFileSystem::normal(folder));
}

std::optional<FolderWatch::Id> MemoryFolderWatch::idOf(const QByteArray& folder) const {
    const std::lock_guard lock(m_mutex);
    const QByteArray path = MemoryFileSystem::normal(folder);
    if (!m_ids.contains(path)) return std::nullopt;
    return m_ids.value(path);
}

void MemoryFolderWatch::change(const QByteArray& folder) {
    const std::optional<Id> id = idOf(folder);
    // An unwatched folder, or no changed report set, makes this do nothing.
    if (id && m_reports.changed) m_reports.changed(*id);
}

void MemoryFolderWatch::end(const QByteArray& folder) {
    const std::optional<Id> id = idOf(folder);
    if (!id) return;
    {
        // Its adds are still to be removed; the folder is no longer found under it.
        const std::lock_guard lock(m_mutex);
        m_ids.remove(MemoryFileSystem::normal(folder));
    }
    // ended is reported outside the lock, with the id the folder had.
    if (m_reports.ended) m_reports.ended(*id);
}

void MemoryFolderWatch::changeMounts() {
    if (m_reports.mountsChanged) m_reports.mountsChanged();
}

int MemoryFolderWatch::watchCount() const {
    const std::lock_guard lock(m_mutex);
    // Counts ids with adds still outstanding, so a folder passed to end keeps counting until its
    // adds are removed.
    return int(m_adds.size());
}
