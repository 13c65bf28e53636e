#pragma once

#include <QByteArray>

// Hands a file to the application the desktop associates with it, without waiting for that application.
class FileOpener {
  public:
    // Results as the log reports them.
    static constexpr int kStarted = 42;
    static constexpr int kNotFound = 2;
    static constexpr int kNoOpener = 31;

    virtual ~FileOpener() = default;
    // path: the file's exact bytes on disk. Returns one of the results above.
    virtual int open(const QByteArray& path) = 0;
};
