// Start-up reads the links file the settings file names: a huge file, a folder, a device or a pipe
// must neither end nor block the start (the window-created handler runs before the window shows).
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <thread>

#include "app/globals.h"
#include "app/main_window.h"
#include "download/download_files.h"
#include "download_window_fixture.h"
#include "support/files.h"
#include "support/wait.h"

namespace {

class StartupFilesTest : public DownloadWindowTest {
 protected:
  // Closes the window, lets the settings name `linksFile`, and creates the window again; the time
  // the creation took.
  ULONGLONG restartNaming(const std::string& linksFile) {
    DestroyWindow(window);
    testsupport::pumpMessages();
    releaseGlobals();
    WritePrivateProfileStringA(settingsSection, linksFileKey, linksFile.c_str(),
                               settingsFilePath().c_str());
    WritePrivateProfileStringA(settingsSection, folderKey, videoFolderPath().c_str(),
                               settingsFilePath().c_str());
    initGlobals();
    const ULONGLONG start = GetTickCount64();
    window = createMainWindow(GetModuleHandleA(nullptr));
    return GetTickCount64() - start;
  }
};

TEST_F(StartupFilesTest, AHugeLinksFileGivesTheLinksOfItsStart) {
  testsupport::TempFolder folder;
  const std::string path = folder.file("links.txt");
  std::string text;
  for (int i = 0; text.size() < 2 * linksFileLimitBytes; ++i)
    text += "http://a/" + std::to_string(10000 + i) + "\r\n";
  ASSERT_TRUE(writeWholeFile(path, text));
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  LARGE_INTEGER size;
  size.QuadPart = 8ll << 30;  // sparse: 8 GB that would end the program if read whole
  EXPECT_TRUE(SetFilePointerEx(file, size, nullptr, FILE_BEGIN) && SetEndOfFile(file));
  CloseHandle(file);

  const ULONGLONG took = restartNaming(path);
  ASSERT_NE(window, nullptr);
  EXPECT_LT(took, 5000u);
  ASSERT_EQ(downloadLinks.size(), linksFileLimitBytes / 16);  // lines of 16 bytes
  EXPECT_EQ(downloadLinks.front().link, "http://a/10000");
  EXPECT_EQ(downloadLinks.back().link,
            "http://a/" + std::to_string(10000 + linksFileLimitBytes / 16 - 1));
  EXPECT_EQ(downloadFolder, videoFolderPath());
  DestroyWindow(window);
  testsupport::pumpMessages();
}

TEST_F(StartupFilesTest, AFolderADeviceOrAPipeStartsWithNoLinks) {
  const char* pipeName = "\\\\.\\pipe\\qorvandu-test-startup";
  // The server end never writes: a reader of the client end would wait for ever.
  HANDLE pipe = CreateNamedPipeA(pipeName, PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT, 4, 4096,
                                 4096, 0, nullptr);
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
  testsupport::TempFolder folder;
  for (const std::string path :
       {std::string(pipeName), folder.path, std::string("NUL"), std::string("CONIN$")}) {
    SCOPED_TRACE(path);
    // Should the start block after all, the pipe is closed after a while so the test can report it.
    std::atomic<bool> started{false};
    std::thread rescue([&] {
      for (int i = 0; i < 100 && !started; ++i) Sleep(100);
      if (!started) DisconnectNamedPipe(pipe);
    });
    const ULONGLONG took = restartNaming(path);
    started = true;
    rescue.join();
    ASSERT_NE(window, nullptr);
    EXPECT_LT(took, 5000u);
    EXPECT_TRUE(downloadLinks.empty());
    EXPECT_EQ(downloadFolder, videoFolderPath());
  }
  DestroyWindow(window);
  testsupport::pumpMessages();
  CloseHandle(pipe);
}

}  // namespace
