/*
 * Keeps an in-memory tree as two maps keyed by normalized absolute path: m_nodes holds each
 * entry's node, and m_children holds each folder's names in the order they were made. put and
 * erase update both maps together, and every lookup goes through normal so that doubled or
 * trailing slashes name the same entry.
 */
#include "MemoryFileSystem.h"

MemoryFileSystem::MemoryFileSystem() {
    // "/" is never added to any listing, while putting kRoot adds "selvora-test" to the children
    // of "/".
    put("/", Node{true, {}, 0755, 0});
    put(kRoot, Node{true, {}, 0755, 0});
}

QByteArray MemoryFileSystem::normal(const QByteArray& path) {
    QByteArray p;
    for (const char c : path) {
        // A slash is dropped when the result already ends in one: "//a//b/" becomes "/a/b/", and
        // the chop below then gives "/a/b".
        if (c != '/' || !p.endsWith('/')) p += c;
    }
    if (p.size() > 1 && p.endsWith('/')) p.chop(1);
    return p;
}

void MemoryFileSystem::file(const QByteArray& relative, const QByteArray& content, int mode) {
    put(pathBytes() + '/' + relative, Node{false, content, mode, 0});
}

void MemoryFileSystem::folder(const QByteArray& relative, int mode) {
    put(pathBytes() + '/' + relative, Node{true, {}, mode, 0});
}

QByteArray MemoryFileSystem::content(const QByteArray& relative) const {
    const Node* node = find(pathBytes() + '/' + relative);
    return node && !node->folder ? node->content : QByteArray();
}

const MemoryFileSystem::Node* MemoryFileSystem::find(const QByteArray& path) const {
    const auto it = m_nodes.constFind(normal(path));
    return it == m_nodes.cend() ? nullptr : &*it;
}

std::optional<QByteArrayList> MemoryFileSystem::list(const QByteArray& path) const {
    const Node* node = find(path);
    if (!node || !node->folder) return std::nullopt;
    return m_children.value(normal(path));
}

// Every write is a new file, as a rename over the old one would make it.
void MemoryFileSystem::put(const QByteArray& path, Node node) {
    const QByteArray key = normal(path);
    node.inode = m_nextInode++;
    // Only a new key joins its parent's list, so rewriting a file keeps its place in the listing
    // but still gets a fresh inode. A key like "/a" has its slash at 0 and so goes under "/".
    if (!m_nodes.contains(key) && key != "/") {
        const qsizetype slash = key.lastIndexOf('/');
        m_children[slash > 0 ? key.left(slash) : QByteArray("/")].append(key.mid(slash + 1));
    }
    m_nodes.insert(key, node);
}

bool MemoryFileSystem::erase(const QByteArray& path) {
    const QByteArray key = normal(path);
    if (!m_nodes.remove(key)) return false;
    const qsizetype slash = key.lastIndexOf('/');
    m_children[slash > 0 ? key.left(slash) : QByteArray("/")].removeOne(key.mid(slash + 1));
    return true;
}
