// The settings file and the links file beside the program (here: beside the test program).
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>

#include "download/download_files.h"
#include "download_test_util.h"

namespace {

class DownloadFilesTest : public testing::Test {
 protected:
  void SetUp() override { clean(); }
  void TearDown() override { clean(); }
  static void clean() {
    DeleteFileA(settingsFilePath().c_str());
    DeleteFileA(linksFilePath().c_str());
  }
};

}  // namespace

TEST_F(DownloadFilesTest, ThePathsAreBesideTheProgram) {
  char module[MAX_PATH];
  const std::string program(module, GetModuleFileNameA(nullptr, module, MAX_PATH));
  const std::string folder = programFolder();
  EXPECT_EQ(program.substr(0, folder.size() + 1), folder + "\\");
  EXPECT_EQ(program.find('\\', folder.size() + 1), std::string::npos);
  EXPECT_EQ(settingsFilePath(), folder + "\\qorvandu.ini");
  EXPECT_EQ(linksFilePath(), folder + "\\下载链接.txt");
  EXPECT_EQ(videoFolderPath(), folder + "\\mv");
}

TEST_F(DownloadFilesTest, SettingsAreWrittenInOneSectionAndReadBack) {
  EXPECT_EQ(readSetting(folderKey), "");
  ASSERT_TRUE(writeDownloadSettings(videoFolderPath(), linksFilePath()));
  EXPECT_EQ(readSetting(folderKey), videoFolderPath());
  EXPECT_EQ(readSetting(linksFileKey), linksFilePath());
  const std::string text = dltest::readFile(settingsFilePath());
  EXPECT_NE(text.find("[qorvandu]"), std::string::npos);
  EXPECT_NE(text.find("保存下载文件夹路径=" + videoFolderPath()), std::string::npos);
  EXPECT_NE(text.find("下载文件地址路径=" + linksFilePath()), std::string::npos);
}

TEST_F(DownloadFilesTest, LinesAreReadWithoutLineEndsAndEmptyOnesSkipped) {
  ASSERT_TRUE(
      writeWholeFile(linksFilePath(), "http://a/1.flv\r\n\r\nhttp://b/2.flv\nhttp://c/3.flv"));
  EXPECT_EQ(dltest::readFile(linksFilePath()),
            "http://a/1.flv\r\n\r\nhttp://b/2.flv\nhttp://c/3.flv");
  EXPECT_EQ(readNonEmptyLines(linksFilePath()),
            (TextArray{"http://a/1.flv", "http://b/2.flv", "http://c/3.flv"}));
  ASSERT_TRUE(writeWholeFile(linksFilePath(), ""));
  EXPECT_TRUE(readNonEmptyLines(linksFilePath()).empty());
  EXPECT_TRUE(readNonEmptyLines(programFolder() + "\\no-such-file.txt").empty());
}

TEST_F(DownloadFilesTest, EnsureFolderCreatesAMissingFolder) {
  dltest::TempFolder folder;
  const std::string inner = folder.file("mv");
  EXPECT_FALSE(dltest::fileExists(inner));
  EXPECT_TRUE(ensureFolder(inner));
  EXPECT_TRUE(ensureFolder(inner));
  EXPECT_TRUE(dltest::fileExists(inner));
  RemoveDirectoryA(inner.c_str());
}

// The links file the settings name is read at every start: only a regular file, and only its
// first linksFileLimitBytes, whatever the name leads to.
TEST_F(DownloadFilesTest, OnlyTheStartOfARegularFileIsRead) {
  dltest::TempFolder folder;
  // Lines of 16 bytes: the limit falls on a line end, so the last whole line is the 65536th.
  std::string text;
  for (int i = 0; text.size() < 3 * linksFileLimitBytes; ++i) {
    char line[17];
    std::snprintf(line, sizeof line, "http://a/%05d\r\n", i % 100000);
    text += line;
  }
  const std::string big = folder.file("big.txt");
  ASSERT_TRUE(writeWholeFile(big, text));
  const TextArray lines = readNonEmptyLines(big);
  ASSERT_EQ(lines.size(), linksFileLimitBytes / 16);
  EXPECT_EQ(lines.back(), "http://a/65535");

  // Cut in the middle of a line: that line is left out.
  ASSERT_TRUE(writeWholeFile(big, "x" + text));
  EXPECT_EQ(readNonEmptyLines(big).size(), linksFileLimitBytes / 16 - 1);

  // A file far larger than anything read: the same lines, at once.
  HANDLE file = CreateFileA(big.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  LARGE_INTEGER size;
  size.QuadPart = 4ll << 30;
  EXPECT_TRUE(SetFilePointerEx(file, size, nullptr, FILE_BEGIN) && SetEndOfFile(file));
  CloseHandle(file);
  const ULONGLONG start = GetTickCount64();
  EXPECT_EQ(readNonEmptyLines(big).size(), linksFileLimitBytes / 16 - 1);
  EXPECT_LT(GetTickCount64() - start, 2000u);
}

TEST_F(DownloadFilesTest, AFolderADeviceOrAPipeGivesNoLinesWithoutBlocking) {
  dltest::TempFolder folder;
  const char* pipeName = "\\\\.\\pipe\\qorvandu-test-links";
  // A pipe whose server never writes: reading it would block for ever.
  HANDLE pipe = CreateNamedPipeA(pipeName, PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT, 4, 4096,
                                 4096, 0, nullptr);
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
  for (const std::string& path :
       {folder.path, std::string("NUL"), std::string("CONIN$"), std::string(pipeName),
        std::string("//./pipe/qorvandu-test-links"), std::string("\\\\.\\NUL")}) {
    SCOPED_TRACE(path);
    const ULONGLONG start = GetTickCount64();
    EXPECT_TRUE(readNonEmptyLines(path).empty());
    EXPECT_LT(GetTickCount64() - start, 2000u);
  }
  CloseHandle(pipe);
}
