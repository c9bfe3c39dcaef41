// Building the request: agent, proxy, port, flags and default headers.
#include "web/request_plan.h"

#include <windows.h>
#include <wininet.h>

#include "text/cutting.h"
#include "text/url.h"
#include "web/url_rules.h"

namespace {

constexpr std::string_view crlf = "\r\n";

// Matches anywhere in the text, values included. findText counts positions from 1 and gives -1 for
// a miss, so the test is against -1, not 0.
bool contains(std::string_view text, std::string_view word) {
  return findText(text, word, 1, true) != -1;
}

// The text without any occurrence of `word` (compared ignoring case).
Text withoutWord(std::string_view text, std::string_view word) {
  Text out;
  int from = 1;
  // `from` and `at` count from 1, hence the -1 in each substr. In "A: 1RefererNo" the word is at
  // 5: four characters are kept and `from` becomes 14.
  for (int at; (at = findText(text, word, from, true)) != -1;
       from = at + static_cast<int>(word.size()))
    out += text.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(at - from));
  // With the word at the very end, `from - 1` equals the text's size, which substr accepts and
  // answers with an empty tail.
  out += text.substr(static_cast<std::size_t>(from - 1));
  return out;
}

// The browser-like default lines the caller's header text lacks. The presence tests are substring
// tests ignoring case with the given markers, so "Accept-Language" alone also counts as "Accept".
struct DefaultMarkers {
  std::string_view accept, referer, language;
  bool refererNo;  // "RefererNo" in the text suppresses the referer and is removed
};

// The order matters: the Accept test must run before the Accept-Language default is appended,
// because that line would satisfy the marker "Accept". New lines are joined on directly, so the
// caller's text has to end in CR LF.
void appendDefaultHeaders(Text& headers, std::string_view url, const DefaultMarkers& markers) {
  if (!contains(headers, markers.accept))
    (headers += "Accept: ").append(defaultAccept).append(crlf);
  // Tested before the referer marker, since "RefererNo" itself contains "Referer".
  if (markers.refererNo && contains(headers, "RefererNo")) {
    headers = withoutWord(headers, "RefererNo");
  } else if (!contains(headers, markers.referer)) {
    (headers += "Referer: ").append(url).append(crlf);
  }
  if (!contains(headers, markers.language)) (headers += "Accept-Language: zh-cn").append(crlf);
}

// The second CR LF makes an empty line, which ends an HTTP header block, so both planners call
// this last.
void appendCookieLine(Text& headers, std::string_view cookies) {
  if (!cookies.empty()) (headers += "Cookie: ").append(cookies).append(crlf).append(crlf);
}

void appendFormHeaders(Text& headers, std::size_t bodyLength, bool onlyWhenMissing) {
  if (!onlyWhenMissing || !contains(headers, "Content-Type"))
    (headers += "Content-Type: application/x-www-form-urlencoded").append(crlf);
  if (!onlyWhenMissing || !contains(headers, "Content-Length"))
    (headers += "Content-Length: ").append(std::to_string(bodyLength)).append(crlf);
}

}  // namespace

RequestPlan planRequest(const FetchRequest& request) {
  RequestPlan plan;
  plan.url = request[fetchSlot::url];
  plan.verb = request[fetchSlot::verb];
  plan.headers = request[fetchSlot::headers];
  const std::string_view cookies = request[fetchSlot::cookies];

  const RequestAddress address = splitRequestAddress(plan.url);
  plan.secure = address.secure;
  plan.host = address.host;
  plan.object = address.object;
  plan.port = address.port;
  // A caller's "User-Agent: X" line gives the session agent "X"; the line itself also stays in the
  // header text.
  plan.agent = contains(plan.headers, "User-Agent:")
                   ? Text(trimBlanks(textBetween(plan.headers, "User-Agent:", crlf)))
                   : Text(defaultAgent);
  if (!request[fetchSlot::proxy].empty()) plan.proxy = "http=" + request[fetchSlot::proxy];

  // TLS changes nothing but the secure flag: a redirect to http stays refused (no
  // INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTP), and certificate checks are never switched off.
  plan.flags =
      INTERNET_FLAG_RELOAD | INTERNET_FLAG_NEED_FILE | INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTPS;
  if (plan.secure) plan.flags |= INTERNET_FLAG_SECURE;
  // With cookies from the caller, WinInet must not add its stored ones beside the Cookie line
  // appended below.
  if (!trimBlanks(cookies).empty()) plan.flags |= INTERNET_FLAG_NO_COOKIES;
  // Every other word turns redirects off, and sendPlannedRequest then sends just once, over https
  // too.
  if (request[fetchSlot::redirect] != followRedirectsWord)
    plan.flags |= INTERNET_FLAG_NO_AUTO_REDIRECT;

  appendDefaultHeaders(plan.headers, plan.url, {"Accept", "Referer", "Accept-Language", true});
  if (plan.verb == "POST") {
    plan.body = request[fetchSlot::postBody];
    if (!plan.body.empty()) appendFormHeaders(plan.headers, plan.body.size(), true);
  } else if (plan.verb != "GET") {
    // Verbs are compared exactly, so "post" or "HEAD" ends here, with the defaults appended but no
    // body or Cookie line.
    plan.sends = false;
    return plan;
  }
  appendCookieLine(plan.headers, cookies);
  return plan;
}

RequestPlan planPageRequest(std::string_view url, bool post, std::string_view proxy,
                            std::string_view headers, std::string_view body,
                            std::string_view cookies) {
  RequestPlan plan;
  plan.url = url;
  plan.verb = post ? "POST" : "GET";
  plan.headers = headers;
  const RequestAddress address = splitRequestAddress(url);
  plan.secure = address.secure;
  plan.host = address.host;
  plan.object = address.object;
  plan.port = address.port;
  plan.agent = pageAgent;
  // Spaces go wherever they stand: " host:8080 " becomes "http=host:8080", and a proxy of spaces
  // alone stays empty, meaning direct.
  for (char c : proxy)
    if (c != ' ') plan.proxy += c;
  if (!plan.proxy.empty()) plan.proxy.insert(0, "http=");
  plan.flags = INTERNET_FLAG_RELOAD | (plan.secure ? INTERNET_FLAG_SECURE : 0);

  // With the colon and space in the marker, a lone "Accept-Language: " line no longer counts as
  // "Accept: ".
  appendDefaultHeaders(plan.headers, url, {"Accept: ", "Referer: ", "Accept-Language: ", false});
  if (post) {
    plan.body = body;
    if (!plan.body.empty()) appendFormHeaders(plan.headers, plan.body.size(), false);
  }
  appendCookieLine(plan.headers, cookies);
  return plan;
}
