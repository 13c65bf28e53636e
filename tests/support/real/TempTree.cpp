/*
 * Builds a test's file tree with POSIX calls on byte paths, each joined by abs to the tree's root,
 * so names need not be valid UTF-8. The creating methods fail the current test through QVERIFY2 or
 * QCOMPARE when a call fails, and those macros return from the method at once. The destructor
 * walks the tree twice with nftw, without following symlinks: first it gives the owner full rights
 * on each folder, then it removes entries depth-first.
 */
#include "TempTree.h"

#include <QFile>
#include <QTest>

#include <algorithm>

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

TempTree::TempTree() {
    QVERIFY2(m_dir.isValid(), "cannot create a temporary folder");
}

TempTree::~TempTree() {
    // With FTW_DEPTH a folder is reported as FTW_DP after its contents, so rmdir finds it empty;
    // anything else, symlinks included, is unlinked. Returning 0 keeps the walk going past
    // failures.
    const auto removeEntry = [](const char* path, const struct stat*, int type, struct FTW*) {
        if (type == FTW_DP)
            ::rmdir(path);
        else
            ::unlink(path);
        return 0;
    };
    // Folders made without write permission could not give up their entries.
    const auto allowWrites = [](const char* path, const struct stat* info, int type, struct FTW*) {
        // Adding S_IRWXU lets the second walk read the folder and remove its entries; a folder
        // made with mode 0500 becomes 0700.
        if (type == FTW_D) ::chmod(path, info->st_mode | S_IRWXU);
        return 0;
    };
    ::nftw(pathBytes().constData(), allowWrites, 16, FTW_PHYS);
    ::nftw(pathBytes().constData(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

QByteArray TempTree::pathBytes() const {
    return QFile::encodeName(m_dir.path());
}

QString TempTree::filePath(const QString& relative) const {
    return m_dir.filePath(relative);
}

QByteArray TempTree::abs(const QByteArray& relative) const {
    return pathBytes() + '/' + relative;
}

void TempTree::file(const QByteArray& relative, const QByteArray& content, int mode) {
    const QByteArray p = abs(relative);
    // The mode is set afterwards with chmod so that the umask cannot narrow it: 0644 under umask
    // 077 would otherwise end up 0600.
    const int fd = ::open(p.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    QVERIFY2(fd >= 0, p.constData());
    QCOMPARE(::write(fd, content.constData(), size_t(content.size())), ssize_t(content.size()));
    ::close(fd);
    QCOMPARE(::chmod(p.constData(), mode_t(mode)), 0);
}

void TempTree::folder(const QByteArray& relative, int mode) {
    const QByteArray p = abs(relative);
    QVERIFY2(::mkdir(p.constData(), 0700) == 0, p.constData());
    QCOMPARE(::chmod(p.constData(), mode_t(mode)), 0);
}

void TempTree::symlink(const QByteArray& relative, const QByteArray& target) {
    QVERIFY2(::symlink(target.constData(), abs(relative).constData()) == 0, relative.constData());
}

void TempTree::fifo(const QByteArray& relative) {
    QVERIFY2(::mkfifo(abs(relative).constData(), 0644) == 0, relative.constData());
}

QByteArray TempTree::content(const QByteArray& relative) const {
    QFile f(QFile::decodeName(abs(relative)));
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    QByteArray bytes = f.readAll();
    // An empty file comes back as an empty but non-null array, so callers can tell it from an
    // unreadable one.
    if (bytes.isNull()) bytes = QByteArray("", 0);
    return bytes;
}

QByteArrayList TempTree::entries(const QByteArray& relative) const {
    QByteArrayList names;
    DIR* dir = ::opendir(relative.isEmpty() ? pathBytes().constData() : abs(relative).constData());
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..") names.append(name);
    }
    ::closedir(dir);
    // readdir returns names in no set order, so they are sorted to make comparisons in tests
    // stable.
    std::sort(names.begin(), names.end());
    return names;
}

void TempTree::socket(const QByteArray& relative) {
    // mknod makes a socket node without binding one, and needs no privilege for this file type.
    QVERIFY2(::mknod(abs(relative).constData(), S_IFSOCK | 0644, 0) == 0, relative.constData());
}
