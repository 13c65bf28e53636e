/*
 * Drives modal dialogs two ways: runScriptedModal queues the script before show() enters the
 * dialog's loop, while ModalScript polls every 10 ms for an active modal widget; both arm a
 * ten-second done(-1).
 */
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
    // A zero-delay timer fires only once show() is spinning the event loop, so a modal widget is
    // up by then.
    QTimer::singleShot(0, &dialog, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        QVERIFY(QTest::qWaitForWindowActive(modal));
        script(modal);
    });
    show();
}

ModalScript::ModalScript(std::function<void(QWidget* modal)> script) : m_script(std::move(script)) {
    QObject::connect(&m_watch, &QTimer::timeout, [this] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isActiveWindow()) return;
        // Stopped before the script runs, so a modal the script opens in turn is not scripted
        // again.
        m_watch.stop();
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (dialog)
            QTimer::singleShot(10000, dialog, [dialog] {
                if (dialog->isVisible()) dialog->done(-1);
            });
        m_script(modal);
        m_ran = true;
    });
    m_watch.start(10);
}
