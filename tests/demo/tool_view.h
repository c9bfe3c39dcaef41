// How the tool reads the site, restated for the tests from its observable rules: the first left
// marker, then the next right marker after it; every pair in a page; the five link prefixes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace demotest {

// Text between the first `left` and the next `right` after it (exact case), or empty.
inline std::string cutBetween(std::string_view text, std::string_view left,
                              std::string_view right) {
  const auto start = text.find(left);
  if (start == std::string_view::npos) return {};
  const auto end = text.find(right, start + left.size());
  if (end == std::string_view::npos) return {};
  return std::string(text.substr(start + left.size(), end - start - left.size()));
}

// Every text between `left` and the next `right`, scanning on after each pair.
inline std::vector<std::string> allBetween(std::string_view text, std::string_view left,
                                           std::string_view right) {
  std::vector<std::string> found;
  std::size_t at = 0;
  while (true) {
    const auto start = text.find(left, at);
    if (start == std::string_view::npos) break;
    const auto end = text.find(right, start + left.size());
    if (end == std::string_view::npos) break;
    found.emplace_back(text.substr(start + left.size(), end - start - left.size()));
    at = end + right.size();
  }
  return found;
}

inline constexpr std::string_view linkPrefixes[] = {"http://he.", "http://hd.", "http://hc.",
                                                    "http://hcflv.", "http://flv."};

// The five links (table order; empty when absent) the tool keeps from a video-info response.
inline std::vector<std::string> scanLinks(std::string_view videoInfo) {
  std::vector<std::string> links;
  for (std::string_view prefix : linkPrefixes) {
    const std::string body = cutBetween(videoInfo, prefix, "flv");
    links.push_back(body.empty() ? std::string() : std::string(prefix) + body + "flv");
  }
  return links;
}

}  // namespace demotest
