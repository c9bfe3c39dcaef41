// CPU time used so far, in milliseconds (kernel and user together), and the wall clock beside it,
// for tests and benchmarks that report them.
#pragma once

namespace testsupport {

[[nodiscard]] double threadCpuMs();   // the calling thread
[[nodiscard]] double processCpuMs();  // every thread of this process
// Seconds on the performance counter (for differences only).
[[nodiscard]] double wallSeconds();

}  // namespace testsupport
