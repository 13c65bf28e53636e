#pragma once

#include "core/input/PadButton.h"
#include "core/input/PadRepeat.h"

#include <QObject>

#include <vector>

class InputReceiver;
class KeyEcho;
struct Input;

// Hands the input that no window's focus carries, a game controller's buttons and the media keys the desktop
// passes on, to the Selvora window that is active: the dialog the browser has open, else the main window.
// What that window's table has no command for is named in the log. While another program's window is active,
// nothing is handed on.
class InputRouter : public QObject {
    Q_OBJECT
  public:
    InputRouter(InputReceiver& mainWindow, KeyEcho& echo, QObject* parent = nullptr);

    // Runs show, a modal dialog's whole life, with that dialog taking the input; the main window takes it
    // again afterwards, however show ends. Returns what show returns.
    template <typename Show> auto whileOpen(InputReceiver& dialog, Show&& show) {
        const Opened opened(*this, dialog);
        return show();
    }

    // Whether one of Selvora's windows is the active one; until told, it is taken to be.
    void setSelvoraWindowActive(bool active);
    bool isSelvoraWindowActive() const { return m_selvoraWindowActive; }

    void deliver(const Input& input);
    // A button went down or up, on whichever controller.
    void padButtonChanged(PadButton button, bool down);

  private:
    class Opened {
      public:
        Opened(InputRouter& router, InputReceiver& dialog);
        ~Opened();
        Opened(const Opened&) = delete;
        Opened& operator=(const Opened&) = delete;

      private:
        InputRouter& m_router;
        InputReceiver& m_dialog;
    };

    InputReceiver& activeWindow() const;
    void padPressed(PadButton button, bool repeat);

    InputReceiver& m_mainWindow;
    KeyEcho& m_echo;
    std::vector<InputReceiver*> m_openDialogs;
    bool m_selvoraWindowActive = true;
    PadRepeat m_repeat;
};
