// Waiting on the GUI thread for something another thread may be holding up with a SendMessage to
// it: the messages sent to the calling thread are delivered while it waits, posted ones stay
// queued. Without that, a worker blocked in SendMessage and the GUI thread waiting for it would
// wait for each other for ever.
#pragma once

#include <windows.h>

#include <mutex>

// Waits for `object` (a thread, an event) to be signalled, at most `waitMs`, delivering sent
// messages meanwhile. True when it was signalled.
bool waitForObjectDelivering(HANDLE object, DWORD waitMs);

// Takes the lock, delivering sent messages while another thread holds it.
void lockDelivering(std::mutex& gate);
