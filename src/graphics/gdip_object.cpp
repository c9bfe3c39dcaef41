#include "graphics/gdip_object.h"

#include <vector>

std::atomic<int> lastStatus{0};

namespace {
std::atomic<long> liveObjects{0};
}

long liveGdipObjects() { return liveObjects.load(); }

std::wstring wideFromAnsi(std::string_view text) {
  if (text.empty()) return {};
  const int size =
      MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  // GDI+ takes zero-terminated texts; a NUL inside the text ends it there, as in the ANSI text.
  wide.resize(wcslen(wide.c_str()));
  return wide;
}

std::string ansiFromWide(const wchar_t* text) {
  // The ANSI code page, not the OEM one: the two differ on many systems and names would be wrong.
  if (!text || !*text) return {};
  const int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return {};
  std::string ansi(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, text, -1, ansi.data(), size, nullptr, nullptr);
  ansi.resize(static_cast<std::size_t>(size) - 1);
  return ansi;
}

void* GdipObject::alloc(std::size_t size) { return gdip::GdipAlloc(size); }

void GdipObject::free(void* pointer) {
  if (pointer) gdip::GdipFree(pointer);
}

bool GdipObject::note(GpStatus status) {
  lastStatus.store(static_cast<int>(status));
  return status == Gdiplus::Ok;
}

bool GdipObject::adopt(GpStatus status, void* created) {
  setHandle(created);
  if (created) {
    counted_ = true;
    countCreated();
  }
  return note(status);
}

void GdipObject::leaveCount() {
  if (!handle_ || !counted_) return;
  counted_ = false;
  countReleased();
}

void GdipObject::countCreated() { liveObjects.fetch_add(1); }
void GdipObject::countReleased() { liveObjects.fetch_sub(1); }
