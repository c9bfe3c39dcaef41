// The WinInet side of a request. Every handle has an owner, so each exit path closes what it
// opened; every request gets connect, send and receive time-outs so that a silent server cannot
// hold a thread longer than the caller's time limit.
#include "web/wire.h"

#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <mutex>
#include <optional>

#include "text/cutting.h"
#include "web/certificate_errors.h"
#include "text/url.h"
#include "web/secure_failures.h"
#include "web/http_request.h"
#include "web/internet_handle.h"

namespace {

void setTimeouts(HINTERNET handle, DWORD ms) {
  for (DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT,
                       INTERNET_OPTION_RECEIVE_TIMEOUT, INTERNET_OPTION_DATA_SEND_TIMEOUT,
                       INTERNET_OPTION_DATA_RECEIVE_TIMEOUT})
    InternetSetOptionA(handle, option, &ms, sizeof ms);
}

// The whole raw header text. A fixed buffer would lose every header (and so every cookie) of an
// answer whose header block is larger than the buffer.
Text rawHeaders(HINTERNET request) {
  Text text(2048, '\0');
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD size = static_cast<DWORD>(text.size());
    if (HttpQueryInfoA(request, HTTP_QUERY_RAW_HEADERS_CRLF, text.data(), &size, nullptr)) {
      text.resize(size);
      return text;
    }
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) break;
    text.assign(static_cast<std::size_t>(size) + 1, '\0');
  }
  return {};
}

// The Content-Length of the answer (capped just past the limit); empty when there is none.
std::optional<unsigned long long> announcedLength(HINTERNET request) {
  char digits[32] = {};
  DWORD size = sizeof digits - 1;
  if (!HttpQueryInfoA(request, HTTP_QUERY_CONTENT_LENGTH, digits, &size, nullptr) || size == 0)
    return std::nullopt;
  unsigned long long length = 0;
  for (DWORD i = 0; i < size; ++i) {
    if (digits[i] < '0' || digits[i] > '9') return std::nullopt;
    length = length * 10 + static_cast<unsigned>(digits[i] - '0');
    if (length > answerLimitBytes) return answerLimitBytes + 1;
  }
  return length;
}

}  // namespace

void raiseConnectionLimits() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Process-wide: the pool runs up to ten requests to one host at the same time, and WinInet
    // would otherwise queue all but a few of them.
    DWORD limit = 10;
    InternetSetOptionA(nullptr, INTERNET_OPTION_MAX_CONNS_PER_SERVER, &limit, sizeof limit);
    InternetSetOptionA(nullptr, INTERNET_OPTION_MAX_CONNS_PER_1_0_SERVER, &limit, sizeof limit);
  });
}

namespace {

// Where a redirect answer sends the request: an absolute address, a reference resolved against the
// request's own address; empty for any other answer. `status` gets the answer's status.
Text redirectTarget(HINTERNET request, const RequestPlan& plan, DWORD& status) {
  status = 0;
  DWORD size = sizeof status;
  if (!HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size,
                      nullptr) ||
      (status != 301 && status != 302 && status != 303 && status != 307 && status != 308))
    return {};
  Text location(2048, '\0');
  size = static_cast<DWORD>(location.size());
  if (!HttpQueryInfoA(request, HTTP_QUERY_LOCATION, location.data(), &size, nullptr)) return {};
  location.resize(size);
  return resolveReference(plan.url, location);
}

WireResult sendOnce(const RequestPlan& plan, const ReadOptions& options, Text* redirect,
                    DWORD* redirectStatus);

// The header lines without those that describe a body: a request that no longer sends one must
// not announce it (the server would wait for bytes that never come).
Text withoutBodyHeaders(std::string_view headers) {
  Text kept;
  while (!headers.empty()) {
    const std::size_t end = headers.find("\r\n");
    const std::size_t next = end == std::string_view::npos ? headers.size() : end + 2;
    const std::string_view line = headers.substr(0, next);
    if (findText(line.substr(0, 15), "Content-Length:", 1, true) != 1 &&
        findText(line.substr(0, 13), "Content-Type:", 1, true) != 1)
      kept += line;
    headers.remove_prefix(next);
  }
  return kept;
}

}  // namespace

// WinInet follows a redirect from https to plain http without a word, so over TLS the redirects
// are followed here: on to https, never to http.
WireResult sendPlannedRequest(const RequestPlan& plan, const ReadOptions& options) {
  if (!plan.secure || (plan.flags & INTERNET_FLAG_NO_AUTO_REDIRECT) != 0)
    return sendOnce(plan, options, nullptr, nullptr);
  RequestPlan hop = plan;
  hop.flags |= INTERNET_FLAG_NO_AUTO_REDIRECT;
  for (int hops = 0; hops <= 10; ++hops) {
    Text target;
    DWORD status = 0;
    WireResult result = sendOnce(hop, options, &target, &status);
    if (target.empty()) return result;
    if (!isSecureAddress(target)) {
      noteSecureFailure(plan.host, SecureFailure::redirectToHttp);
      return {};
    }
    const RequestAddress address = splitRequestAddress(target);
    hop.url = target;
    hop.host = address.host;
    hop.port = address.port;
    hop.object = address.object;
    // As browsers and WinInet's own redirects do: after 301, 302 and 303 a POST goes on as a GET
    // without its body; 307 and 308 repeat the request as it was.
    if (status != 307 && status != 308 && hop.verb != "GET" && hop.verb != "HEAD") {
      hop.verb = "GET";
      hop.body.clear();
      hop.headers = withoutBodyHeaders(hop.headers);
    }
  }
  return {};
}

