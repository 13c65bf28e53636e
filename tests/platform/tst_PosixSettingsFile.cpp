/*
 * Checks PosixSettingsFile's read and replace against real files in a TempTree. Reads must report
 * Read, Missing or Failed, and the filled buffer is parsed with IniFile to see what it holds
 * afterwards. Replacements are checked for content, permission bits and the folder's entries, so a
 * leftover temporary file shows up. A refused or half-failed replacement must leave the entries,
 * and the old file's bytes and mode, as they were.
 */
#include "TempTree.h"
#include "platform/PosixSettingsFile.h"
#include "settings/IniFile.h"

#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// A string of count copies of c, used for a value far larger than the file size limit set below.
QString repeated(QChar c, int count) {
    return QString(count, c);
}

// Keeps the permission bits with setuid, setgid and sticky and drops the file type; a failed stat
// gives mode_t(-1), which matches no expected mode.
mode_t modeOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return mode_t(-1);
    return st.st_mode & 07777;
}

// The umask can only be read by setting it, so it is set to 0 and the old mask put back at once.
mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

} // namespace

// Lets ReadResult be a column of the test data.
Q_DECLARE_METATYPE(SettingsFile::ReadResult)

// Reads and whole-file replacements of the settings file on a real file system.
class TestPosixSettingsFile : public QObject {
    Q_OBJECT

  private slots:
    void load_data();
    void load();
    void saveCreatesFile();
    void saveKeepsMode_data();
    void saveKeepsMode();
    void saveRefused_data();
    void saveRefused();
    void saveFailingMidwayLeavesOldFile();
};

void TestPosixSettingsFile::load_data() {
    QTest::addColumn<QByteArray>("setup");
    QTest::addColumn<QByteArray>("relative");
    QTest::addColumn<SettingsFile::ReadResult>("result");
    QTest::addColumn<QString>("value");

    QTest::newRow("regular file") << QByteArray("file") << QByteArray("s.ini")
                                  << SettingsFile::ReadResult::Read << "1";
    // An empty file still counts as Read, and since it has no k, the default must come back.
    QTest::newRow("empty file") << QByteArray("empty") << QByteArray("s.ini")
                                << SettingsFile::ReadResult::Read << "<default>";
    QTest::newRow("missing") << QByteArray() << QByteArray("s.ini") << SettingsFile::ReadResult::Missing
                             << "<default>";
    // A missing parent folder is Missing like a missing file, not Failed.
    QTest::newRow("parent missing") << QByteArray() << QByteArray("none/s.ini")
                                    << SettingsFile::ReadResult::Missing << "<default>";
    QTest::newRow("folder") << QByteArray("folder") << QByteArray("s.ini") << SettingsFile::ReadResult::Failed
                            << "<default>";
    // A FIFO must be refused rather than opened, since opening it for reading would wait for a
    // writer.
    QTest::newRow("FIFO does not block")
        << QByteArray("fifo") << QByteArray("s.ini") << SettingsFile::ReadResult::Failed << "<default>";
}

void TestPosixSettingsFile::load() {
    QFETCH(QByteArray, setup);
    QFETCH(QByteArray, relative);
    QFETCH(SettingsFile::ReadResult, result);
    QFETCH(QString, value);
    TempTree tree;
    if (setup == "file")
        tree.file("s.ini", "[Log]\nk=1\n");
    else if (setup == "empty")
        tree.file("s.ini");
    else if (setup == "folder")
        tree.folder("s.ini");
    else if (setup == "fifo")
        tree.fifo("s.ini");

    // Every row starts with a stale k in the buffer, and no row expects "stale", so each read must
    // replace what the buffer held, even when it fails.
    QByteArray bytes("[Log]\nk=stale\n");
    QCOMPARE(PosixSettingsFile().read(tree.filePath(QString::fromUtf8(relative)), bytes), result);
    QCOMPARE(IniFile(bytes).value("Log", "k", "<default>"), value);
}

void TestPosixSettingsFile::saveCreatesFile() {
    TempTree tree;
    const QString path = tree.filePath("s.ini");
    IniFile ini;
    ini.setValue("Log", "k", "v");
    QVERIFY(PosixSettingsFile().replace(path, ini.toBytes()));
    QCOMPARE(tree.content("s.ini"), QByteArray("[Log]\nk=v\n"));
    // A new file gets 0644 less the umask: with umask 022 that is 0644, with 077 it is 0600.
    QCOMPARE(modeOf(path), mode_t(0644 & ~currentUmask()));
    // Only s.ini remains, so no temporary file is left beside it.
    QCOMPARE(tree.entries(), QByteArrayList{"s.ini"});

    ini.setValue("Log", "k", "w");
    // The second replacement goes over an existing file and must still leave it alone in the
    // folder.
    QVERIFY(PosixSettingsFile().replace(path, ini.toBytes()));
    QCOMPARE(tree.content("s.ini"), QByteArray("[Log]\nk=w\n"));
    QCOMPARE(tree.entries(), QByteArrayList{"s.ini"});
}

