// The velvora-demo-site program: started as a child process with its output on a pipe, it
// announces its pages, serves them and stops when its stop file appears.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>

#include "demo/http_get.h"
#include "demo/tool_view.h"

using namespace demotest;

namespace {

struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// The program's path as a Windows path (the build gives a Unix one; Wine maps "/" to Z:).
std::string programPath() {
  std::string path = DEMO_SITE_EXE;
  if (!path.empty() && path[0] == '/') path.insert(0, "Z:");
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

std::string tempPath(const char* name) {
  char folder[MAX_PATH];
  GetTempPathA(MAX_PATH, folder);
  return std::string(folder) + name;
}

// A running program whose standard output is read line by line.
class Program {
 public:
  explicit Program(const std::string& arguments) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE read = nullptr, write = nullptr;
    if (!CreatePipe(&read, &write, &inherit, 0)) return;
    readEnd_.reset(read);
    Handle writeEnd(write);
    SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = write;
    startup.hStdError = write;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    std::string commandLine = "\"";
    commandLine += programPath();
    commandLine += "\" " + arguments;
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                        &startup, &info))
      return;
    process_.reset(info.hProcess);
    CloseHandle(info.hThread);
  }
  ~Program() {
    if (process_ && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT) TerminateProcess(process_.get(), 9);
  }

  bool started() const { return process_ != nullptr; }

  // The next line of output without its line end; false at the end of the output.
  bool readLine(std::string& line) {
    line.clear();
    while (true) {
      const std::size_t end = pending_.find('\n');
      if (end != std::string::npos) {
        line = pending_.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        pending_.erase(0, end + 1);
        return true;
      }
      char buffer[512];
      DWORD read = 0;
      if (!ReadFile(readEnd_.get(), buffer, sizeof buffer, &read, nullptr) || read == 0) return false;
      pending_.append(buffer, read);
    }
  }

  // Exit code, or -1 when it has not ended within the time.
  long waitForExit(unsigned long ms) {
    if (WaitForSingleObject(process_.get(), ms) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(process_.get(), &code);
    return static_cast<long>(code);
  }

 private:
  Handle process_;
  Handle readEnd_;
  std::string pending_;
};

}  // namespace

TEST(DemoSiteProgram, AnnouncesItsPagesServesThemAndStopsOnTheStopFile) {
  const std::string stopFile = tempPath("demo-site-program-test.stop");
  DeleteFileA(stopFile.c_str());
  const ULONGLONG started = GetTickCount64();
  Program program("0 --stop-file \"" + stopFile + "\"");
  ASSERT_TRUE(program.started());

  std::string line, origin, allKinds, fanclub;
  int pages = 0;
  while (program.readLine(line) && line != "ready") {
    const std::size_t space = line.find(' ');
    ASSERT_NE(space, std::string::npos) << line;
    const std::string name = line.substr(0, space), url = line.substr(space + 1);
    EXPECT_EQ(url.rfind("http://127.0.0.1:", 0), 0u) << line;
    if (name == "origin")
      origin = url;
    else
      ++pages;
    if (name == "mv-all-kinds") allKinds = url;
    if (name == "fanclub-12") fanclub = url;
  }
  ASSERT_EQ(line, "ready");
  std::printf("velvora-demo-site ready %llu ms after its start (Wine process start included)\n",
              GetTickCount64() - started);
  EXPECT_GE(pages, 5);
  EXPECT_EQ(allKinds, origin + "/video/1001");
  EXPECT_NE(fanclub.find("fanclub"), std::string::npos);

  const HttpResult page = httpGet(allKinds);
  EXPECT_EQ(page.status, 200);
  EXPECT_NE(cutBetween(page.body, "og:title\" content=\"", "\""), "");
  const std::string port = origin.substr(origin.rfind(':') + 1);
  EXPECT_EQ(scanLinks(httpGet(origin + "/insite/get-video-info?flex=true&videoId=1001").body)[3],
            "http://hcflv.velvora.test:" + port + "/m/1001/4.flv");

  // Still serving a while later, then stopped by the stop file.
  Sleep(300);
  EXPECT_EQ(httpGet(fanclub).status, 200);
  std::FILE* stop = std::fopen(stopFile.c_str(), "wb");
  ASSERT_NE(stop, nullptr);
  std::fclose(stop);
  EXPECT_EQ(program.waitForExit(10000), 0);
  EXPECT_TRUE(program.readLine(line));
  EXPECT_EQ(line, "stopped");
  DeleteFileA(stopFile.c_str());
}

TEST(DemoSiteProgram, HelpHostsAndBadOptions) {
  {
    Program program("--print-hosts --media-domain mirror.test");
    std::string text, line;
    while (program.readLine(line)) text += line + "\n";
    EXPECT_EQ(program.waitForExit(10000), 0);
    EXPECT_NE(text.find("127.0.0.1 hcflv.mirror.test\n"), std::string::npos);
  }
  {
    Program program("--help");
    std::string text, line;
    while (program.readLine(line)) text += line + "\n";
    EXPECT_EQ(program.waitForExit(10000), 0);
    EXPECT_NE(text.find("--stop-file"), std::string::npos);
  }
  {
    Program program("--fault media=teapot");
    EXPECT_EQ(program.waitForExit(10000), 2);
  }
}
