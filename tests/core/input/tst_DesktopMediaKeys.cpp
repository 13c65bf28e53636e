/*
 * Tests DesktopMediaKeys, which turns Next and Previous calls from outside the window into slot
 * steps of a running browser. Each test builds a MediaKeyFixture that starts the browser on a
 * chosen slot and hands the keys the browser's input and log. The test then sets the window active
 * or not, delivers a call, and checks the slot, the folder, the entries, the captions, the offer
 * signals or the log. runsTheMediaKeysCommand drives one fixture by a call and a second by the
 * in-window media key, and requires both to end in equal state.
 */
#include "CoreFixture.h"
#include "core/input/DesktopMediaKeys.h"

#include <QSignalSpy>
#include <QTest>

// Lets VirtualKey be a QTest data column, as runsTheMediaKeysCommand_data needs.
Q_DECLARE_METATYPE(VirtualKey)

namespace {

// What reaches Selvora over the bus, a player's call or the settings daemon's key: "next" or "previous".
void deliver(DesktopMediaKeys& keys, const QString& input) {
    // Any input other than "next" is taken as Previous.
    if (input == QLatin1String("next"))
        keys.next();
    else
        keys.previous();
}

} // namespace

// Starts on a given slot; slots 2 and 3 hold files so that each remembers an entry of its own.
class MediaKeyFixture : public CoreFixture {
  public:
    explicit MediaKeyFixture(int slot) {
        fillSlot(2, 20);
        fillSlot(3, 20);
        // Slot 3 remembers entry 7, unlike the entry 12 that runsTheMediaKeysCommand leaves on
        // slot 2, so a step shows whether the reached slot brings back its own entry.
        writeIni(StartSettings(slot).folder(slotPath(slot)).slotEntry(3, 7).text());
        browser.start(environment());
        // The start's listing must be done before any call is delivered.
        QVERIFY(settled());
    }
    // Member initialisers run before the constructor body, so the keys exist before browser.start;
    // their log lines go into the browser's log, which noSessionBusIsLoggedOnce counts.
    DesktopMediaKeys keys{browser.input(), [this](const QString& line) { browser.log().append(line); }};
};

class TestDesktopMediaKeys : public QObject {
    Q_OBJECT
  private slots:
    // Next and Previous step the slot while the window is active, stop at the ends as the keys do, and do
    // nothing otherwise.
    void stepsOnlyWhileActive_data() {
        QTest::addColumn<bool>("active");
        QTest::addColumn<int>("startSlot");
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("expectedSlot");
        const QString next = QStringLiteral("next");
        const QString previous = QStringLiteral("previous");
        QTest::newRow("active, Next") << true << 2 << next << 3;
        QTest::newRow("active, Previous") << true << 2 << previous << 1;
        // The ends do not wrap: Next at slot 10 and Previous at slot 1 stay where they are.
        QTest::newRow("active, Next at slot 10") << true << 10 << next << 10;
        QTest::newRow("active, Previous at slot 1") << true << 1 << previous << 1;
        QTest::newRow("active, Next at slot 1") << true << 1 << next << 2;
        QTest::newRow("active, Previous at slot 10") << true << 10 << previous << 9;
        // While the window is inactive nothing moves, at the ends as elsewhere.
        QTest::newRow("inactive, Next") << false << 2 << next << 2;
        QTest::newRow("inactive, Previous") << false << 2 << previous << 2;
        QTest::newRow("inactive, Next at slot 1") << false << 1 << next << 1;
        QTest::newRow("inactive, Previous at slot 10") << false << 10 << previous << 10;
    }
    void stepsOnlyWhileActive() {
        QFETCH(bool, active);
        QFETCH(int, startSlot);
        QFETCH(QString, input);
        QFETCH(int, expectedSlot);
        MediaKeyFixture f(startSlot);
        QCOMPARE(f.browser.state().currentSlot, startSlot);
        f.keys.setWindowActive(active);
        deliver(f.keys, input);
        QCOMPARE(f.browser.state().currentSlot, expectedSlot);
        // The folder must follow the slot as well, not only the slot number.
        QCOMPARE(f.browser.state().currentFolder, f.slotPath(expectedSlot));
    }