void TestPosixSettingsFile::saveKeepsMode_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("0600") << 0600;
    QTest::newRow("0640") << 0640;
    QTest::newRow("0666") << 0666;
    QTest::newRow("0700") << 0700;
}

void TestPosixSettingsFile::saveKeepsMode() {
    QFETCH(int, mode);
    TempTree tree;
    // The old file's mode must survive the replacement as it is, umask or not: 0666 stays 0666,
    // not 0644.
    tree.file("s.ini", "[Log]\nk=1\n", mode);
    const QString path = tree.filePath("s.ini");
    QByteArray bytes;
    QCOMPARE(PosixSettingsFile().read(path, bytes), SettingsFile::ReadResult::Read);
    IniFile ini(bytes);
    ini.setValue("Log", "k", "2");
    QVERIFY(PosixSettingsFile().replace(path, ini.toBytes()));
    QCOMPARE(tree.content("s.ini"), QByteArray("[Log]\nk=2\n"));
    QCOMPARE(modeOf(path), mode_t(mode));
}

// The ways the target path can make a replacement impossible.
enum class Obstacle { ReadOnlyFile, Folder, FileAsParent, MissingParent };
Q_DECLARE_METATYPE(Obstacle)

void TestPosixSettingsFile::saveRefused_data() {
    QTest::addColumn<Obstacle>("obstacle");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("relative");

    QTest::newRow("read-only 0444") << Obstacle::ReadOnlyFile << 0444 << "s.ini";
    QTest::newRow("owner read only 0400") << Obstacle::ReadOnlyFile << 0400 << "s.ini";
    // Group and others may write, but the owner's own bits decide for the owner, so this file
    // cannot be written.
    QTest::newRow("others may write, owner may not 0466") << Obstacle::ReadOnlyFile << 0466 << "s.ini";
    QTest::newRow("target is a folder") << Obstacle::Folder << 0755 << "s.ini";
    QTest::newRow("parent is a regular file") << Obstacle::FileAsParent << 0644 << "plain/s.ini";
    // The mode is not used here; nothing is created.
    QTest::newRow("parent missing") << Obstacle::MissingParent << 0 << "none/s.ini";
}

void TestPosixSettingsFile::saveRefused() {
    QFETCH(Obstacle, obstacle);
    QFETCH(int, mode);
    QFETCH(QString, relative);
    TempTree tree;
    const QByteArray original("; mine\n[Log]\nk=1\n");
    switch (obstacle) {
    case Obstacle::ReadOnlyFile:
        tree.file("s.ini", original, mode);
        break;
    case Obstacle::Folder:
        tree.folder("s.ini", mode);
        break;
    case Obstacle::FileAsParent:
        tree.file("plain", "x", mode);
        break;
    case Obstacle::MissingParent:
        break;
    }
    // The entries before the attempt, to show that nothing was created or removed.
    const QByteArrayList before = tree.entries();

    IniFile ini(original);
    ini.setValue("Log", "k", "2");
    QVERIFY(!PosixSettingsFile().replace(tree.filePath(relative), ini.toBytes()));

    QCOMPARE(tree.entries(), before);
    if (obstacle == Obstacle::ReadOnlyFile) {
        QCOMPARE(tree.content("s.ini"), original);
        QCOMPARE(modeOf(tree.filePath("s.ini")), mode_t(mode));
    }
    // The folder in the target's place must stay empty, with no temporary file inside it.
    if (obstacle == Obstacle::Folder) QCOMPARE(tree.entries("s.ini"), QByteArrayList());
}

// A write refused half-way (a full disk behaves the same) must leave the old file and no temporary one. A
// file size limit makes write() fail even for root.
void TestPosixSettingsFile::saveFailingMidwayLeavesOldFile() {
    TempTree tree;
    const QByteArray original("[Log]\nk=1\n");
    tree.file("s.ini", original);
    IniFile ini(original);
    ini.setValue("Log", "k", repeated(u'x', 4000));

    // The soft file size limit drops to 64 bytes, which the 4000-character value exceeds.
    struct rlimit old {};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit small = old;
    small.rlim_cur = 64;
    // Without SIG_IGN, going past the limit would raise SIGXFSZ and end the test process; ignored,
    // write() fails instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The limit and handler are restored before any check, because a failed check returns from the
    // function and would leave them in place.
    const bool saved = PosixSettingsFile().replace(tree.filePath("s.ini"), ini.toBytes());
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(!saved);
    QCOMPARE(tree.content("s.ini"), original);
    QCOMPARE(tree.entries(), QByteArrayList{"s.ini"});
}

QTEST_GUILESS_MAIN(TestPosixSettingsFile)
#include "tst_PosixSettingsFile.moc"
