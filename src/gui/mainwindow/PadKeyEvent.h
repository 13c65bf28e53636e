#pragma once

#include <QKeyEvent>

// The key a game controller's button presses. It travels the keyboard's way through the windows; only a log
// line about it names the button rather than the key.
class PadKeyEvent : public QKeyEvent {
  public:
    PadKeyEvent(int key, const QString& text, bool repeat, const QString& buttonName)
        : QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text, repeat), m_buttonName(buttonName) {}

    const QString& buttonName() const { return m_buttonName; }

  private:
    QString m_buttonName;
};