    // A call runs exactly what the media key in the window runs: the slot that is left keeps its entry, the
    // slot that is reached brings back its own, the captions follow.
    void runsTheMediaKeysCommand_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<VirtualKey>("key");
        QTest::newRow("Next") << QStringLiteral("next") << VirtualKey::MediaNext;
        QTest::newRow("Previous") << QStringLiteral("previous") << VirtualKey::MediaPrevious;
    }
    void runsTheMediaKeysCommand() {
        QFETCH(QString, input);
        QFETCH(VirtualKey, key);
        // Two fixtures with the same start, so that the state each path leaves can be compared
        // field by field.
        MediaKeyFixture byBus(2);
        MediaKeyFixture byKey(2);
        for (MediaKeyFixture* f : {&byBus, &byKey})
            f->browser.grid().selectRow(11);
        byBus.keys.setWindowActive(true);
        deliver(byBus.keys, input);
        // Only the key path is waited on; the bus fixture is read at once, so the call must take
        // effect before it returns.
        byKey.browser.take(Input::ofKey(key));
        QVERIFY(byKey.settled());

        const MainState& a = byBus.browser.state();
        const MainState& b = byKey.browser.state();
        QVERIFY(a.currentSlot != 2);
        QCOMPARE(a.currentSlot, b.currentSlot);
        // Each fixture has its own tree, so folders are compared relative to each tree's root.
        QCOMPARE(QDir(byBus.tree.path()).relativeFilePath(a.currentFolder),
                 QDir(byKey.tree.path()).relativeFilePath(b.currentFolder));
        QCOMPARE(byBus.browser.currentEntryNo(), byKey.browser.currentEntryNo());
        QVERIFY(a.slotEntryNo == b.slotEntryNo);
        QVERIFY(a.slotTopRow == b.slotTopRow);
        QCOMPARE(a.slotEntryNo[2], 12);
        QCOMPARE(byBus.browser.grid().row(), byKey.browser.grid().row());
        QCOMPARE(byBus.browser.folderButtonCaption(), byKey.browser.folderButtonCaption());
    }

    // The offer follows the window: one signal per change.
    void offerFollowsTheWindow_data() {
        QTest::addColumn<QList<bool>>("activations");
        QTest::addColumn<QList<bool>>("expectedSignals");
        QTest::addColumn<bool>("offered");
        QTest::newRow("never active") << QList<bool>{} << QList<bool>{} << false;
        QTest::newRow("active") << QList<bool>{true} << QList<bool>{true} << true;
        QTest::newRow("active, then not") << QList<bool>{true, false} << QList<bool>{true, false} << false;
        // Setting the same state again emits nothing, so two activations give one signal.
        QTest::newRow("active twice") << QList<bool>{true, true} << QList<bool>{true} << true;
        // Inactive when never offered is no change and emits nothing.
        QTest::newRow("inactive at start") << QList<bool>{false} << QList<bool>{} << false;
        QTest::newRow("back and forth")
            << QList<bool>{true, false, false, true} << QList<bool>{true, false, true} << true;
    }
    void offerFollowsTheWindow() {
        QFETCH(QList<bool>, activations);
        QFETCH(QList<bool>, expectedSignals);
        QFETCH(bool, offered);
        MediaKeyFixture f(2);
        QSignalSpy offers(&f.keys, &DesktopMediaKeys::offerChanged);
        for (const bool active : activations)
            f.keys.setWindowActive(active);
        QList<bool> seen;
        for (const QList<QVariant>& arguments : offers)
            seen.append(arguments.at(0).toBool());
        QCOMPARE(seen, expectedSignals);
        QCOMPARE(f.keys.isOffered(), offered);
    }

    void noSessionBusIsLoggedOnce() {
        MediaKeyFixture f(2);
        // Counted after the start, which writes lines of its own.
        const qsizetype before = f.browser.log().lines().size();
        f.keys.reportNoSessionBus();
        f.keys.reportNoSessionBus();
        // A second report adds nothing: only the first writes the line.
        QCOMPARE(f.browser.log().lines().size(), before + 1);
        QCOMPARE(f.browser.log().lines().last(), DesktopMediaKeys::kNoSessionBusLine);
    }
};

QTEST_GUILESS_MAIN(TestDesktopMediaKeys)
#include "tst_DesktopMediaKeys.moc"
