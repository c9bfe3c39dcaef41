// No helper reads past its inputs: every input is placed so that it ends right before a page the
// process may not read, and any read past the end stops the test with an access violation.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "text/cutting.h"
#include "text/encoding.h"
#include "text/hex.h"
#include "text/url.h"

using namespace std::string_literals;

namespace {

// A copy of some bytes that ends exactly where an inaccessible page begins.
class GuardedCopy {
 public:
  explicit GuardedCopy(std::string_view bytes) {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    page_ = info.dwPageSize;
    // Rounds up and adds one page: with 4096-byte pages, 1 byte gives 2 data pages and an empty
    // input 1, so the guard always has a readable page before it.
    const std::size_t dataPages = (bytes.size() + page_ - 1) / page_ + 1;
    size_ = (dataPages + 1) * page_;
    base_ =
        static_cast<char*>(VirtualAlloc(nullptr, size_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    if (!base_) return;
    DWORD old;
    char* guard = base_ + dataPages * page_;
    VirtualProtect(guard, page_, PAGE_NOACCESS, &old);
    // The last byte lands just below the guard. For an empty input start equals guard, so reading
    // even one byte faults.
    char* start = guard - bytes.size();
    std::memcpy(start, bytes.data(), bytes.size());
    view_ = std::string_view(start, bytes.size());
  }
  ~GuardedCopy() {
    // MEM_RELEASE requires a size of 0 and frees the whole reservation, guard page included.
    if (base_) VirtualFree(base_, 0, MEM_RELEASE);
  }
  // A copy would release the same pages a second time.
  GuardedCopy(const GuardedCopy&) = delete;
  GuardedCopy& operator=(const GuardedCopy&) = delete;

  bool ok() const { return base_ != nullptr; }
  std::string_view view() const { return view_; }

 private:
  char* base_ = nullptr;
  std::size_t page_ = 0;
  std::size_t size_ = 0;
  std::string_view view_;
};

TEST(Bounds, GuardPageReallyStopsReads) {
  GuardedCopy copy("x");
  ASSERT_TRUE(copy.ok());
  EXPECT_EQ(copy.view(), "x");
  MEMORY_BASIC_INFORMATION info;
  // The protection is queried because reading that byte would itself raise the access violation.
  ASSERT_NE(VirtualQuery(copy.view().data() + 1, &info, sizeof info), 0u);
  EXPECT_EQ(info.Protect, static_cast<DWORD>(PAGE_NOACCESS));
}

// Results are discarded, since only a fault matters here; other tests check the values.
TEST(Bounds, NoHelperReadsPastItsInputs) {
  // One list serves as texts and markers, so pairs include equal ones and markers longer than the
  // text. Several entries stop inside a character; the s suffix keeps the NUL in its entry.
  const std::vector<std::string> inputs = {
      "",         "a",        "A",   "/",    ":",        "\xD6",         "ab\xD6",
      "\x81",     "\xD6\xD0", "說",  "夾",   "a\0"s,     "http://",      "http:/",
      "HTTP://h", "https://", "h:",  "h:8",  "#引",      "#引号",        "#引号#",
      "F",        "4G",       "123", "\xE4", "\xE4\xB8", "\xF0\x9F\x98", "\xA4",
      "abc\xD6",
  };
  std::size_t calls = 0;
  for (const std::string& text : inputs) {
    GuardedCopy guardedText(text);
    ASSERT_TRUE(guardedText.ok());
    const std::string_view t = guardedText.view();
    (void)hexDigitsValue(t);
    (void)hexToBytes(t);
    (void)urlHost(t);
    (void)urlPath(t);
    (void)urlPort(t);
    (void)utf8ToGbk(t);
    (void)big5ToGbkSimplified(t);
    calls += 7;
    for (const std::string& marker : inputs) {
      // The marker gets its own guard page, so overrunning it faults independently of the text.
      GuardedCopy guardedMarker(marker);
      ASSERT_TRUE(guardedMarker.ok());
      const std::string_view m = guardedMarker.view();
      // True means ignoring case to findText, textBefore and textAfterLast, but matching case to
      // textBetween.
      for (const bool flag : {false, true}) {
        // Covers a start before the text, its first positions (2 is the trail byte of 說) and one
        // beyond every input.
        for (const int start : {-1, 1, 2, 3, 100}) {
          (void)findText(t, m, start, flag);
          (void)textBefore(t, m, start, flag);
          calls += 2;
        }
        (void)textBetween(t, m, m, flag);
        (void)textBetween(t, m, "a", flag);
        (void)textBetween(t, "a", m, flag);
        (void)textAfterLast(t, m, flag);
        calls += 4;
      }
      (void)bytesBetween(t, m, m);
      (void)bytesBetween(t, m, "a");
      (void)bytesBetween(t, "a", m);
      // Each pair adds 31 calls: 2 flags times (5 starts times 2, plus 4), plus these 3.
      calls += 3;
    }
  }
  std::printf("%zu calls over %zu inputs ended inside their inputs\n", calls, inputs.size());
}

}  // namespace
