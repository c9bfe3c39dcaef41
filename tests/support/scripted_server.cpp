// Scripted answers on top of the loopback server.
#include "support/scripted_server.h"

namespace testsupport {

// The handler captures this, so the object has to stay at one address. Requests can arrive as soon
// as the server starts, and a path gets 404 until its answer is set.
ScriptedServer::ScriptedServer()
    : server_([this](const HttpRequest& request, HttpConnection& connection) {
        serve(request, connection);
      }) {
  server_.start();
}

void ScriptedServer::answer(const std::string& path, ScriptedAnswer answer) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Setting a path again replaces its answer, while a request already being served keeps its copy.
  answers_[path] = std::move(answer);
}

std::string ScriptedServer::bareUrl(std::string_view pathAndQuery) const {
  return "127.0.0.1:" + std::to_string(server_.port()) + std::string(pathAndQuery);
}

std::string ScriptedServer::url(std::string_view pathAndQuery) const {
  return "http://" + bareUrl(pathAndQuery);
}

void ScriptedServer::serve(const HttpRequest& request, HttpConnection& connection) {
  ScriptedAnswer a;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = answers_.find(request.path());
    if (it == answers_.end()) {
      connection.send(httpResponse(404, "Not Found", {}, "no script for " + request.path()));
      return;
    }
    // The copy lets the delays below run without the lock, so a slow answer does not hold up other
    // paths.
    a = it->second;
  }
  if (a.neverAnswer) {
    while (!connection.stopping() && !connection.peerClosed()) connection.pause(20);
    connection.close();
    return;
  }
  // When the pause reports false, the request ends with nothing sent.
  if (a.delayMs > 0 && !connection.pause(a.delayMs)) return;

  // A body of 10 bytes and two parts of 5 total 20. A cut without a promised length then announces
  // 1020, leaving the client short.
  std::size_t total = a.body.size();
  for (const std::string& part : a.slowParts) total += part.size();
  std::vector<std::string> headers = a.headerLines;
  if (a.cutAfterBody)
    headers.push_back("Content-Length: " +
                      std::to_string(a.promisedLength ? a.promisedLength : total + 1000));
  else if (!a.slowParts.empty())
    headers.push_back("Content-Length: " + std::to_string(total));
  if (!connection.send(httpResponse(a.status, a.reason, headers, a.body))) return;
  for (const std::string& part : a.slowParts) {
    if (!connection.pause(a.partDelayMs) || !connection.send(part)) return;
  }
  if (a.cutAfterBody) connection.close();
}

}  // namespace testsupport
