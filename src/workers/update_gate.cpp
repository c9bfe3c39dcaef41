/*
 * Serialises updates and closing on one non-recursive mutex, so an update must not re-enter its
 * own gate.
 */
#include "workers/update_gate.h"
#include "text/sent_messages.h"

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
  lockDelivering(mutex_);
  // The mutex is already held here; adopting it releases it even if `last` throws.
  const std::lock_guard lock(mutex_, std::adopt_lock);
  if (!closed_ && last) last();
  closed_ = true;
}
