// The demo site's request handling: route, wait the configured latency, apply a matching fault,
// answer, log. Knobs and fault counts live in State under one mutex; connection threads copy what
// they need at the start of a request and never hold the mutex while sending.
#include "site/demo_site.h"

// winsock2.h must come before windows.h.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <mutex>

#include "site/hostile.h"
#include "site/media.h"
#include "site/pages.h"
#include "site/response_writer.h"

namespace demosite {
namespace {

// The whole text must be a positive decimal number that fits an int. "1001" gives 1001; "", "0",
// "-5", "1001x" and an overflowing number give 0, which the callers treat as no MV.
int parseId(std::string_view text) {
  int id = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  return error == std::errc() && end == text.data() + text.size() && id > 0 ? id : 0;
}

bool containsIgnoreCase(std::string_view text, std::string_view word) {
  return std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         }) != text.end();
}

// A media answer: the whole stream (200), or from byte N on (206) for "Range: bytes=N-" unless an
// If-Range names another version, or 416 when N lies at or past the end. A cut-at fault closes
// the connection where the transfer reaches its fraction of the whole file.
void answerMedia(const HttpRequest& request, const DemoMv& mv, LinkKind kind, const SiteKnobs& k,
                 const std::optional<FaultRule>& fault, int& status, std::string& reason,
                 std::vector<std::string>& headers, ResponseBody& body, SendPlan& plan) {
  const int id = mv.id;
  const int version = k.mediaVersion;
  const unsigned long long size = mediaSize(mv, kind, k.mediaSizeOverride);
  // These exact strings go out as headers and are what If-Range is compared with below, so both
  // uses must share one value.
  const std::string etag = mediaEtag(id, kind, size, version);
  const std::string lastModified = mediaLastModified(version);
  headers.push_back("Content-Type: video/x-flv");
  headers.push_back("Accept-Ranges: bytes");
  headers.push_back("ETag: " + etag);
  headers.push_back("Last-Modified: " + lastModified);

  std::optional<unsigned long long> start = openRangeStart(request.header("Range"));
  const std::string ifRange = request.header("If-Range");
  // Falling back to the whole file keeps a client from joining the start of one version to the
  // rest of another. The ignoreIfRange knob keeps the range regardless.
  if (start && !k.ignoreIfRange && !ifRange.empty() && ifRange != etag && ifRange != lastModified)
    start.reset();
  // Must come before the subtraction below, which would wrap. With a size of 1000, N = 999 still
  // yields one byte and N = 1000 gives 416. The early return leaves the plan untouched, so no cut
  // or speed limit applies.
  if (start && *start >= size) {
    status = 416;
    reason = "Range Not Satisfiable";
    headers.push_back("Content-Range: bytes */" + std::to_string(size));
    body = textBody({});
    return;
  }
  const unsigned long long from = start.value_or(0);
  unsigned long long length = size - from;
  if (start) {
    status = 206;
    reason = "Partial Content";
    // A piece size of 0 means no limit, and only ranged answers are shortened. Size 1000, start
    // 200 and piece 300 give "bytes 200-499/1000"; the last position is inclusive, hence the - 1.
    if (k.rangePieceBytes) length = std::min(length, k.rangePieceBytes);
    headers.push_back("Content-Range: bytes " + std::to_string(from) + "-" +
                      std::to_string(from + length - 1) + "/" + std::to_string(size));
  }
  // The producer is called after this function has returned, so it captures by value. Its offsets
  // count from the start of the body, so `from` is added to reach the position in the file.
  body = {length,
          [id, kind, from, version](unsigned long long offset, char* out, std::size_t length) {
            fillMediaBytes(id, kind, from + offset, out, length, version);
          }};
  plan.bytesPerSecond = k.mediaBytesPerSecond;
  // The fraction is of the whole file, not of this answer. With size 1000 and 0.5 the cut is at
  // 500: a transfer from 0 closes after 500 bytes, one from 300 after 200, and one from 600 gets
  // 0.
  if (fault && fault->action == FaultAction::cutAt) {
    const auto cut =
        static_cast<unsigned long long>(static_cast<double>(size) * fault->cutFraction);
    plan.closeAfter = cut > from ? cut - from : 0;
  }
}

void answerUnavailable(const FaultRule& fault, int& status, std::string& reason,
                       std::vector<std::string>& headers, ResponseBody& body) {
  status = 503;
  reason = "Service Unavailable";
  // A value of 0 leaves the Retry-After header out.
  if (fault.retryAfterSeconds)
    headers.push_back("Retry-After: " + std::to_string(fault.retryAfterSeconds));
  headers.push_back("Content-Type: text/html; charset=utf-8");
  body = textBody("<html><body><h1>503</h1></body></html>\n");
}

}  // namespace

