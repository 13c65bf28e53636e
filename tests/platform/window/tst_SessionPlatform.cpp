/*
 * Table tests of SessionPlatform's three functions, which take the session's values as plain
 * arguments, so no environment is touched. toForce gives the platform list to force, with an empty
 * result meaning Qt chooses as usual. triesX11First says whether a run goes to an X server first,
 * and windowSystemName builds the name the log uses. Each test fetches its columns in the order
 * its data function added them.
 */
#include "platform/window/SessionPlatform.h"

#include <QTest>

// Which Qt platform Selvora asks for, from the session it finds.
class TestSessionPlatform : public QObject {
    Q_OBJECT

  private slots:
    // "xcb;wayland" is forced only when there is a sign of Wayland (a socket or the session type),
    // an X display, and no platform chosen by the user.
    void platformToForce_data() {
        QTest::addColumn<QByteArray>("qtPlatform");
        QTest::addColumn<QByteArray>("waylandDisplay");
        QTest::addColumn<QByteArray>("sessionType");
        QTest::addColumn<QByteArray>("x11Display");
        QTest::addColumn<QByteArray>("forced");

        // A plain X11 session forces nothing.
        QTest::newRow("X11 session") << QByteArray() << QByteArray() << QByteArray("x11") << QByteArray(":0")
                                     << QByteArray();
        QTest::newRow("Wayland session with XWayland")
            << QByteArray() << QByteArray("wayland-0") << QByteArray("wayland") << QByteArray(":0")
            << QByteArray("xcb;wayland");
        // The socket alone is sign enough of Wayland, whatever the X display is.
        QTest::newRow("Wayland socket without a session type")
            << QByteArray() << QByteArray("wayland-0") << QByteArray() << QByteArray(":1")
            << QByteArray("xcb;wayland");
        // The session type alone is sign enough too.
        QTest::newRow("Wayland session type without a socket variable")
            << QByteArray() << QByteArray() << QByteArray("wayland") << QByteArray(":0")
            << QByteArray("xcb;wayland");
        // A platform the user chose is never overridden, not even offscreen.
        QTest::newRow("the user chose Wayland") << QByteArray("wayland") << QByteArray("wayland-0")
                                                << QByteArray("wayland") << QByteArray(":0") << QByteArray();
        QTest::newRow("the user chose offscreen")
            << QByteArray("offscreen") << QByteArray("wayland-0") << QByteArray("wayland") << QByteArray(":0")
            << QByteArray();
        // Without an X display nothing is forced, even on Wayland.
        QTest::newRow("Wayland without XWayland") << QByteArray() << QByteArray("wayland-0")
                                                  << QByteArray("wayland") << QByteArray() << QByteArray();
        QTest::newRow("no session at all")
            << QByteArray() << QByteArray() << QByteArray() << QByteArray() << QByteArray();
    }
    void platformToForce() {
        QFETCH(QByteArray, qtPlatform);
        QFETCH(QByteArray, waylandDisplay);
        QFETCH(QByteArray, sessionType);
        QFETCH(QByteArray, x11Display);
        QFETCH(QByteArray, forced);
        QCOMPARE(SessionPlatform::toForce(qtPlatform, waylandDisplay, sessionType, x11Display), forced);
    }

