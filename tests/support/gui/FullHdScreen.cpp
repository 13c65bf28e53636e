/*
 * Writes a single 1920 by 1080 offscreen screen into configDir and points QT_QPA_PLATFORM at that
 * file; it must run before the QApplication exists.
 */
#include "FullHdScreen.h"

#include <QFile>

void useFullHdOffscreenScreen(const QTemporaryDir& configDir) {
    // Any other platform, or an unset variable, is left as it is.
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen") return;
    const QString path = configDir.filePath("offscreen.json");
    QFile config(path);
    if (!config.open(QIODevice::WriteOnly) ||
        config.write(R"({"screens": [{"name": "FullHD", "x": 0, "y": 0, "width": 1920, "height": 1080}]})") <
            0)
        qFatal("cannot write %s", qPrintable(path));
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + path.toLocal8Bit());
}
