// Giving a slot a new folder by hand, on the real program: through the Folder Edit dialog on the X keyboard,
// and by dropping a folder or file on the window from another X client, the way a file manager does.

#include "RealProgramFixture.h"
#include "XdndSource.h"
#include "XvfbSession.h"

#include <QTest>

#include <algorithm>
#include <csignal>
#include <memory>

namespace {

const QString kLog = QStringLiteral("Log");
const QString kSetting = QStringLiteral("Setting");
const QString kFolderEditTitle = QStringLiteral("Selvora Folder Edit");
const QSize kScreen(1920, 1080);
// A dialog closed by a key is unmapped at once; a loaded machine may take a moment to get there.
constexpr int kDialogGoneMs = 5000;
// The dialog's exchange writes the settings file as the dialog closes; this only covers a loaded machine.
constexpr int kWrittenMs = 5000;
constexpr int kDropTimeoutMs = 10000;
// The middle of the entry list, where a person would let go of a dragged folder.
const QPoint kDropPoint(880, 488);
constexpr int kStartSlot = 2;

// The keysym names that type the text on the X keyboard; false for a character the test has no key for.
bool keysFor(const QString& text, QStringList* keys) {
    static const QList<std::pair<QChar, QString>> punctuation = {
        {u'/', QStringLiteral("slash")},
        {u'-', QStringLiteral("minus")},
        {u'_', QStringLiteral("underscore")},
        {u'.', QStringLiteral("period")},
    };
    for (const QChar c : text) {
        if (c.isLetterOrNumber() && c.unicode() < 0x80) {
            keys->append(QString(c));
            continue;
        }
        auto found = std::find_if(punctuation.cbegin(), punctuation.cend(),
                                  [c](const auto& entry) { return entry.first == c; });
        if (found == punctuation.cend()) return false;
        keys->append(found->second);
    }
    return true;
}

// The ten slot folders, a folder to type or drop, a media folder whose file gets dropped, and a settings file
// with slot 2 current.
class Fixture : public RealProgramFixture {
  public:
    explicit Fixture(const DisplaySession& display) : RealProgramFixture(display) {
        VERIFY_FIXTURE(*this);
        tree.file("slot2/e01.mp4");
        tree.folder("Chosen");
        tree.file("Chosen/c01.mp4");
        tree.folder("Clips");
        tree.file("Clips/a.mp4");
        tree.file("Clips/b.mp4");
        QVERIFY(writeSettings(startSettings(kStartSlot, 1).extensions(".mp4,.jpg")));
    }
};

QByteArray fileUri(const QString& path) {
    return QUrl::fromLocalFile(path).toEncoded();
}

} // namespace

class TestRealProgramFolders : public QObject {
    Q_OBJECT

    std::unique_ptr<DisplaySession> m_screen;

  private slots:
    void initTestCase() {
        m_screen = std::make_unique<XvfbSession>(kScreen);
        QVERIFY2(m_screen->isRunning(), qPrintable(m_screen->errorText()));
    }

