/*
 * Keeps the grid's cell texts, opened marks, selected row and first shown row, and reports changes
 * as row ranges or a new top row. selectRow() runs the selection step before scrolling and before
 * any rowsChanged, then repaints the old and new rows. move() maps each list step onto selectRow()
 * and setTopRow(), which both clamp.
 */
#include "core/screens/EntryGrid.h"

#include <algorithm>

EntryGrid::EntryGrid(QObject* parent) : QObject(parent) {}

const QString& EntryGrid::cell(int column, int row) const {
    // Returned by reference for coordinates off the grid, so it has to outlive every call.
    static const QString none;
    if (column < 0 || column >= kColumns || row < 0 || row >= kRows) return none;
    return m_cells[column][row];
}

void EntryGrid::setCell(int column, int row, const QString& text) {
    if (column < 0 || column >= kColumns || row < 0 || row >= kRows) return;
    QString& target = m_cells[column][row];
    if (target == text) return;
    target = text;
    emit rowsChanged(row, row);
}

void EntryGrid::setOpened(int row, bool opened) {
    if (row < 0 || row >= kRows || m_opened[row] == opened) return;
    m_opened[row] = opened;
    emit rowsChanged(row, row);
}

void EntryGrid::selectRow(int row) {
    row = std::clamp(row, 0, kRows - 1);
    if (row == m_row) return;
    const int old = m_row;
    m_row = row;
    // Whoever the step tells of the new row may read the selection back from the grid.
    if (m_selectionStep) m_selectionStep(row);
    // Scrolls the least needed: a row above the view becomes the first shown row, a row below it
    // the last shown row.
    if (row < m_topRow)
        setTopRow(row);
    else if (row > lastVisibleRow())
        setTopRow(row - kPage + 1);
    emit rowsChanged(old, old);
    emit rowsChanged(row, row);
}

void EntryGrid::setTopRow(int topRow) {
    topRow = std::clamp(topRow, 0, kMaxTopRow);
    if (topRow == m_topRow) return;
    m_topRow = topRow;
    emit topRowChanged(topRow);
}

void EntryGrid::move(Move move) {
    switch (move) {
    case Move::RowUp:
        selectRow(m_row - 1);
        break;
    case Move::RowDown:
        selectRow(m_row + 1);
        break;
    case Move::ScrollUp:
        setTopRow(m_topRow - 1);
        break;
    case Move::ScrollDown:
        setTopRow(m_topRow + 1);
        break;
    case Move::PageUp:
        // Scrolling first lets the selection still move a full page when the view is clamped;
        // selectRow() then scrolls again only if the row left the view.
        setTopRow(m_topRow - kPage);
        selectRow(m_row - kPage);
        break;
    case Move::PageDown:
        setTopRow(m_topRow + kPage);
        selectRow(m_row + kPage);
        break;
    case Move::FirstShownRow:
        selectRow(m_topRow);
        break;
    case Move::LastShownRow:
        selectRow(lastVisibleRow());
        break;
    case Move::FirstRow:
        selectRow(0);
        break;
    case Move::LastRow:
        selectRow(kRows - 1);
        break;
    }
}
