#pragma once

#include <QString>

// The desktop's speech service. Whatever is still being said when the next text comes is cut short, so that
// a person stepping quickly through a list hears where they are, not where they were.
class SpeechOutput {
  public:
    virtual ~SpeechOutput() = default;
    // Must not wait on the service: it is called on the window's thread at every settled step.
    virtual void say(const QString& text) = 0;
};
