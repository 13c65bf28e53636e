#pragma once

#include "ScriptedDialogHost.h"
#include "core/browser/Browser.h"

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QTest>
#include <QThread>

// A browser over a tree and the system interfaces that go with it, its dialogs answered from a script. The
// executable's path lies in the tree, so the settings file is tree/selvora.ini, and the ten default slots are
// the folders tree/slot1 … tree/slot10. System is built from the tree and offers folders, opener, remover and
// settingsFile, and openedMarksFile inside the tree.
template <typename Tree, typename System> class BrowserFixtureOn {
  public:
    static constexpr std::chrono::seconds kPatience{60};

    BrowserFixtureOn() {
        // A loaded or instrumented machine may take longer than the program's patience over a folder of a
        // few hundred files; these tests are about what a listing holds, not about waiting for one. The tests
        // of folders that do not answer set their own.
        browser.setPatience(kPatience, Browser::kAnswerLimit);
        browser.setDialogHost(&dialogs);
        browser.setOpenedMarksFile(system.openedMarksFile);
        for (int slot = 1; slot <= 10; ++slot)
            tree.folder("slot" + QByteArray::number(slot));
    }

    // Calls of the browser's still on their way reach into the system and the tree: they end first.
    ~BrowserFixtureOn() {
        if constexpr (requires { system.held->releaseAll(); }) system.held->releaseAll();
        while (browser.waitsOnFileSystem())
            QThread::msleep(1);
    }

    StartupEnvironment environment(QRect screen = {0, 0, 1920, 1080}, QSize frame = {0, 0}) const {
        StartupEnvironment environment;
        environment.screen = screen;
        environment.clientSize = {1776, 840};
        environment.frame = frame;
        environment.exePath = tree.filePath(QStringLiteral("selvora"));
        environment.settingsPath = tree.filePath(QStringLiteral("selvora.ini"));
        for (int slot = 1; slot <= 10; ++slot)
            environment.defaultFolders.append(slotPath(slot));
        return environment;
    }

    // Runs the event loop until everything the browser asked for has come back and been taken: listings,
    // checks, removals, writes of the marks file, dialogs about to open. False when that takes longer than
    // any machine would (a held folder never settles).
    [[nodiscard]] bool settled() {
        return QTest::qWaitFor([this] { return browser.isSettled(); }, 20000);
    }
    // Starts the browser as the program does and lets the first listing come.
    [[nodiscard]] bool started(const StartupEnvironment& start) {
        browser.start(start);
        return settled();
    }

    void writeIni(const QByteArray& content) { tree.file("selvora.ini", content); }
    QByteArray iniBytes() const { return tree.content("selvora.ini"); }
    QString slotPath(int slot) const { return tree.filePath(QStringLiteral("slot%1").arg(slot)); }
    // Files "<prefix>NNN.mp4", numbered from 1, in the folder of a slot.
    void fillSlot(int slot, int count, const QByteArray& prefix = "e") {
        for (int i = 1; i <= count; ++i)
            tree.file("slot" + QByteArray::number(slot) + '/' + prefix +
                      QByteArray::number(i).rightJustified(3, '0') + ".mp4");
    }

    Tree tree;
    System system{tree};
    ScriptedDialogHost dialogs;
    Browser browser{system.folders, system.opener, system.remover, system.settingsFile};
};
