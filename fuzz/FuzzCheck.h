#pragma once

#include <QDebug>
#include <QString>

#include <cstdio>
#include <cstdlib>

// A broken invariant ends the run with abort(): libFuzzer reports that as a crash and keeps the input, and
// the replay driver dies the same way, which fails its test.
[[noreturn]] inline void fuzzCheckFailed(const char* condition, const QString& detail, const char* file,
                                         int line) {
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n%s\n", file, line, condition, qPrintable(detail));
    std::abort();
}

// Both sides as QDebug spells them (quoted, with escapes), so that a report shows the texts that differ.
template <typename T> QString fuzzDescribe(const T& left, const T& right) {
    QString text;
    QDebug(&text).nospace() << "  left:  " << left << "\n  right: " << right;
    return text;
}

#define FUZZ_CHECK(condition)                                                                                \
    ((condition) ? void() : fuzzCheckFailed(#condition, QString(), __FILE__, __LINE__))

#define FUZZ_CHECK_EQ(left, right)                                                                           \
    ((left) == (right)                                                                                       \
         ? void()                                                                                            \
         : fuzzCheckFailed(#left " == " #right, fuzzDescribe(left, right), __FILE__, __LINE__))