    // "0" opens the dialog on the current slot with its path selected, so that typing replaces it. Enter
    // takes the edits and the selected slot over and writes the settings file at once; Esc changes nothing,
    // on disk or at the close.
    void folderEdit_data() {
        QTest::addColumn<QStringList>("moves"); // keys before typing
        QTest::addColumn<QString>("typed");     // a folder of the fixture typed over the row; empty: none
        QTest::addColumn<QString>("closeKey");
        QTest::addColumn<int>("expectedSlot"); // with Esc: the slot stays
        const QStringList down2{QStringLiteral("Down"), QStringLiteral("Down")};
        const QString enter = QStringLiteral("Return");
        const QString esc = QStringLiteral("Escape");
        QTest::newRow("typed path, Enter") << QStringList() << QStringLiteral("Chosen") << enter << 2;
        QTest::newRow("typed path, keypad Enter")
            << QStringList() << QStringLiteral("Chosen") << QStringLiteral("KP_Enter") << 2;
        QTest::newRow("Down twice, Enter") << down2 << QString() << enter << 4;
        QTest::newRow("Down twice, typed path, Enter") << down2 << QStringLiteral("Chosen") << enter << 4;
        QTest::newRow("typed path, Esc") << QStringList() << QStringLiteral("Chosen") << esc << kStartSlot;
        QTest::newRow("Down twice, Esc") << down2 << QString() << esc << kStartSlot;
    }
    void folderEdit() {
        QFETCH(QStringList, moves);
        QFETCH(QString, typed);
        QFETCH(QString, closeKey);
        QFETCH(int, expectedSlot);
        const bool accepts = closeKey != QStringLiteral("Escape");
        Fixture fixture(*m_screen);
        if (QTest::currentTestFailed()) return;
        const QByteArray before = fixture.program.iniBytes();
        // The row the dialog ends on, which is the row the typing went to.
        const int editedSlot = kStartSlot + int(moves.count(QStringLiteral("Down")));
        QStringList keys = moves;
        if (!typed.isEmpty()) QVERIFY2(keysFor(fixture.path(typed), &keys), qPrintable(fixture.path(typed)));
        keys.append(closeKey);

        auto run = fixture.start();
        QVERIFY2(run->waitForWindow(), run->diagnostics().constData());
        QVERIFY2(run->pressKeys({QStringLiteral("0")}), run->diagnostics().constData());
        const XClient::WindowId dialog = run->waitForOtherWindow(kFolderEditTitle);
        QVERIFY2(dialog, run->diagnostics().constData());
        QVERIFY2(run->pressKeysIn(dialog, keys), run->diagnostics().constData());
        QTRY_VERIFY_WITH_TIMEOUT(!run->x().isShown(dialog), kDialogGoneMs);

        // Before the close: Enter has written the file already, Esc has left it alone.
        const auto expectedFolder = [&](int slot) {
            return accepts && slot == editedSlot && !typed.isEmpty() ? fixture.path(typed)
                                                                     : fixture.slotFolder(slot);
        };
        if (accepts) {
            // Every accepting row moves the current folder, so this waits for the write itself.
            QTRY_COMPARE_WITH_TIMEOUT(fixture.iniValue(kLog, QStringLiteral("cur_folder")),
                                      expectedFolder(expectedSlot), kWrittenMs);
            QCOMPARE(fixture.iniValue(kLog, QStringLiteral("cur_folder_no")), QString::number(expectedSlot));
            QCOMPARE(fixture.iniValue(kSetting, QStringLiteral("folder%1").arg(editedSlot)),
                     expectedFolder(editedSlot));
        } else {
            // Still answering: the dialog's loop is over and nothing of it is pending.
            QVERIFY2(run->roundTrip(), run->diagnostics().constData());
            QCOMPARE(fixture.program.iniBytes(), before);
        }
        QCOMPARE(run->shownWindows(), QList<XClient::WindowId>{run->window()});

        QVERIFY2(run->closeCleanly(), run->diagnostics().constData());
        if (QTest::currentTestFailed()) return;
        QCOMPARE(fixture.iniValue(kLog, QStringLiteral("cur_folder_no")), QString::number(expectedSlot));
        QCOMPARE(fixture.iniValue(kLog, QStringLiteral("cur_folder")), expectedFolder(expectedSlot));
        for (int slot = 1; slot <= 10; ++slot)
            QCOMPARE(fixture.iniValue(kSetting, QStringLiteral("folder%1").arg(slot)), expectedFolder(slot));
    }

    // The session ends the program while the dialog is open: it shuts down as on any close and saves what the
    // window holds, but what was typed into the dialog was never taken over.
    void terminationDuringFolderEdit_data() {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
    }
    void terminationDuringFolderEdit() {
        QFETCH(int, signalNumber);
        Fixture fixture(*m_screen);
        if (QTest::currentTestFailed()) return;
        QStringList typing;
        QVERIFY(keysFor(fixture.path(QStringLiteral("Chosen")), &typing));

        auto run = fixture.start();
        QVERIFY2(run->waitForWindow(), run->diagnostics().constData());
        // Down moves to the slot's file, which only the save at the end can record.
        QVERIFY2(run->pressKeys({QStringLiteral("Down"), QStringLiteral("0")}),
                 run->diagnostics().constData());
        const XClient::WindowId dialog = run->waitForOtherWindow(kFolderEditTitle);
        QVERIFY2(dialog, run->diagnostics().constData());
        QVERIFY2(run->pressKeysIn(dialog, typing), run->diagnostics().constData());
        QVERIFY2(run->sendSignal(signalNumber), run->diagnostics().constData());
        QVERIFY2(run->waitForExit(), run->diagnostics().constData());
        QVERIFY2(run->exitedWith(0), run->diagnostics().constData());

        QCOMPARE(fixture.iniValue(kLog, QStringLiteral("cur_file_no")), QStringLiteral("2"));
        QCOMPARE(fixture.iniValue(kLog, QStringLiteral("cur_folder_no")), QString::number(kStartSlot));
        QCOMPARE(fixture.iniValue(kLog, QStringLiteral("cur_folder")), fixture.slotFolder(kStartSlot));
        for (int slot = 1; slot <= 10; ++slot)
            QCOMPARE(fixture.iniValue(kSetting, QStringLiteral("folder%1").arg(slot)),
                     fixture.slotFolder(slot));
    }

