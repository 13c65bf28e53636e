// A FUSE file system that stops answering when the test says so, as a network share does when its server
// goes away: every lookup, attribute read, directory read, open and unlink waits until the test releases it.
// Another mode answers every call after a delay. A held call ends with EINTR once the process that made it
// is being killed (the kernel's network file systems let a dying process go so), never for a signal that the
// process handles.
//
//   selvora_heldfs MOUNTPOINT NAME...
// Each NAME is a file of the root ("a.mp4"), a folder ("media/") or a file in a folder ("media/a.mp4").
// Commands on standard input, one per line, each answered with a line "ok" (or a number) on standard output:
//   hold | release | delay MS | held (how many calls wait now) | add NAME (as on the command line) | quit
// The first line of output is "ready" once the file system is mounted. The end of standard input quits.
#define FUSE_USE_VERSION 31

#include <fuse.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

struct Entry {
    bool folder = false;
    ino_t inode = 0;
    timespec changed{};
};

std::mutex treeMutex;
std::map<std::string, Entry> tree; // by path from the mount's root, "/" included
std::atomic<bool> holding{false};
std::atomic<int> delayMs{0};
std::atomic<int> heldCalls{0};
std::string mountPoint;
struct fuse* session = nullptr;
ino_t nextInode = 1; // under treeMutex

// name as on the command line: "a.mp4", "media/", "media/a.mp4".
void addEntry(std::string name) {
    static const timespec made{1700000000, 0};
    const bool folder = name.back() == '/';
    if (folder) name.pop_back();
    const std::lock_guard lock(treeMutex);
    tree["/" + name] = {folder, nextInode++, made};
}

// The calling thread's pending signals include SIGKILL once its process is being killed, whether by a kill
// or by another thread's exit; a thread that is gone has been killed too.
bool callerIsDying(pid_t thread) {
    std::ifstream status("/proc/" + std::to_string(thread) + "/status");
    if (!status) return true;
    std::string line;
    constexpr unsigned long long kKill = 1ULL << (SIGKILL - 1);
    while (std::getline(status, line)) {
        if (line.rfind("SigPnd:", 0) == 0 || line.rfind("ShdPnd:", 0) == 0) {
            if (std::stoull(line.substr(7), nullptr, 16) & kKill) return true;
        }
    }
    return false;
}

// Every call passes here first. 0 to go on, -EINTR when the caller is being killed meanwhile.
int answerWhenAllowed() {
    const pid_t caller = fuse_get_context()->pid;
    const auto delayEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs.load());
    if (!holding && std::chrono::steady_clock::now() >= delayEnd) return 0;
    ++heldCalls;
    int result = 0;
    while (holding || std::chrono::steady_clock::now() < delayEnd) {
        if (callerIsDying(caller)) {
            result = -EINTR;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    --heldCalls;
    return result;
}

int getAttributes(const char* path, struct stat* info, fuse_file_info*) {
    if (const int wait = answerWhenAllowed()) return wait;
    const std::lock_guard lock(treeMutex);
    const auto found = tree.find(path);
    if (found == tree.end()) return -ENOENT;
    std::memset(info, 0, sizeof *info);
    info->st_mode = found->second.folder ? (S_IFDIR | 0755) : (S_IFREG | 0644);
    info->st_nlink = found->second.folder ? 2 : 1;
    info->st_ino = found->second.inode;
    info->st_ctim = found->second.changed;
    info->st_mtim = found->second.changed;
    info->st_uid = ::getuid();
    info->st_gid = ::getgid();
    return 0;
}

std::string parentOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

int openFolder(const char* path, fuse_file_info*) {
    if (const int wait = answerWhenAllowed()) return wait;
    const std::lock_guard lock(treeMutex);
    const auto found = tree.find(path);
    if (found == tree.end()) return -ENOENT;
    return found->second.folder ? 0 : -ENOTDIR;
}

int readFolder(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*,
               fuse_readdir_flags) {
    if (const int wait = answerWhenAllowed()) return wait;
    const std::lock_guard lock(treeMutex);
    fill(buffer, ".", nullptr, 0, fuse_fill_dir_flags(0));
    fill(buffer, "..", nullptr, 0, fuse_fill_dir_flags(0));
    const std::string folder = path;
    for (const auto& [entryPath, entry] : tree) {
        if (entryPath == "/" || parentOf(entryPath) != folder) continue;
        fill(buffer, entryPath.substr(entryPath.rfind('/') + 1).c_str(), nullptr, 0, fuse_fill_dir_flags(0));
    }
    return 0;
}

int openFile(const char* path, fuse_file_info*) {
    if (const int wait = answerWhenAllowed()) return wait;
    const std::lock_guard lock(treeMutex);
    return tree.count(path) ? 0 : -ENOENT;
}

int readFile(const char*, char*, size_t, off_t, fuse_file_info*) {
    if (const int wait = answerWhenAllowed()) return wait;
    return 0; // every file is empty
}

int removeFile(const char* path) {
    if (const int wait = answerWhenAllowed()) return wait;
    const std::lock_guard lock(treeMutex);
    const auto found = tree.find(path);
    if (found == tree.end()) return -ENOENT;
    if (found->second.folder) return -EISDIR;
    tree.erase(found);
    return 0;
}

void* start(fuse_conn_info*, fuse_config* config) {
    // The kernel would otherwise answer lookups and attribute reads from its cache without asking.
    config->entry_timeout = 0;
    config->attr_timeout = 0;
    config->negative_timeout = 0;
    config->use_ino = 1;
    session = fuse_get_context()->fuse;
    std::thread([] {
        std::cout << "ready" << std::endl;
        std::string command;
        while (std::getline(std::cin, command)) {
            if (command == "hold") {
                holding = true;
            } else if (command == "release") {
                holding = false;
            } else if (command.rfind("delay ", 0) == 0) {
                delayMs = std::stoi(command.substr(6));
            } else if (command.rfind("add ", 0) == 0 && command.size() > 4) {
                addEntry(command.substr(4));
            } else if (command == "held") {
                std::cout << heldCalls.load() << std::endl;
                continue;
            } else if (command == "quit") {
                break;
            }
            std::cout << "ok" << std::endl;
        }
        holding = false;
        delayMs = 0;
        fuse_exit(session);
        // The loop notices the end at its next request.
        struct stat info;
        ::stat(mountPoint.c_str(), &info);
    }).detach();
    return nullptr;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s MOUNTPOINT NAME...\n", argv[0]);
        return 2;
    }
    mountPoint = argv[1];
    tree["/"] = {true, nextInode++, {1700000000, 0}};
    for (int i = 2; i < argc; ++i)
        addEntry(argv[i]);

    fuse_operations operations{};
    operations.getattr = getAttributes;
    operations.opendir = openFolder;
    operations.readdir = readFolder;
    operations.open = openFile;
    operations.read = readFile;
    operations.unlink = removeFile;
    operations.init = start;

    char program[] = "selvora_heldfs";
    char foreground[] = "-f";
    char options[] = "-ofsname=heldfs,subtype=heldfs";
    char* fuseArguments[] = {program, foreground, options, argv[1], nullptr};
    return fuse_main(4, fuseArguments, &operations, nullptr);
}
