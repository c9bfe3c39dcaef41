// Owner of a WinInet handle (session, connection or request).
#pragma once

#include <windows.h>
#include <wininet.h>

#include "text/unique_handle.h"

struct InternetHandleTraits {
  using Handle = HINTERNET;
  static Handle empty() noexcept { return nullptr; }
  static void close(Handle handle) noexcept { InternetCloseHandle(handle); }
};
using InternetHandle = UniqueHandle<InternetHandleTraits>;
