#include "text/sent_messages.h"

namespace {

// Delivers the messages other threads have sent to the calling thread, waiting at most `waitMs`
// for one to arrive.
void deliverSentMessages(unsigned long waitMs) {
  MsgWaitForMultipleObjects(0, nullptr, FALSE, waitMs, QS_SENDMESSAGE);
  // Peeking delivers every pending sent message; PM_QS_SENDMESSAGE keeps posted ones out of it.
  MSG message;
  PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}

}  // namespace

bool waitForObjectDelivering(HANDLE object, DWORD waitMs) {
  const ULONGLONG deadline = GetTickCount64() + waitMs;
  for (;;) {
    const ULONGLONG now = GetTickCount64();
    const DWORD left = now >= deadline ? 0 : static_cast<DWORD>(deadline - now);
    const DWORD result = MsgWaitForMultipleObjects(1, &object, FALSE, left, QS_SENDMESSAGE);
    if (result == WAIT_OBJECT_0) return true;
    if (result != WAIT_OBJECT_0 + 1) return WaitForSingleObject(object, 0) == WAIT_OBJECT_0;
    deliverSentMessages(0);
  }
}

void lockDelivering(std::mutex& gate) {
  // try_lock in a loop rather than lock: the holder may be waiting for this very thread.
  while (!gate.try_lock()) deliverSentMessages(1);
}
