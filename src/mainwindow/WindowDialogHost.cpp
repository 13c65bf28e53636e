#include "WindowDialogHost.h"

#include "dialogs/OKCANCL2.h"
#include "dialogs/UnitFolderEdit.h"

WindowDialogHost::WindowDialogHost(QWidget* window)
    : m_deleteDialog(new TOKRightDlg2(window)), m_folderEditDialog(new TOKRightDlg(window)) {}

bool WindowDialogHost::confirmDelete(const QString& folder, const QString& name) {
    return m_deleteDialog->confirm(folder, name);
}

bool WindowDialogHost::runFolderEdit(FolderEditState& state) {
    return m_folderEditDialog->run(state);
}
