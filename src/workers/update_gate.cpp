#include "workers/update_gate.h"

#include <windows.h>

bool UpdateGate::pass(const std::function<void()>& update) {
  const std::lock_guard lock(mutex_);
  if (closed_) return false;
  update();
  return true;
}

bool UpdateGate::closed() const { return closed_; }

void UpdateGate::close() { closeAfter(nullptr); }

void UpdateGate::closeAfter(const std::function<void()>& last) {
  // try_lock in a loop rather than lock: the holder may be waiting for this very thread.
  while (!mutex_.try_lock()) deliverSentMessages(1);
  const std::lock_guard lock(mutex_, std::adopt_lock);
  if (!closed_ && last) last();
  closed_ = true;
}

void deliverSentMessages(unsigned long waitMs) {
  MsgWaitForMultipleObjects(0, nullptr, FALSE, waitMs, QS_SENDMESSAGE);
  // Peeking delivers every pending sent message; PM_QS_SENDMESSAGE keeps posted ones out of it.
  MSG message;
  PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}
