#pragma once

#include <QByteArray>
#include <QList>

#include <optional>
#include <utility>

// Sets environment variables of this process for the life of the object, and puts each back as it was,
// unset included.
class ScopedEnvironment {
  public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment() {
        for (auto it = m_saved.crbegin(); it != m_saved.crend(); ++it)
            apply(it->first.constData(), it->second);
    }

    // nullopt unsets the variable.
    void set(const char* name, const std::optional<QByteArray>& value) {
        m_saved.append({name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt});
        apply(name, value);
    }

  private:
    static void apply(const char* name, const std::optional<QByteArray>& value) {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    QList<std::pair<QByteArray, std::optional<QByteArray>>> m_saved;
};
