// The settings file and the links file beside the program (here: beside the test program).
#include <gtest/gtest.h>

#include <windows.h>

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
  ASSERT_TRUE(writeWholeFile(linksFilePath(), "http://a/1.flv\r\n\r\nhttp://b/2.flv\nhttp://c/3.flv"));
  EXPECT_EQ(dltest::readFile(linksFilePath()), "http://a/1.flv\r\n\r\nhttp://b/2.flv\nhttp://c/3.flv");
  EXPECT_EQ(readNonEmptyLines(linksFilePath()), (TextArray{"http://a/1.flv", "http://b/2.flv", "http://c/3.flv"}));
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
