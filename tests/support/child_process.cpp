/*
 * Runs a program with its output and error on one anonymous pipe and cuts what arrives into lines.
 * The constructor leaves process_ empty on failure, and the other methods test for that. Bytes
 * read beyond a line end wait in pending_ for the next call.
 */
#include "support/child_process.h"

namespace testsupport {

ChildProcess::ChildProcess(const std::string& program, const std::string& arguments) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE read = nullptr, write = nullptr;
  if (!CreatePipe(&read, &write, &inherit, 0)) return;
  readEnd_.reset(read);
  // The parent's write end must close when the constructor returns, or reading would never reach
  // the end after the child exits.
  KernelHandle writeEnd(write);
  // The child inherits only the write end of the pipe.
  SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = write;
  startup.hStdError = write;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  std::string commandLine = "\"" + program + "\" " + arguments;
  PROCESS_INFORMATION info{};
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                      nullptr, nullptr, &startup, &info)) {
    return;
  }
  process_.reset(info.hProcess);
  CloseHandle(info.hThread);
}

bool ChildProcess::readLine(std::string& line) {
  line.clear();
  while (true) {
    // With "a\r\nb" pending, line becomes "a" and "b" stays for later.
    const std::size_t end = pending_.find('\n');
    if (end != std::string::npos) {
      line = pending_.substr(0, end);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      pending_.erase(0, end + 1);
      return true;
    }
    char buffer[512];
    DWORD read = 0;
    if (!readEnd_ || !ReadFile(readEnd_.get(), buffer, sizeof buffer, &read, nullptr) || read == 0)
      return false;
    pending_.append(buffer, read);
  }
}

long ChildProcess::waitForExit(unsigned long ms) {
  if (!process_ || WaitForSingleObject(process_.get(), ms) != WAIT_OBJECT_0) return -1;
  DWORD code = 0;
  GetExitCodeProcess(process_.get(), &code);
  return static_cast<long>(code);
}

void ChildProcess::kill() {
  if (!process_) return;
  if (WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT) {
    TerminateProcess(process_.get(), 9);
    // TerminateProcess returns before the process has gone, hence the wait.
    WaitForSingleObject(process_.get(), 10000);
  }
}

}  // namespace testsupport
