/*
 * Checks ScanRules::takes, which decides from an entry's name and attribute bits whether a folder
 * listing keeps it. It runs first over a table of names against the lowercased default extension
 * list, then against a custom list. takes_data supplies one row per case and takes builds the
 * entry from it, so a new case needs only a new row. The rows expect directories kept whatever
 * their extension, hidden, system and volume-label entries dropped, "." dropped but ".." kept, and
 * files matched on their last extension whatever its case.
 */
#include "core/browser/MainState.h"
#include "core/rules/FileAttributes.h"
#include "core/rules/ScanRules.h"
#include "core/rules/TextRules.h"

#include <QTest>

using namespace FileAttributes;

class TestScanRules : public QObject {
    Q_OBJECT
  private slots:
    void takes_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<quint32>("attributes");
        QTest::addColumn<bool>("expected");
        // The current-folder entry is dropped while ".." below stays, so the listing keeps a way
        // up.
        QTest::newRow("dot") << "." << kDirectory << false;
        QTest::newRow("dot dot") << ".." << kDirectory << true;
        // Hidden and system bits, which drop any other folder, do not drop "..".
        QTest::newRow("dot dot hidden and system") << ".." << (kDirectory | kHidden | kSystem) << true;
        QTest::newRow("folder") << "Concerts" << kDirectory << true;
        QTest::newRow("folder with a foreign extension") << "x.png" << kDirectory << true;
        QTest::newRow("hidden folder") << ".cache" << (kDirectory | kHidden) << false;
        QTest::newRow("system folder") << "dev" << (kDirectory | kSystem) << false;
        QTest::newRow("volume label") << "label.mp4" << kVolumeLabel << false;
        // The list is lowercased but the name is not, so these rows pass only if takes ignores the
        // case of the name's extension.
        QTest::newRow("upper case") << "clip.MP4" << 0u << true;
        QTest::newRow("lower case") << "x.mp4" << 0u << true;
        QTest::newRow("mixed case") << "song.Mp3" << 0u << true;
        QTest::newRow("jpeg") << "photo.jpeg" << 0u << true;
        QTest::newRow("ts") << "rec.ts" << 0u << true;
        QTest::newRow("read-only file") << "x.mp4" << kReadOnly << true;
        // These rows expect a partial extension to be taken when its text appears inside a longer
        // item of the list, so matching looks for the extension within the list text rather than
        // comparing whole items.
        QTest::newRow("inside a longer item: jp") << "a.jp" << 0u << true;
        QTest::newRow("inside a longer item: jpe") << "a.jpe" << 0u << true;
        QTest::newRow("inside a longer item: mp") << "a.mp" << 0u << true;
        QTest::newRow("inside a longer item: m") << "a.m" << 0u << true;
        QTest::newRow("inside a longer item: w") << "a.w" << 0u << true;
        QTest::newRow("png") << "a.png" << 0u << false;
        QTest::newRow("txt") << "a.txt" << 0u << false;
        QTest::newRow("no extension") << "README" << 0u << false;
        QTest::newRow("hidden file") << ".x.mp4" << kHidden << false;
        QTest::newRow("system file") << "pipe.mp4" << kSystem << false;
        // Only the text after the last dot counts, so ".part" decides here, not ".mp4".
        QTest::newRow("extension is only the last part") << "movie.mp4.part" << 0u << false;
        // The extension ".mp4,.avi" is taken because it matches text running across the comma
        // between two items.
        QTest::newRow("extension spanning two items") << "a.mp4,.avi" << 0u << true;
        QTest::newRow("extension with a comma but no match") << "a.mp4,v" << 0u << false;
        QTest::newRow("spaces and leading dash") << "-my clip.mov" << 0u << true;
    }
    void takes() {
        QFETCH(QString, name);
        QFETCH(quint32, attributes);
        QFETCH(bool, expected);
        // The entry carries the name both as text and as its UTF-8 bytes, so the two fields agree
        // in every row.
        const EnumeratedEntry entry{name, name.toUtf8(), attributes};
        QCOMPARE(ScanRules::takes(entry, TextRules::lowerCase(kDefaultViewFileExt)), expected);
    }

    void customExtensionList() {
        // The list is lowercased before use, as in takes above, so the mixed-case ".Flac" still
        // matches "a.FLAC".
        const QString list = TextRules::lowerCase(QStringLiteral(".MKV,.Flac"));
        QVERIFY(ScanRules::takes({"a.mkv", "a.mkv", 0}, list));
        QVERIFY(ScanRules::takes({"a.FLAC", "a.FLAC", 0}, list));
        QVERIFY(!ScanRules::takes({"a.mp4", "a.mp4", 0}, list));
    }
};

QTEST_GUILESS_MAIN(TestScanRules)
#include "tst_ScanRules.moc"
