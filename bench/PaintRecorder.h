#pragma once

#include <QMap>
#include <QObject>
#include <QRegion>
#include <QString>

class QWidget;

// Watches the paints of a window and all its widgets: how often one widget of interest (the target) has
// painted, which part of the target any of them covered (in the target's coordinates), and how often each
// of the other widgets painted.
class PaintRecorder : public QObject {
  public:
    PaintRecorder(QWidget* window, QWidget* target);

    void clear();
    int targetPaints() const { return m_targetPaints; }
    const QRegion& regionOverTarget() const { return m_region; }
    // Paints of the other widgets by their object name, or by their class where they have none.
    const QMap<QString, int>& otherPaints() const { return m_others; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* m_window;
    QWidget* m_target;
    int m_targetPaints = 0;
    QRegion m_region;
    QMap<QString, int> m_others;
};
