#include "OrdinaryUser.h"
#include "TempTree.h"
#include "platform/files/SettingsLocation.h"

#include <QTest>

#include <sys/stat.h>

// Where the settings file lives, on real folders. The cases whose program folder the user may not write run
// as an ordinary user even when the tests run as root, who may write anywhere.
class TestSettingsLocation : public QObject {
    Q_OBJECT

  private slots:
    void chosenPlace_data() {
        QTest::addColumn<int>("programFolderMode");
        QTest::addColumn<QByteArray>("beside"); // what lies beside the program: "", "file" or "dangling link"
        QTest::addColumn<QString>("configHome"); // relative to the tree, "" for unset
        QTest::addColumn<QString>("expected");   // relative to the tree
        QTest::addColumn<bool>("creatable");

        QTest::newRow("build folder, no file yet") << 0755 << QByteArray() << "config"
                                                   << "bin/selvora.ini" << false;
        QTest::newRow("portable copy with its file") << 0755 << QByteArray("file") << "config"
                                                     << "bin/selvora.ini" << false;
        QTest::newRow("installed, file beside it all the same") << 0555 << QByteArray("file") << "config"
                                                                << "bin/selvora.ini" << false;
        QTest::newRow("installed, a link beside it leading nowhere yet")
            << 0555 << QByteArray("dangling link") << "config"
            << "bin/selvora.ini" << false;
        QTest::newRow("installed") << 0555 << QByteArray() << "config"
                                   << "config/selvora/selvora.ini" << true;
        QTest::newRow("installed, XDG_CONFIG_HOME unset") << 0555 << QByteArray() << ""
                                                          << "home/.config/selvora/selvora.ini" << true;
        QTest::newRow("installed, XDG_CONFIG_HOME relative, which does not count")
            << 0555 << QByteArray() << "relative/config"
            << "home/.config/selvora/selvora.ini" << true;
    }
    void chosenPlace() {
        if (!continuesAsOrdinaryUser()) return;
        QFETCH(int, programFolderMode);
        QFETCH(QByteArray, beside);
        QFETCH(QString, configHome);
        QFETCH(QString, expected);
        QFETCH(bool, creatable);
        TempTree tree;
        tree.folder("bin");
        tree.file("bin/selvora", "#!/bin/sh\n", 0755);
        if (beside == "file") tree.file("bin/selvora.ini", "[Log]\n");
        if (beside == "dangling link") tree.symlink("bin/selvora.ini", "../elsewhere/selvora.ini");
        const QByteArray bin = QFile::encodeName(tree.filePath("bin"));
        QCOMPARE(::chmod(bin.constData(), mode_t(programFolderMode)), 0);
        const QString configValue = configHome.isEmpty()           ? QString()
                                    : configHome.startsWith("rel") ? configHome
                                                                   : tree.filePath(configHome);

        const SettingsLocation location =
            SettingsLocation::forProgram(tree.filePath("bin/selvora"), configValue, tree.filePath("home"));
        QCOMPARE(location.path, tree.filePath(expected));
        QCOMPARE(location.creatableFolder,
                 creatable ? tree.filePath(expected).section(u'/', 0, -2) : QString());
    }
};

QTEST_GUILESS_MAIN(TestSettingsLocation)
#include "tst_SettingsLocation.moc"
