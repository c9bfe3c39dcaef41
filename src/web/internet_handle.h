// Owner of a WinInet handle (session, connection or request).
#pragma once

#include <windows.h>
#include <wininet.h>

#include "text/unique_handle.h"

using InternetHandle = UniqueHandle<NullEmptyTraits<HINTERNET, InternetCloseHandle>>;
