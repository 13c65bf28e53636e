// Another program's window for the tests on Wayland desktops: a plain window titled with the first argument,
// as a media player's would be, run natively on Wayland (QT_QPA_PLATFORM=wayland). It says on its standard
// output each time it becomes the active window ("active") and stops being it ("inactive"), so that a test
// knows the compositor gave it the focus.

#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>

#include <cstdio>

namespace {

class PlayerWindow : public QRasterWindow {
  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(QRect(QPoint(), size()), Qt::black);
    }
};

} // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    // The app_id a compositor shows for the window.
    QGuiApplication::setDesktopFileName(QStringLiteral("player"));
    PlayerWindow window;
    window.setTitle(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("Player"));
    QObject::connect(&window, &QWindow::activeChanged, [&window] {
        std::puts(window.isActive() ? "active" : "inactive");
        std::fflush(stdout);
    });
    window.resize(1280, 720);
    window.show();
    return application.exec();
}
