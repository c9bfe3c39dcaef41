// HTTP requests over WinInet: the request thread's routine, which takes its inputs from a
// FetchRequest block in an in-memory file and writes its results back there, and the page fetch,
// which keeps the calling thread's windows alive while it waits.
#pragma once

#include <windows.h>

#include <string_view>

#include "text/types.h"
#include "web/memory_file.h"

// WinInet's connect, send and receive time-out of a request that is given none.
inline constexpr unsigned long defaultWireTimeoutMs = 60000;

// Reads the block from the start of the file, performs the request and overwrites the file from
// its start with the result block: body in slot 1, collected cookie text in slot 2, raw response
// headers in slot 6. When no session, connection or request can be opened, or the verb is neither
// "GET" nor "POST", slots 1 and 7 are emptied instead. A block that cannot be read is left alone.
// Once the file is marked abandoned, reading the body stops early.
void performRequest(MemoryFile& file, unsigned long wireTimeoutMs = defaultWireTimeoutMs);

// What a request thread is started with; the thread holds a reference to it until it is done.
// While one exists it counts in runningRequestThreads().
struct RequestThreadStart {
  RequestThreadStart(MemoryFileHandle file, unsigned long wireTimeoutMs);
  ~RequestThreadStart();
  RequestThreadStart(const RequestThreadStart&) = delete;
  RequestThreadStart& operator=(const RequestThreadStart&) = delete;

  MemoryFileHandle file;  // the thread's own reference: the file outlives a caller that gave up
  unsigned long wireTimeoutMs;
};

// A request thread's work, and what it leaves behind when the work throws.
void runRequestThread(RequestThreadStart& start);
void requestThreadFailed(RequestThreadStart& start);

// Request threads started and not yet finished (including those whose caller stopped waiting).
[[nodiscard]] int runningRequestThreads();

// The longest a page fetch may take in all, whatever the server does meanwhile (WinInet's own
// time-outs are per read, so a server sending a byte now and then would hold it for ever): 60 s,
// as the timed runner's default.
inline constexpr unsigned long pageFetchLimitMs = 60000;
// Test hook: the limit page fetches use from now on (0: pageFetchLimitMs again).
void setPageFetchLimitForTest(unsigned long limitMs);

// What a page fetch asks for besides its URL, and where its extra results go; the defaults are the
// batch parse's (GET, direct, raw bytes).
struct FetchPageOptions {
  int method = 0;  // 0 GET, 1 POST, any other value a message box and no request
  std::string_view proxy;
  Text* headers = nullptr;   // extra header lines; the defaults are appended to the caller's text
  std::string_view body;     // the POST body
  std::string_view cookies;  // cookie text to send
  int decoding = 0;          // 1 converts a UTF-8 body, 2 a Big5 body, into code page 936
  Text* rawHeadersOut = nullptr;  // the raw response header text; left alone when no answer came
};

// Fetches a page for the calling thread: the request runs on a thread of its own while the caller
// keeps processing its messages all along, so the caller must tolerate re-entrant message
// handling. An answer that has not fully come within the page fetch limit, that is cut before its
// length, or that is larger than answerLimitBytes (web/wire.h), is a failure. `url` is trimmed and
// gets "http://" unless it has a scheme. Empty on failure, and when a quit request came during the
// wait (the request is then left to end on its own).
[[nodiscard]] ByteSet fetchPage(Text& url, const FetchPageOptions& options = {});

// A response body in code page 936: type 1 from UTF-8, 2 from Big5 (mapped to simplified
// characters), anything else unchanged.
[[nodiscard]] ByteSet decodeResponse(std::string_view body, int type);

// Raises WinInet's process-wide limits of connections per server to 10 (the batch runs ten
// requests to one host at once). Every request calls it; calling it again does nothing.
void raiseConnectionLimits();
