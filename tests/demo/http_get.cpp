// The tests' WinInet GET. Every handle has an owner; a request is closed before the session.
#include "demo/http_get.h"

#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

namespace demotest {
namespace {

// unique_ptr does not call this for a null handle, so a failed open needs no special care.
struct InternetCloser {
  void operator()(HINTERNET handle) const { InternetCloseHandle(handle); }
};
using InternetHandle = std::unique_ptr<void, InternetCloser>;

}  // namespace

// Walks the raw header block line by line and returns the first match, ignoring case. An absent
// header and one with an empty value both give an empty string. The status line normally has no
// colon and so matches nothing.
std::string HttpResult::header(const std::string& name) const {
  std::size_t start = 0;
  while (start < headers.size()) {
    std::size_t end = headers.find("\r\n", start);
    if (end == std::string::npos) end = headers.size();
    const std::string line = headers.substr(start, end - start);
    const std::size_t colon = line.find(':');
    // The colon must stand right after the name: for "Content-Length" at position 14. This also
    // guarantees that the line is long enough for the comparison that follows.
    if (colon == name.size() &&
        std::equal(name.begin(), name.end(), line.begin(), [](char a, char b) {
          // The cast is needed because tolower is undefined for negative values other than EOF,
          // and char may be signed.
          return std::tolower(static_cast<unsigned char>(a)) ==
                 std::tolower(static_cast<unsigned char>(b));
        })) {
      std::size_t value = colon + 1;
      while (value < line.size() && line[value] == ' ') ++value;
      return line.substr(value);
    }
    // Skips the line break; after a last line without one, this lands past the end and stops the
    // loop.
    start = end + 2;
  }
  return {};
}

// Runs one blocking GET. On a failure before the status is known, answered keeps its initial value
// and error says why. Once an answer has begun, a broken read only sets readFailed and the body
// received so far is kept.
HttpResult httpGet(const std::string& url, const std::string& hostHeader, std::size_t maxBody,
                   unsigned long timeoutMs, const std::string& extraHeaders) {
  HttpResult result;
  const ULONGLONG started = GetTickCount64();
  // Every return goes through here, so the elapsed time is set for failures as well.
  auto done = [&]() -> HttpResult {
    result.elapsedMs = GetTickCount64() - started;
    return result;
  };

  // With a buffer and its size given, InternetCrackUrlA copies each part out, and it fails if one
  // does not fit.
  char host[256] = {}, path[2048] = {}, extra[2048] = {};
  URL_COMPONENTSA parts{};
  parts.dwStructSize = sizeof parts;
  parts.lpszHostName = host;
  parts.dwHostNameLength = sizeof host;
  parts.lpszUrlPath = path;
  parts.dwUrlPathLength = sizeof path;
  parts.lpszExtraInfo = extra;
  parts.dwExtraInfoLength = sizeof extra;
  if (!InternetCrackUrlA(url.c_str(), 0, 0, &parts)) {
    result.error = GetLastError();
    return done();
  }

  InternetHandle session(
      InternetOpenA("demo-site-test", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
  if (!session) {
    result.error = GetLastError();
    return done();
  }
  for (DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT,
                       INTERNET_OPTION_RECEIVE_TIMEOUT})
    InternetSetOptionA(session.get(), option, &timeoutMs, sizeof timeoutMs);
  InternetHandle connection(InternetConnectA(session.get(), host, parts.nPort, nullptr, nullptr,
                                             INTERNET_SERVICE_HTTP, 0, 0));
  if (!connection) {
    result.error = GetLastError();
    return done();
  }
  // The query string was split off and must be joined on again: "/a?b=1" arrives as "/a" and
  // "?b=1".
  const std::string object = std::string(path) + extra;
  // The flags keep cache, cookies and automatic redirects out of the way, so a test sees the
  // server's own answer to this one request.
  InternetHandle request(
      HttpOpenRequestA(connection.get(), "GET", object.c_str(), "HTTP/1.1", nullptr, nullptr,
                       INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                           INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_AUTO_REDIRECT,
                       0));
  if (!request) {
    result.error = GetLastError();
    return done();
  }
  // Set again on the request: Wine reads the time-outs from the request handle.
  for (DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT,
                       INTERNET_OPTION_RECEIVE_TIMEOUT})
    InternetSetOptionA(request.get(), option, &timeoutMs, sizeof timeoutMs);
  // The connection still goes to the host in the URL; only the name sent to the server changes,
  // replacing the one WinInet would send.
  if (!hostHeader.empty()) {
    const std::string line = "Host: " + hostHeader + "\r\n";
    HttpAddRequestHeadersA(request.get(), line.c_str(), static_cast<DWORD>(line.size()),
                           HTTP_ADDREQ_FLAG_ADD | HTTP_ADDREQ_FLAG_REPLACE);
  }
  if (!HttpSendRequestA(request.get(), extraHeaders.empty() ? nullptr : extraHeaders.c_str(),
                        static_cast<DWORD>(extraHeaders.size()), nullptr, 0)) {
    result.error = GetLastError();
    return done();
  }

  DWORD status = 0, size = sizeof status;
  if (!HttpQueryInfoA(request.get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status,
                      &size, nullptr)) {
    result.error = GetLastError();
    return done();
  }
  // Wine reports a connection closed before any byte as a response with status 0.
  result.status = static_cast<int>(status);
  result.answered = status >= 100;
  // Without this, a status of 0 would pass for an answer although the query itself succeeded.
  if (!result.answered) {
    result.error = ERROR_INTERNET_CONNECTION_RESET;
    return done();
  }
  std::vector<char> headers(16 * 1024);
  // The size goes in as the capacity and comes back as the length of the text. Headers beyond 16
  // KiB make the query fail, and the header text is then left unset.
  size = static_cast<DWORD>(headers.size());
  if (HttpQueryInfoA(request.get(), HTTP_QUERY_RAW_HEADERS_CRLF, headers.data(), &size, nullptr))
    result.headers.assign(headers.data(), size);

  std::vector<char> buffer(64 * 1024);
  while (result.body.size() < maxBody) {
    DWORD read = 0;
    // Never asks for more than is still allowed, so the body cannot exceed maxBody: with a limit
    // of 8, the first read wants 8 bytes and not 64 KiB.
    const DWORD want =
        static_cast<DWORD>(std::min<std::size_t>(buffer.size(), maxBody - result.body.size()));
    if (!InternetReadFile(request.get(), buffer.data(), want, &read)) {
      result.readFailed = true;
      break;
    }
    // A successful read of zero bytes is WinInet's sign for the end of the answer.
    if (read == 0) break;
    result.body.append(buffer.data(), read);
  }
  return done();
}

// Converts by way of UTF-16, calling each function twice: first for the length, then for the text.
// Characters the code page lacks become its default character, the '?' that the catalogue tests
// count.
std::string utf8ToGbkForTest(const std::string& utf8) {
  // The conversion functions treat a length of zero as an error, so empty text is answered here.
  if (utf8.empty()) return {};
  const int wideLength =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                      wideLength);
  const int length =
      WideCharToMultiByte(936, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
  std::string gbk(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(936, 0, wide.data(), wideLength, gbk.data(), length, nullptr, nullptr);
  return gbk;
}

}  // namespace demotest
