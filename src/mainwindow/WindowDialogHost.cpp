#include "WindowDialogHost.h"

#include "dialogs/OKCANCL2.h"

WindowDialogHost::WindowDialogHost(QWidget* window) : m_deleteDialog(new TOKRightDlg2(window)) {}

bool WindowDialogHost::confirmDelete(const QString& folder, const QString& name) {
    return m_deleteDialog->confirm(folder, name);
}
