// What the download_child program writes, for the tests that kill it.
#pragma once

#include <string>

namespace dlchild {

// Two whole contents of a few MB each, different in every line, so a half-written file shows.
inline std::string replacementContent(unsigned which) {
  std::string text;
  const std::string line = which == 0 ? "old-content-line " : "NEW CONTENT, ANOTHER LENGTH ";
  for (int i = 0; text.size() < (which == 0 ? 3u : 4u) * 1024 * 1024; ++i)
    text += line + std::to_string(i) + "\r\n";
  return text;
}

// Two values of both settings keys.
inline std::string settingsValue(unsigned which) {
  return which == 0 ? std::string("C:\\first\\mv") : std::string(300, 'B') + "\\second";
}

}  // namespace dlchild