// Classifies by path alone and does not look into the catalogue, so a route may name an MV or a
// list that does not exist; handle() turns those into a 404. The specific tests come before the
// loose "playlist" and "fanclub" substring tests, which would otherwise catch more than they
// should.
RequestRoute routeRequest(std::string_view path, std::string_view videoIdParameter) {
  RequestRoute route;
  int id = 0;
  LinkKind kind = LinkKind::he;
  if (path == "/insite/get-video-info") {
    route.kind = RequestKind::videoInfo;
    route.mvId = parseId(videoIdParameter);
  } else if (path.starts_with("/video/")) {
    route.kind = RequestKind::page;
    // 7 is the length of "/video/". A bad id gives 0 but the route stays a page.
    route.mvId = parseId(path.substr(7));
  } else if (parseMediaPath(path, id, kind, &route.expiresAtTick)) {
    route.kind = RequestKind::media;
    route.mvId = id;
    route.linkKind = kind;
  } else if (path.find("playlist") != std::string_view::npos) {
    route.kind = RequestKind::playlist;
  } else if (path.find("fanclub") != std::string_view::npos) {
    route.kind = RequestKind::fanclub;
  }
  return route;
}

// Held by a shared_ptr that the server's handler also owns, so it outlives every request that uses
// it.
struct DemoSite::State {
  mutable std::mutex mutex;  // guards knobs, faultUses and keepAlive
  SiteKnobs knobs;
  std::vector<int> faultUses;  // per rule of knobs.faults: matching requests it has served
  bool keepAlive = false;
  // Atomic because handle() reads it without the mutex.
  std::atomic<unsigned short> port{0};  // of the video links; published once the listener is bound
  SiteLog log;

  // The knobs for a request and the fault that applies to it (counted as used).
  SiteKnobs take(const RequestRoute& route, std::optional<FaultRule>& fault, bool& keep,
                 bool withFaults) {
    // One lock covers the knobs, the count and keepAlive, so a request sees one consistent set
    // even while setKnobs() is running.
    std::lock_guard lock(mutex);
    keep = keepAlive;
    // The first rule that matches wins and is the only one counted. An unset kind or an mvId of 0
    // matches any request, and times = 0 means no limit. With times = 2 the third matching request
    // passes on to the later rules.
    for (std::size_t i = 0; withFaults && i < knobs.faults.size(); ++i) {
      const FaultRule& rule = knobs.faults[i];
      if (rule.kind && *rule.kind != route.kind) continue;
      if (rule.mvId && rule.mvId != route.mvId) continue;
      if (rule.times && faultUses[i] >= rule.times) continue;
      ++faultUses[i];
      // A copy, so the request keeps its rule when setKnobs() replaces the list.
      fault = rule;
      break;
    }
    return knobs;
  }

  // Where a media request is sent on to: the secure origin, when the media live there and the
  // request came to another host. Empty: answered here. Checked before the faults, which count
  // only the answers that carry media.
  std::string secureMediaLocation(const RequestRoute& route, const HttpRequest& request) const {
    if (route.kind != RequestKind::media) return {};
    std::lock_guard lock(mutex);
    const std::string& origin = knobs.secureMediaOrigin;
    // The part after "//" is compared with Host, port included. Without this test a request that
    // already came to the secure origin would be redirected to it again.
    if (origin.empty() || request.header("Host") == origin.substr(origin.find("//") + 2)) return {};
    return origin + request.target;
  }

  void handle(const HttpRequest& request, HttpConnection& connection);
};

