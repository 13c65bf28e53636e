#include "platform/files/LinuxFolderEnumerator.h"

#include "core/rules/EntryOrder.h"
#include "platform/files/LinuxFileAttributes.h"

#include <QChar>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using Takes = std::function<bool(const EnumeratedEntry&)>;

// Large reads keep the number of system calls for a huge folder in the hundreds.
constexpr std::size_t kReadBufferSize = 256 * 1024;

constexpr int kNameEnd = -1;
constexpr int kMalformed = -2;

// Yields the UTF-16 code units of a NUL-terminated name straight from its bytes, so that a name can be
// ranked without building its text. Only well-formed UTF-8 is decoded here; for anything else Qt's
// replacement rules decide the text, and the walk reports kMalformed so that the caller asks Qt.
class Utf16Walk {
  public:
    explicit Utf16Walk(const char* name) : m_p(reinterpret_cast<const uchar*>(name)) {}

    int next() {
        if (m_low != 0) {
            const int unit = m_low;
            m_low = 0;
            return unit;
        }
        const uchar lead = *m_p;
        if (lead == 0) return kNameEnd;
        if (lead < 0x80) {
            ++m_p;
            return lead;
        }
        return nextMultiByte(lead);
    }

  private:
    static bool isTrail(uchar b) { return (b & 0xC0) == 0x80; }

    int nextMultiByte(uchar lead) {
        // The ranges of the second byte exclude overlong forms, surrogates and code points past U+10FFFF.
        if (lead >= 0xC2 && lead <= 0xDF) {
            if (!isTrail(m_p[1])) return kMalformed;
            const int unit = ((lead & 0x1F) << 6) | (m_p[1] & 0x3F);
            m_p += 2;
            return unit;
        }
        if (lead >= 0xE0 && lead <= 0xEF) {
            const uchar low = lead == 0xE0 ? 0xA0 : 0x80;
            const uchar high = lead == 0xED ? 0x9F : 0xBF;
            if (m_p[1] < low || m_p[1] > high || !isTrail(m_p[2])) return kMalformed;
            const int unit = ((lead & 0x0F) << 12) | ((m_p[1] & 0x3F) << 6) | (m_p[2] & 0x3F);
            m_p += 3;
            return unit;
        }
        if (lead >= 0xF0 && lead <= 0xF4) {
            const uchar low = lead == 0xF0 ? 0x90 : 0x80;
            const uchar high = lead == 0xF4 ? 0x8F : 0xBF;
            if (m_p[1] < low || m_p[1] > high || !isTrail(m_p[2]) || !isTrail(m_p[3])) return kMalformed;
            const char32_t point = (char32_t(lead & 0x07) << 18) | (char32_t(m_p[1] & 0x3F) << 12) |
                                   (char32_t(m_p[2] & 0x3F) << 6) | char32_t(m_p[3] & 0x3F);
            m_p += 4;
            m_low = QChar::lowSurrogate(point);
            return QChar::highSurrogate(point);
        }
        return kMalformed;
    }

    const uchar* m_p;
    char16_t m_low = 0;
};

// The text of a name. Well-formed UTF-8 is decoded as it stands; Qt's decoders would drop a leading U+FEFF,
// and such a name would then lead back to a different file.
QString textOf(const char* name, qsizetype size) {
    QString text;
    text.reserve(size);
    Utf16Walk walk(name);
    for (int unit = walk.next(); unit != kNameEnd; unit = walk.next()) {
        if (unit == kMalformed) return QFile::decodeName(QByteArray(name, size));
        text.append(QChar(char16_t(unit)));
    }
    return text;
}

// An entry with its place in the delivery order.
struct Ranked {
    EntryOrderRules::RankKey key;
    EnumeratedEntry entry;

    std::string_view bytes() const {
        return {entry.nameBytes.constData(), std::size_t(entry.nameBytes.size())};
    }
};

// Upper-cased units of a name still in the read buffer. Where the bytes stop being well-formed UTF-8 it
// ends and says so: the text of such a name is Qt's to decide, and a comparison that met it is redone.
class BufferUnits {
  public:
    BufferUnits(const char* name, bool& malformed) : m_walk(name), m_malformed(&malformed) {}
    int next() {
        const int unit = m_walk.next();
        if (unit == kMalformed) *m_malformed = true;
        return unit < 0 ? -1 : EntryOrderRules::upperUnit(char16_t(unit));
    }

  private:
    Utf16Walk m_walk;
    bool* m_malformed;
};

struct RanksBefore {
    EntryOrder order;

    bool operator()(const Ranked& a, const Ranked& b) const {
        if (const int byText = EntryOrderRules::compareKeys(a.key, b.key, order)) return byText < 0;
        return EntryOrderRules::compareBytes(a.bytes(), b.bytes()) < 0;
    }
};

// Ranks a name still in the read buffer against a taken one without building its text: in a huge folder
// nearly every name loses within its first byte or two, and this keeps the scan near the cost of reading.
int compareToRanked(const char* name, const Ranked& ranked, EntryOrder order) {
    bool malformed = false;
    int byText = EntryOrderRules::compareUnits(BufferUnits(name, malformed),
                                               EntryOrderRules::KeyUnits(ranked.key), order);
    if (malformed) {
        const QString text = textOf(name, qsizetype(std::strlen(name)));
        byText = EntryOrderRules::compareKeys(EntryOrderRules::rankKeyOf(text), ranked.key, order);
    }
    if (byText) return byText;
    return EntryOrderRules::compareBytes(name, ranked.bytes());
}

