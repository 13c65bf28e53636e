#include "core/screens/FolderEditState.h"

#include "core/rules/PathRules.h"
#include "core/rules/TextRules.h"

#include <algorithm>
#include <array>

namespace {

struct KeyRule {
    VirtualKey key;
    int step; // rows to move the selection by; 0 accepts the dialog
};

// Every row is on screen, so a page is the whole list.
constexpr std::array kKeyRules{
    KeyRule{VirtualKey::Up, -1},
    KeyRule{VirtualKey::Down, +1},
    KeyRule{VirtualKey::PageUp, -Limits::kSlotCount},
    KeyRule{VirtualKey::PageDown, +Limits::kSlotCount},
    KeyRule{VirtualKey::Return, 0},
};

} // namespace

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
}

QString FolderEditState::value(int slot) const {
    return isSlot(slot) ? m_values.at(slot - 1) : QString();
}

void FolderEditState::setValue(int slot, const QString& value) {
    if (!isSlot(slot) || m_values.at(slot - 1) == value) return;
    m_values[slot - 1] = value;
    emit valuesChanged(slot);
}

void FolderEditState::selectSlot(int slot) {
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

void FolderEditState::revert() {
    if (m_values == m_revertCopy) return;
    m_values = m_revertCopy;
    emit valuesChanged(0);
}

bool FolderEditState::keyPressed(VirtualKey key, bool cellEdited) {
    for (const KeyRule& rule : kKeyRules) {
        if (rule.key != key) continue;
        if (rule.step == 0) {
            emit acceptRequested();
            return true;
        }
        if (cellEdited) validate();
        selectSlot(std::clamp(m_selected + rule.step, 1, Limits::kSlotCount));
        return true;
    }
    return false;
}

void FolderEditState::drop(const QString& droppedPath) {
    // The marker shows which row a drop fills; with no row selected there is none to fill.
    if (!isSlot(m_selected)) return;
    setValue(m_selected, PathRules::folderOfDroppedItem(TextRules::leftCut(droppedPath, Limits::kPathKeep)));
}
