#pragma once

#include "MemoryFileSystem.h"
#include "browser/FileOpener.h"
#include "browser/FileRemover.h"
#include "browser/FolderEnumerator.h"
#include "settings/SettingsFile.h"

#include <QByteArrayList>

// The system interfaces of the browser over one MemoryFileSystem.

// Lists ".." first (the root has none), then a folder's entries in the order the test made them.
class MemoryFolderEnumerator : public FolderEnumerator {
  public:
    explicit MemoryFolderEnumerator(const MemoryFileSystem& files) : m_files(files) {}
    bool isFolder(const QString& path) override;
    bool firstTaken(const QString& folder, const std::function<bool(const EnumeratedEntry&)>& takes,
                    int limit, QList<EnumeratedEntry>& taken) override;

  private:
    const MemoryFileSystem& m_files;
};

class MemoryFileRemover : public FileRemover {
  public:
    explicit MemoryFileRemover(MemoryFileSystem& files) : m_files(files) {}
    std::optional<Entry> entryOf(const QByteArray& path) override;
    bool remove(const QByteArray& path, const Entry& expected) override;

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
    explicit MemorySystem(MemoryFileSystem& files) : folders(files), remover(files), settingsFile(files) {}

    MemoryFolderEnumerator folders;
    RecordingOpener opener;
    MemoryFileRemover remover;
    MemorySettingsFile settingsFile;
};
