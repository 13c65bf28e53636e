#pragma once

#include <QByteArray>

// Hands a file to the application the desktop associates with it, without waiting for that application.
class FileOpener {
  public:
    // What became of the request; the log prints the number.
    enum class Result : int { Started = 42, NotFound = 2, NoOpener = 31 };

    virtual ~FileOpener() = default;
    // path: the file's exact bytes on disk.
    virtual Result open(const QByteArray& path) = 0;
};
