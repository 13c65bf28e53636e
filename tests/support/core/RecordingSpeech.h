#pragma once

#include "core/system/SpeechOutput.h"

#include <QStringList>

// Keeps every text it is asked to say, in order; each one would have cut short the one before.
class RecordingSpeech : public SpeechOutput {
  public:
    QStringList said;
    void say(const QString& text) override { said.append(text); }
};
