// Chunked, paced body writing (<chrono> does not compile with the GBK execution character set,
// hence GetTickCount64). Pacing compares the bytes sent with the bytes the limit allows for
// the time elapsed since the body started, and pauses through the connection so that a stopping
// server interrupts the wait.
#include "site/response_writer.h"

#include <windows.h>

#include <algorithm>
#include <memory>

namespace demosite {

ResponseBody textBody(std::string text) {
  auto shared = std::make_shared<const std::string>(std::move(text));
  return {shared->size(), [shared](unsigned long long offset, char* out, std::size_t length) {
            std::copy_n(shared->data() + offset, length, out);
          }};
}

SendResult sendResponse(HttpConnection& connection, int status, std::string_view reason,
                        const std::vector<std::string>& headerLines, const ResponseBody& body,
                        const SendPlan& plan) {
  std::vector<std::string> lines = headerLines;
  lines.push_back("Content-Length: " + std::to_string(body.size));
  SendResult result;
  if (!connection.send(httpResponse(status, reason, lines, {}))) return result;

  unsigned long long toSend = plan.headOnly ? 0 : body.size;
  if (plan.closeAfter) toSend = std::min(toSend, *plan.closeAfter);
  std::size_t chunkSize = 64 * 1024;
  if (plan.bytesPerSecond)
    chunkSize = static_cast<std::size_t>(
        std::clamp<unsigned long long>(plan.bytesPerSecond / 20, 512, chunkSize));
  std::string chunk(chunkSize, '\0');

  const ULONGLONG started = GetTickCount64();
  while (result.bodyBytes < toSend) {
    const std::size_t length = static_cast<std::size_t>(
        std::min<unsigned long long>(chunkSize, toSend - result.bodyBytes));
    body.fill(result.bodyBytes, chunk.data(), length);
    if (!connection.send(std::string_view(chunk.data(), length))) return result;
    result.bodyBytes += length;
    if (plan.bytesPerSecond && result.bodyBytes < toSend) {
      const ULONGLONG due = started + result.bodyBytes * 1000 / plan.bytesPerSecond;
      const ULONGLONG now = GetTickCount64();
      if (due > now && !connection.pause(static_cast<int>(due - now))) return result;
    }
  }
  result.completed = result.bodyBytes == (plan.headOnly ? 0 : body.size);
  return result;
}

}  // namespace demosite
