// The program file as Explorer shows it: its properties carry the project's version, name and
// description, and the icon it shows is the program's own.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/files.h"
#include "text/unique_handle.h"

namespace {

struct Version {
  int major = -1, minor = -1, patch = -1;
};

// sscanf fills the fields in order and leaves unread ones at -1, so a patch of 0 or more proves
// that all three numbers were read.
Version projectVersion() {
  Version version;
  std::sscanf(QV_VERSION, "%d.%d.%d", &version.major, &version.minor, &version.patch);
  return version;
}

// Turns each char into one wchar_t, which is right for ASCII only; a multi-byte character would
// come out as several wrong ones.
std::wstring wide(const char* ascii) { return std::wstring(ascii, ascii + std::strlen(ascii)); }

// The version resource of the program file, as the file-properties page reads it.
class ProgramFileVersion : public testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running, so the tests can rely on data holding
  // the whole resource.
  void SetUp() override {
    const std::string path = testsupport::windowsPath(QV_PROGRAM_PATH);
    pathW = wide(path.c_str());
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(pathW.c_str(), &handle);
    ASSERT_GT(size, 0u) << "the program has no version resource";
    data.resize(size);
    ASSERT_TRUE(GetFileVersionInfoW(pathW.c_str(), 0, size, data.data()));
  }

  std::wstring text(const wchar_t* name) const {
    void* value = nullptr;
    UINT length = 0;
    // The key joins language 0x0804 and code page 0x04B0, which is 1200 in decimal: the same pair
    // the Translation value is checked for below.
    const std::wstring key = std::wstring(L"\\StringFileInfo\\080404B0\\") + name;
    // A missing text becomes a visible "(none)" in the failure message instead of a null pointer
    // read.
    if (!VerQueryValueW(data.data(), key.c_str(), &value, &length) || !value) return L"(none)";
    return std::wstring(static_cast<const wchar_t*>(value));
  }

  std::wstring pathW;
  // VerQueryValueW returns pointers into this block, so it must not change while such a value is
  // in use.
  std::vector<BYTE> data;
};

TEST_F(ProgramFileVersion, NumbersAreTheProjectVersion) {
  const Version version = projectVersion();
  ASSERT_GE(version.patch, 0) << QV_VERSION;
  void* value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", &value, &length));
  ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
  const auto& fixed = *static_cast<const VS_FIXEDFILEINFO*>(value);
  EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDu);
  // Each version is two DWORDs of two 16-bit parts: 1.4.2 is 0x00010004 and 0x00020000, with the
  // fourth part 0.
  for (const auto& [ms, ls] : {std::pair{fixed.dwFileVersionMS, fixed.dwFileVersionLS},
                               std::pair{fixed.dwProductVersionMS, fixed.dwProductVersionLS}}) {
    EXPECT_EQ(HIWORD(ms), version.major);
    EXPECT_EQ(LOWORD(ms), version.minor);
    EXPECT_EQ(HIWORD(ls), version.patch);
    EXPECT_EQ(LOWORD(ls), 0);
  }
  EXPECT_EQ(fixed.dwFileType, static_cast<DWORD>(VFT_APP));
}

TEST_F(ProgramFileVersion, TextsNameTheToolItsVersionAndWhatItDoes) {
  EXPECT_EQ(text(L"ProductName"), L"Qorvandu");
  EXPECT_EQ(text(L"FileVersion"), wide(QV_VERSION));
  EXPECT_EQ(text(L"ProductVersion"), wide(QV_VERSION));
  EXPECT_EQ(text(L"FileDescription"), L"Qorvandu —— Velvora MV 下载工具");
  EXPECT_EQ(text(L"OriginalFilename"), L"qorvandu.exe");

  void* value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", &value, &length));
  // Four bytes are exactly one pair of language and code page, so the two WORDs read below are the
  // whole value.
  ASSERT_EQ(length, 4u);
  const auto* language = static_cast<const WORD*>(value);
  EXPECT_EQ(language[0], 0x0804) << "simplified Chinese";
  EXPECT_EQ(language[1], 1200) << "texts in UTF-16";
}

// A module loaded as a resource file, freed with its owner.
using OwnedModule = UniqueHandle<NullEmptyTraits<HMODULE, FreeLibrary>>;

// Keeps the raw value of the name: for a resource named by number that is the number itself.
// Returning TRUE lets the enumeration go on, so additional groups are collected too.
BOOL CALLBACK collectName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR names) {
  reinterpret_cast<std::vector<ULONG_PTR>*>(names)->push_back(reinterpret_cast<ULONG_PTR>(name));
  return TRUE;
}

// Explorer shows the first icon group of a program file: the program's own icon is the only one.
TEST(ProgramFileIcon, TheOnlyIconGroupIsTheProgramIcon) {
  OwnedModule program(LoadLibraryExA(testsupport::windowsPath(QV_PROGRAM_PATH).c_str(), nullptr,
                                     LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
  ASSERT_TRUE(program);
  std::vector<ULONG_PTR> groups;
  // Type 14 is RT_GROUP_ICON.
  EnumResourceNamesW(program.get(), MAKEINTRESOURCEW(14), collectName,
                     reinterpret_cast<LONG_PTR>(&groups));
  // Comparing whole vectors fails on a missing group, an additional one or another id.
  EXPECT_EQ(groups, std::vector<ULONG_PTR>{129});
}

}  // namespace
