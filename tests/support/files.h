// Files in tests: a scratch folder that removes itself, folder listings, whole-file reads, and the
// Windows form of a path of the build tree.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

// A fresh folder under the temporary folder; removed with every file in it at the end.
struct TempFolder {
  std::string path;  // no trailing backslash
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  std::string file(const std::string& name) const { return path + "\\" + name; }
};

// Names in the folder (without "." and ".."), sorted.
std::vector<std::string> folderEntries(const std::string& folder);
// The whole file (empty when it cannot be opened); readable while another handle writes it.
std::string readFile(const std::string& path);
bool fileExists(const std::string& path);
// The same in UTF-16, for names code page 936 cannot hold: the names in the folder, the removal of
// a folder with everything in it, a whole file, and a code page text widened.
std::vector<std::wstring> wideFolderEntries(const std::wstring& folder);
void removeFolder(const std::wstring& folder);
std::string readWideFile(const std::wstring& path);
// Writes the bytes as the whole file (created or emptied); true when all of them were written.
[[nodiscard]] bool writeWideFile(const std::wstring& path, const std::string& bytes);
[[nodiscard]] bool writeFile(const std::string& path, const std::string& bytes);
std::wstring widen(const std::string& text);
// A Unix path of the build tree as Wine's Z: drive names it; other paths are returned as given.
std::string windowsPath(std::string path);

}  // namespace testsupport
