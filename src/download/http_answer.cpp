/*
 * Splits an address into the pieces for a WinInet connection and request, and turns the header
 * text of an answer into checked values. Nothing is kept between calls: each function works from
 * its arguments or the request handle alone. Numeric header text passes through one strict parser,
 * so a malformed length, range or delay comes out as absent (-1 for the content length) and not as
 * a partly read number.
 */
#include "download/http_answer.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace {

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

// The whole text as a non-negative number.
std::optional<long long> wholeNumber(std::string_view text) {
  long long value = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that does not fit, so "12abc" is refused by the end
  // check; it also accepts a minus sign, hence the test below zero. A number too large for long
  // long sets the error.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0)
    return std::nullopt;
  return value;
}

}  // namespace

std::optional<UrlParts> splitUrl(const Text& url) {
  char host[INTERNET_MAX_HOST_NAME_LENGTH + 1] = {};
  std::vector<char> path(url.size() + 2);
  std::vector<char> extra(url.size() + 2);
  URL_COMPONENTSA parts{};
  parts.dwStructSize = sizeof parts;
  parts.lpszHostName = host;
  // The lengths go in as buffer sizes, so a host name that does not fit makes the call fail.
  parts.dwHostNameLength = sizeof host;
  parts.lpszUrlPath = path.data();
  parts.dwUrlPathLength = static_cast<DWORD>(path.size());
  parts.lpszExtraInfo = extra.data();
  parts.dwExtraInfoLength = static_cast<DWORD>(extra.size());
  if (!InternetCrackUrlA(url.c_str(), static_cast<DWORD>(url.size()), 0, &parts))
    return std::nullopt;
  if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS)
    return std::nullopt;
  UrlParts result;
  result.host = host;
  result.port = parts.nPort;
  Text object = Text(path.data()) + extra.data();
  result.object = object.empty() ? Text(1, '/') : std::move(object);
  result.secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
  return result;
}

void setTimeouts(HINTERNET handle, const DownloadTask& task) {
  const auto set = [handle](DWORD option, int ms) {
    if (ms <= 0) return;
    DWORD value = static_cast<DWORD>(ms);
    InternetSetOptionA(handle, option, &value, sizeof value);
  };
  set(INTERNET_OPTION_CONNECT_TIMEOUT, task.connectTimeoutMs);
  set(INTERNET_OPTION_SEND_TIMEOUT, task.sendTimeoutMs);
  set(INTERNET_OPTION_DATA_SEND_TIMEOUT, task.sendTimeoutMs);
  set(INTERNET_OPTION_RECEIVE_TIMEOUT, task.receiveTimeoutMs);
  set(INTERNET_OPTION_DATA_RECEIVE_TIMEOUT, task.receiveTimeoutMs);
}

DWORD statusCode(HINTERNET request) {
  DWORD status = 0;
  DWORD size = sizeof status;
  if (!HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size,
                      nullptr))
    return 0;
  return status;
}

long long contentLength(HINTERNET request) {
  // Read as text because the numeric query flag yields only 32 bits, too few for a length of 4 GiB
  // or more.
  return wholeNumber(trimmed(headerText(request, HTTP_QUERY_CONTENT_LENGTH))).value_or(-1);
}

Text headerText(HINTERNET request, DWORD query) {
  std::vector<char> buffer(256);
  for (int round = 0; round < 4; ++round) {
    // Set anew each round, since the call overwrites it with the text's length or the room needed.
    DWORD size = static_cast<DWORD>(buffer.size());
    if (HttpQueryInfoA(request, query, buffer.data(), &size, nullptr)) {
      return Text(trimmed(std::string_view(buffer.data(), size)));
    }
    // A long header asks for more room once; anything else means the header is absent.
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return {};
    buffer.resize(std::max<std::size_t>(size + 1, buffer.size() * 2));
  }
  return {};
}

Text rangeValidator(std::string_view etag, std::string_view lastModified) {
  // A weak tag such as W/"abc" starts with W and falls through to the date; the size test keeps a
  // lone quote from counting as both ends.
  if (etag.size() >= 2 && etag.front() == '"' && etag.back() == '"') return Text(etag);
  return Text(lastModified);
}

std::optional<ContentRange> parseContentRange(std::string_view text) {
  text = trimmed(text);
  if (!text.starts_with("bytes ")) return std::nullopt;
  text.remove_prefix(6);
  const auto dash = text.find('-');
  const auto slash = text.find('/');
  if (dash == std::string_view::npos || slash == std::string_view::npos || dash > slash)
    return std::nullopt;
  const auto first = wholeNumber(text.substr(0, dash));
  const auto last = wholeNumber(text.substr(dash + 1, slash - dash - 1));
  const auto total = wholeNumber(text.substr(slash + 1));
  // The last position is inclusive: "bytes 100-199/200" passes, "bytes 100-200/200" does not.
  if (!first || !last || !total || *first > *last || *last >= *total) return std::nullopt;
  return ContentRange{*first, *last, *total};
}

std::optional<long long> parseRetryAfter(std::string_view text) {
  return wholeNumber(trimmed(text));
}
