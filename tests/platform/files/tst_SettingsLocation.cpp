/*
 * Checks where SettingsLocation::forProgram puts the settings file, given a program path, a config
 * home and a home folder, using real folders built for each row. Each row lays out the program's
 * folder, optionally an installed data folder holding a toml file, and optionally something beside
 * the program. It then sets the program folder's mode and compares the chosen path and
 * creatableFolder. In the rows, an existing file or link beside the program always wins. Failing
 * that, an install layout or a program folder the user may not write sends the file to the config
 * folder, and any other case keeps it beside the program.
 */
#include "OrdinaryUser.h"
#include "TempTree.h"
#include "platform/files/SettingsLocation.h"

#include <QDir>
#include <QTest>

#include <sys/stat.h>

// Where the settings file lives, on real folders laid out as a build, an install under several prefixes and a
// portable copy. The cases whose program folder the user may not write run as an ordinary user even when
// the tests run as root, who may write anywhere.
class TestSettingsLocation : public QObject {
    Q_OBJECT

  private slots:
    void chosenPlace_data() {
        QTest::addColumn<QString>("program"); // relative to the tree
        QTest::addColumn<int>("programFolderMode");
        QTest::addColumn<QString>("dataFolder"); // what an install lays out beside bin; "" for none
        QTest::addColumn<QByteArray>("beside"); // what lies beside the program: "", "file" or "dangling link"
        QTest::addColumn<QString>("configHome"); // relative to the tree, "" for unset
        QTest::addColumn<QString>("expected");   // relative to the tree
        QTest::addColumn<bool>("creatable");

        // The file path under the config folder that every install-like row expects when config
        // home is set.
        const QString config = QStringLiteral("config/selvora/selvora.ini");
        QTest::newRow("build folder, no file yet")
            << "build/selvora" << 0755 << "" << QByteArray() << "config"
            << "build/selvora.ini" << false;
        QTest::newRow("build folder with its file")
            << "build/selvora" << 0755 << "" << QByteArray("file") << "config"
            << "build/selvora.ini" << false;
        QTest::newRow("installed in /usr/bin")
            << "usr/bin/selvora" << 0555 << "usr/share/selvora" << QByteArray() << "config" << config << true;
        QTest::newRow("installed in /usr/local/bin")
            << "usr/local/bin/selvora" << 0555 << "usr/local/share/selvora" << QByteArray() << "config"
            << config << true;
        QTest::newRow("installed in ~/.local/bin, which the user may write")
            << "home/.local/bin/selvora" << 0755 << "home/.local/share/selvora" << QByteArray() << "config"
            << config << true;
        // With no config home, the path falls back to .config under the home folder passed in.
        QTest::newRow("installed, XDG_CONFIG_HOME unset")
            << "usr/bin/selvora" << 0555 << "usr/share/selvora" << QByteArray() << ""
            << "home/.config/selvora/selvora.ini" << true;
        // A relative config home is treated as if it were unset.
        QTest::newRow("installed, XDG_CONFIG_HOME relative, which does not count")
            << "home/.local/bin/selvora" << 0755 << "home/.local/share/selvora" << QByteArray()
            << "relative/config"
            << "home/.config/selvora/selvora.ini" << true;
        QTest::newRow("portable copy with its file")
            << "Selvora/selvora" << 0755 << "" << QByteArray("file") << "config"
            << "Selvora/selvora.ini" << false;
        // An existing file beside the program wins even over a full install layout.
        QTest::newRow("portable copy laid out as an install, with its file")
            << "stick/bin/selvora" << 0755 << "stick/share/selvora" << QByteArray("file") << "config"
            << "stick/bin/selvora.ini" << false;
        // A read-only program folder still keeps the file beside the program when one exists
        // there, and the file's own write access is enough.
        QTest::newRow("portable copy in a read-only folder, its file writable")
            << "Selvora/selvora" << 0555 << "" << QByteArray("file") << "config"
            << "Selvora/selvora.ini" << false;
        // Even a link whose target does not exist yet counts as the file beside the program.
        QTest::newRow("portable copy, a link beside it leading nowhere yet")
            << "Selvora/selvora" << 0555 << "" << QByteArray("dangling link") << "config"
            << "Selvora/selvora.ini" << false;
        // A bin folder without the installed data next to it is not taken as an install, so the
        // file stays beside the program.
        QTest::newRow("copy alone in a bin folder without the installed data")
            << "home/bin/selvora" << 0755 << "" << QByteArray() << "config"
            << "home/bin/selvora.ini" << false;
        // With no file present and a folder the user may not write, the config folder is chosen
        // and may be created.
        QTest::newRow("copy in a folder the user may not write, no file")
            << "opt/selvora/selvora" << 0555 << "" << QByteArray() << "config" << config << true;
    }
    void chosenPlace() {
        if (!continuesAsOrdinaryUser()) return;
        QFETCH(QString, program);
        QFETCH(int, programFolderMode);
        QFETCH(QString, dataFolder);
        QFETCH(QByteArray, beside);
        QFETCH(QString, configHome);
        QFETCH(QString, expected);
        QFETCH(bool, creatable);
        TempTree tree;
        // section(u'/', 0, -2) drops the last path part, so usr/bin/selvora gives usr/bin.
        const QString programFolder = program.section(u'/', 0, -2);
        QVERIFY(QDir(tree.path()).mkpath(programFolder));
        if (!dataFolder.isEmpty()) {
            QVERIFY(QDir(tree.path()).mkpath(dataFolder));
            tree.file(QFile::encodeName(dataFolder) + "/selvora_rc6_mce.toml", "[[protocols]]\n");
        }
        const QByteArray programBytes = QFile::encodeName(program);
        tree.file(programBytes, "#!/bin/sh\n", 0755);
        if (beside == "file") tree.file(programBytes + ".ini", "[Log]\n");
        if (beside == "dangling link") tree.symlink(programBytes + ".ini", "../elsewhere/selvora.ini");
        const QByteArray folderPath = QFile::encodeName(tree.filePath(programFolder));
        // The mode is set last because the program and its neighbours are made inside the folder
        // first, and a 0555 folder would refuse them.
        QCOMPARE(::chmod(folderPath.constData(), mode_t(programFolderMode)), 0);
        // An empty value means unset. A value starting with rel is passed as it stands to test a
        // relative setting, and any other value is made absolute inside the tree.
        const QString configValue = configHome.isEmpty()           ? QString()
                                    : configHome.startsWith("rel") ? configHome
                                                                   : tree.filePath(configHome);

        const SettingsLocation location =
            SettingsLocation::forProgram(tree.filePath(program), configValue, tree.filePath("home"));
        QCOMPARE(location.path, tree.filePath(expected));
        // creatableFolder is the chosen file's folder when the row marks it creatable, and empty
        // otherwise.
        QCOMPARE(location.creatableFolder,
                 creatable ? tree.filePath(expected).section(u'/', 0, -2) : QString());
    }
};

QTEST_GUILESS_MAIN(TestSettingsLocation)
#include "tst_SettingsLocation.moc"
