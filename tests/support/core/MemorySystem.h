#pragma once

#include "MemoryFileSystem.h"
#include "core/system/FileOpener.h"
#include "core/system/FileRemover.h"
#include "core/system/FolderEnumerator.h"
#include "core/system/FolderWatch.h"
#include "core/system/OpenedMarksFile.h"
#include "core/system/SettingsFile.h"

#include <QByteArrayList>
#include <QMap>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

// The system interfaces of the browser over one MemoryFileSystem. What the browser's worker threads call is
// shared with them, and so are the held folders they may wait in; the tree is not, so whoever owns it lets
// the calls end first.

// Folders whose file system has stopped answering: a call about a path inside one waits, on the thread that
// made it, until the folders are released. Calls come from the browser's worker threads.
class HeldFolders {
  public:
    void hold(const QByteArray& folder);
    void releaseAll();
    // Waits while the path lies in a held folder.
    void pass(const QByteArray& path);
    // Calls waiting at the moment.
    int waiting() const;

  private:
    bool held(const QByteArray& path) const;

    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    QByteArrayList m_folders;
    int m_waiting = 0;
};

// Lists ".." first (the root has none), then a folder's entries in the order the test made them, whatever
// order is asked for.
class MemoryFolderEnumerator : public FolderEnumerator {
  public:
    MemoryFolderEnumerator(const MemoryFileSystem& files, std::shared_ptr<HeldFolders> held)
        : m_files(files), m_held(std::move(held)) {}
    bool isFolder(const QString& path) override;
    bool firstTaken(const QString& folder, const std::function<bool(const EnumeratedEntry&)>& takes,
                    int limit, QList<EnumeratedEntry>& taken, EntryOrder order = EntryOrder::Name) override;
    // Folder reads begun so far.
    int reads() const { return m_reads.load(); }

  private:
    const MemoryFileSystem& m_files;
    std::shared_ptr<HeldFolders> m_held;
    std::atomic<int> m_reads{0};
};

// Watches folders of the tree as the kernel would, except where the test made a folder a share that reports
// nothing; the test tells it of a change, of the end of a folder's watch and of a change of the mounts.
// Adding a watch in a held folder waits like any lookup.
class MemoryFolderWatch : public FolderWatch {
  public:
    explicit MemoryFolderWatch(std::shared_ptr<HeldFolders> held) : m_held(std::move(held)) {}
    std::optional<Id> add(const QByteArray& folder) override;
    void remove(Id id) override;
    void setReports(Reports reports) override { m_reports = std::move(reports); }

    // The folder gets no watch from now on (a share was mounted on it), or again (it was taken away).
    void refuse(const QByteArray& folder);
    void accept(const QByteArray& folder);
    // An entry of the folder came or went: reported when the folder is watched.
    void change(const QByteArray& folder);
    // The folder's watch ends, as when the folder is removed: reported when the folder is watched. A later
    // add of the folder gets a new watch.
    void end(const QByteArray& folder);
    void changeMounts();
    // An add of the folder holds on to its new watch without answering until released; the test releases it
    // before the fixture goes.
    void holdAnswers(const QByteArray& folder) { m_answers.hold(folder); }
    void releaseAnswers() { m_answers.releaseAll(); }
    int answersHeld() const { return m_answers.waiting(); }
    // Watches held at the moment.
    int watchCount() const;

  private:
    std::optional<Id> idOf(const QByteArray& folder) const;

    std::shared_ptr<HeldFolders> m_held;
    HeldFolders m_answers;
    Reports m_reports;
    mutable std::mutex m_mutex;
    QByteArrayList m_refused;
    QMap<QByteArray, Id> m_ids;
    QMap<Id, int> m_adds;
    Id m_nextId = 1;
};

class MemoryFileRemover : public FileRemover {
  public:
    MemoryFileRemover(MemoryFileSystem& files, std::shared_ptr<HeldFolders> held)
        : m_files(files), m_held(std::move(held)) {}
    std::optional<Entry> entryOf(const QByteArray& path) override;
    bool remove(const QByteArray& path, const Entry& expected) override;
    // Takes the file out of the tree into `trashed`, unless trashRefuses.
    bool moveToTrash(const QByteArray& path, const Entry& expected) override;

    QByteArrayList trashed;
    bool trashRefuses = false;

  private:
    MemoryFileSystem& m_files;
    std::shared_ptr<HeldFolders> m_held;
};

// The marks file, kept apart from the tree because it is written on a worker thread while others read the
// tree. A write waits while kFolder is held, as on a disk that hangs.
class MemoryOpenedMarksFile : public OpenedMarksFile {
  public:
    static constexpr const char* kFolder = "/selvora-test/state/selvora";

    explicit MemoryOpenedMarksFile(std::shared_ptr<HeldFolders> held) : m_held(std::move(held)) {}
    std::optional<QByteArray> read() override;
    bool replace(const QByteArray& bytes) override;
    void removeLeftovers() override { ++leftoverSweeps; }

    int leftoverSweeps = 0;
    // The file's content; null while there is none.
    QByteArray stored() const;
    void store(const QByteArray& bytes);
    // From now on the file can be neither read nor replaced.
    void makeUnreadable();
    // Every list written, in the order the writes ended.
    QByteArrayList writes() const;

  private:
    std::shared_ptr<HeldFolders> m_held;
    mutable std::mutex m_mutex;
    QByteArray m_content;
    bool m_unreadable = false;
    QByteArrayList m_writes;
};

class MemorySettingsFile : public SettingsFile {
  public:
    explicit MemorySettingsFile(MemoryFileSystem& files) : m_files(files) {}
    std::optional<qint64> sizeOf(const QString& path) override;
    ReadResult read(const QString& path, QByteArray& out) override;
    bool replace(const QString& path, const QByteArray& bytes) override;
    void removeLeftovers(const QString& path) override;

    // The paths whose leftovers were cleared, in order.
    QStringList sweptPaths;

  private:
    MemoryFileSystem& m_files;
};

// Records what it is asked to open and answers with `result`; a file in a held folder waits first.
class RecordingOpener : public FileOpener {
  public:
    explicit RecordingOpener(std::shared_ptr<HeldFolders> held) : m_held(std::move(held)) {}
    Result open(const QByteArray& path) override;
    // What it was asked to open, in order.
    QByteArrayList opened() const;

    Result result = Result::Started;

  private:
    std::shared_ptr<HeldFolders> m_held;
    mutable std::mutex m_mutex;
    QByteArrayList m_opened;
};

struct MemorySystem {
    explicit MemorySystem(MemoryFileSystem& files)
        : folders(std::make_shared<MemoryFolderEnumerator>(files, held)),
          opener(std::make_shared<RecordingOpener>(held)),
          remover(std::make_shared<MemoryFileRemover>(files, held)),
          folderWatch(std::make_shared<MemoryFolderWatch>(held)), settingsFile(files),
          openedMarksFile(std::make_shared<MemoryOpenedMarksFile>(held)) {}

    std::shared_ptr<HeldFolders> held = std::make_shared<HeldFolders>();
    std::shared_ptr<MemoryFolderEnumerator> folders;
    std::shared_ptr<RecordingOpener> opener;
    std::shared_ptr<MemoryFileRemover> remover;
    std::shared_ptr<MemoryFolderWatch> folderWatch;
    MemorySettingsFile settingsFile;
    std::shared_ptr<MemoryOpenedMarksFile> openedMarksFile;
};