    // A drop from another client onto the main window: the current slot points at the folder dropped, or at
    // the folder holding a dropped file, and lists it. Only the first item counts; a web address is refused.
    void dropOnWindow_data() {
        QTest::addColumn<QStringList>("dropped");    // fixture paths, or whole URIs with a scheme
        QTest::addColumn<QString>("expectedFolder"); // relative to the fixture; empty: refused
        QTest::newRow("a folder") << QStringList{QStringLiteral("Chosen")} << QStringLiteral("Chosen");
        QTest::newRow("a file stands for its folder")
            << QStringList{QStringLiteral("Clips/a.mp4")} << QStringLiteral("Clips");
        QTest::newRow("the first of two items counts")
            << QStringList{QStringLiteral("Chosen"), QStringLiteral("Clips/a.mp4")}
            << QStringLiteral("Chosen");
        QTest::newRow("a web address is refused")
            << QStringList{QStringLiteral("http://example.org/Chosen")} << QString();
    }
    void dropOnWindow() {
        QFETCH(QStringList, dropped);
        QFETCH(QString, expectedFolder);
        const bool accepted = !expectedFolder.isEmpty();
        Fixture fixture(*m_screen);
        if (QTest::currentTestFailed()) return;
        QByteArray uriList;
        for (const QString& item : dropped)
            uriList +=
                (item.contains(QLatin1Char(':')) ? item.toUtf8() : fileUri(fixture.path(item))) + "\r\n";

        auto run = fixture.start();
        QVERIFY2(run->waitForWindow(), run->diagnostics().constData());
        XdndSource source(m_screen->display());
        QVERIFY2(source.isOpen(), qPrintable(source.lastError()));
        // A drag source speaks to the top-level window that says it takes drops, and in its version.
        QVERIFY2(source.awareVersion(run->window()) >= 5,
                 qPrintable(QStringLiteral("XdndAware version %1").arg(source.awareVersion(run->window()))));

        const QPoint onScreen = run->windowGeometry().topLeft() + kDropPoint;
        const XdndSource::Outcome outcome = source.drop(run->window(), onScreen, uriList, kDropTimeoutMs);
        QVERIFY2(
            outcome != XdndSource::Outcome::Failed,
            qPrintable(source.lastError() + QStringLiteral("\n") + QString::fromUtf8(run->diagnostics())));
        if (accepted) {
            QCOMPARE(outcome, XdndSource::Outcome::Finished);
            QVERIFY(source.targetPerformed());
            QVERIFY(source.requestedTargets().contains("text/uri-list"));
        } else {
            QCOMPARE(outcome, XdndSource::Outcome::Refused);
        }
        QVERIFY2(run->roundTrip(), run->diagnostics().constData());
        QVERIFY2(run->closeCleanly(), run->diagnostics().constData());
        if (QTest::currentTestFailed()) return;

        const QString folder = accepted ? fixture.path(expectedFolder) : fixture.slotFolder(kStartSlot);
        QCOMPARE(fixture.iniValue(kSetting, QStringLiteral("folder%1").arg(kStartSlot)), folder);
        QCOMPARE(fixture.iniValue(kLog, QStringLiteral("cur_folder")), folder);
        QCOMPARE(fixture.iniValue(kLog, QStringLiteral("cur_folder_no")), QString::number(kStartSlot));
        for (int slot = 1; slot <= 10; ++slot) {
            if (slot != kStartSlot)
                QCOMPARE(fixture.iniValue(kSetting, QStringLiteral("folder%1").arg(slot)),
                         fixture.slotFolder(slot));
        }
    }
};

QTEST_GUILESS_MAIN(TestRealProgramFolders)
#include "tst_RealProgramFolders.moc"
