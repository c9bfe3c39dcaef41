/*
 * Reads and prints the texts of the endless, drip, hostile and chunked actions, and writes answers
 * of those kinds to a connection. A body is a size and a function that fills bytes from an offset,
 * so a page and the hostile line can be joined without building either in memory. sendHostile
 * joins them when the rule asks for it, sends the head, then picks the way to send the body. The
 * body bytes pass through sendPart, which counts them in the result, while `completed` is set only
 * once a finite answer has gone out to its end.
 */
#include "site/hostile.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace demosite {
namespace {

// The whole text must be one number above zero: "12x", "" and "0" fail. A failure can still leave
// a number in `value` (12 for "12x"), so callers must go by the return value.
template <typename Number>
bool parsePositive(std::string_view text, Number& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc() && end == text.data() + text.size() && value > 0;
}

constexpr std::string_view hostileHead = "</span>";
// 66 bytes long. hostileLine repeats it and may cut the last copy anywhere.
constexpr std::string_view hostileUnit =
    "<span name=\"videoId\"><span name=\"title\"><a target=\"_blank\" title=\"";

// Sends `length` bytes of the body from `offset` in chunks; false when the client or the server
// went.
bool sendPart(HttpConnection& connection, const ResponseBody& body, unsigned long long offset,
              unsigned long long length, SendResult& result) {
  std::string chunk(64 * 1024, '\0');
  while (length > 0) {
    const std::size_t part =
        static_cast<std::size_t>(std::min<unsigned long long>(chunk.size(), length));
    // `offset` counts from the start of the body, not of this part. A chunk is added to
    // `bodyBytes` only after its send succeeded.
    body.fill(offset, chunk.data(), part);
    if (!connection.send(std::string_view(chunk.data(), part))) return false;
    result.bodyBytes += part;
    offset += part;
    length -= part;
  }
  return true;
}

// The body in chunks of up to 4 KB and the last chunk; with `cutAfter` set, only that many body
// bytes (the chunk they end in announced whole) and then nothing.
SendResult& sendChunked(HttpConnection& connection, const ResponseBody& body,
                        unsigned long long cutAfter, SendResult& result) {
  constexpr unsigned long long chunkBytes = 4096;
  // An empty body skips the loop and sends just the last chunk.
  for (unsigned long long offset = 0; offset < body.size; offset += chunkBytes) {
    const unsigned long long length = std::min(chunkBytes, body.size - offset);
    char size[24];
    std::snprintf(size, sizeof size, "%llx\r\n", length);
    if (!connection.send(size)) return result;
    // For a body of 10000 and a cut at 5000, the first 4096 bytes go out whole, then a chunk of
    // 4096 is announced and 904 bytes of it follow. The subtraction cannot wrap, because an
    // earlier chunk that passed the cut has already returned.
    if (cutAfter && offset + length > cutAfter)
      return (sendPart(connection, body, offset, cutAfter - offset, result), result);
    if (!sendPart(connection, body, offset, length, result) || !connection.send("\r\n"))
      return result;
  }
  // A cut at or past the end of the body sends all its bytes, yet still no last chunk and no
  // `completed`.
  result.completed = !cutAfter && connection.send("0\r\n\r\n");
  return result;
}

}  // namespace

// `action` changes only on a match, but a refused number may already be in its field, so drop the
// rule when this returns false.
bool parseHostileAction(std::string_view action, FaultRule& rule) {
  if (action == "endless") {
    rule.action = FaultAction::endless;
    return true;
  }
  if (action.starts_with("drip-") && parsePositive(action.substr(5), rule.dripEveryMs)) {
    rule.action = FaultAction::drip;
    return true;
  }
  if (action.starts_with("hostile-") && parsePositive(action.substr(8), rule.hostileBytes)) {
    rule.action = FaultAction::hostile;
    return true;
  }
  // "chunked-cut-0" is refused because 0 in `closeAfterBytes` stands for an uncut answer. Plain
  // "chunked" leaves that field as it was, 0 in a fresh rule.
  if (action == "chunked" || (action.starts_with("chunked-cut-") &&
                              parsePositive(action.substr(12), rule.closeAfterBytes))) {
    rule.action = FaultAction::chunked;
    return true;
  }
  return false;
}

