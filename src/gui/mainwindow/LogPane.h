#pragma once

#include <QPlainTextEdit>

class LogView;

// Draws the log's lines. While the log follows its newest line the pane keeps that line in sight, and it
// tells the log when the person has scrolled away from it or back to it.
class LogPane : public QPlainTextEdit {
    Q_OBJECT
  public:
    LogPane(LogView& log, const QRect& geometry, QWidget* parent);

  private:
    void showOrHide(bool visible);
    void rangeChanged(int maximum);
    void showNewestLine();

    LogView& m_log;
    // The scroll bar's maximum before its range last changed: the view stood at the bottom when its value
    // was this.
    int m_bottom = 0;
};
