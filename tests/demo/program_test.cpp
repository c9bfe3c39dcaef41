// The velvora-demo-site program: started as a child process with its output on a pipe, it
// announces its pages, serves them and stops when its stop file appears.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "demo/http_get.h"
#include "demo/tool_view.h"
#include "support/child_process.h"

using namespace demotest;

namespace {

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

// The demo site program, running, its output read line by line.
class Program : public testsupport::ChildProcess {
 public:
  explicit Program(const std::string& arguments) : ChildProcess(programPath(), arguments) {}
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
