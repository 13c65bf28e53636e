#pragma once

#include "core/input/VirtualKeys.h"
#include "core/rules/Limits.h"

#include <QObject>
#include <QStringList>

// The Folder Edit dialog without its window: the ten slot paths being edited, the copy they return to on
// revert, the selected slot and the marker beside it. The dialog widget draws this and reports edits.
class FolderEditState : public QObject {
    Q_OBJECT
  public:
    static constexpr int kEditLimit = 250; // a typed value is cut to this when its cell is left

    explicit FolderEditState(QObject* parent = nullptr);

    // The captions of the list's title row, and the fixed key of each data row ("folder1".."folder10").
    static QString keyTitle();
    static QString valueTitle();
    static QString keyOf(int slot);

    // Takes the ten slot paths (slot 1 first) as the rows and as the revert copy, and selects a slot.
    void fill(const QStringList& slotPaths, int selectedSlot);

    // The path in a slot's row, 1..10; empty outside.
    QString value(int slot) const;
    // A typed change of a row, as it stands while the cell is being edited.
    void setValue(int slot, const QString& value);

    // The slot selected in the list, 1..10, or 0 when none is.
    int selectedSlot() const { return m_selected; }
    // A slot outside 1..10 leaves no row selected.
    void selectSlot(int slot);
    // The slot whose drop marker shows: the selected one, or 0 when none is.
    int markerSlot() const;

    // The edited cell of the selected row is left: a value over the limit is cut to it.
    void validate();
    // Every row back to its value at the fill; the selection stays.
    void revert();
    // A key reached the list; false when the list has no use for it. The arrows and page keys move the
    // selection, leaving the edited cell first (cellEdited: the person typed in it since entering it);
    // Return asks for the dialog to be accepted.
    bool keyPressed(VirtualKey key, bool cellEdited);
    // A folder or file dropped on the dialog fills the selected row with the folder it stands for; a long
    // path is cut first, as every slot path is.
    void drop(const QString& droppedPath);

  signals:
    // Row values changed (slot 1..10), or 0 for all rows.
    void valuesChanged(int slot);
    void selectionChanged(int slot);
    void acceptRequested();

  private:
    static bool isSlot(int slot) { return slot >= 1 && slot <= Limits::kSlotCount; }

    QStringList m_values;
    QStringList m_revertCopy;
    int m_selected = 1;
};
