/*
 * Checks the text and path helpers in TextRules and PathRules through data tables: number parsing
 * with a fallback, trimming, cutting text to a length, and splitting, joining and walking up
 * paths. Every path helper takes a PathStyle, and each row names its style. This lets the same
 * text be checked under Windows and POSIX rules, where only Windows treats a backslash as a
 * separator.
 */
#include "core/rules/PathRules.h"
#include "core/rules/TextRules.h"

#include <QTest>

class TestTextRules : public QObject {
    Q_OBJECT
  private slots:
    void toIntDef_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        // The rows expect only leading U+0020 blanks to be skipped, then an optional sign, then
        // ASCII digits to the end; anything else, including a trailing blank, a tab or a
        // full-width digit, gives the fallback -1.
        QTest::newRow("plain") << "42" << 42;
        QTest::newRow("leading blanks") << "   7" << 7;
        QTest::newRow("trailing blank") << "7 " << -1;
        QTest::newRow("plus") << "+12" << 12;
        QTest::newRow("minus") << "-20" << -20;
        QTest::newRow("digits then letters") << "12abc" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("sign only") << "-" << -1;
        QTest::newRow("blank between sign and digits") << "- 3" << -1;
        // The limits are those of a 32-bit int, so one past int max gives the fallback rather than
        // a wrapped value.
        QTest::newRow("int max") << "2147483647" << 2147483647;
        QTest::newRow("int min") << "-2147483648" << int(-2147483648LL);
        QTest::newRow("above int max") << "2147483648" << -1;
        QTest::newRow("huge") << "99999999999" << -1;
        // Overflow is judged on the value, not on the digit count, so 28 characters with leading
        // zeros still read as 5.
        QTest::newRow("many leading zeros") << "0000000000000000000000000005" << 5;
        QTest::newRow("tab is not a blank") << "\t5" << -1;
        QTest::newRow("full-width digit") << QString::fromUtf8("１") << -1;
    }
    void toIntDef() {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QCOMPARE(TextRules::toIntDef(text, -1), expected);
    }

    void trimmed_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The rows expect characters at or below U+0020, control characters included, to be cut
        // from both ends while other Unicode white space stays.
        QTest::newRow("blanks") << "  a b  "
                                << "a b";
        QTest::newRow("controls") << "\t\r\na\x01"
                                  << "a";
        QTest::newRow("only blanks") << "   "
                                     << "";
        // U+3000 is white space to Qt but not below U+0020, so it stays.
        QTest::newRow("ideographic space kept")
            << QString::fromUtf8("\u3000a\u3000") << QString::fromUtf8("\u3000a\u3000");
        QTest::newRow("no-break space kept") << QString::fromUtf8("\u00a0a") << QString::fromUtf8("\u00a0a");
    }
    void trimmed() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(TextRules::trimmed(text), expected);
    }

    void leftCut_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("max");
        QTest::addColumn<QString>("expected");
        // The length limit counts UTF-16 code units, so this one character takes two of them.
        const QString clef = QString::fromUtf8("\U0001D11E"); // two code units
        QTest::newRow("shorter") << "abc" << 5 << "abc";
        QTest::newRow("exact") << "abc" << 3 << "abc";
        QTest::newRow("cut") << "abcdef" << 4 << "abcd";
        QTest::newRow("pair kept whole") << ("ab" + clef) << 4 << ("ab" + clef);
        // A cut at 4 would leave the first half of the surrogate pair, so the whole pair goes and
        // only three units remain.
        QTest::newRow("pair not split") << ("abc" + clef) << 4 << "abc";
        QTest::newRow("zero") << "abc" << 0 << "";
    }
    void leftCut() {
        QFETCH(QString, text);
        QFETCH(int, max);
        QFETCH(QString, expected);
        QCOMPARE(TextRules::leftCut(text, max), expected);
    }

    void extension_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("windows");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("asIni");
        // extensionOf returns the text from the last dot of the last name, dot included, and
        // withExtension replaces just that part; a name with no dot gets the new extension
        // appended.
        QTest::newRow("posix file") << "/opt/app/selvora.exe" << false << ".exe"
                                    << "/opt/app/selvora.ini";
        QTest::newRow("posix no extension") << "/opt/app/selvora" << false << ""
                                            << "/opt/app/selvora.ini";
        // A dot in a folder name before the last separator is not an extension.
        QTest::newRow("posix dot in folder") << "/opt/v1.2/selvora" << false << ""
                                             << "/opt/v1.2/selvora.ini";
        // A name starting with a dot is all extension, so replacing it leaves ".ini" as the whole
        // name.
        QTest::newRow("posix hidden name") << "/home/u/.profile" << false << ".profile"
                                           << "/home/u/.ini";
        // A trailing dot is an extension of its own, ".", and is replaced like any other.
        QTest::newRow("posix trailing dot") << "/x/a." << false << "."
                                            << "/x/a.ini";
        QTest::newRow("windows file") << "C:\\Tools\\Selvora.exe" << true << ".exe"
                                      << "C:\\Tools\\Selvora.ini";
        QTest::newRow("windows dot in folder") << "C:\\v1.2\\Selvora" << true << ""
                                               << "C:\\v1.2\\Selvora.ini";
        QTest::newRow("windows drive colon") << "C:.x\\a" << true << ""
                                             << "C:.x\\a.ini";
        // Under POSIX rules the backslashes belong to the name, so the last dot, inside "v1.2",
        // starts the extension and replacing it drops everything after it.
        QTest::newRow("windows backslash is a name character on posix")
            << "C:\\v1.2\\Selvora" << false << ".2\\Selvora"
            << "C:\\v1.ini";
    }
    void extension() {
        QFETCH(QString, path);
        QFETCH(bool, windows);
        QFETCH(QString, expected);
        QFETCH(QString, asIni);
        const PathStyle style = windows ? PathStyle::Windows : PathStyle::Posix;
        QCOMPARE(PathRules::extensionOf(path, style), expected);
        QCOMPARE(PathRules::withExtension(path, ".ini", style), asIni);
    }

    void parentFolder_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("windows");
        QTest::addColumn<QString>("parent");
        // The rows expect trailing and doubled separators to be ignored and "." and ".." steps
        // resolved before the last name is removed, so "/srv/./a/../b/" is "/srv/b" and its parent
        // is "/srv".
        QTest::newRow("posix nested") << "/srv/Movies/Action" << false << "/srv/Movies";
        QTest::newRow("posix trailing separator") << "/srv/Movies/" << false << "/srv";
        QTest::newRow("posix doubled separators") << "/srv//Movies//" << false << "/srv";
        QTest::newRow("posix below the root") << "/srv" << false << "/";
        // The root is its own parent, and a relative name with no separator has an empty parent.
        QTest::newRow("posix root") << "/" << false << "/";
        QTest::newRow("posix root doubled") << "//" << false << "/";
        QTest::newRow("posix dot steps") << "/srv/./a/../b/" << false << "/srv";
        QTest::newRow("posix relative without separator") << "Movies" << false << "";
        QTest::newRow("windows nested") << "D:\\Movies\\Action" << true << "D:\\Movies";
        // Windows parents carry no trailing backslash, so a drive's top folder gives the bare
        // drive "D:", which is again its own parent.
        QTest::newRow("windows below the drive") << "D:\\Movies" << true << "D:";
        QTest::newRow("windows trailing separator") << "D:\\Movies\\" << true << "D:";
        QTest::newRow("windows drive root") << "C:\\" << true << "C:";
        QTest::newRow("windows bare drive") << "D:" << true << "D:";
    }
    void parentFolder() {
        QFETCH(QString, folder);
        QFETCH(bool, windows);
        QFETCH(QString, parent);
        QCOMPARE(PathRules::parentFolder(folder, windows ? PathStyle::Windows : PathStyle::Posix), parent);
    }

    void joinPath_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("windows");
        QTest::addColumn<QString>("joined");
        // One separator goes between folder and name unless the folder already ends with one; an
        // empty folder still gets the separator, giving a rooted path.
        QTest::newRow("posix") << "/srv/Video" << false << "/srv/Video/clip.mp4";
        QTest::newRow("posix root") << "/" << false << "/clip.mp4";
        QTest::newRow("posix empty") << "" << false << "/clip.mp4";
        QTest::newRow("windows") << "D:\\Video" << true << "D:\\Video\\clip.mp4";
        QTest::newRow("windows root") << "C:\\" << true << "C:\\clip.mp4";
    }
    void joinPath() {
        QFETCH(QString, folder);
        QFETCH(bool, windows);
        QFETCH(QString, joined);
        QCOMPARE(PathRules::joinPath(folder, "clip.mp4", windows ? PathStyle::Windows : PathStyle::Posix),
                 joined);
    }

    // What a dropped item stands for: without extension itself, otherwise the folder holding it.
    void droppedItem_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("windows");
        QTest::addColumn<QString>("folder");
        QTest::newRow("posix file") << "/srv/Video/clip.mp4" << false << "/srv/Video";
        // Unlike parentFolder, the result keeps the separators when only separators or a drive
        // stay before them, so "/clip.mp4" gives "/", "//clip.mp4" gives "//" and "C:\\clip.mp4"
        // gives "C:\\".
        QTest::newRow("posix file in the root") << "/clip.mp4" << false << "/";
        QTest::newRow("posix folder") << "/srv/Music" << false << "/srv/Music";
        // A folder name with a dot has an extension by these rules, so it is treated as a file and
        // its parent is given.
        QTest::newRow("posix folder with a dot") << "/srv/My.Videos" << false << "/srv";
        QTest::newRow("posix file without separator") << "clip.mp4" << false << "";
        QTest::newRow("posix doubled separator kept") << "//clip.mp4" << false << "//";
        QTest::newRow("windows file") << "C:\\Video\\clip.mp4" << true << "C:\\Video";
        QTest::newRow("windows file in a drive's root") << "C:\\clip.mp4" << true << "C:\\";
        QTest::newRow("windows folder") << "D:\\Music" << true << "D:\\Music";
        QTest::newRow("windows folder with a dot") << "D:\\My.Videos" << true << "D:\\";
        QTest::newRow("windows file below a leading separator") << "\\x.mp4" << true << "\\";
        QTest::newRow("windows file below two separators") << "\\\\x.mp4" << true << "\\\\";
        // With no backslash, the drive's colon ends the folder part.
        QTest::newRow("windows file on a bare drive") << "C:x.mp4" << true << "C:";
        QTest::newRow("windows file without separator") << "x.mp4" << true << "";
    }
    void droppedItem() {
        QFETCH(QString, item);
        QFETCH(bool, windows);
        QFETCH(QString, folder);
        QCOMPARE(PathRules::folderOfDroppedItem(item, windows ? PathStyle::Windows : PathStyle::Posix),
                 folder);
    }
};

QTEST_GUILESS_MAIN(TestTextRules)
#include "tst_TextRules.moc"
