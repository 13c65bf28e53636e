#pragma once

#include "core/browser/BackgroundCalls.h"
#include "core/system/OpenedMarksFile.h"

#include <QByteArray>
#include <QObject>

#include <chrono>
#include <memory>
#include <optional>

// Keeps the marks file up to date without the window's thread ever waiting on its disk: a list of ten
// thousand paths written and flushed on a slow card would freeze the remote for as long. One write runs at a
// time, on a thread of its own, so that an older list can never land after a newer one; opens that come
// while a write is out leave only the newest list, written when that write returns.
class OpenedMarksWriter : public QObject {
    Q_OBJECT
  public:
    explicit OpenedMarksWriter(QObject* parent = nullptr);

    void setFile(std::shared_ptr<OpenedMarksFile> file) { m_file = std::move(file); }
    OpenedMarksFile* file() const { return m_file.get(); }

    // Stores `bytes` in the file, after the write that is out (if any). Without a file, nothing happens.
    void write(QByteArray bytes);
    // A write is out, or waits for one that is.
    bool isBusy() const { return m_writing || m_next.has_value(); }
    // A write has begun on its thread and not returned.
    bool isWriting() const { return !m_calls.isIdle(); }
    // Runs the event loop until every write asked for is done, or `limit` passed. False when one is still
    // out: its file's replacement is a rename, so the file then holds the old list or the new one whole.
    bool finish(std::chrono::milliseconds limit);

  signals:
    void idle();

  private:
    void startWrite(QByteArray bytes);

    std::shared_ptr<OpenedMarksFile> m_file;
    bool m_writing = false;
    std::optional<QByteArray> m_next;
    // Last: a call still queued goes before the state its answer reaches.
    BackgroundCalls m_calls{1};
};
