#pragma once

#include "core/screens/EntryReading.h"
#include "gui/mainwindow/LaidOutTexts.h"

#include <QWidget>

class Browser;
class EntryGrid;
class QPainter;

// The list: draws the browser's entry grid and hands the keys and clicks it receives to the browser. It
// repaints only the rows whose cells or selection changed. When it scrolls by less than it shows whole, it
// moves the rows already drawn and paints only the strip that comes into view; a longer jump repaints it all.
class EntryGridView : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kRowHeight = 60;
    static constexpr int kLineWidth = 1;
    static constexpr int kColumnWidths[2] = {139, 1604};

    EntryGridView(Browser& browser, const QRect& geometry, QWidget* parent);

    EntryGrid& grid() const { return m_grid; }
    // The rectangle that shows a grid row, or an empty one when the row is scrolled out of view.
    QRect rowRect(int row) const;
    // The grid row drawn at that height of the widget.
    int rowAt(int y) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent* event) override;

  private:
    void repaintRows(int first, int last);
    void scrollTo(int topRow);
    void announceRows();
    void announceSelection();
    QRect innerRect() const;
    void drawInCell(QPainter& painter, const QRect& box, const QStaticText& line, qreal lineHeight) const;

    Browser& m_browser;
    EntryGrid& m_grid;
    int m_shownTopRow; // the top row the drawn pixels show, to know how far they must move
    // What a screen reader was last told of the selection, to tell it only what changed; nothing yet, or
    // nothing since the list took the focus, when the whole selection is told anew.
    static constexpr int kNoRowAnnounced = -1;
    int m_announcedRow = kNoRowAnnounced;
    EntryReading m_announcedReading;
    LaidOutTexts m_texts;
};
