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
    // Showing the view starts it on its newest line, following the lines that come.
    void toggleVisible();

    // Whether the view keeps its newest line in sight as lines come. Scrolled away from it by hand, the view
    // stays where the person put it until it is back at the bottom.
    bool followsNewestLine() const { return m_following; }
    // The view was scrolled, by the person or to follow: it now shows, or no longer shows, the newest line.
    void viewMoved(bool showsNewestLine) { m_following = showsNewestLine; }

    static const QStringList& helpText();

  signals:
    void lineAppended(const QString& line);
    void visibilityChanged(bool visible);

  private:
    QStringList m_lines;
    bool m_visible = false;
    bool m_following = true;
};
