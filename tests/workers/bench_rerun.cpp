// Download record benchmark (not a test): a real main window downloads the demo site's 100-MV
// playlist (small media), starts again, parses the playlist again and presses "全选" and
// "批量下载". Prints the requests of the re-run (goal: 1 playlist, 100 video-info, 0 media), the
// time from the click on "批量下载" to the closing box (goal: under 2 s) and its text; then how
// long a record of 100,000 lines takes to load at start (goal: well under 0.1 s).
//
// Usage: bench_rerun.exe   (run by scripts/bench-rerun.sh on a display)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/batch_resolve.h"
#include "app/controls.h"
#include "app/download_record.h"
#include "app/globals.h"
#include "app/lifecycle.h"
#include "app/main_window.h"
#include "download/download_files.h"
#include "message_boxes.h"
#include "site/demo_site.h"
#include "skin/core/window_geometry.h"
#include "support/cpu_time.h"
#include "support/files.h"
#include "support/wait.h"

namespace {

template <typename Done>
bool pumpUntil(Done done, double seconds) {
  const double start = testsupport::wallSeconds();
  while (!done()) {
    if (testsupport::wallSeconds() - start > seconds) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    testsupport::pumpMessages();
  }
  return true;
}

void removeProgramFiles() {
  DeleteFileA(settingsFilePath().c_str());
  DeleteFileA(linksFilePath().c_str());
  DeleteFileW(downloadRecordPath().c_str());
  testsupport::removeFolder(testsupport::widen(videoFolderPath()));
}

HWND startProgram() {
  initGlobals();
  const HWND window = createMainWindow(GetModuleHandleA(nullptr));
  if (!window) return nullptr;
  ShowWindow(window, SW_SHOWNOACTIVATE);
  setCurrentPage(1);
  testsupport::pumpMessages();
  return window;
}

void stopProgram(HWND window) {
  DestroyWindow(window);
  testsupport::pumpMessages();
  releaseGlobals();
}

bool parsePlaylist(const demosite::DemoSite& site) {
  SetWindowTextA(编辑框2, site.pageUrl("playlist-100").c_str());
  PostMessageA(按钮1, BM_CLICK, 0, 0);
  return pumpUntil(
      [] { return batchProgress.finished >= 100 && windowText(标签1) == batchDoneText; }, 120);
}

// "全选" and "批量下载"; seconds until the closing box came, or a negative number.
double downloadAll(const MessageBoxCloser& boxes) {
  PostMessageA(选择框1, BM_CLICK, 0, 0);
  testsupport::pumpMessages();
  const std::size_t before = boxes.seen().size();
  const double start = testsupport::wallSeconds();
  PostMessageA(按钮3, BM_CLICK, 0, 0);
  // The box is modal: the closer answers it, and the run is over once the button is back.
  const bool ended =
      pumpUntil([&] { return boxes.seen().size() > before && IsWindowEnabled(按钮3); }, 600);
  return ended ? testsupport::wallSeconds() - start : -1;
}

int countOf(const demosite::SiteLog& log, std::size_t from, demosite::RequestKind kind) {
  const auto entries = log.entries();
  int count = 0;
  for (std::size_t i = from; i < entries.size(); ++i) count += entries[i].kind == kind;
  return count;
}

}  // namespace

int main() {
  demosite::SiteKnobs knobs;
  knobs.mediaSizeOverride = 4 * 1024;
  demosite::DemoSite site(knobs);
  if (!site.start() || !runModuleInitialisers()) {
    std::printf("rerun: no demo site or no modules\n");
    return 1;
  }
  removeProgramFiles();
  MessageBoxCloser boxes;

  HWND window = startProgram();
  if (!window || !parsePlaylist(site)) {
    std::printf("rerun: the first parse did not end\n");
    return 1;
  }
  const double first = downloadAll(boxes);
  std::printf("rerun: first run of 100 MVs (4 KB each) downloaded in %.2f s, %d media requests\n",
              first, countOf(site.log(), 0, demosite::RequestKind::media));
  stopProgram(window);

  // A new start: the record is read again.
  window = startProgram();
  const std::size_t from = site.log().entries().size();
  const double parseStart = testsupport::wallSeconds();
  const bool parsed = window && parsePlaylist(site);
  const double parseSeconds = testsupport::wallSeconds() - parseStart;
  const double rerun = parsed ? downloadAll(boxes) : -1;
  std::string box = boxes.seen().empty() ? std::string() : boxes.seen().back().text;
  for (char& c : box)
    if (c == '\n') c = '|';
  std::printf("rerun: parse again %.2f s: %d playlist, %d video-info requests\n", parseSeconds,
              countOf(site.log(), from, demosite::RequestKind::playlist),
              countOf(site.log(), from, demosite::RequestKind::videoInfo));
  std::printf("rerun: download phase %.3f s (goal < 2 s), %d media requests (goal 0); box \"%s\"\n",
              rerun, countOf(site.log(), from, demosite::RequestKind::media), box.c_str());
  if (window) stopProgram(window);

  // A record of 100,000 lines, read as at start.
  std::string record;
  for (int i = 0; i < 100000; ++i) {
    record += std::to_string(100000 + i) + "\t\xE8\xB6\x85\xE6\xB8\x85\t" +
              std::to_string(1000000 + i * 37) + "\t\"m" + std::to_string(i) +
              "-1-4096-v0\"\t\xE6\xAD\x8C\xE5\x8D\x95\xE6\x9B\xB2\xE7\x9B\xAE " +
              std::to_string(i) + ".flv\t2026-12-14 23:00:00\n";
  }
  const HANDLE file = CreateFileW(downloadRecordPath().c_str(), GENERIC_WRITE, 0, nullptr,
                                  CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(file, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
  CloseHandle(file);
  double best = 1e9;
  std::size_t kept = 0;
  for (int round = 0; round < 5; ++round) {
    const double start = testsupport::wallSeconds();
    kept = loadDownloadRecord();
    best = std::min(best, testsupport::wallSeconds() - start);
  }
  std::printf(
      "rerun: a record of 100000 lines (%.1f MB) loads in %.1f ms (best of 5; goal well "
      "under 100 ms), %zu entries\n",
      record.size() / 1048576.0, best * 1000, kept);
  double parseBest = 1e9;
  for (int round = 0; round < 5; ++round) {
    const double start = testsupport::wallSeconds();
    loadDownloadRecordText(record);
    parseBest = std::min(parseBest, testsupport::wallSeconds() - start);
  }
  std::printf("rerun: of which the table from the text in memory %.1f ms\n", parseBest * 1000);
  loadDownloadRecordText({});

  removeProgramFiles();
  site.stop();
  return parsed && rerun >= 0 ? 0 : 1;
}
