// The commands behind keys and buttons: page steps, the first/last toggle and the key tables' dispatch.
#include "Browser.h"

void Browser::keyPressed(VirtualKey key, bool ctrl) {
    run(KeyMap::forKey(key));
    m_grid.navigate(key, ctrl);
}

void Browser::characterTyped(QChar character) {
    run(KeyMap::forCharacter(character));
}

bool Browser::selectedRowHoldsAnEntry() const {
    return m_state.entryNames.size() >= m_state.currentEntryNo;
}

void Browser::run(KeyMap::Binding binding) {
    using KeyMap::Command;
    switch (binding.command) {
    case Command::SwitchSlot:
        switchSlot(binding.argument);
        break;
    case Command::ToggleFirstLast:
        toggleFirstLast();
        break;
    case Command::EditFolders:
        editFolders();
        break;
    case Command::OpenSelected:
        if (selectedRowHoldsAnEntry()) openSelected();
        break;
    case Command::DeleteSelected:
        if (selectedRowHoldsAnEntry()) deleteSelected();
        break;
    case Command::DeleteAny:
        deleteSelected();
        break;
    case Command::PageBackKey:
        pageBackKey();
        break;
    case Command::PageForwardKey:
        pageForwardKey();
        break;
    case Command::NextSlot:
        stepSlot(+1);
        break;
    case Command::PreviousSlot:
        stepSlot(-1);
        break;
    case Command::None:
        break;
    }
}

// The page steps move the view first and the selection second, so that the selected row keeps its place on
// the screen; near the ends they stop short as the remote's users have learnt them.
void Browser::pageForward() {
    if (m_grid.row() > 290) return;
    m_grid.selectRow(m_grid.row() + 1);
    if (m_grid.row() > 290) return;
    m_grid.setTopRow(m_grid.topRow() + 10);
    m_grid.selectRow(m_grid.row() + 9);
    m_state.currentEntryNo = m_grid.row() + 1;
}

void Browser::pageBack() {
    if (m_grid.row() < 11) return;
    m_grid.selectRow(m_grid.row() - 1);
    if (m_grid.topRow() >= 11) m_grid.setTopRow(m_grid.topRow() - 10);
    m_grid.selectRow(m_grid.row() - 9);
    m_state.currentEntryNo = m_grid.row() + 1;
}

void Browser::pageBackKey() {
    if (m_grid.row() < 10) return;
    if (m_grid.topRow() >= 11) m_grid.setTopRow(m_grid.topRow() - 10);
    m_grid.selectRow(m_grid.row() - 9);
    m_state.currentEntryNo = m_grid.row() + 1;
}

void Browser::pageForwardKey() {
    if (m_grid.row() > 290) return;
    m_grid.setTopRow(m_grid.topRow() + 10);
    m_grid.selectRow(m_grid.row() + 9);
    m_state.currentEntryNo = m_grid.row() + 1;
}

void Browser::toggleFirstLast() {
    const int count = m_state.entryCount;
    if (count <= 0) return;
    if (m_grid.row() == 0 || m_grid.row() < count / 2) {
        m_state.currentEntryNo = count;
        m_grid.selectRow(count - 1);
        m_grid.setTopRow(count >= 12 ? count - 11 : 0);
    } else {
        m_state.currentEntryNo = 1;
        m_grid.selectRow(0);
        m_grid.setTopRow(0);
    }
}
