#pragma once

#include <QByteArray>

#include <optional>

// Where the list of opened files is kept between runs: a file of its own, apart from the settings file, so
// that neither can cost the other its content or its size limit.
class OpenedMarksFile {
  public:
    virtual ~OpenedMarksFile() = default;

    // The file's bytes; empty when there is none or it cannot be read as a whole.
    virtual std::optional<QByteArray> read() = 0;
    // Puts the bytes in place in one step (its folder made where missing): a reader sees the old list or the
    // new one, never half of one. False when that fails; the old file then stays as it was.
    virtual bool replace(const QByteArray& bytes) = 0;
    // Removes what replacements left behind when their process died half-way. Only for the copy that holds
    // the instance lock.
    virtual void removeLeftovers() = 0;
};
