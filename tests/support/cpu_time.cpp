/*
 * Adds the kernel and user times that Windows keeps, so time spent sleeping or blocked does not
 * count, and takes elapsed seconds from the performance counter.
 */
#include "support/cpu_time.h"

#include <windows.h>

namespace testsupport {
namespace {

// FILETIME counts units of 100 ns in two 32-bit halves, so 25,000 units give 2.5 ms.
double milliseconds(FILETIME time) {
  return static_cast<double>((static_cast<ULONGLONG>(time.dwHighDateTime) << 32) |
                             time.dwLowDateTime) /
         10000.0;
}

}  // namespace

double threadCpuMs() {
  FILETIME created, exited, kernel, user;
  GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
  return milliseconds(kernel) + milliseconds(user);
}

double processCpuMs() {
  FILETIME created, exited, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  return milliseconds(kernel) + milliseconds(user);
}

double wallSeconds() {
  LARGE_INTEGER counter, frequency;
  QueryPerformanceCounter(&counter);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

}  // namespace testsupport
