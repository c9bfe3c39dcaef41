// The base of every GDI+ wrapper: one native object pointer, the shared status of the last call,
// and the count of live native objects that tests and the paint benchmark read.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

#include "graphics/gdip_api.h"

// Status of the most recent wrapper call (0 = Ok), whatever the object. Atomic because the logo's
// animation thread draws too; it only tells something right after a call on the same thread.
extern std::atomic<int> lastStatus;

// Native GDI+ objects made through the wrappers and not yet released.
[[nodiscard]] long liveGdipObjects();

// ANSI (code page 936) text to UTF-16 for GDI+, and UTF-16 results back to ANSI.
[[nodiscard]] std::wstring wideFromAnsi(std::string_view text);
[[nodiscard]] std::string ansiFromWide(const wchar_t* text);

class GdipObject {
 public:
  GdipObject() = default;
  GdipObject(GdipObject&& other) noexcept : handle_(other.handle_), counted_(other.counted_) {
    other.handle_ = nullptr;
    other.counted_ = true;
  }
  GdipObject(const GdipObject&) = delete;
  GdipObject& operator=(const GdipObject&) = delete;
  GdipObject& operator=(GdipObject&&) = delete;
  virtual ~GdipObject() = default;

  [[nodiscard]] void* handle() const noexcept { return handle_; }
  // Puts a native pointer into the wrapper without releasing the one it held.
  void setHandle(void* handle) { onSetHandle(handle); }
  [[nodiscard]] static void* alloc(std::size_t size);
  // A long-lived object (a cache's) leaves the count of live objects, which tracks what painting
  // makes and must give back; its release is then not counted either.
  void leaveCount();
  static void free(void* pointer);

 protected:
  virtual void onSetHandle(void* handle) { handle_ = handle; }
  // Stores the status in `lastStatus`; true when it is Ok.
  static bool note(GpStatus status);
  // Keeps the pointer a create call wrote (counted when it is not null); an earlier object is not
  // released, as every create method promises.
  bool adopt(GpStatus status, void* created);
  // Runs the kind's release function once: false, with no call, when the wrapper is empty.
  template <typename Native, typename Release>
  bool release(Release releaseFunction) {
    if (!handle_) return false;
    void* const native = handle_;
    handle_ = nullptr;
    if (counted_) countReleased();
    counted_ = true;
    return note(releaseFunction(static_cast<Native*>(native)));
  }
  // Counts a native object that a call other than a create method handed over.
  static void countCreated();
  static void countReleased();

  void* handle_ = nullptr;

 private:
  bool counted_ = true;
};
