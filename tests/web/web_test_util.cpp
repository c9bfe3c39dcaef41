#include "web_test_util.h"

#include <gtest/gtest.h>

#include "web/http_request.h"

namespace webtest {

FetchRequest block(const std::string& url, const std::string& verb, const std::string& headers,
                   const std::string& body, const std::string& cookies) {
  return FetchRequest{url, verb, "", headers, body, cookies, std::string(followRedirectsWord)};
}

std::vector<ByteSet> perform(const FetchRequest& request) {
  MemoryFileHandle file = createMemoryFile();
  EXPECT_TRUE(writeFetchRequest(*file, request));
  performRequest(*file, 10000);
  return readFetchRequest(*file).value_or(std::vector<ByteSet>{});
}

static std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::vector<std::string> headerValues(const HttpRequest& request, const std::string& name) {
  std::vector<std::string> out;
  for (const std::string& line : request.headerLines) {
    const std::size_t colon = line.find(':');
    if (colon != std::string::npos && lower(line.substr(0, colon)) == lower(name)) {
      std::size_t start = colon + 1;
      while (start < line.size() && line[start] == ' ') ++start;
      out.push_back(line.substr(start));
    }
  }
  return out;
}

std::vector<std::string> headerNames(const HttpRequest& request) {
  std::vector<std::string> out;
  for (const std::string& line : request.headerLines) out.push_back(line.substr(0, line.find(':')));
  return out;
}

}  // namespace webtest
