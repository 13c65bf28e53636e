#pragma once

#include <QString>

// Full path of the running executable, links resolved, as the kernel knows it.
QString executablePath();