quint32 typeBitsOf(int dirFd, const char* name, unsigned char type) {
    // Only a link or an unknown type needs a question to the file system; d_type answers the rest.
    if (type == DT_LNK || type == DT_UNKNOWN) {
        const std::optional<mode_t> mode = LinuxFileAttributes::listedMode(dirFd, name);
        // An entry that vanished since the read shows as system, which no listing takes.
        return mode ? LinuxFileAttributes::typeBits(*mode) : FileAttributes::kSystem;
    }
    return LinuxFileAttributes::typeBits(DTTOIF(type));
}

bool isFileSystemRoot(int dirFd) {
    struct stat self {};
    struct stat parent {};
    if (::fstat(dirFd, &self) != 0 || ::fstatat(dirFd, "..", &parent, 0) != 0) return false;
    return self.st_dev == parent.st_dev && self.st_ino == parent.st_ino;
}

// The best `limit` taken entries seen so far, kept as a max-heap so that the worst of them is at hand for
// the next name to beat. ".." is kept aside: it ranks first wherever the read meets it.
class BestEntries {
  public:
    BestEntries(int dirFd, const Takes& takes, int limit, EntryOrder order)
        : m_dirFd(dirFd), m_takes(takes), m_capacity(limit > 0 ? std::size_t(limit) : 0), m_before{order} {
        m_heap.reserve(std::min<std::size_t>(m_capacity, 1024));
    }

    void offer(const char* name, unsigned char type) {
        if (name[0] == '.') {
            if (name[1] == '\0') return;
            if (name[1] == '.' && name[2] == '\0') {
                offerParent(type);
                return;
            }
        }
        if (m_capacity == 0) return;
        if (m_heap.size() == m_capacity && compareToRanked(name, m_heap.front(), m_before.order) >= 0) return;
        Ranked candidate = rank(name, type);
        if (!m_takes(candidate.entry)) return;
        if (m_heap.size() == m_capacity) dropWorst();
        m_heap.push_back(std::move(candidate));
        std::push_heap(m_heap.begin(), m_heap.end(), m_before);
    }

    QList<EnumeratedEntry> inDeliveryOrder() {
        std::sort_heap(m_heap.begin(), m_heap.end(), m_before);
        QList<EnumeratedEntry> entries;
        entries.reserve(qsizetype(m_heap.size()) + (m_parent ? 1 : 0));
        if (m_parent) entries.append(std::move(*m_parent));
        for (Ranked& ranked : m_heap)
            entries.append(std::move(ranked.entry));
        m_heap.clear();
        return entries;
    }

  private:
    void offerParent(unsigned char type) {
        if (m_capacity == 0 || m_parent || isFileSystemRoot(m_dirFd)) return;
        EnumeratedEntry parent{QStringLiteral(".."), QByteArrayLiteral(".."),
                               typeBitsOf(m_dirFd, "..", type)};
        if (!m_takes(parent)) return;
        m_parent = std::move(parent);
        --m_capacity;
        if (m_heap.size() > m_capacity) dropWorst();
    }

    void dropWorst() {
        std::pop_heap(m_heap.begin(), m_heap.end(), m_before);
        m_heap.pop_back();
    }

    Ranked rank(const char* name, unsigned char type) const {
        const qsizetype size = qsizetype(std::strlen(name));
        Ranked ranked;
        ranked.entry.nameBytes = QByteArray(name, size);
        ranked.entry.name = textOf(name, size);
        ranked.entry.attributes =
            typeBitsOf(m_dirFd, name, type) | LinuxFileAttributes::hiddenBit(QByteArrayView(name, size));
        ranked.key = EntryOrderRules::rankKeyOf(ranked.entry.name);
        return ranked;
    }

    const int m_dirFd;
    const Takes& m_takes;
    std::size_t m_capacity;
    const RanksBefore m_before;
    std::vector<Ranked> m_heap;
    std::optional<EnumeratedEntry> m_parent;
};

class FdCloser {
  public:
    explicit FdCloser(int fd) : m_fd(fd) {}
    ~FdCloser() { ::close(m_fd); }
    FdCloser(const FdCloser&) = delete;
    FdCloser& operator=(const FdCloser&) = delete;

  private:
    int m_fd;
};

// An embedded NUL would cut the path short at the system call and name another file.
bool usablePath(const QByteArray& path) {
    return !path.isEmpty() && !path.contains('\0');
}

} // namespace

bool LinuxFolderEnumerator::isFolder(const QString& path) {
    const QByteArray bytes = QFile::encodeName(path);
    struct stat st {};
    return usablePath(bytes) && ::stat(bytes.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool LinuxFolderEnumerator::firstTaken(const QString& folder, const Takes& takes, int limit,
                                       QList<EnumeratedEntry>& taken, EntryOrder order) {
    taken.clear();
    const QByteArray path = QFile::encodeName(folder);
    if (!usablePath(path)) return false;
    const int dirFd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return false;
    const FdCloser closer(dirFd);

    // getdents64 rather than readdir: one call fills the whole buffer, and the records are read in place.
    const std::unique_ptr<char[]> buffer(new char[kReadBufferSize]);
    BestEntries best(dirFd, takes, limit, order);
    for (;;) {
        const long filled = ::syscall(SYS_getdents64, dirFd, buffer.get(), kReadBufferSize);
        if (filled == 0) break;
        if (filled < 0) {
            if (errno == EINTR) continue;
            // A list from half a folder would pass for the whole one.
            return false;
        }
        for (long at = 0; at < filled;) {
            const auto* record = reinterpret_cast<const struct dirent64*>(buffer.get() + at);
            at += record->d_reclen;
            best.offer(record->d_name, record->d_type);
        }
    }
    taken = best.inDeliveryOrder();
    return true;
}
