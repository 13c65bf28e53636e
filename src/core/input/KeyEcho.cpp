#include "core/input/KeyEcho.h"

#include "core/input/Input.h"
#include "core/screens/LogView.h"

void KeyEcho::withoutCommand(const Input& input) {
    const QString what = input.source == Input::Source::PadButton
                             ? QStringLiteral("Pad button without command : ")
                             : QStringLiteral("Key without command : ");
    echo(what + input.name, input.repeat);
}

void KeyEcho::echo(const QString& line, bool repeat) {
    const bool held =
        repeat || (line == m_lastLine && m_sinceLast.isValid() && m_sinceLast.elapsed() < kHeldWithinMs);
    m_lastLine = line;
    m_sinceLast.start();
    if (!held) m_log.append(line);
}
