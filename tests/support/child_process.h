// A program the test starts as a child process, its standard output and error on a pipe read line
// by line; killed at the end of the scope when it still runs.
#pragma once

#include <windows.h>

#include <string>

#include "text/unique_handle.h"

namespace testsupport {

class ChildProcess {
 public:
  // Starts `program` (a Windows path) with the arguments.
  ChildProcess(const std::string& program, const std::string& arguments);
  ~ChildProcess() { kill(); }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  [[nodiscard]] bool started() const { return static_cast<bool>(process_); }
  // The next line of output without its line end; false at the end of the output.
  bool readLine(std::string& line);
  // Exit code, or -1 when it has not ended within the time.
  long waitForExit(unsigned long ms);
  // Ends it at once, if it still runs, and waits until it has gone.
  void kill();

 private:
  KernelHandle process_;
  KernelHandle readEnd_;
  std::string pending_;
};

}  // namespace testsupport
