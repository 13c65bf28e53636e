#pragma once

#include "core/input/PadButton.h"

#include <QObject>
#include <QTimer>

#include <optional>

// Turns a pad's buttons going down and up into presses, and a held direction into a stream of them the way
// a keyboard repeats a held arrow: a first repeat after a pause, so that one press never counts twice, then
// steady steps.
class PadRepeat : public QObject {
    Q_OBJECT
  public:
    static constexpr int kFirstRepeatMs = 400;
    static constexpr int kRepeatMs = 100;

    explicit PadRepeat(QObject* parent = nullptr);

    void buttonChanged(PadButton button, bool down);
    // Whatever is held is let go.
    void releaseAll();

  signals:
    void pressed(PadButton button, bool repeat);

  private:
    void repeat();

    QTimer m_timer;
    std::optional<PadButton> m_held;
};
