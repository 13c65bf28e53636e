#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QSet>

// The files this program has handed to an application, newest last, by their paths' exact bytes. It keeps
// the most recent ones only, so that the list and its file stay small however long it is used; opening a
// file again makes it the newest.
class OpenedMarks {
  public:
    static constexpr int kKept = 10000;

    explicit OpenedMarks(int kept = kKept) : m_kept(kept) {}

    void add(const QByteArray& path);
    bool contains(const QByteArray& path) const { return m_known.contains(path); }
    int size() const { return int(m_order.size()); }
    // Oldest first.
    const QByteArrayList& paths() const { return m_order; }

    // For each name listed in folder, whether its path is marked.
    QList<bool> marksOf(const QByteArray& folder, const QByteArrayList& names) const;

    // The stored form, and back. A stored form that is not exactly what toStored() writes leaves no marks at
    // all: a list that is partly wrong would mark files nobody opened. Returns false then.
    QByteArray toStored() const;
    bool restore(const QByteArray& stored);

  private:
    int m_kept;
    QByteArrayList m_order;
    QSet<QByteArray> m_known;
};
