// The request thread: one request described by the block in its in-memory file.
#include <atomic>
#include <memory>

#include "web/fetch_request.h"
#include "web/http_request.h"
#include "web/request_plan.h"
#include "web/wire.h"

namespace {
std::atomic<int> liveStarts{0};
}

void performRequest(MemoryFile& file, unsigned long wireTimeoutMs) {
  const auto slots = readFetchRequest(file);
  if (!slots) return;
  FetchRequest block;
  for (std::size_t i = 0; i < block.size() && i < slots->size(); ++i) block[i] = (*slots)[i];

  bool opened = false;
  unsigned long long answeredAt = 0;
  try {
    const RequestPlan plan = planRequest(block);
    WireResult wire;
    if (plan.sends)
      wire = sendPlannedRequest(plan, {2048, wireTimeoutMs, [&file] { return file.abandoned(); }});
    if (wire.complete) answeredAt = GetTickCount64();
    // An answer past the limit, or cut before its length, is a failed request, like one that
    // never came.
    if (wire.opened && !wire.tooLarge && wire.complete) {
      block[fetchSlot::collectedCookies] = storeResponseCookies(wire.headerText, plan.host);
      block[fetchSlot::body] = std::move(wire.body);
      block[fetchSlot::responseHeaders] = std::move(wire.headerText);
      opened = true;
    }
  } catch (...) {
    // Out of memory half-way: reported as a failed request, never as the request's own URL.
  }
  if (!opened) {
    block[fetchSlot::body].clear();
    block[fetchSlot::redirect].clear();
    answeredAt = 0;
  }
  (void)writeFetchRequest(file, block, answeredAt);  // nobody to tell when even this fails
}

RequestThreadStart::RequestThreadStart(MemoryFileHandle f, unsigned long timeoutMs)
    : file(std::move(f)), wireTimeoutMs(timeoutMs) {
  ++liveStarts;
}

RequestThreadStart::~RequestThreadStart() { --liveStarts; }

void runRequestThread(RequestThreadStart& start) {
  if (start.file) performRequest(*start.file, start.wireTimeoutMs);
}

void requestThreadFailed(RequestThreadStart& start) {
  // An emptied file reads back as no answer (the block as sent would read back as a body holding
  // the URL).
  if (start.file) (void)start.file->write({});
}

int runningRequestThreads() { return liveStarts.load(); }
