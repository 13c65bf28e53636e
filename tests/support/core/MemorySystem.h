#pragma once

#include "MemoryFileSystem.h"
#include "browser/FileOpener.h"
#include "browser/FileRemover.h"
#include "browser/FolderEnumerator.h"
#include "browser/OpenedMarksFile.h"
#include "settings/SettingsFile.h"

#include <QByteArrayList>

// The system interfaces of the browser over one MemoryFileSystem.

// Lists ".." first (the root has none), then a folder's entries in the order the test made them, whatever
// order is asked for.
class MemoryFolderEnumerator : public FolderEnumerator {
  public:
    explicit MemoryFolderEnumerator(const MemoryFileSystem& files) : m_files(files) {}
    bool isFolder(const QString& path) override;
    bool firstTaken(const QString& folder, const std::function<bool(const EnumeratedEntry&)>& takes,
                    int limit, QList<EnumeratedEntry>& taken, EntryOrder order = EntryOrder::Name) override;

  private:
    const MemoryFileSystem& m_files;
};

class MemoryFileRemover : public FileRemover {
  public:
    explicit MemoryFileRemover(MemoryFileSystem& files) : m_files(files) {}
    std::optional<Entry> entryOf(const QByteArray& path) override;
    bool remove(const QByteArray& path, const Entry& expected) override;
    // Takes the file out of the tree into `trashed`, unless trashRefuses.
    bool moveToTrash(const QByteArray& path, const Entry& expected) override;

    QByteArrayList trashed;
    bool trashRefuses = false;

  private:
    MemoryFileSystem& m_files;
};

// The marks file at kPath in the tree: a folder there is a file that cannot be read or replaced.
class MemoryOpenedMarksFile : public OpenedMarksFile {
  public:
    static constexpr const char* kPath = "/selvora-test/state/selvora/opened-files";

    explicit MemoryOpenedMarksFile(MemoryFileSystem& files) : m_files(files) {}
    std::optional<QByteArray> read() override;
    bool replace(const QByteArray& bytes) override;
    void removeLeftovers() override { ++leftoverSweeps; }

    int leftoverSweeps = 0;

  private:
    MemoryFileSystem& m_files;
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

// Records what it is asked to open and answers with `result`.
class RecordingOpener : public FileOpener {
  public:
    Result open(const QByteArray& path) override {
        opened.append(path);
        return result;
    }

    Result result = Result::Started;
    QByteArrayList opened;
};

struct MemorySystem {
    explicit MemorySystem(MemoryFileSystem& files)
        : folders(files), remover(files), settingsFile(files), openedMarksFile(files) {}

    MemoryFolderEnumerator folders;
    RecordingOpener opener;
    MemoryFileRemover remover;
    MemorySettingsFile settingsFile;
    MemoryOpenedMarksFile openedMarksFile;
};
