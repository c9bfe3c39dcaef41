// CPU time used so far, in milliseconds (kernel and user together), for tests and benchmarks that
// report it beside the wall-clock time.
#pragma once

namespace testsupport {

[[nodiscard]] double threadCpuMs();   // the calling thread
[[nodiscard]] double processCpuMs();  // every thread of this process

}  // namespace testsupport
