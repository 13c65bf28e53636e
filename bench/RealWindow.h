#pragma once

#include <QByteArray>

#include <memory>

class QTemporaryDir;
class MainWindow;

// The real main window started from the given settings text. Its settings file lives in home, so that what
// the window reads and writes on closing is never the user's; home must outlive the window. Null when the
// settings file cannot be written.
std::unique_ptr<MainWindow> startRealWindow(const QTemporaryDir& home, const QByteArray& settings);
