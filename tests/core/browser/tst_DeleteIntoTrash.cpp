/*
 * Checks the delete_mode setting against the fake remover. With no key or remove, e002.mp4, the
 * entry selected at start, is deleted outright. With trash it goes to the remover's trash. When
 * the trash refuses, the file and its entry stay, and the log gets one failure line.
 */
#include "CoreFixture.h"

#include <QTest>

// The delete mode on the fakes: which of the remover's two ways a confirmed delete takes, and what a
// refusal of the trash leaves behind. Slot 2 lists "..", then e001.mp4 … e005.mp4.
class TestDeleteIntoTrash : public QObject {
    Q_OBJECT
  private slots:
    void theModeChoosesTheWay_data() {
        QTest::addColumn<QByteArray>("deleteMode");
        QTest::addColumn<bool>("trashRefuses");
        QTest::addColumn<bool>("intoTrash");
        QTest::addColumn<bool>("gone");
        QTest::newRow("no key") << QByteArray() << false << false << true;
        QTest::newRow("remove") << QByteArray("remove") << false << false << true;
        QTest::newRow("trash") << QByteArray("trash") << false << true << true;
        QTest::newRow("trash refuses") << QByteArray("trash") << true << false << false;
    }
    void theModeChoosesTheWay() {
        QFETCH(QByteArray, deleteMode);
        QFETCH(bool, trashRefuses);
        QFETCH(bool, intoTrash);
        QFETCH(bool, gone);
        CoreFixture f;
        f.fillSlot(2, 5);
        StartSettings settings = StartSettings(2, 3).folder(f.slotPath(2)).slotFolder(2, f.slotPath(2));
        // The "no key" row's empty value writes no delete_mode key.
        if (!deleteMode.isEmpty()) settings.setting("delete_mode", deleteMode);
        f.writeIni(settings.text());
        f.browser.start(f.environment());
        QVERIFY(f.settled());
        // Counted after start, so only the lines written by the delete are compared at the end.
        const int startLog = int(f.browser.log().lines().size());
        f.system.remover->trashRefuses = trashRefuses;
        // A single yes for the one question the delete asks.
        f.dialogs.deleteAnswers = {true};
        f.browser.deleteSelected();
        QVERIFY(f.settled());

        const QByteArray path = f.tree.pathBytes() + "/slot2/e002.mp4";
        QCOMPARE(f.dialogs.shownDeletes, (QStringList{f.slotPath(2), "e002.mp4"}));
        QCOMPARE(f.system.remover->trashed, intoTrash ? QByteArrayList{path} : QByteArrayList{});
        // The fake tree has no node for a path that was removed.
        QCOMPARE(f.tree.find(path) == nullptr, gone);
        QCOMPARE(f.browser.state().entryNames.contains("e002.mp4"), !gone);
        QCOMPARE(f.browser.log().lines().mid(startLog),
                 gone ? QStringList{} : QStringList{"Delet fail. : " + f.slotPath(2) + "/e002.mp4"});
    }
};

QTEST_GUILESS_MAIN(TestDeleteIntoTrash)
#include "tst_DeleteIntoTrash.moc"
