#include "WindowDialogHost.h"

#include "dialogs/OKCANCL2.h"
#include "dialogs/UnitFolderEdit.h"

WindowDialogHost::WindowDialogHost(QWidget* window) : m_window(window) {}

// Most runs show no dialog; making both with the window delayed its first frame for nothing.
TOKRightDlg2& WindowDialogHost::deleteDialog() {
    if (!m_deleteDialog) m_deleteDialog = new TOKRightDlg2(m_window);
    return *m_deleteDialog;
}

TOKRightDlg& WindowDialogHost::folderEditDialog() {
    if (!m_folderEditDialog) m_folderEditDialog = new TOKRightDlg(m_window);
    return *m_folderEditDialog;
}

bool WindowDialogHost::confirmDelete(const QString& folder, const QString& name) {
    return deleteDialog().confirm(folder, name);
}

bool WindowDialogHost::runFolderEdit(FolderEditState& state) {
    return folderEditDialog().run(state);
}
