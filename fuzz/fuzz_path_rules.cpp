// Fuzz target for the path rules in both path styles: building a path, going up, the folder of a dropped
// item, and the extension rules.
//
// Input layout: the first byte's lowest bit picks the style, 0 POSIX and 1 Windows (a seed that starts with
// "P" is POSIX, one that starts with "W" is Windows). The rest holds up to three UTF-8 texts separated by NUL
// bytes, the one character no path can hold: a path, a name, and an extension or extension list. Texts that
// are not there are empty.
#include "FuzzCheck.h"
#include "core/rules/PathRules.h"
#include "core/rules/ScanRules.h"
#include "core/rules/TextRules.h"

#include <QDir>
#include <QStringList>

#include <algorithm>
#include <cstdint>

namespace {

struct Input {
    PathStyle style = PathStyle::Posix;
    QString path;
    QString name;
    QString extension;
};

Input decode(const uint8_t* data, size_t size) {
    Input input;
    if (size == 0) return input;
    if (data[0] & 1) input.style = PathStyle::Windows;
    const char* text = reinterpret_cast<const char*>(data);
    QString* fields[] = {&input.path, &input.name, &input.extension};
    size_t start = 1;
    for (QString* field : fields) {
        if (start > size) break;
        const size_t end = std::find(text + start, text + size, '\0') - text;
        *field = QString::fromUtf8(text + start, qsizetype(end - start));
        start = end + 1;
    }
    return input;
}

QChar separator(PathStyle style) {
    return style == PathStyle::Posix ? u'/' : u'\\';
}

// On Windows a drive colon ends a name as a backslash does.
bool endsName(QChar c, PathStyle style) {
    return c == separator(style) || (style == PathStyle::Windows && c == u':');
}

bool hasNameEnd(const QString& text, PathStyle style) {
    return std::any_of(text.begin(), text.end(), [&](QChar c) { return endsName(c, style); });
}

QString nameOf(const QString& path, PathStyle style) {
    qsizetype start = path.size();
    while (start > 0 && !endsName(path.at(start - 1), style))
        --start;
    return path.mid(start);
}

QStringList stepsOf(const QString& path, PathStyle style) {
    return path.split(separator(style), Qt::SkipEmptyParts);
}

// The steps of the folder one up.
QStringList stepsAbove(const QString& path, PathStyle style) {
    QStringList steps = stepsOf(path, style);
    if (!steps.isEmpty()) steps.removeLast();
    return steps;
}

bool hasDotSteps(const QString& path, PathStyle style) {
    const QStringList steps = stepsOf(path, style);
    return steps.contains(QStringLiteral(".")) || steps.contains(QStringLiteral(".."));
}

QString withoutTrailingSeparators(QString path, PathStyle style) {
    while (path.endsWith(separator(style)))
        path.chop(1);
    return path;
}

// A bare drive, or a path from a drive's root, with no other colon: Windows allows none in a name. A path
// relative to a drive's current folder ("C:x\\") is left out: going up from it can end with nothing left.
bool isDrivePath(const QString& path) {
    if (path.size() < 2 || !path.at(0).isLetter() || path.at(0).unicode() >= 0x80 || path.at(1) != u':')
        return false;
    return (path.size() == 2 || path.at(2) == u'\\') && path.indexOf(u':', 2) < 0;
}

bool isExtension(const QString& text, PathStyle style) {
    return text.startsWith(u'.') && text.count(u'.') == 1 && !hasNameEnd(text, style);
}

void checkExtension(const Input& in) {
    const QString extension = PathRules::extensionOf(in.path, in.style);
    const QString name = nameOf(in.path, in.style);
    if (extension.isEmpty())
        FUZZ_CHECK(!name.contains(u'.'));
    else
        FUZZ_CHECK(isExtension(extension, in.style) && name.endsWith(extension));

    const QString replaced = PathRules::withExtension(in.path, in.extension, in.style);
    FUZZ_CHECK_EQ(replaced, in.path.chopped(extension.size()) + in.extension);
    if (isExtension(in.extension, in.style))
        FUZZ_CHECK_EQ(PathRules::extensionOf(replaced, in.style), in.extension);
    const QString ini = PathRules::withExtension(in.path, QStringLiteral(".ini"), in.style);
    FUZZ_CHECK_EQ(PathRules::extensionOf(ini, in.style), QStringLiteral(".ini"));
}

void checkJoin(const Input& in) {
    const QChar sep = separator(in.style);
    const QString joined = PathRules::joinPath(in.path, in.name, in.style);
    FUZZ_CHECK_EQ(joined, in.path.endsWith(sep) ? in.path + in.name : in.path + sep + in.name);
    // Taking the name off again gives the folder back, up to the separators at its end.
    if (!in.path.isEmpty() && !hasNameEnd(in.name, in.style)) {
        const QString folder = PathRules::containingFolder(joined, in.style);
        FUZZ_CHECK_EQ(withoutTrailingSeparators(folder, in.style),
                      withoutTrailingSeparators(in.path, in.style));
    }
}

void checkContainingAndDropped(const Input& in) {
    const QString folder = PathRules::containingFolder(in.path, in.style);
    FUZZ_CHECK(in.path.startsWith(folder));
    FUZZ_CHECK_EQ(folder.isEmpty(), !hasNameEnd(in.path, in.style));
    QString rest = in.path.mid(folder.size());
    if (rest.startsWith(separator(in.style))) rest.remove(0, 1);
    FUZZ_CHECK(!hasNameEnd(rest, in.style));

    const QString dropped = PathRules::folderOfDroppedItem(in.path, in.style);
    FUZZ_CHECK(in.path.startsWith(dropped));
    FUZZ_CHECK_EQ(dropped == in.path, PathRules::extensionOf(in.path, in.style).isEmpty());
}

void checkParentPosix(const QString& path, const QString& up) {
    if (!path.startsWith(u'/')) return;
    FUZZ_CHECK(up.startsWith(u'/') && up.size() <= path.size());
    if (withoutTrailingSeparators(path, PathStyle::Posix).isEmpty()) FUZZ_CHECK_EQ(up, QStringLiteral("/"));
    if (!hasDotSteps(path, PathStyle::Posix)) {
        FUZZ_CHECK_EQ(stepsOf(up, PathStyle::Posix), stepsAbove(path, PathStyle::Posix));
    }
}

void checkParentWindows(const QString& path, const QString& up) {
    FUZZ_CHECK(up.size() <= path.size());
    if (path.startsWith(u'\\')) FUZZ_CHECK(up.isEmpty() || up.startsWith(u'\\'));
    if (!isDrivePath(path)) return;
    const QString drive = path.left(2);
    FUZZ_CHECK(up.startsWith(drive));
    if (path == drive || path == drive + u'\\') FUZZ_CHECK_EQ(up, drive);
    const QString rest = path.mid(2);
    if (!hasDotSteps(rest, PathStyle::Windows)) {
        FUZZ_CHECK_EQ(stepsOf(up.mid(2), PathStyle::Windows), stepsAbove(rest, PathStyle::Windows));
    }
}

// Going up again and again comes to rest: at "/" from a POSIX absolute path, at the bare drive from a drive
// path. A relative POSIX folder may pass through the current folder on the way.
void checkClimb(const Input& in) {
    const qsizetype bound = in.path.size() + QDir::currentPath().size() + 2;
    QString at = in.path;
    for (qsizetype step = 0;; ++step) {
        const QString up = PathRules::parentFolder(at, in.style);
        if (up == at || up.isEmpty()) break;
        FUZZ_CHECK(step < bound);
        at = up;
    }
    if (in.style == PathStyle::Posix && in.path.startsWith(u'/')) FUZZ_CHECK_EQ(at, QStringLiteral("/"));
    if (in.style == PathStyle::Windows && isDrivePath(in.path)) FUZZ_CHECK_EQ(at, in.path.left(2));
}

void checkParent(const Input& in) {
    const QString up = PathRules::parentFolder(in.path, in.style);
    if (in.style == PathStyle::Posix)
        checkParentPosix(in.path, up);
    else
        checkParentWindows(in.path, up);
    checkClimb(in);
}

// The part after the root holds no empty, "." or ".." step, the root is the input's, and a second pass
// changes nothing.
void checkLexical(const Input& in) {
    const QString absolute = PathRules::lexicalAbsolute(in.path, in.style);
    FUZZ_CHECK_EQ(PathRules::lexicalAbsolute(absolute, in.style), absolute);
    qsizetype rootSize = 0;
    if (in.style == PathStyle::Posix) {
        FUZZ_CHECK(absolute.startsWith(u'/'));
        rootSize = 1;
    } else if (absolute.size() >= 3 && absolute.at(1) == u':' && absolute.at(2) == u'\\') {
        rootSize = 3;
    } else if (absolute.startsWith(u'\\')) {
        rootSize = 1;
    }
    if (in.style == PathStyle::Windows && in.path.size() >= 3 && in.path.at(1) == u':' &&
        in.path.at(2) == u'\\')
        FUZZ_CHECK(absolute.startsWith(in.path.left(3)));
    if (in.path.startsWith(separator(in.style))) FUZZ_CHECK(absolute.startsWith(separator(in.style)));
    const QString steps = absolute.mid(rootSize);
    if (steps.isEmpty()) return;
    for (const QString& step : steps.split(separator(in.style)))
        FUZZ_CHECK(!step.isEmpty() && step != u"." && step != u"..");
}

// The listing's rule: a name is listed when its lower-cased extension occurs in the lower-cased list.
void checkListed(const QString& name, const QString& list) {
    const QString extension = PathRules::extensionOf(name);
    const bool listed = ScanRules::extensionListed(name, TextRules::lowerCase(list));
    if (extension.isEmpty()) {
        FUZZ_CHECK(!listed);
        return;
    }
    // Lowered apart: the locale's rules look at neighbouring letters (a Greek final sigma).
    FUZZ_CHECK(
        ScanRules::extensionListed(name, TextRules::lowerCase(list) + TextRules::lowerCase(extension)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Input in = decode(data, size);
    checkExtension(in);
    checkJoin(in);
    checkContainingAndDropped(in);
    checkParent(in);
    checkLexical(in);
    checkListed(in.name, in.extension);
    checkListed(in.path, in.extension);
    return 0;
}
