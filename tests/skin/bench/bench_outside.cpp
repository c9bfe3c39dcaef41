// The main window as the system sees it: a full repaint with the frame on the shown, active window,
// asked from the window's own thread and from a second process, skinned beside plain; and the real
// programs, skinned and plain, launched in turns: the time from launch to the main window shown,
// found from outside, to the program waiting for input, and the repaint asked from outside.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/controls.h"
#include "app/globals.h"
#include "app/main_window.h"
#include "bench_common.h"
#include "bench_sections.h"
#include "support/child_process.h"
#include "support/wait.h"
#include "text/unique_handle.h"

namespace {

// QV_BENCH_ROUNDS asks for more rounds on a busy machine.
int rounds() {
  // Unset, non-numeric, zero and negative values all end at the default of 5, since atoi gives 0
  // for text it can't read.
  const char* asked = std::getenv("QV_BENCH_ROUNDS");
  const int count = asked ? std::atoi(asked) : 0;
  return count > 0 ? count : 5;
}
// Shared by the inside timing and the helper's command line, so both message counts are divided by
// the same number.
constexpr int kRepaints = 20;
// RDW_UPDATENOW paints before RedrawWindow returns, so a clock around the call covers the painting
// itself; RDW_FRAME adds the non-client area and RDW_ALLCHILDREN the controls. The helper process
// asks with the same flags, which keeps the inside and outside figures comparable.
constexpr DWORD kFullRepaint =
    RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW;

// The paint messages this thread's windows received: how many windows one repaint touches.
struct PaintMessages {
  int paint = 0, erase = 0, frame = 0, other = 0;
};
// Global because a hook procedure is a plain function that gets no pointer to its owner. One set
// of counts serves every MessageCount, so two must not be alive at once.
PaintMessages counted;

// This hook sees sent messages, not posted ones. The WM_PAINT of an RDW_UPDATENOW repaint is sent
// straight to the window, so it is counted here.
LRESULT CALLBACK countMessage(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (sent->message == WM_PAINT)
      ++counted.paint;
    else if (sent->message == WM_ERASEBKGND)
      ++counted.erase;
    else if (sent->message == WM_NCPAINT)
      ++counted.frame;
    else
      ++counted.other;
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Counts the messages sent to this thread's windows while it lives.
class MessageCount {
 public:
  // Hooks the calling thread only, so the object has to be made on the thread that owns the
  // measured windows. Construction also zeroes the shared counts.
  MessageCount()
      : hook_(SetWindowsHookExA(WH_CALLWNDPROC, countMessage, nullptr, GetCurrentThreadId())) {
    counted = {};
  }
  ~MessageCount() {
    // Without a hook the counts simply stay at zero and there is nothing to undo.
    if (hook_) UnhookWindowsHookEx(hook_);
  }
  // A copy would remove the same hook a second time.
  MessageCount(const MessageCount&) = delete;
  MessageCount& operator=(const MessageCount&) = delete;
  // Per repaint, of `repaints`.
  [[nodiscard]] PaintMessages per(int repaints) const {
    // Whole-number division drops the rest: 50 paints over 20 repaints show as 2, and fewer than
    // 20 stray messages show as 0.
    return {counted.paint / repaints, counted.erase / repaints, counted.frame / repaints,
            counted.other / repaints};
  }

 private:
  HHOOK hook_;
};

// Takes its own copy, so sorting leaves the caller's order alone. An even count gives the upper of
// the two middle values: 1, 2, 3, 4 gives 3.
double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

std::string besideThisProgram(const char* name) {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path);
  // Keeps the trailing separator, so the name can be appended directly. With no separator, npos +
  // 1 wraps to 0 and the whole string goes, leaving the bare name.
  folder.erase(folder.find_last_of("\\/") + 1);
  return folder + name;
}

// The defaults stand when the helper does not start or prints no usable line: 0 ms and not in the
// foreground.
struct OutsideRepaint {
  double ms = 0;
  bool foreground = false;
  bool measured = false;
};

// The helper process repaints the window; this thread keeps answering its paint messages.
OutsideRepaint repaintFromOutside(HWND window) {
  OutsideRepaint result;
  std::atomic<bool> done{false};
  // The helper's repaint waits for the window's thread to paint. If that thread sat in readLine,
  // each process would wait for the other, so a second thread does the reading.
  std::thread reader([&] {
    testsupport::ChildProcess helper(
        besideThisProgram("bench_paint_helper.exe"),
        std::to_string(reinterpret_cast<std::uintptr_t>(window)) + " " + std::to_string(kRepaints));
    std::string line;
    if (helper.started() && helper.readLine(line)) {
      int foreground = 0;
      // The helper prints one line such as "12.345 1": its median in milliseconds, then the
      // foreground flag. Both fields must convert for the result to count as measured.
      result.measured = std::sscanf(line.c_str(), "%lf %d", &result.ms, &foreground) == 2;
      result.foreground = foreground != 0;
    }
    helper.waitForExit(10000);
    done = true;
  });
  testsupport::waitUntil([&done] { return done.load(); }, 120000);
  // The reader writes to result and done by reference, so it must have ended before they leave
  // scope.
  reader.join();
  return result;
}

// Windows may refuse SetForegroundWindow, so the answer comes from asking which window is in front
// after the activation messages had 50 ms to be handled.
bool activate(HWND window) {
  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);
  SetActiveWindow(window);
  testsupport::pumpFor(50);
  return GetForegroundWindow() == window;
}

