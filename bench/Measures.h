#pragma once

#include <vector>

// The middle of the values; the mean of the two middle ones for an even count.
double median(std::vector<double> values);

// A field of /proc/self/status in kilobytes ("VmRSS", "VmHWM"), or -1 when it cannot be read. Plain stdio, so
// that reading it allocates nothing the measured figure would count.
long statusKilobytes(const char* field);