// The inverse of parseHostileAction; an action of another family gives an empty text.
std::string hostileActionText(const FaultRule& rule) {
  switch (rule.action) {
    case FaultAction::endless:
      return "endless";
    case FaultAction::drip:
      return "drip-" + std::to_string(rule.dripEveryMs);
    case FaultAction::hostile:
      return "hostile-" + std::to_string(rule.hostileBytes);
    case FaultAction::chunked:
      return rule.closeAfterBytes ? "chunked-cut-" + std::to_string(rule.closeAfterBytes)
                                  : "chunked";
    default:
      return {};
  }
}

bool isHostileAction(FaultAction action) {
  return action == FaultAction::endless || action == FaultAction::drip ||
         action == FaultAction::hostile || action == FaultAction::chunked;
}

// With 100 bytes the size is 108: offsets 0 to 6 are the head, 7 to 72 one whole unit, 73 to 106
// the first 34 bytes of a second, and 107 the line feed. The function keeps no position, so any
// range can be asked for in any order.
ResponseBody hostileLine(unsigned long long bytes) {
  return {hostileHead.size() + bytes + 1,
          [bytes](unsigned long long offset, char* out, std::size_t length) {
            for (std::size_t i = 0; i < length; ++i, ++offset) {
              if (offset < hostileHead.size())
                out[i] = hostileHead[offset];
              else if (offset - hostileHead.size() < bytes)
                out[i] = hostileUnit[(offset - hostileHead.size()) % hostileUnit.size()];
              else
                out[i] = '\n';
            }
          }};
}

SendResult sendHostile(HttpConnection& connection, const FaultRule& rule, int status,
                       std::string_view reason, const std::vector<std::string>& headerLines,
                       const ResponseBody& body) {
  SendResult result;
  ResponseBody whole = body;
  if (rule.action == FaultAction::hostile) {
    const ResponseBody line = hostileLine(rule.hostileBytes);
    whole = {body.size + line.size,
             [body, line](unsigned long long offset, char* out, std::size_t length) {
               // A range may straddle the seam. With a page of 1000 bytes, 50 bytes from offset
               // 990 take 10 from the page and 40 from the start of the line.
               const std::size_t inPage =
                   offset < body.size ? static_cast<std::size_t>(std::min<unsigned long long>(
                                            length, body.size - offset))
                                      : 0;
               if (inPage) body.fill(offset, out, inPage);
               if (inPage < length)
                 line.fill(offset + inPage - body.size, out + inPage, length - inPage);
             }};
  }
  // Without a length the body of an endless answer ends only when the connection does: never,
  // from this side.
  std::string head = "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason) + "\r\n";
  for (const std::string& line : headerLines) head += line + "\r\n";
  // The length covers the joined body, hostile line included. Chunked answers must not carry it,
  // since the chunks themselves mark the end.
  if (rule.action == FaultAction::chunked)
    head += "Transfer-Encoding: chunked\r\n";
  else if (rule.action != FaultAction::endless)
    head += "Content-Length: " + std::to_string(whole.size) + "\r\n";
  if (!connection.send(head + "\r\n")) return result;

  switch (rule.action) {
    case FaultAction::endless: {
      if (!sendPart(connection, whole, 0, whole.size, result)) return result;
      const ResponseBody filler = textBody(std::string(64 * 1024 - 1, 'x') + "\n");
      // Both checks come between fillers of 64 KB; a failed send inside sendPart ends the loop as
      // well.
      while (!connection.stopping() && !connection.peerClosed())
        if (!sendPart(connection, filler, 0, filler.size, result)) return result;
      return result;
    }
    case FaultAction::drip:
      for (unsigned long long offset = 0; offset < whole.size; ++offset) {
        if (!sendPart(connection, whole, offset, 1, result)) return result;
        // No pause follows the last byte, so 10 bytes at 3000 ms take 27 seconds of pauses.
        if (offset + 1 < whole.size &&
            (!connection.pause(rule.dripEveryMs) || connection.peerClosed()))
          return result;
      }
      result.completed = true;
      return result;
    case FaultAction::chunked:
      return sendChunked(connection, whole, rule.closeAfterBytes, result);
    // The hostile action lands here: only its body is unusual, not the way it is sent.
    default:
      result.completed = sendPart(connection, whole, 0, whole.size, result);
      return result;
  }
}

}  // namespace demosite
