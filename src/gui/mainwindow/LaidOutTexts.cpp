/*
 * Caches each text's laid-out QStaticText for one font at a time.
 */
#include "gui/mainwindow/LaidOutTexts.h"

#include <QTransform>

const QStaticText& LaidOutTexts::of(const QString& text, const QFont& font) {
    // Lines are keyed by text alone, so a new font drops them all.
    if (font != m_font) {
        m_lines.clear();
        m_font = font;
    }
    if (auto found = m_lines.constFind(text); found != m_lines.constEnd()) return *found;
    if (m_lines.size() >= m_capacity) m_lines.clear();
    QStaticText line(text);
    line.setTextFormat(Qt::PlainText);
    line.prepare(QTransform(), font);
    return *m_lines.insert(text, line);
}
