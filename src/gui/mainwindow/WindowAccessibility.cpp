#include "gui/mainwindow/WindowAccessibility.h"

#include "gui/mainwindow/EntryGridView.h"
#include "gui/mainwindow/EntryListAccessible.h"
#include "gui/mainwindow/MainWindow.h"

#include <QAccessibleWidget>

namespace {

// Qt asks with each class name of the object's class chain in turn, the most derived first.
QAccessibleInterface* interfaceFor(const QString& className, QObject* object) {
    if (className == QLatin1String(EntryGridView::staticMetaObject.className()))
        return new EntryListAccessible(static_cast<EntryGridView*>(object));
    // A plain top-level widget reads as a nameless filler; the window is a frame that bears its title.
    if (className == QLatin1String(MainWindow::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<MainWindow*>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

void WindowAccessibility::install() {
    static const bool installed = [] {
        QAccessible::installFactory(&interfaceFor);
        return true;
    }();
    Q_UNUSED(installed);
}
