#include "gui/widgets/FirstFrame.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

class FirstPaintWatch : public QObject {
  public:
    FirstPaintWatch(QWidget& window, std::function<void()> then)
        : QObject(&window), m_window(window), m_then(std::move(then)) {
        window.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_window && event->type() == QEvent::Paint) {
            m_window.removeEventFilter(this);
            // Queued: the frame is still being painted here, and is shown only once the paint has returned.
            QTimer::singleShot(0, &m_window, std::move(m_then));
            deleteLater();
        }
        return false;
    }

  private:
    QWidget& m_window;
    std::function<void()> m_then;
};

} // namespace

void afterFirstFrame(QWidget& window, std::function<void()> then) {
    new FirstPaintWatch(window, std::move(then));
}
