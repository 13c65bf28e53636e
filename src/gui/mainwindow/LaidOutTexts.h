#pragma once

#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QString>

// Lines of text laid out once and drawn as often as they are shown. Laying a line out (finding its glyphs and
// where each goes) costs more than drawing it, and the list shows the same names again whenever the person
// pages back over them. Holds at most `capacity` lines; beyond that it starts afresh.
class LaidOutTexts {
  public:
    explicit LaidOutTexts(qsizetype capacity) : m_capacity(capacity) {}

    // The text as plain text, never as markup, in that font.
    const QStaticText& of(const QString& text, const QFont& font);

  private:
    qsizetype m_capacity;
    QFont m_font;
    QHash<QString, QStaticText> m_lines;
};
