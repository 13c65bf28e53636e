/*
 * Builds a browser on a real temp tree with scripted dialogs. The constructor makes the folders
 * slot1 to slot10, environment points the executable path and the ten default folders into that
 * tree, and the other helpers write and read files there.
 */
#include "BrowserFixture.h"

#include <QFile>
#include <QtTest>

BrowserFixture::BrowserFixture() {
    browser.setDialogHost(&dialogs);
    for (int slot = 1; slot <= 10; ++slot)
        tree.folder("slot" + QByteArray::number(slot));
}

StartupEnvironment BrowserFixture::environment(QSize screen, QSize frame) const {
    StartupEnvironment environment;
    environment.screen = screen;
    environment.frame = frame;
    environment.exePath = tree.filePath(QStringLiteral("selvora"));
    for (int slot = 1; slot <= 10; ++slot)
        environment.defaultFolders.append(slotPath(slot));
    return environment;
}

QByteArray BrowserFixture::iniBytes() const {
    QFile file(tree.filePath(QStringLiteral("selvora.ini")));
    // A settings file that is absent or cannot be opened reads as an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void BrowserFixture::fillSlot(int slot, int count, const QByteArray& prefix) {
    // With slot 2, count 3 and the default prefix this makes slot2/e001.mp4, slot2/e002.mp4 and
    // slot2/e003.mp4.
    for (int i = 1; i <= count; ++i)
        tree.file("slot" + QByteArray::number(slot) + '/' + prefix +
                  QByteArray::number(i).rightJustified(3, '0') + ".mp4");
}
