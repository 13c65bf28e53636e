#pragma once

#include "core/input/ListMove.h"
#include "core/rules/Limits.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>

// The entry list as the person sees it: 300 rows of two cells, the selected row and the first shown row.
// The window only draws this; every rule about moving and scrolling lives here.
class EntryGrid : public QObject {
    Q_OBJECT
  public:
    static constexpr int kColumns = 2;
    static constexpr int kRows = Limits::kGridRows;
    static constexpr int kPage = Limits::kFullyVisibleRows;
    static constexpr int kMaxTopRow = Limits::kMaxTopRow;

    using Move = ListMove; // the steps move() takes

    explicit EntryGrid(QObject* parent = nullptr);

    // Runs with the new row whenever the selection moves to a different row: row() gives it already, and the
    // change is not shown yet.
    void setSelectionStep(std::function<void(int row)> step) { m_selectionStep = std::move(step); }

    const QString& cell(int column, int row) const;
    void setCell(int column, int row, const QString& text);
    // Whether the row's entry was handed to an application before; the list marks such rows.
    bool opened(int row) const { return row >= 0 && row < kRows && m_opened[row]; }
    void setOpened(int row, bool opened);

    int row() const { return m_row; }
    int topRow() const { return m_topRow; }
    int lastVisibleRow() const { return m_topRow + kPage - 1; }

    // Selects a row (clamped to the grid) and scrolls it into view; the same row again does nothing.
    void selectRow(int row);
    // Scrolls so that the row is shown first, clamped so that the view is always full.
    void setTopRow(int topRow);

    // One of the list's own steps; rows are clamped to the grid and the view to a full page.
    void move(Move move);

  signals:
    void rowsChanged(int first, int last);
    void topRowChanged(int topRow);

  private:
    std::array<std::array<QString, kRows>, kColumns> m_cells;
    std::array<bool, kRows> m_opened{};
    int m_row = 0;
    int m_topRow = 0;
    std::function<void(int)> m_selectionStep;
};
