#pragma once

#include <QString>

// Tells a second copy of the program that a first one runs. The lock lives as long as this object's process
// holds the file open; the kernel drops it when the process ends, however it ends.
class InstanceLock {
  public:
    explicit InstanceLock(const QString& name = QStringLiteral("Selvora"));
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when another process already held the lock when this one was made.
    bool anotherCopyRunning() const { return m_anotherCopyRunning; }
    QString path() const { return m_path; }
    // Where the first copy takes requests from later ones: beside the lock, and only while it holds the lock.
    QString requestPath() const { return m_requestPath; }

  private:
    QString m_path;
    QString m_requestPath;
    int m_fd = -1;
    bool m_anotherCopyRunning = false;
};
