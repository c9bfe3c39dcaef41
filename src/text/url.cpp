// Splitting URLs into host, object path and port.
#include "text/url.h"

#include <algorithm>

#include "text/cutting.h"
#include "text/dbcs.h"

namespace {

// The text before the first `marker`, or the whole text when there is none.
std::string_view upTo(std::string_view text, std::string_view marker) {
  // The position is one-based, so the text before it has `at - 1` characters: ":" in "a:80" is at
  // 2, which leaves "a".
  const int at = findText(text, marker);
  return at == -1 ? text : text.substr(0, static_cast<std::size_t>(at) - 1);
}

}  // namespace

Text urlHost(std::string_view url) {
  const Text bare =
      text_detail::replaceAll(text_detail::replaceAll(url, "https://", ""), "http://", "");
  return text_detail::asciiLower(upTo(upTo(bare, "/"), ":"));
}

Text urlPath(std::string_view url) {
  // Not found (-1) counts as position 1, as every start position below 1 does.
  const int host = findText(url, urlHost(url), 1, true);
  const int slash = findText(url, "/", host);
  return slash == -1 ? Text("/") : Text(url.substr(static_cast<std::size_t>(slash) - 1));
}

int urlPort(std::string_view url) {
  std::string_view hostAndPort;
  if (findText(url.substr(0, 7), "http://", 1, true) == 1) {
    hostAndPort = upTo(url.substr(7), "/");
  } else {
    hostAndPort = upTo(url, "/");
  }
  const int colon = findText(hostAndPort, ":");
  if (colon == -1) return 80;
  // The number written after the colon: its leading digits. None, or more than a port can be,
  // gives 0.
  int port = 0;
  // `colon` is one-based, so as a zero-based index it already points behind the colon: in "h:81"
  // it is 2, the index of '8'.
  for (std::size_t pos = static_cast<std::size_t>(colon); pos < hostAndPort.size(); ++pos) {
    const char c = hostAndPort[pos];
    if (c < '0' || c > '9') break;
    port = port * 10 + (c - '0');
    // Checked after each digit, so a long run of digits cannot overflow `port`: it is at most
    // 65535 before the next step.
    if (port > 65535) return 0;
  }
  return port;
}

bool isSecureAddress(std::string_view url) {
  return findText(url.substr(0, 8), "https://", 1, true) == 1;
}

RequestAddress splitRequestAddress(std::string_view url) {
  RequestAddress address;
  address.secure = isSecureAddress(url);
  if (address.secure) {
    url.remove_prefix(8);
  } else if (findText(url.substr(0, 7), "http://", 1, true) == 1) {
    url.remove_prefix(7);
  }
  // The authority ends at the path, the query or the fragment, whichever comes first.
  const std::size_t end = std::min(url.find_first_of("/?#"), url.size());
  const std::string_view authority = url.substr(0, end);
  const std::size_t colon = authority.find(':');
  // Without a colon the count is npos, which takes the whole authority.
  address.host = text_detail::asciiLower(authority.substr(0, colon));
  if (colon != std::string_view::npos) {
    address.port = urlPort(Text("http://") + Text(authority));
  } else {
    address.port = address.secure ? 443 : 80;
  }
  const std::string_view object = url.substr(end);
  // Covers an address without a path: "h?q=1" asks for "/?q=1", and a bare "h" for "/".
  address.object = object.starts_with('/') ? Text(object) : "/" + Text(object);
  return address;
}

Text resolveReference(std::string_view base, std::string_view reference) {
  const std::size_t schemeEnd = reference.find("://");
  const bool absolute =
      schemeEnd != std::string_view::npos && schemeEnd > 0 &&
      reference.substr(0, schemeEnd)
              .find_first_not_of(
                  "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-.") ==
          std::string_view::npos;
  if (absolute) return Text(reference);
  const std::size_t baseScheme = base.find("://");
  // Starts behind "://" so that the scheme's own slashes are not taken for the start of the path.
  const std::size_t authorityStart = baseScheme == std::string_view::npos ? 0 : baseScheme + 3;
  if (reference.starts_with("//"))
    return Text(base.substr(0, baseScheme == std::string_view::npos ? 0 : baseScheme + 1)) +
           Text(reference);
  const std::size_t pathStart = std::min(base.find_first_of("/?#", authorityStart), base.size());
  const std::string_view origin = base.substr(0, pathStart);
  if (reference.starts_with('/')) return Text(origin) + Text(reference);
  std::string_view path = base.substr(pathStart);
  // The base's query goes first, since a slash inside it would move the folder's end: "/a/b?u=/c"
  // with reference "x" must give "/a/x".
  path = path.substr(0, std::min(path.find_first_of("?#"), path.size()));
  if (reference.starts_with('?'))
    return Text(origin) + Text(path.empty() ? "/" : path) + Text(reference);
  const std::size_t folderEnd = path.rfind('/');
  const std::string_view folder =
      folderEnd == std::string_view::npos ? std::string_view("/") : path.substr(0, folderEnd + 1);
  return Text(origin) + Text(folder) + Text(reference);
}