// Runs on the connection's thread. It settles the redirect, the latency and the faults that send
// nothing first, then picks status, headers and body in one chain, and sends at the end. Every
// return goes through finish(), so each request leaves one log entry, answered or not.
void DemoSite::State::handle(const HttpRequest& request, HttpConnection& connection) {
  const std::string path = request.path();
  const RequestRoute route = routeRequest(path, request.query("videoId"));
  // Needed before take(): a redirected request must not use up a fault.
  const std::string secureLocation = secureMediaLocation(route, request);
  std::optional<FaultRule> fault;
  bool keep = false;
  const SiteKnobs k = take(route, fault, keep, secureLocation.empty());

  SiteLogEntry entry;
  entry.method = request.method;
  entry.target = request.target;
  entry.host = request.header("Host");
  entry.kind = route.kind;
  entry.mvId = route.mvId;
  entry.range = request.header("Range");
  // Starts from when the request was complete, so the logged duration includes the configured
  // latency. A receive time of 0 falls back to the current time.
  entry.startMs = request.receivedAtMs ? request.receivedAtMs : GetTickCount64();
  if (fault) entry.fault = faultRuleText(*fault);
  // Captures by reference, so it logs whatever the entry holds when it is called; the fields must
  // be filled before that.
  auto finish = [&] {
    entry.durationMs = GetTickCount64() - entry.startMs;
    log.add(entry);
  };

  if (!secureLocation.empty()) {
    std::vector<std::string> headers = {"Server: velvora-demo-site", "Location: " + secureLocation,
                                        "Content-Type: text/html; charset=utf-8"};
    if (!keep) headers.push_back("Connection: close");
    const SendResult sent = sendResponse(connection, 301, "Moved Permanently", headers,
                                         textBody("<html><body><h1>301</h1></body></html>\n"), {});
    entry.status = 301;
    entry.bodyBytes = sent.bodyBytes;
    entry.completed = sent.completed;
    if (!keep || !sent.completed) connection.close();
    return finish();
  }

  // pause() returns false only when the server is stopping; the connection then ends without an
  // answer. Refusals and hangs come after this wait, so they are delayed as well.
  if (const int latency = k.latency(route.kind); latency > 0 && !connection.pause(latency)) {
    connection.close();
    return finish();
  }

  if (fault && fault->action == FaultAction::refuse) {
    connection.close();
    return finish();
  }
  if (fault && fault->action == FaultAction::hang) {
    // Sends nothing until the client gives up or the server stops. The 100 ms step bounds how long
    // a departed client goes unnoticed.
    while (!connection.peerClosed() && connection.pause(100)) {
    }
    connection.close();
    return finish();
  }

  std::vector<std::string> headers = {"Server: velvora-demo-site"};
  if (!keep) headers.push_back("Connection: close");
  SendPlan plan;
  plan.headOnly = request.method == "HEAD";
  int status = 200;
  std::string reason = "OK";
  ResponseBody body;

  // Points into the static catalogue, so it stays valid without a lock. Null for an id of 0 or an
  // unknown one.
  const DemoMv* mv = route.mvId ? findDemoMv(route.mvId) : nullptr;
  const DemoList* list = nullptr;
  // The order decides: status faults replace the answer whatever the route, while cutting and
  // hostile faults fall through and get the usual one. A route whose MV, link kind or list is not
  // found matches no branch and ends in the 404.
  if (fault && fault->action == FaultAction::serviceUnavailable) {
    answerUnavailable(*fault, status, reason, headers, body);
  } else if (fault && (fault->action == FaultAction::notFound ||
                       fault->action == FaultAction::serverError)) {
    const bool notFound = fault->action == FaultAction::notFound;
    status = notFound ? 404 : 500;
    reason = notFound ? "Not Found" : "Internal Server Error";
    headers.push_back("Content-Type: text/html; charset=utf-8");
    body = textBody(notFound ? notFoundPage(path) : "<html><body><h1>500</h1></body></html>\n");
  } else if (route.kind == RequestKind::videoInfo) {
    headers.push_back("Content-Type: text/plain; charset=utf-8");
    // A lifetime of 0 gives expiry 0, which the media branch reads as no limit. The ull factor
    // keeps the product in 64 bits; 30 s means the current tick plus 30000.
    const unsigned long long expiry =
        k.linkLifetimeSeconds ? GetTickCount64() + k.linkLifetimeSeconds * 1000ull : 0;
    // mv may be null here; the raw parameter is passed along with it.
    body = textBody(videoInfo(mv, request.query("videoId"), k.mediaDomain, port.load(), expiry));
  } else if (route.kind == RequestKind::media && route.expiresAtTick != 0 &&
             GetTickCount64() > route.expiresAtTick) {
    // Tested before the MV is looked at, so an expired link gives 403 even for an unknown id. At
    // the exact expiry tick the link still works.
    status = 403;
    reason = "Forbidden";
    headers.push_back("Content-Type: text/html; charset=utf-8");
    body = textBody("<html><body><h1>403</h1><p>link expired</p></body></html>\n");
  } else if (route.kind == RequestKind::media && mv && mv->offers(route.linkKind)) {
    answerMedia(request, *mv, route.linkKind, k, fault, status, reason, headers, body, plan);
  } else if (route.kind == RequestKind::page && mv) {
    headers.push_back("Content-Type: text/html; charset=utf-8");
    body = textBody(mvPage(*mv));
  } else if (route.kind == RequestKind::playlist && (list = findDemoPlaylist(path))) {
    headers.push_back("Content-Type: text/html; charset=utf-8");
    // Grows a copy, so the catalogue itself stays as it is. "/playlist/3" holds 1001, 1005 and
    // 1003, so it gains 1002 and 1004.
    body = textBody(playlistPage(k.growPlaylists ? grownPlaylist(*list) : *list));
  } else if (route.kind == RequestKind::fanclub && (list = findDemoFanclub(path))) {
    headers.push_back("Content-Type: text/html; charset=utf-8");
    body = textBody(fanclubPage(*list));
  } else if (path == "/" || path == "/index.html") {
    headers.push_back("Content-Type: text/html; charset=utf-8");
    body = textBody(indexPage());
  } else {
    status = 404;
    reason = "Not Found";
    headers.push_back("Content-Type: text/html; charset=utf-8");
    body = textBody(notFoundPage(path));
  }
  if (fault && isHostileAction(fault->action)) {
    // The usual answer, sent the hostile way (site/hostile.h).
    const SendResult sent = sendHostile(connection, *fault, status, reason, headers, body);
    // The connection is closed below whatever `keep` says, and the speed and cut settings of the
    // plan are not used on this path.
    entry.status = status;
    entry.bodyBytes = sent.bodyBytes;
    entry.completed = sent.completed;
    connection.close();
    return finish();
  }
  // Counts bytes of this answer, unlike the cut-at fraction of the file. A request has at most one
  // fault, so the two never compete for the field.
  if (fault && fault->action == FaultAction::closeAfter) plan.closeAfter = fault->closeAfterBytes;
  const bool cut = plan.closeAfter.has_value();

  const SendResult sent = sendResponse(connection, status, reason, headers, body, plan);
  entry.status = status;
  entry.bodyBytes = sent.bodyBytes;
  entry.completed = sent.completed;
  // Kept open only for a complete, uncut answer; after a partial one the client could not tell
  // where the next response begins. The cut test closes even when the body ended before the limit.
  if (!keep || !sent.completed || cut) connection.close();
  finish();
}

