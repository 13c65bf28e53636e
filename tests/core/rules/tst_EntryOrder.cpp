#include "core/rules/EntryOrder.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>

using EntryOrderRules::compare;

class TestEntryOrder : public QObject {
    Q_OBJECT
  private slots:
    // Each row lists names in the order they must come; every pair is checked both ways, and a sort of the
    // names reversed must give the row back.
    void ordersNames_data() {
        QTest::addColumn<EntryOrder>("order");
        QTest::addColumn<QStringList>("names");
        const EntryOrder natural = EntryOrder::Natural;
        QTest::newRow("digit runs by value")
            << natural << QStringList{"Ep 1", "Ep 2", "Ep 9", "Ep 10", "Ep 11", "Ep 100"};
        QTest::newRow("leading zeros side by side")
            << natural
            << QStringList{"Ep 001", "Ep 01", "Ep 1", "Ep 02", "Ep 2", "Ep 3", "Ep 010", "Ep 10", "Ep 10 b"};
        QTest::newRow("zero and zeros") << natural << QStringList{"a0", "a00", "a000x", "a1"};
        QTest::newRow("very long digit runs") << natural
                                              << QStringList{"n 2",
                                                             "n 18446744073709551615",
                                                             "n 000018446744073709551616",
                                                             "n 18446744073709551616",
                                                             "n 99999999999999999999999999999999999999",
                                                             "n 100000000000000000000000000000000000000"};
        QTest::newRow("digits at the start")
            << natural
            << QStringList{"1 intro.mp4", "2 part.mp4", "9 part.mp4", "10 finale.mp4", "Bonus.mp4"};
        QTest::newRow("digits at the end")
            << natural << QStringList{"take", "take9", "take10", "take10a", "take11"};
        QTest::newRow("numbers among other characters")
            << natural << QStringList{"a 5", "a-1", "a.mp4", "a1.mp4", "a2.mp4", "a10.mp4", "aa.mp4"};
        QTest::newRow("several runs") << natural << QStringList{"s1e2", "s1e10", "s2e1", "s10e1"};
        QTest::newRow("case ignored") << natural << QStringList{"alpha 2", "ALPHA 10", "Beta 1", "beta 02x"};
        QTest::newRow("non-ASCII letters")
            << natural << QStringList{"Été 2", "été 10", "Übung 3", "ß 1", "写真 2", "写真 12"};
        QTest::newRow("digits of other scripts by value")
            << natural << QStringList{"第２話", "第10話", "第１１話"};
        QTest::newRow("name order reads digits one by one")
            << EntryOrder::Name << QStringList{"Ep 02", "Ep 10", "Ep 2", "ep 3"};
    }
    void ordersNames() {
        QFETCH(EntryOrder, order);
        QFETCH(QStringList, names);
        for (qsizetype i = 0; i < names.size(); ++i) {
            for (qsizetype j = i + 1; j < names.size(); ++j) {
                QVERIFY2(compare(names[i], names[j], order) < 0, qPrintable(names[i] + " | " + names[j]));
                QVERIFY2(compare(names[j], names[i], order) > 0, qPrintable(names[j] + " | " + names[i]));
            }
        }
        QStringList sorted(names.crbegin(), names.crend());
        std::sort(sorted.begin(), sorted.end(),
                  [&](const QString& a, const QString& b) { return compare(a, b, order) < 0; });
        QCOMPARE(sorted, names);
    }

    // Names the same but for leading zeros or the script of their digits are equal as numbers; they still
    // rank apart, the same way every time, so that such names stay next to each other in a fixed order.
    void equalNumbersRankApart_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("leading zero") << "Ep 02"
                                      << "Ep 2";
        QTest::newRow("zeros only") << "x0"
                                    << "x00";
        QTest::newRow("other script") << "第2話"
                                      << "第２話";
    }
    void equalNumbersRankApart() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QVERIFY(compare(first, second, EntryOrder::Natural) < 0);
        QVERIFY(compare(second, first, EntryOrder::Natural) > 0);
        QCOMPARE(compare(first, first, EntryOrder::Natural), 0);
    }

    // A heap keeps the best names only if the order is one order: sorted, no name may rank after a later one.
    // Digits of several scripts meet letters that lie between those scripts' code points.
    void oneConsistentOrder() {
        const QStringList pieces = {"0", "00", "1", "9", "10", "٣", "３", "x", "X", " ", ".", "é", "ܐ", "_"};
        QRandomGenerator random(14);
        QStringList names;
        while (names.size() < 400) {
            QString name;
            for (int i = 0, n = 1 + random.bounded(5); i < n; ++i)
                name += pieces[random.bounded(int(pieces.size()))];
            names.append(name);
        }
        for (const EntryOrder order : {EntryOrder::Name, EntryOrder::Natural}) {
            std::sort(names.begin(), names.end(),
                      [&](const QString& a, const QString& b) { return compare(a, b, order) < 0; });
            for (qsizetype i = 0; i < names.size(); ++i)
                for (qsizetype j = i + 1; j < names.size(); ++j)
                    QVERIFY2(compare(names[i], names[j], order) <= 0,
                             qPrintable(names[i] + " | " + names[j]));
        }
    }
};

QTEST_GUILESS_MAIN(TestEntryOrder)
#include "tst_EntryOrder.moc"
