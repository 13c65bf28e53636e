#include "PaintRecorder.h"

#include <QPaintEvent>
#include <QWidget>

PaintRecorder::PaintRecorder(QWidget* window, QWidget* target) : m_window(window), m_target(target) {
    window->installEventFilter(this);
    for (QWidget* child : window->findChildren<QWidget*>())
        child->installEventFilter(this);
}

void PaintRecorder::clear() {
    m_targetPaints = 0;
    m_region = QRegion();
    m_others.clear();
}

bool PaintRecorder::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Paint) return false;
    auto* widget = static_cast<QWidget*>(watched);
    const QRegion& painted = static_cast<QPaintEvent*>(event)->region();
    if (widget == m_target) {
        ++m_targetPaints;
        m_region += painted;
        return false;
    }
    // A widget that overlaps the target and paints over it counts against the target as well.
    const QPoint offset = widget->mapTo(m_window, QPoint()) - m_target->mapTo(m_window, QPoint());
    m_region += painted.translated(offset) & m_target->rect();
    const QString name = widget->objectName();
    ++m_others[name.isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) : name];
    return false;
}