// Goes through setKnobs() so that the use counters get their size.
DemoSite::DemoSite(SiteKnobs knobs) : state_(std::make_shared<State>()) { setKnobs(knobs); }

DemoSite::~DemoSite() { stop(); }

bool DemoSite::start(unsigned short port) {
  // stop() keeps server_, so one object starts successfully only once, while port() and
  // rawRequests() still work after stopping.
  if (server_) return false;
  // The test ignores case, so a media domain with "FLV" in it is refused like one with "flv".
  if (containsIgnoreCase(knobs().mediaDomain, "flv") || knobs().mediaDomain.empty()) return false;
  // The handler gets its own reference to the state and does not depend on this object's address.
  auto state = state_;
  auto server =
      std::make_unique<HttpServer>([state](const HttpRequest& request, HttpConnection& connection) {
        state->handle(request, connection);
      });
  // With port 0 the port is known only once the listener is bound; nobody can have learnt it
  // before start() returns, so no request sees the unpublished value.
  state_->port = port;
  // On failure server_ stays empty and the local server is destroyed, so start() can be tried
  // again, for example with another port.
  if (!server->start(port)) return false;
  state_->port = server->port();
  server_ = std::move(server);
  return true;
}

void DemoSite::stop() {
  // Joins the connection threads, so no handle() call is running once this returns.
  if (server_) server_->stop();
}

unsigned short DemoSite::port() const { return server_ ? server_->port() : 0; }

std::string DemoSite::origin() const { return "http://127.0.0.1:" + std::to_string(port()); }

std::string DemoSite::url(std::string_view path) const { return origin() + std::string(path); }

std::string DemoSite::pageUrl(std::string_view name) const {
  const std::string path = demoPagePath(name);
  // An unknown name gives an empty string rather than the bare origin; "mv-tiny" gives the origin
  // plus "/video/1010".
  return path.empty() ? std::string() : url(path);
}

SiteKnobs DemoSite::knobs() const {
  std::lock_guard lock(state_->mutex);
  return state_->knobs;
}

void DemoSite::setKnobs(const SiteKnobs& knobs) {
  std::lock_guard lock(state_->mutex);
  state_->knobs = knobs;
  // Must change together with the rules, because take() indexes both with the same i. The counts
  // restart at 0 even when the same rules are set again.
  state_->faultUses.assign(knobs.faults.size(), 0);
}

void DemoSite::setKeepAlive(bool keepAlive) {
  std::lock_guard lock(state_->mutex);
  // Takes effect with the next request that calls take(); one already past it keeps the old value.
  state_->keepAlive = keepAlive;
}

const SiteLog& DemoSite::log() const { return state_->log; }
SiteLog& DemoSite::log() { return state_->log; }

std::vector<HttpRequest> DemoSite::rawRequests() const {
  return server_ ? server_->requests() : std::vector<HttpRequest>{};
}

// Binds to port 0 so that the system picks a free port, reads the number back and closes the
// socket without listening. The port is not reserved afterwards. Returns 0 on failure.
unsigned short unusedLoopbackPort() {
  WSADATA data;
  // Has its own startup and cleanup pair, so it works whether or not a server is running.
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return 0;
  unsigned short port = 0;
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s != INVALID_SOCKET) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof addr;
    if (bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&addr), &length) == 0)
      port = ntohs(addr.sin_port);
    closesocket(s);
  }
  WSACleanup();
  return port;
}

}  // namespace demosite