struct InsideRound {
  double insideMs = 0;
  OutsideRepaint outside;
  bool active = false;
  PaintMessages insideMessages, outsideMessages;
};

InsideRound measureWindow(HWND window) {
  InsideRound round;
  round.active = activate(window);
  {
    // The enclosing block removes this hook and saves its counts before the next MessageCount
    // zeroes them.
    const MessageCount count;
    round.insideMs =
        medianMs(kRepaints, [window] { RedrawWindow(window, nullptr, nullptr, kFullRepaint); });
    round.insideMessages = count.per(kRepaints);
  }
  // The helper also sends a WM_NULL after each repaint, which lands among the other messages of
  // this count.
  const MessageCount count;
  round.outside = repaintFromOutside(window);
  round.outsideMessages = count.per(kRepaints);
  return round;
}

InsideRound plainRound() {
  const HWND window = createPlainMainControlsWindow();
  if (!window) return {};
  const InsideRound round = measureWindow(window);
  destroyMainControlsWindow(window);
  return round;
}

InsideRound skinnedRound() {
  initGlobals();
  const HWND window = createMainWindow(GetModuleHandleA(nullptr));
  if (!window) return {};
  ShowWindow(window, SW_SHOW);
  // The first paint is done here, ahead of the timed repaints.
  UpdateWindow(window);
  const InsideRound round = measureWindow(window);
  DestroyWindow(window);
  testsupport::pumpMessages();
  releaseGlobals();
  // The destroyed main window posted its quit message.
  MSG quit;
  // Taken out of the queue so that the next round's message loops do not meet it.
  PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
  return round;
}

// A real program, launched: its process, and its main window once shown.
struct Launched {
  // Owns the process handle; empty when the launch failed, which is what close() tests.
  KernelHandle process;
  DWORD id = 0;
  // Stays null when no visible main window was found within 30 seconds.
  HWND window = nullptr;
  double createdMs = 0;  // launch to the main window made (not yet shown)
  double shownMs = 0;    // launch to the main window visible
  double paintedMs = 0;  // launch to the main window visible and its thread answering
  double idleMs = 0;     // launch to the program waiting for input, its first paint done
};

// Other processes, this benchmark among them, can have top-level windows of the same class, so
// each match is checked against the process id. Passing the last match back to FindWindowExA
// continues the walk after it.
HWND mainWindowOf(DWORD processId) {
  for (HWND window = FindWindowExA(nullptr, nullptr, kMainWindowClass, nullptr); window;
       window = FindWindowExA(nullptr, window, kMainWindowClass, nullptr)) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == processId) return window;
  }
  return nullptr;
}

