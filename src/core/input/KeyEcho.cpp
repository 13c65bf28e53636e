#include "core/input/KeyEcho.h"

#include "core/screens/LogView.h"

void KeyEcho::keyWithoutCommand(const QString& name, bool repeat) {
    echo(QStringLiteral("Key without command : ") + name, repeat);
}

void KeyEcho::padButtonWithoutCommand(const QString& name, bool repeat) {
    echo(QStringLiteral("Pad button without command : ") + name, repeat);
}

void KeyEcho::echo(const QString& line, bool repeat) {
    const bool held =
        repeat || (line == m_lastLine && m_sinceLast.isValid() && m_sinceLast.elapsed() < kHeldWithinMs);
    m_lastLine = line;
    m_sinceLast.start();
    if (!held) m_log.append(line);
}
