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

  const RequestPlan plan = planRequest(block);
  WireResult wire;
  if (plan.sends)
    wire = sendPlannedRequest(plan, {2048, wireTimeoutMs, [&file] { return file.abandoned(); }});
  if (!wire.opened) {
    block[fetchSlot::body].clear();
    block[fetchSlot::redirect].clear();
  } else {
    block[fetchSlot::body] = std::move(wire.body);
    block[fetchSlot::collectedCookies] = storeResponseCookies(wire.headerText, plan.host);
    block[fetchSlot::responseHeaders] = std::move(wire.headerText);
  }
  (void)writeFetchRequest(file, block);  // nobody to tell when even this fails
}

RequestThreadStart::RequestThreadStart(MemoryFileHandle f, unsigned long timeoutMs)
    : file(std::move(f)), wireTimeoutMs(timeoutMs) {
  ++liveStarts;
}

RequestThreadStart::~RequestThreadStart() { --liveStarts; }

DWORD WINAPI requestThreadMain(void* parameter) {
  const std::unique_ptr<RequestThreadStart> start(static_cast<RequestThreadStart*>(parameter));
  if (start && start->file) performRequest(*start->file, start->wireTimeoutMs);
  return 0;
}

int runningRequestThreads() { return liveStarts.load(); }