Launched launch(const std::string& program) {
  Launched launched;
  std::string folder = program.substr(0, program.find_last_of("\\/") + 1);
  // The quotes keep a path with spaces together as one argument.
  std::string commandLine = "\"" + program + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  const double start = nowMs();
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      folder.c_str(), &startup, &info))
    return launched;
  launched.process.reset(info.hProcess);
  CloseHandle(info.hThread);
  launched.id = info.dwProcessId;
  const double deadline = start + 30000;
  // Polls about once a millisecond, so the created and shown times are no finer than that. A
  // window already visible when first seen gets nearly equal values for both.
  while (nowMs() < deadline) {
    const HWND window = mainWindowOf(launched.id);
    // Zero means not yet seen, so only the first sighting is recorded.
    if (window && !launched.createdMs) launched.createdMs = nowMs() - start;
    if (window && IsWindowVisible(window)) {
      launched.window = window;
      break;
    }
    Sleep(1);
  }
  // After a timeout this holds roughly 30000, while paintedMs and idleMs keep their 0.
  launched.shownMs = nowMs() - start;
  if (!launched.window) return launched;
  // The program answers once it has left its first paint for its message loop.
  DWORD_PTR answer = 0;
  SendMessageTimeoutA(launched.window, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &answer);
  launched.paintedMs = nowMs() - start;
  // A thread answers sent messages inside its paints too; it waits for input only once the
  // start-up, the first paint included, is done.
  WaitForInputIdle(launched.process.get(), 30000);
  launched.idleMs = nowMs() - start;
  return launched;
}

// Asks politely with WM_CLOSE and ends the process by force only after 15 seconds. Waiting for the
// exit keeps this program from running beside the next one launched.
void close(Launched& launched) {
  if (!launched.process) return;
  if (launched.window) PostMessageA(launched.window, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(launched.process.get(), 15000) != WAIT_OBJECT_0) {
    TerminateProcess(launched.process.get(), 9);
    WaitForSingleObject(launched.process.get(), 10000);
  }
}

// Holds the figures only; the process handle stays with Launched and is released when programRound
// returns.
struct ProgramRound {
  double createdMs = 0, shownMs = 0, paintedMs = 0, idleMs = 0;
  OutsideRepaint outside;
};

ProgramRound programRound(const std::string& program) {
  ProgramRound round;
  Launched launched = launch(program);
  round.createdMs = launched.createdMs;
  round.shownMs = launched.shownMs;
  round.paintedMs = launched.paintedMs;
  round.idleMs = launched.idleMs;
  if (launched.window) {
    // What the launch itself left to do is not counted with the repaints.
    Sleep(300);
    round.outside = repaintFromOutside(launched.window);
  }
  close(launched);
  return round;
}

void printRatio(const char* label, double ratio) {
  std::printf("paint: %-58s %8.2f\n", label, ratio);
}

void insideAndOutside() {
  std::vector<double> plainInside, plainOutside, skinnedInside, skinnedOutside;
  bool active = true, foreground = true;
  // Declared outside the loop because the message counts printed below are those of the last
  // round.
  InsideRound plain, skinned;
  for (int i = 0; i < rounds(); ++i) {
    // Plain and skinned take turns within each round, so a slow change in the machine's load falls
    // on both rather than on one.
    plain = plainRound();
    skinned = skinnedRound();
    plainInside.push_back(plain.insideMs);
    plainOutside.push_back(plain.outside.ms);
    skinnedInside.push_back(skinned.insideMs);
    skinnedOutside.push_back(skinned.outside.ms);
    active = active && plain.active && skinned.active;
    foreground = foreground && plain.outside.foreground && skinned.outside.foreground;
  }
  // Medians over the rounds of values that are themselves medians of many repaints, so one
  // disturbed round moves them little.
  const double pi = median(plainInside), po = median(plainOutside);
  const double si = median(skinnedInside), so = median(skinnedOutside);
  std::printf("paint: the windows were %s the foreground window\n",
              active && foreground ? "each" : "NOT ALWAYS");
  printFigure("repaint with the frame, from inside, plain window", pi);
  printFigure("repaint with the frame, from inside, skinned main window", si);
  printFigure("repaint with the frame, from another process, plain window", po);
  printFigure("repaint with the frame, from another process, skinned window", so);
  const auto messages = [](const char* label, const PaintMessages& m) {
    std::printf("paint: %-40s WM_PAINT %3d, WM_ERASEBKGND %3d, WM_NCPAINT %3d, others %3d\n", label,
                m.paint, m.erase, m.frame, m.other);
  };
  messages("messages per repaint, inside, plain:", plain.insideMessages);
  messages("messages per repaint, inside, skinned:", skinned.insideMessages);
  messages("messages per repaint, outside, plain:", plain.outsideMessages);
  messages("messages per repaint, outside, skinned:", skinned.outsideMessages);
  // Above 1 the skin is slower: 12 ms against 10 ms prints 1.20.
  printRatio("ratio skinned / plain, from inside (goal: at most 1.0)", si / pi);
  printRatio("ratio skinned / plain, from another process (goal: at most 1.0)", so / po);
}

