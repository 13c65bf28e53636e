#pragma once

#include "core/input/PadButton.h"
#include "core/input/PadRepeat.h"

#include <QObject>

class MainWindow;
class QWidget;

// Hands a game controller's buttons to whichever Selvora window is active as the keys they stand for, so that
// the main window and both dialogs answer a pad exactly as they answer the keyboard. While another program's
// window is active, a button does nothing.
class PadDelivery : public QObject {
    Q_OBJECT
  public:
    explicit PadDelivery(MainWindow& window, QObject* parent = nullptr);

    // A button went down or up, on whichever controller.
    void buttonChanged(PadButton button, bool down);

    bool isSelvoraWindowActive() const { return activeSelvoraWindow() != nullptr; }

  signals:
    // A Selvora window became active, or none is any more: the buttons count, or they do not.
    void selvoraWindowActiveChanged(bool active);

  private:
    void press(PadButton button, bool repeat);
    void deliver(PadButton button, bool repeat);
    QWidget* activeSelvoraWindow() const;

    MainWindow& m_window;
    PadRepeat m_repeat;
    bool m_selvoraWindowActive = false;
};