namespace {

WireResult sendOnce(const RequestPlan& plan, const ReadOptions& options, Text* redirect,
                    DWORD* redirectStatus) {
  raiseConnectionLimits();
  WireResult result;
  InternetHandle session(
      plan.proxy.empty()
          ? InternetOpenA(plan.agent.c_str(), INTERNET_OPEN_TYPE_DIRECT, "", "", 0)
          : InternetOpenA(plan.agent.c_str(), INTERNET_OPEN_TYPE_PROXY, plan.proxy.c_str(), "", 0));
  if (!session) return result;
  setTimeouts(session.get(), options.wireTimeoutMs);
  InternetHandle connection(InternetConnectA(session.get(), plan.host.c_str(),
                                             static_cast<INTERNET_PORT>(plan.port), "", "",
                                             INTERNET_SERVICE_HTTP, 0, 0));
  if (!connection) return result;
  setTimeouts(connection.get(), options.wireTimeoutMs);
  InternetHandle request(HttpOpenRequestA(connection.get(), plan.verb.c_str(), plan.object.c_str(),
                                          "HTTP/1.1", "", nullptr, plan.flags, 0));
  if (!request) return result;
  setTimeouts(request.get(), options.wireTimeoutMs);
  result.opened = true;

  const BOOL sent =
      HttpSendRequestA(request.get(), plan.headers.empty() ? nullptr : plan.headers.c_str(),
                       static_cast<DWORD>(plan.headers.size()),
                       plan.body.empty() ? nullptr : const_cast<char*>(plan.body.data()),
                       static_cast<DWORD>(plan.body.size()));
  if (!sent) {
    // No answer: empty body and header text. A certificate refused is remembered for the caller.
    if (isCertificateError(GetLastError()))
      noteSecureFailure(plan.host, SecureFailure::certificate);
    return result;
  }

  if (redirect) {
    *redirect = redirectTarget(request.get(), plan, *redirectStatus);
    if (!redirect->empty()) return result;
  }
  result.headerText = rawHeaders(request.get());
  const std::optional<unsigned long long> announced = announcedLength(request.get());
  if (announced && *announced > answerLimitBytes) {
    result.tooLarge = true;
    return result;
  }
  Text chunk(options.chunkBytes, '\0');
  for (;;) {
    if (options.stopReading && options.stopReading()) return result;
    // A read waits until its buffer is full, so it asks only for what has arrived: a caller that
    // gave up is noticed with the next bytes, not after the rest of a slow page.
    DWORD available = 0;
    const BOOL ready = InternetQueryDataAvailable(request.get(), &available, 0, 0);
    DWORD read = 0;
    if (ready && available > 0)
      InternetReadFile(request.get(), chunk.data(), std::min<DWORD>(available, options.chunkBytes),
                       &read);
    if (read == 0) {
      // The end of the body, or the connection was cut: a cut reads as an end too, so only the
      // count against Content-Length tells them apart.
      result.complete = ready && available == 0 && !result.headerText.empty() &&
                        (!announced || result.body.size() == *announced);
      return result;
    }
    if (result.body.size() + read > answerLimitBytes) {
      result.tooLarge = true;
      result.body = ByteSet();  // released now, not when the caller is done with the result
      return result;
    }
    result.body.append(chunk.data(), read);
  }
}

}  // namespace

Text storeResponseCookies(std::string_view headerText, std::string_view host) {
  constexpr std::string_view marker = "Set-Cookie: ";
  Text collected;
  if (findText(headerText, marker, 1, true) == -1) return collected;
  const Text cookieUrl = "http://" + Text(host);
  while (!headerText.empty()) {
    const std::size_t end = headerText.find("\r\n");
    std::string_view line = headerText.substr(0, end);
    headerText.remove_prefix(end == std::string_view::npos ? headerText.size() : end + 2);
    if (findText(line, marker, 1, true) == -1) continue;
    line.remove_prefix(std::min(line.size(), marker.size()));
    (collected += textBefore(line, ";")) += ';';
    const std::size_t eq = line.find('=');
    const Text name(line.substr(0, eq));
    const Text data(eq == std::string_view::npos ? std::string_view() : line.substr(eq + 1));
    // The plain call refuses "HttpOnly" cookies, which would silently lose a session cookie; the
    // flag only permits them and changes nothing for the others.
    InternetSetCookieExA(cookieUrl.c_str(), name.c_str(), data.c_str(), INTERNET_COOKIE_HTTPONLY,
                         0);
  }
  return collected;
}

int responseStatus(std::string_view headerText) {
  const std::string_view line = headerText.substr(0, headerText.find("\r\n"));
  if (!line.starts_with("HTTP/")) return 0;
  const std::size_t space = line.find(' ');
  if (space == std::string_view::npos) return 0;
  int status = 0;
  for (std::size_t i = space + 1; i < line.size() && i < space + 4; ++i) {
    if (line[i] < '0' || line[i] > '9') return 0;
    status = status * 10 + (line[i] - '0');
  }
  return status;
}
