#pragma once

#include "core/input/InputReceiver.h"
#include "core/rules/Limits.h"

#include <QObject>
#include <QStringList>

// The Folder Edit dialog without its window: the ten slot paths being edited, the copy they return to on
// revert, the selected slot and the marker beside it, whether the selected row was typed in since its cell
// was entered, and what keys and buttons do. The dialog widget draws this and reports edits.
class FolderEditState : public QObject, public InputReceiver {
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
    // A row's new value from anywhere but typing: a drop, the cut at the limit. When it is the selected
    // row, what was typed there no longer counts as typed.
    void setValue(int slot, const QString& value);
    // The person typed in the selected row's cell; the value stands as typed while the cell is being edited.
    void type(const QString& value);

    // The slot selected in the list, 1..10, or 0 when none is.
    int selectedSlot() const { return m_selected; }
    // A slot outside 1..10 leaves no row selected. The selected row's cell is entered afresh.
    void selectSlot(int slot);
    // The slot whose drop marker shows: the selected one, or 0 when none is.
    int markerSlot() const;

    // The selected row's value is held to the edit limit: a value over it is cut to it.
    void validate();
    // The selected row's cell is left, whichever way: typing in it is held to the limit.
    void leaveCell();
    // Every row back to its value at the fill; the selection stays.
    void revert();
    // Runs what the dialog's key table says; false when the input means nothing here. The arrows and page
    // keys move the selection, leaving the edited cell first; Return asks for the dialog to be accepted, Esc
    // and the pad's "back" for it to be cancelled.
    bool take(const Input& input) override;
    // A folder or file dropped on the dialog fills the selected row with the folder it stands for; a long
    // path is cut first, as every slot path is.
    void drop(const QString& droppedPath);

  signals:
    // Row values changed (slot 1..10), or 0 for all rows.
    void valuesChanged(int slot);
    void selectionChanged(int slot);
    void acceptRequested();
    void cancelRequested();

  private:
    static bool isSlot(int slot) { return slot >= 1 && slot <= Limits::kSlotCount; }

    QStringList m_values;
    QStringList m_revertCopy;
    int m_selected = 1;
    bool m_cellEdited = false;
};
