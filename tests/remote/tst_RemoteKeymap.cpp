#include "RemoteKeymap.h"

#include <QProcess>
#include <QTest>

namespace {

// An X server carries key codes up to 255, and a Linux key becomes X key code + 8.
constexpr int kFirstCodeXCannotCarry = 248;

QString keymapPath() {
    return QFINDTESTDATA("../../remote/selvora_rc6_mce.toml");
}

} // namespace

// The remote control's keymap: ir-keytable takes it, every key reaches an X server, and each button of the
// remote sends the key the README promises for it.
class TestRemoteKeymap : public QObject {
    Q_OBJECT
  private slots:
    void irKeytableTakesIt() {
        QVERIFY2(!keymapPath().isEmpty(), "remote/selvora_rc6_mce.toml is missing");
        QProcess check;
        check.setStandardInputFile(QProcess::nullDevice());
        check.start(QStringLiteral("ir-keytable"), {QStringLiteral("--test-keymap=") + keymapPath()});
        QVERIFY2(check.waitForStarted(), "ir-keytable is missing (package ir-keytable)");
        QVERIFY(check.waitForFinished());
        // It accepts a file with an unknown key name and only says so on its error output.
        const QByteArray complaints = check.readAllStandardError() + check.readAllStandardOutput();
        QVERIFY2(check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0, complaints.constData());
        QVERIFY2(complaints.isEmpty(), complaints.constData());
    }

    void everyKeyReachesX() {
        const RemoteKeymap keymap(keymapPath());
        QVERIFY2(keymap.isValid(), qPrintable(keymap.errorText()));
        QVERIFY(!keymap.scancodes().isEmpty());
        for (auto it = keymap.scancodes().cbegin(); it != keymap.scancodes().cend(); ++it) {
            const int code = RemoteKeymap::keyCode(it.value());
            const QString where =
                QStringLiteral("scancode 0x%1, %2 = %3").arg(it.key(), 0, 16).arg(it.value()).arg(code);
            QVERIFY2(code > 0,
                     qPrintable(where + QStringLiteral(": not a key of ") + RemoteKeymap::kCodesHeader));
            QVERIFY2(code < kFirstCodeXCannotCarry, qPrintable(where + QStringLiteral(": too high for X")));
        }
    }

    // The buttons by their scancodes on a Media Center remote.
    void buttonsSendTheirKeys_data() {
        QTest::addColumn<quint32>("scancode");
        QTest::addColumn<QString>("key");
        for (quint32 digit = 0; digit <= 9; ++digit)
            QTest::addRow("%u", digit) << 0x800f0400u + digit << QStringLiteral("KEY_%1").arg(digit);
        QTest::newRow("OK") << 0x800f0422u << QStringLiteral("KEY_ENTER");
        QTest::newRow("Enter") << 0x800f040bu << QStringLiteral("KEY_ENTER");
        QTest::newRow("Up") << 0x800f041eu << QStringLiteral("KEY_UP");
        QTest::newRow("Down") << 0x800f041fu << QStringLiteral("KEY_DOWN");
        QTest::newRow("Left") << 0x800f0420u << QStringLiteral("KEY_LEFT");
        QTest::newRow("Right") << 0x800f0421u << QStringLiteral("KEY_RIGHT");
        QTest::newRow("Channel up") << 0x800f0412u << QStringLiteral("KEY_PAGEUP");
        QTest::newRow("Channel down") << 0x800f0413u << QStringLiteral("KEY_PAGEDOWN");
        QTest::newRow("Skip") << 0x800f041au << QStringLiteral("KEY_NEXTSONG");
        QTest::newRow("Replay") << 0x800f041bu << QStringLiteral("KEY_PREVIOUSSONG");
        QTest::newRow("#") << 0x800f041cu << QStringLiteral("KEY_INSERT");
        QTest::newRow("*") << 0x800f041du << QStringLiteral("KEY_DELETE");
        QTest::newRow("Back") << 0x800f0423u << QStringLiteral("KEY_ESC");
        QTest::newRow("Home (green)") << 0x800f040du << QStringLiteral("KEY_HOMEPAGE");
    }
    void buttonsSendTheirKeys() {
        QFETCH(quint32, scancode);
        QFETCH(QString, key);
        const RemoteKeymap keymap(keymapPath());
        QVERIFY2(keymap.isValid(), qPrintable(keymap.errorText()));
        QCOMPARE(keymap.protocol(), QStringLiteral("rc6"));
        QCOMPARE(keymap.variant(), QStringLiteral("rc6_mce"));
        QCOMPARE(keymap.scancodes().value(scancode), key);
    }
};

QTEST_GUILESS_MAIN(TestRemoteKeymap)
#include "tst_RemoteKeymap.moc"
