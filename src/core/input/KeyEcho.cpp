/*
 * Turns an input that has no command into a log line and reports it, except when it counts as a
 * key being held.
 */
#include "core/input/KeyEcho.h"

#include "core/input/Input.h"

void KeyEcho::withoutCommand(const Input& input) {
    const QString what = input.source == Input::Source::PadButton
                             ? QStringLiteral("Pad button without command : ")
                             : QStringLiteral("Key without command : ");
    echo(what + input.name, input.repeat);
}

void KeyEcho::echo(const QString& line, bool repeat) {
    const auto now = m_clock();
    // The arrival is refreshed even when held, so a steady stream of presses stays quiet.
    const bool held = repeat || (line == m_lastLine && m_lastArrival && now - *m_lastArrival < kHeldWithin);
    m_lastLine = line;
    m_lastArrival = now;
    if (!held) m_report(line);
}
