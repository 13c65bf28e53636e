#pragma once

#include <QObject>

class QWidget;

// Tells whether one of Selvora's windows (the main window or a dialog over it) is the active one, so that a
// game controller's buttons count only then: pressed while another program's window is active, they belong
// to that program.
class ActiveWindowWatch : public QObject {
    Q_OBJECT
  public:
    explicit ActiveWindowWatch(QWidget& mainWindow, QObject* parent = nullptr);

    bool isSelvoraWindowActive() const;

  signals:
    // A Selvora window became active, or none is any more.
    void selvoraWindowActiveChanged(bool active);

  private:
    QWidget& m_mainWindow;
    bool m_selvoraWindowActive = false;
};
