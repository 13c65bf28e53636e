#include "ScriptedModal.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

void runScriptedModal(QDialog& dialog, const std::function<void()>& show,
                      const std::function<void(QWidget* modal)>& script) {
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &dialog, [&dialog] { dialog.done(-1); });
    guard.start(10000);
    QTimer::singleShot(0, &dialog, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        QVERIFY(QTest::qWaitForWindowActive(modal));
        script(modal);
    });
    show();
}
