#include "WindowDialogHost.h"

#include "dialogs/DeleteConfirmationDialog.h"
#include "dialogs/FolderEditDialog.h"

WindowDialogHost::WindowDialogHost(QWidget* window) : m_window(window) {}

// Most runs show no dialog; making both with the window delayed its first frame for nothing.
DeleteConfirmationDialog& WindowDialogHost::deleteDialog() {
    if (!m_deleteDialog) m_deleteDialog = new DeleteConfirmationDialog(m_window);
    return *m_deleteDialog;
}

FolderEditDialog& WindowDialogHost::folderEditDialog() {
    if (!m_folderEditDialog) m_folderEditDialog = new FolderEditDialog(m_window);
    return *m_folderEditDialog;
}

bool WindowDialogHost::confirmDelete(const QString& folder, const QString& name) {
    return deleteDialog().confirm(folder, name);
}

bool WindowDialogHost::runFolderEdit(FolderEditState& state) {
    return folderEditDialog().run(state);
}
