#pragma once

#include <QObject>
#include <QStringList>

// The log view's lines: the help text it starts with, then what the program reports, one line at a time.
// Lines are never removed and never stored. The window draws them; it keeps no list of its own.
class LogView : public QObject {
    Q_OBJECT
  public:
    explicit LogView(QObject* parent = nullptr);

    const QStringList& lines() const { return m_lines; }
    void append(const QString& line);

    bool isVisible() const { return m_visible; }
    void toggleVisible();

    static const QStringList& helpText();

  signals:
    void lineAppended(const QString& line);
    void visibilityChanged(bool visible);

  private:
    QStringList m_lines;
    bool m_visible = false;
};
