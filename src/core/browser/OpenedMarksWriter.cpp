/*
 * Stores the marks file through one background call at a time. A write asked for while another is
 * out waits as the single newest list. When each write returns, its answer starts the waiting
 * list, or emits idle when none waits. finish waits for idle in a local event loop, bounded by a
 * timer.
 */
#include "core/browser/OpenedMarksWriter.h"

#include <QEventLoop>
#include <QTimer>

OpenedMarksWriter::OpenedMarksWriter(QObject* parent) : QObject(parent) {}

void OpenedMarksWriter::write(QByteArray bytes) {
    if (!m_file) return;
    if (m_writing) {
        // A list already waiting is replaced by this newer one and is never written.
        m_next = std::move(bytes);
        return;
    }
    startWrite(std::move(bytes));
}

void OpenedMarksWriter::startWrite(QByteArray bytes) {
    m_writing = true;
    // A mark that cannot be stored still shows for this run; the next successful open stores it as well.
    m_calls.start([file = m_file, bytes = std::move(bytes)](BackgroundCalls::Call&) { file->replace(bytes); },
                  [this] {
                      m_writing = false;
                      if (m_next) {
                          // Taking the list out before startWrite keeps isBusy true through the
                          // handover, since m_writing is set again at once.
                          QByteArray next = std::move(*m_next);
                          m_next.reset();
                          startWrite(std::move(next));
                          return;
                      }
                      emit idle();
                  });
}

bool OpenedMarksWriter::finish(std::chrono::milliseconds limit) {
    if (!isBusy()) return true;
    QEventLoop loop;
    connect(this, &OpenedMarksWriter::idle, &loop, &QEventLoop::quit);
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    // Keys and socket events wait until this loop ends; the timer's quit still ends it.
    loop.exec(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
    return !isBusy();
}