    // Only a run that goes to an X server first may talk to X before Qt has made its choice.
    void x11First_data() {
        QTest::addColumn<QByteArray>("qtPlatform");
        QTest::addColumn<QByteArray>("waylandDisplay");
        QTest::addColumn<QByteArray>("sessionType");
        QTest::addColumn<QByteArray>("x11Display");
        QTest::addColumn<bool>("x11First");

        // With no platform chosen, an X11 session counts as going to X first.
        QTest::newRow("X11 session, Qt's choice")
            << QByteArray() << QByteArray() << QByteArray("x11") << QByteArray(":0") << true;
        // Only the list's first entry matters: "xcb" first counts, even in a Wayland session.
        QTest::newRow("X with Wayland after it") << QByteArray("xcb;wayland") << QByteArray("wayland-0")
                                                 << QByteArray("wayland") << QByteArray(":97") << true;
        // Options after the colon are ignored; "xcb:nograb" is still X.
        QTest::newRow("X with options")
            << QByteArray("xcb:nograb") << QByteArray() << QByteArray() << QByteArray(":0") << true;
        // Judged on the platform as passed, not on what toForce would set: an empty choice in a
        // Wayland session is not X first.
        QTest::newRow("Wayland session, Qt's choice")
            << QByteArray() << QByteArray("wayland-0") << QByteArray("wayland") << QByteArray(":0") << false;
        QTest::newRow("the user chose Wayland")
            << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray() << QByteArray(":0") << false;
        // X named second does not count.
        QTest::newRow("the user chose Wayland, then X")
            << QByteArray("wayland;xcb") << QByteArray("wayland-0") << QByteArray() << QByteArray(":0")
            << false;
        QTest::newRow("the user chose offscreen")
            << QByteArray("offscreen") << QByteArray() << QByteArray() << QByteArray(":0") << false;
        // Asking for X without a display is not X first.
        QTest::newRow("X asked for without a display")
            << QByteArray("xcb") << QByteArray() << QByteArray() << QByteArray() << false;
        // The name must be exactly "xcb"; "xcbx" does not match.
        QTest::newRow("a platform merely named like X")
            << QByteArray("xcbx") << QByteArray() << QByteArray() << QByteArray(":0") << false;
    }
    void x11First() {
        QFETCH(QByteArray, qtPlatform);
        QFETCH(QByteArray, waylandDisplay);
        QFETCH(QByteArray, sessionType);
        QFETCH(QByteArray, x11Display);
        QFETCH(bool, x11First);
        QCOMPARE(SessionPlatform::triesX11First(qtPlatform, waylandDisplay, sessionType, x11Display),
                 x11First);
    }

    // What the log calls the window system that did not give the focus.
    void windowSystemName_data() {
        QTest::addColumn<QByteArray>("platform");
        QTest::addColumn<QByteArray>("waylandDisplay");
        QTest::addColumn<QByteArray>("sessionType");
        QTest::addColumn<QByteArray>("desktop");
        QTest::addColumn<QByteArray>("swaySocket");
        QTest::addColumn<QString>("name");
        // The name is "desktop, system", and the desktop part is left out when it is empty.
        QTest::newRow("X11") << QByteArray("xcb") << QByteArray() << QByteArray("x11") << QByteArray()
                             << QByteArray() << QStringLiteral("X11");
        QTest::newRow("Xfce on X11") << QByteArray("xcb") << QByteArray() << QByteArray("x11")
                                     << QByteArray("XFCE") << QByteArray() << QStringLiteral("XFCE, X11");
        // The sway socket names the desktop "sway", and xcb with a Wayland socket reads as Wayland
        // through XWayland.
        QTest::newRow("sway through XWayland")
            << QByteArray("xcb") << QByteArray("wayland-1") << QByteArray() << QByteArray()
            << QByteArray("/run/user/1000/sway-ipc.sock") << QStringLiteral("sway, Wayland through XWayland");
        // Only the first part of a desktop list such as "ubuntu:GNOME" is used.
        QTest::newRow("Ubuntu's GNOME on Wayland")
            << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray("wayland")
            << QByteArray("ubuntu:GNOME") << QByteArray() << QStringLiteral("ubuntu, Wayland");
        // The Wayland session type alone, with xcb, is also Wayland through XWayland.
        QTest::newRow("KDE through XWayland, by the session type")
            << QByteArray("xcb") << QByteArray() << QByteArray("wayland") << QByteArray("KDE") << QByteArray()
            << QStringLiteral("KDE, Wayland through XWayland");
        // Any other platform is named as it is.
        QTest::newRow("a platform of another name")
            << QByteArray("offscreen") << QByteArray() << QByteArray() << QByteArray() << QByteArray()
            << QStringLiteral("offscreen");
    }
    void windowSystemName() {
        QFETCH(QByteArray, platform);
        QFETCH(QByteArray, waylandDisplay);
        QFETCH(QByteArray, sessionType);
        QFETCH(QByteArray, desktop);
        QFETCH(QByteArray, swaySocket);
        QFETCH(QString, name);
        QCOMPARE(
            SessionPlatform::windowSystemName(platform, waylandDisplay, sessionType, desktop, swaySocket),
            name);
    }
};

QTEST_GUILESS_MAIN(TestSessionPlatform)
#include "tst_SessionPlatform.moc"
