// The Velvora demo site: the catalogue served over the loopback HTTP server the way the site
// serves it (MV pages, video info, playlist and fan-club pages, media), with latency, bandwidth
// and faults on demand and a request log. Used in-process by tests and by the velvora-demo-site
// program.
//
// Paths: "/video/<id>", "/insite/get-video-info?flex=true&videoId=<id>", "/playlist/<n>",
// "/fanclub/<artist>/mv", "/m/<id>/<kind>.flv" (media; served by path whatever the Host header
// says), "/" (an index of the demo pages). Every response carries Content-Length; unless
// `keepAlive` is set the connection is closed after each response, so every request is one
// connection and a fault cannot be hidden by a client retrying on a fresh connection.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "server/http_server.h"
#include "site/catalogue.h"
#include "site/knobs.h"
#include "site/request_log.h"

namespace demosite {

// What a request asks for, from its path and query alone.
struct RequestRoute {
  RequestKind kind = RequestKind::other;
  int mvId = 0;                      // MV page, video info and media; 0 otherwise or when malformed
  LinkKind linkKind = LinkKind::he;  // media only
  unsigned long long expiresAtTick = 0;  // media only: the link's expiry (GetTickCount64), 0: none
};
RequestRoute routeRequest(std::string_view path, std::string_view videoIdParameter);

class DemoSite {
 public:
  explicit DemoSite(SiteKnobs knobs = {});
  ~DemoSite();  // stops the server
  DemoSite(const DemoSite&) = delete;
  DemoSite& operator=(const DemoSite&) = delete;

  // Listens on 127.0.0.1 (port 0: a free one). False when the port is taken or the media domain is
  // unusable (it must not contain "flv", which would cut the tool's links short).
  bool start(unsigned short port = 0);
  void stop();
  unsigned short port() const;
  // "http://127.0.0.1:<port>": the origin the tool derives from any address of the site.
  std::string origin() const;
  std::string url(std::string_view path) const;
  // The full address of a named demo page (catalogue.h), or empty.
  std::string pageUrl(std::string_view name) const;

  // Knobs may be changed while serving; a request uses the knobs of the moment it arrived. Setting
  // them restarts the counts of faults limited to a number of times.
  SiteKnobs knobs() const;
  void setKnobs(const SiteKnobs& knobs);
  void setKeepAlive(bool keepAlive);

  const SiteLog& log() const;
  SiteLog& log();
  // The raw requests as the server received them.
  std::vector<HttpRequest> rawRequests() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
  std::unique_ptr<HttpServer> server_;
};

// A loopback port on which nothing listens (bound, then released): a connection to it is refused.
unsigned short unusedLoopbackPort();

}  // namespace demosite
