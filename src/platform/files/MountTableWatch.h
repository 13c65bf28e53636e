#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

// Tells when a file system is mounted or unmounted anywhere in this process's view of the mounts. The kernel
// marks the mount table as changed to whoever polls it (POLLPRI on /proc/self/mountinfo); no report comes
// through a folder's own watch when a file system is mounted on it. Reports arrive on the thread that made
// this object, which must also be the one that lets it go.
class MountTableWatch {
  public:
    explicit MountTableWatch(std::function<void()> changed);
    ~MountTableWatch();
    MountTableWatch(const MountTableWatch&) = delete;
    MountTableWatch& operator=(const MountTableWatch&) = delete;

  private:
    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
