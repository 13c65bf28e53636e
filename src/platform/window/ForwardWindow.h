#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

class QSocketNotifier;
struct xcb_connection_t;

// Brings the main window to the front with the keyboard focus from whatever application has the screen: on a
// request (a second start), and on the Home key, which it grabs on the root window so that it reaches us
// whichever window has the focus. Under a window manager the window is asked for as a pager asks for it, so
// that a manager that prevents focus stealing still lets it through; without one the window raises and
// focuses itself. Runs on its own X connection, apart from the toolkit's.
class ForwardWindow : public QObject {
    Q_OBJECT
  public:
    // window: the main window's X id. homeKey: an X key name; empty for no Home key. A Home key that another
    // client holds is named in a line to report, and only the requests bring the window forward.
    ForwardWindow(uintptr_t window, const QString& homeKey,
                  const std::function<void(const QString& line)>& report, QObject* parent = nullptr);
    ~ForwardWindow() override;
    ForwardWindow(const ForwardWindow&) = delete;
    ForwardWindow& operator=(const ForwardWindow&) = delete;

  public slots:
    void bringForward();

  signals:
    // The window manager was just asked to give the window the focus (a request or the Home key).
    void asked();

  private:
    bool grabHomeKey(const QString& name);
    uint32_t serverTime();
    void activate(uint32_t time);
    void handleEvents();
    void handleEvent(const void* event);

    xcb_connection_t* m_connection = nullptr;
    uint32_t m_root = 0;
    uint32_t m_window = 0;
    // Never shown: a property change on it tells the X server's time.
    uint32_t m_clock = 0;
    uint32_t m_clockAtom = 0;
    QList<uint8_t> m_homeKeyCodes;
    QSocketNotifier* m_events = nullptr;
};
