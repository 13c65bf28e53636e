#include "core/screens/FolderEditState.h"

#include "core/input/FolderEditKeys.h"
#include "core/rules/PathRules.h"
#include "core/rules/TextRules.h"

#include <algorithm>

FolderEditState::FolderEditState(QObject* parent) : QObject(parent) {
    m_values.resize(Limits::kSlotCount);
    m_revertCopy = m_values;
}

QString FolderEditState::keyTitle() {
    return QStringLiteral("Folder Number");
}

QString FolderEditState::valueTitle() {
    return QStringLiteral("Folder Name");
}

QString FolderEditState::keyOf(int slot) {
    return QStringLiteral("folder") + QString::number(slot);
}

void FolderEditState::fill(const QStringList& slotPaths, int selectedSlot) {
    // Always ten rows, however many paths come, so that row number and slot number never part.
    m_values = slotPaths.mid(0, Limits::kSlotCount);
    m_values.resize(Limits::kSlotCount);
    m_revertCopy = m_values;
    emit valuesChanged(0);
    selectSlot(selectedSlot);
    // Each opening starts on the list, ready for typing, wherever the last one left the focus.
    setFocus(Control::List);
}

QString FolderEditState::value(int slot) const {
    return isSlot(slot) ? m_values.at(slot - 1) : QString();
}

void FolderEditState::setValue(int slot, const QString& value) {
    if (!isSlot(slot) || m_values.at(slot - 1) == value) return;
    m_values[slot - 1] = value;
    // The cell now shows a value that nobody typed; only typing from here on is held to the limit.
    if (slot == m_selected) m_cellEdited = false;
    emit valuesChanged(slot);
}

void FolderEditState::type(const QString& value) {
    setValue(m_selected, value);
    m_cellEdited = isSlot(m_selected);
}

void FolderEditState::selectSlot(int slot) {
    // The cell is entered afresh, also when it is the same row again.
    m_cellEdited = false;
    const int selected = isSlot(slot) ? slot : 0;
    if (selected == m_selected) return;
    m_selected = selected;
    emit selectionChanged(selected);
}

int FolderEditState::markerSlot() const {
    return m_selected;
}

void FolderEditState::validate() {
    // Only the selected row can have been edited since its cell was entered, so only it is looked at.
    if (!isSlot(m_selected)) return;
    const QString& current = m_values.at(m_selected - 1);
    if (current.size() > kEditLimit) setValue(m_selected, TextRules::leftCut(current, kEditLimit));
}

void FolderEditState::leaveCell() {
    if (!m_cellEdited) return;
    m_cellEdited = false;
    validate();
}

void FolderEditState::revert() {
    if (m_values == m_revertCopy) return;
    m_values = m_revertCopy;
    m_cellEdited = false;
    emit valuesChanged(0);
}

void FolderEditState::focusReceived(Control control) {
    setFocus(control);
}

// Accepting or cancelling leaves the cell as the dialog closes, so the typing is dealt with there; what is
// left to do afterwards is to forget it.
void FolderEditState::press(Control control) {
    switch (control) {
    case Control::OK:
        emit acceptRequested();
        m_cellEdited = false;
        break;
    case Control::Cancel:
        emit cancelRequested();
        m_cellEdited = false;
        break;
    case Control::Revert:
        revert();
        setFocus(Control::List);
        // Back on the list, the selected row's cell is entered afresh.
        selectSlot(m_selected);
        break;
    case Control::List:
        break;
    }
}

bool FolderEditState::take(const Input& input) {
    using FolderEditKeys::Command;
    const FolderEditKeys::Focus where =
        m_focus == Control::List ? FolderEditKeys::Focus::List : FolderEditKeys::Focus::Button;
    const FolderEditKeys::Binding binding = FolderEditKeys::bindingOf(input, where);
    switch (binding.command) {
    case Command::MoveSelection:
        leaveCell();
        selectSlot(std::clamp(m_selected + binding.argument, 1, Limits::kSlotCount));
        return true;
    case Command::MoveFocus:
        moveFocus(binding.argument);
        return true;
    case Command::Accept:
        press(Control::OK);
        return true;
    case Command::PressFocused:
        press(m_focus);
        return true;
    case Command::Cancel:
        press(Control::Cancel);
        return true;
    case Command::None:
        break;
    }
    return false;
}

void FolderEditState::setFocus(Control control) {
    if (control == m_focus) return;
    // Whatever takes the focus off the list leaves the cell being edited there.
    if (m_focus == Control::List) leaveCell();
    m_focus = control;
    emit focusChanged(control);
}

void FolderEditState::moveFocus(int step) {
    constexpr int kControls = int(Control::Revert) + 1;
    setFocus(Control(((int(m_focus) + step) % kControls + kControls) % kControls));
}

void FolderEditState::drop(const QString& droppedPath) {
    // The marker shows which row a drop fills; with no row selected there is none to fill.
    if (!isSlot(m_selected)) return;
    setValue(m_selected, PathRules::folderOfDroppedItem(TextRules::leftCut(droppedPath, Limits::kPathKeep)));
}
