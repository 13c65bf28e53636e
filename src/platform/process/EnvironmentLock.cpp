/*
 * One process-wide shared mutex, made on the first call and returned to every caller.
 */
#include "platform/process/EnvironmentLock.h"

std::shared_mutex& environmentLock() {
    static std::shared_mutex lock;
    return lock;
}
