/*
 * Presents the entry grid view to assistive technology as a one-column table whose rows are list
 * items. The list answers child, hit-test, focus and selection questions from the view's grid.
 * Each row reads its name and description from EntryReading for its row index whenever it is
 * asked, so no text is held here. Row objects are made on first request, registered with the
 * accessibility framework and kept by index in m_rows. Rows watch the view through a QPointer and
 * report themselves invalid once it is gone.
 */
#include "gui/mainwindow/EntryListAccessible.h"

#include "core/screens/EntryGrid.h"
#include "core/screens/EntryReading.h"
#include "gui/mainwindow/EntryGridView.h"

EntryListAccessible::EntryListAccessible(EntryGridView* view) : QAccessibleWidget(view, QAccessible::List) {}

EntryListAccessible::~EntryListAccessible() {
    // Registered interfaces belong to the accessibility registry, so they are removed through it
    // by id rather than deleted directly.
    for (const QAccessible::Id id : std::as_const(m_rows))
        QAccessible::deleteAccessibleInterface(id);
}

EntryGridView* EntryListAccessible::view() const {
    return static_cast<EntryGridView*>(widget());
}

void* EntryListAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::Role EntryListAccessible::role() const {
    return QAccessible::List;
}

int EntryListAccessible::childCount() const {
    return rowCount();
}

int EntryListAccessible::rowCount() const {
    return EntryGrid::kRows;
}

QAccessibleInterface* EntryListAccessible::child(int index) const {
    if (index < 0 || index >= rowCount()) return nullptr;
    // A row asked for again gets the same registered interface, so a screen reader holding the
    // first one still sees a live object.
    const auto known = m_rows.constFind(index);
    if (known != m_rows.cend()) return QAccessible::accessibleInterface(*known);
    auto* row = new EntryRowAccessible(view(), index);
    m_rows.insert(index, QAccessible::registerAccessibleInterface(row));
    return row;
}

int EntryListAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const auto* row = dynamic_cast<const EntryRowAccessible*>(child);
    // Any interface may be passed in, so the cast is checked; a row whose parent is not this list
    // gives -1.
    return row && row->parent() == this ? row->row() : -1;
}

QAccessibleInterface* EntryListAccessible::childAt(int x, int y) const {
    // x and y are screen coordinates. With the top row 0, a local y of 123 gives (123 - 1) / 61 =
    // row 2; a row past the last one gets null from child().
    const QPoint local = view()->mapFromGlobal(QPoint(x, y));
    if (!view()->rect().contains(local)) return nullptr;
    return child(view()->rowAt(local.y()));
}

// What a screen reader reads when the list takes the focus is the selected row, as in any list view.
QAccessibleInterface* EntryListAccessible::focusChild() const {
    return view()->hasFocus() ? child(view()->grid().row()) : nullptr;
}

QAccessibleInterface* EntryListAccessible::cellAt(int row, int column) const {
    // Only column 0 exists; every other column has no cell.
    return column == 0 ? child(row) : nullptr;
}

QList<QAccessibleInterface*> EntryListAccessible::selectedCells() const {
    return {child(view()->grid().row())};
}

QList<int> EntryListAccessible::selectedRows() const {
    return {view()->grid().row()};
}

bool EntryListAccessible::isRowSelected(int row) const {
    return row == view()->grid().row();
}

// The same as a click on the row: the browser hears of it as of any other move.
bool EntryListAccessible::selectRow(int row) {
    if (row < 0 || row >= rowCount()) return false;
    view()->grid().selectRow(row);
    return true;
}

EntryRowAccessible::EntryRowAccessible(EntryGridView* view, int row) : m_view(view), m_row(row) {}

QWindow* EntryRowAccessible::window() const {
    // The view's top-level window, or null once the view has been destroyed.
    return m_view ? m_view->window()->windowHandle() : nullptr;
}

void* EntryRowAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableCellInterface) return static_cast<QAccessibleTableCellInterface*>(this);
    // A row offers only the table-cell interface and nothing else.
    return nullptr;
}

QAccessibleInterface* EntryRowAccessible::parent() const {
    return QAccessible::queryAccessibleInterface(m_view.data());
}

QString EntryRowAccessible::text(QAccessible::Text type) const {
    if (!m_view) return {};
    switch (type) {
    case QAccessible::Name:
        return EntryReading::of(m_view->grid(), m_row).name;
    case QAccessible::Description:
        return EntryReading::of(m_view->grid(), m_row).description;
    default:
        return {};
    }
}

QRect EntryRowAccessible::rect() const {
    if (!m_view) return {};
    const QRect shown = m_view->rowRect(m_row);
    // Global coordinates; empty while the row is scrolled out of view, matching the invisible
    // state below.
    return shown.isNull() ? QRect() : QRect(m_view->mapToGlobal(shown.topLeft()), shown.size());
}

QAccessible::State EntryRowAccessible::state() const {
    QAccessible::State state;
    if (!m_view) {
        state.invalid = true;
        return state;
    }
    state.selectable = true;
    state.focusable = true;
    state.selected = isSelected();
    // Only the selected row can be focused, and only while the list itself holds the keyboard
    // focus.
    state.focused = state.selected && m_view->hasFocus();
    state.invisible = m_view->rowRect(m_row).isNull();
    state.offscreen = state.invisible;
    return state;
}

bool EntryRowAccessible::isSelected() const {
    return m_view && m_view->grid().row() == m_row;
}
