#pragma once

#include <QString>

struct _XDisplay;

// A window of another program on the test's display, doing to Selvora what such a program does: it takes the
// keyboard focus, so that Selvora's window is no longer the active one, and it pastes what Selvora offers as
// the primary selection. It also reads the display's keyboard map as every program there reads it.
class ForeignWindow {
  public:
    static constexpr int kAnswerTimeoutMs = 5000;

    explicit ForeignWindow(const QString& display);
    ~ForeignWindow();
    ForeignWindow(const ForeignWindow&) = delete;
    ForeignWindow& operator=(const ForeignWindow&) = delete;

    bool isOpen() const { return m_window != 0; }
    QString lastError() const { return m_error; }

    // True once the server says the window has the focus.
    bool takeFocus();
    // Grabs the key that gives the keysym on the root window, as a desktop's shortcut daemon does; true once
    // the server has taken the grab.
    bool grabKey(const QString& keysymName);
    // The text the owner of the primary selection gives as UTF-8; a null string when nobody answers.
    QString primarySelection(int timeoutMs = kAnswerTimeoutMs);
    // The name of the keysym an X key code gives without modifiers ("Return", "XF86AudioNext"); empty for
    // none.
    QString keysymName(int keycode);

  private:
    _XDisplay* m_display = nullptr;
    unsigned long m_window = 0;
    QString m_error;
};