void programs(const char* skinnedProgram, const char* plainProgram) {
  std::vector<ProgramRound> plain, skinned;
  for (int i = 0; i < rounds(); ++i) {
    plain.push_back(programRound(plainProgram));
    skinned.push_back(programRound(skinnedProgram));
  }
  // The field argument is a small function that picks one time out of a round. The parameter named
  // rounds hides the function of that name here, as the loop variable does further down.
  const auto figure = [](const std::vector<ProgramRound>& rounds, auto field) {
    std::vector<double> values;
    for (const ProgramRound& round : rounds) values.push_back(field(round));
    return median(values);
  };
  const auto created = [](const ProgramRound& r) { return r.createdMs; };
  const auto shown = [](const ProgramRound& r) { return r.shownMs; };
  const auto painted = [](const ProgramRound& r) { return r.paintedMs; };
  const auto idle = [](const ProgramRound& r) { return r.idleMs; };
  const auto outside = [](const ProgramRound& r) { return r.outside.ms; };
  // One round out of the foreground is enough to turn this false, and so is a program whose window
  // never showed, as its repaint was not run.
  bool foreground = true;
  for (const auto* rounds : {&plain, &skinned})
    for (const ProgramRound& round : *rounds) foreground = foreground && round.outside.foreground;
  std::printf("paint: the programs' main windows were %s the foreground window\n",
              foreground ? "each" : "NOT ALWAYS");
  printFigure("programs: launch to the main window made, plain", figure(plain, created));
  printFigure("programs: launch to the main window made, skinned", figure(skinned, created));
  printFigure("programs: launch to the main window shown, plain", figure(plain, shown));
  printFigure("programs: launch to the main window shown, skinned", figure(skinned, shown));
  printFigure("programs: launch to shown and answering, plain", figure(plain, painted));
  printFigure("programs: launch to shown and answering, skinned", figure(skinned, painted));
  printFigure("programs: launch to waiting for input, plain", figure(plain, idle));
  printFigure("programs: launch to waiting for input, skinned", figure(skinned, idle));
  printFigure("programs: repaint with the frame from outside, plain", figure(plain, outside));
  printFigure("programs: repaint with the frame from outside, skinned", figure(skinned, outside));
  printRatio("programs: ratio start-up to shown (goal: at most 1.05)",
             figure(skinned, shown) / figure(plain, shown));
  printRatio("programs: ratio start-up to shown and answering",
             figure(skinned, painted) / figure(plain, painted));
  printRatio("programs: ratio start-up to waiting for input",
             figure(skinned, idle) / figure(plain, idle));
  printRatio("programs: ratio repaint from outside (goal: at most 1.0)",
             figure(skinned, outside) / figure(plain, outside));
}

}  // namespace

bool benchAsTheSystemAsks() {
  insideAndOutside();
  const char* skinnedProgram = std::getenv("QV_BENCH_PROGRAM");
  const char* plainProgram = std::getenv("QV_BENCH_PLAIN_PROGRAM");
  // Both paths are needed, as the figures are ratios between the two programs; an empty variable
  // counts as unset.
  if (skinnedProgram && *skinnedProgram && plainProgram && *plainProgram)
    programs(skinnedProgram, plainProgram);
  else
    std::printf("paint: programs not compared (QV_BENCH_PROGRAM, QV_BENCH_PLAIN_PROGRAM unset)\n");
  // This section compares no skin accounting, so the figures never change the result.
  return true;
}
