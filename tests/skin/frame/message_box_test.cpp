// Skinned message boxes on real boxes: registration and geometry, results, keys, the fade-in, the
// hooks of boxes in a row and of a box inside a box, the close button and caption, the statics
// and the owner-drawn buttons, and the accounting after a box has come and gone.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include "skin/controls/button_skin.h"
#include "skin/core/pictures.h"
#include "skin/core/skin_registry.h"
#include "skin/core/skin_state.h"
#include "skin/core/window_props.h"
#include "skin/frame/message_box_fade.h"
#include "skin/frame/message_box_hook.h"
#include "skin/frame/message_box_paint.h"
#include "skin/frame/skin_theme.h"
#include "skin/support/box_script.h"
#include "skin/support/skin_test_support.h"
#include "support/wait.h"
#include "text/thread_start.h"

namespace {

constexpr const char* kText = "获取下载地址失败！";
constexpr const char* kCaption = "提示信息";
// The id under which GetDlgItem finds the text static; the icon static is reached by walking the
// children instead.
constexpr int kTextStaticId = 0xFFFF;

class SkinnedMessageBox : public testing::Test {
 protected:
  // Runs once per suite, and again for MessageBoxAnswers, which inherits it.
  static void SetUpTestSuite() {
    ensureSkinModule();
    setSkinTheme({.pictureBytes = skinPicture(SkinPicture::Theme), .mode = kImageStretched});
  }
  // Checked after each test, so a hook or fade thread left behind is reported by the test that
  // left it.
  void TearDown() override {
    EXPECT_EQ(installedMessageBoxHooks(), 0);
    EXPECT_EQ(runningFadeThreads(), 0);
  }
};

// Yields 0 when the call fails, for instance on a window already destroyed, so callers read 0 as
// not visible.
BYTE alphaOf(HWND box) {
  BYTE alpha = 0;
  DWORD flags = 0;
  GetLayeredWindowAttributes(box, nullptr, &alpha, &flags);
  return alpha;
}

// Callers take a null result to mean that the box is not skinned.
SkinWindowRecord* recordOf(HWND box) { return skinRecordAt(frameIndexOf(box)); }

// MessageBoxExA blocks until the box closes, so the script has to exist first; its timer is
// dispatched by the box's own loop. One is subtracted to match skinnedMessageBox: IDOK, which is
// 1, becomes 0.
int showSystemBox(const char* text, UINT type, const BoxStep& step) {
  BoxScript script(step);
  return MessageBoxExA(nullptr, text, kCaption, type, 0) - 1;
}

int showSkinnedBox(const char* text, UINT type, const BoxStep& step, HWND owner = nullptr) {
  BoxScript script(step);
  return skinnedMessageBox(owner, text, type, kCaption);
}

// The box has faded in completely: it has been painted and shown.
bool shown(HWND box) { return box && (!recordOf(box) || alphaOf(box) == 240); }

// A step that presses a button once the box has faded in.
BoxStep closeWhenShown(int button) {
  // Captured by value, because the step outlives this call. Returning false leaves the script
  // pending, so the timer tries again on a later tick.
  return [button](HWND box) {
    if (!shown(box)) return false;
    clickBoxButton(box, button);
    return true;
  };
}

POINT windowOrigin(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return {rect.left, rect.top};
}

// Hit tests and non-client mouse messages carry screen coordinates, so an offset from the box's
// window corner is moved by the box's position: 40, 10 in a box at 100, 200 gives 140, 210.
LPARAM screenPoint(HWND box, int x, int y) {
  const POINT origin = windowOrigin(box);
  return MAKELPARAM(origin.x + x, origin.y + y);
}

// The pixel of a window as it shows (its own DC), and of the box's back buffer at the same place.
COLORREF shownPixel(HWND window, int x, int y) {
  const HDC dc = GetDC(window);
  const COLORREF pixel = pixelAt(dc, x, y);
  ReleaseDC(window, dc);
  return pixel;
}

// The back buffer counts from the box's window corner and x, y from the child's, so the child's
// place in the box is added. With the box at 100, 200 and the child at 130, 260, the point 5, 4 is
// read at 35, 64. The box must have a record.
COLORREF backPixel(HWND box, HWND child, int x, int y) {
  const POINT box0 = windowOrigin(box), child0 = windowOrigin(child);
  return pixelAt(recordOf(box)->backBuffer.dc(), child0.x - box0.x + x, child0.y - box0.y + y);
}

// Client offset of a child inside its window rectangle.
POINT clientOffset(HWND window) {
  POINT client{0, 0};
  ClientToScreen(window, &client);
  const POINT origin = windowOrigin(window);
  return {client.x - origin.x, client.y - origin.y};
}

}  // namespace

TEST_F(SkinnedMessageBox, IsSixPixelsWiderWithOneCloseButtonRoundedCornersAndRegisteredWhileOpen) {
  SIZE systemSize{}, systemText{};
  // The system's own box with the same text and type is measured first, as the baseline for the
  // sizes below.
  showSystemBox(kText, MB_OK | MB_ICONINFORMATION, [&](HWND box) {
    if (!box) return false;
    systemSize = windowSizeOf(box);
    systemText = windowSizeOf(GetDlgItem(box, kTextStaticId));
    clickBoxButton(box, IDOK);
    return true;
  });

  // The window count is compared with this value rather than with zero, so windows registered
  // earlier do not matter.
  const int before = skinWindowCount();
  SIZE size{}, textSize{};
  int countWhileOpen = 0, buttons = 0, kind = -1;
  bool cornerOutside = false, centreInside = false, layered = false, invisibleAtFirst = false;
  const int result = showSkinnedBox(kText, MB_OK | MB_ICONINFORMATION, [&](HWND box) {
    if (!box) return false;
    SkinWindowRecord* record = recordOf(box);
    if (!record) return true;
    // Latched on the first tick that sees the box below full alpha; later ticks, with the fade
    // complete, cannot clear it.
    if (!invisibleAtFirst) invisibleAtFirst = alphaOf(box) < 240;
    if (!shown(box)) return false;
    countWhileOpen = skinWindowCount();
    size = windowSizeOf(box);
    textSize = windowSizeOf(GetDlgItem(box, kTextStaticId));
    buttons = static_cast<int>(record->captionButtons.size());
    if (buttons == 1) kind = record->captionButtons.front().kind;
    // GetWindowRgn copies into a region that must already exist, and returns ERROR for a window
    // without one. In that case both flags stay false and the expectations fail.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    if (GetWindowRgn(box, region) != ERROR) {
      // Region points count from the window's corner. A rounded region leaves out 0, 0 but must
      // still reach the last column at half height, which shows that it was made for the widened
      // box.
      cornerOutside = !PtInRegion(region, 0, 0);
      centreInside = PtInRegion(region, size.cx / 2, size.cy / 2) &&
                     PtInRegion(region, size.cx - 1, size.cy / 2);
    }
    DeleteObject(region);
    layered = (GetWindowLongPtrA(box, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
    clickBoxButton(box, IDOK);
    return true;
  });

  EXPECT_EQ(result, 0);
  EXPECT_EQ(size.cx, systemSize.cx + 6);
  EXPECT_EQ(size.cy, systemSize.cy);
  EXPECT_EQ(textSize.cx, systemText.cx + 6);
  EXPECT_EQ(countWhileOpen, before + 1);
  EXPECT_EQ(buttons, 1);
  EXPECT_EQ(kind, kCaptionClose);
  EXPECT_TRUE(cornerOutside);
  EXPECT_TRUE(centreInside);
  EXPECT_TRUE(layered);
  EXPECT_TRUE(invisibleAtFirst);
  EXPECT_EQ(skinWindowCount(), before);
}

// How a box is answered: a button pressed, or a key given to the focused control.
struct Answer {
  const char* name;
  UINT type;
  int button;  // 0: press `key` instead
  WPARAM key;
};

class MessageBoxAnswers : public SkinnedMessageBox, public testing::WithParamInterface<Answer> {};

bool answer(HWND box, const Answer& how) {
  // Keys are posted, not sent, so that the box's modal loop fetches them and can turn Enter and
  // Escape into dialog commands. GetFocus works here because steps run on the box's thread.
  if (how.button) {
    clickBoxButton(box, how.button);
  } else {
    const HWND focus = GetFocus();
    const HWND target = focus && IsChild(box, focus) ? focus : box;
    PostMessageA(target, WM_KEYDOWN, how.key, 1);
    // The top two bits mark a key that was down and is now released; the low 1 is the repeat
    // count.
    PostMessageA(target, WM_KEYUP, how.key, 0xC0000001);
  }
  return true;
}

TEST_P(MessageBoxAnswers, ReturnWhatTheSystemBoxReturnsMinusOne) {
  const Answer how = GetParam();
  // The system's box gets the same answer first and serves as the reference, so the table needs no
  // expected results for keys.
  const int system =
      showSystemBox(kText, how.type, [&](HWND box) { return box && answer(box, how); });
  // Recorded separately, because shown() also accepts a box that has no record.
  bool skinned = false;
  const int result = showSkinnedBox(kText, how.type, [&](HWND box) {
    if (!shown(box)) return false;
    skinned = recordOf(box) != nullptr;
    return answer(box, how);
  });
  EXPECT_TRUE(skinned);
  EXPECT_EQ(result, system);
  // Only a pressed button has a result known in advance: IDNO is 7, so 6 is expected.
  if (how.button) {
    EXPECT_EQ(result, how.button - 1);
  }
}

// The name becomes the suffix of the test's name, so each must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    ButtonsAndKeys, MessageBoxAnswers,
    testing::Values(Answer{"OkPressed", MB_OK, IDOK, 0},
                    Answer{"CancelPressed", MB_OKCANCEL, IDCANCEL, 0},
                    Answer{"NoPressed", MB_YESNO, IDNO, 0}, Answer{"OkEnter", MB_OK, 0, VK_RETURN},
                    Answer{"OkEscape", MB_OK, 0, VK_ESCAPE},
                    Answer{"OkCancelEnter", MB_OKCANCEL, 0, VK_RETURN},
                    Answer{"OkCancelEscape", MB_OKCANCEL, 0, VK_ESCAPE},
                    Answer{"YesNoCancelSecondEnter", MB_YESNOCANCEL | MB_DEFBUTTON2, 0, VK_RETURN},
                    Answer{"YesNoCancelEscape", MB_YESNOCANCEL, 0, VK_ESCAPE}),
    [](const testing::TestParamInfo<Answer>& info) { return std::string(info.param.name); });

TEST_F(SkinnedMessageBox, FadesInToAlpha240InTenSteps) {
  // The table is checked before the real fade, because the timing check at the end adds up its
  // delays.
  const auto steps = messageBoxFadeSteps();
  int total = 0;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    total += steps[i].delayMs;
    EXPECT_EQ(steps[i].alpha, 24 * (i + 1));
  }
  EXPECT_EQ(total, 225);

  // The alpha as another thread sees it change.
  std::atomic<HWND> watched{nullptr};
  std::atomic<bool> stop{false};
  // Both vectors are filled by the watcher alone and read only after the join, so they need no
  // lock. They grow together: an index into one fits the other.
  std::vector<int> seen;
  std::vector<DWORD> seenAt;  // when each value was first read
  std::thread watcher([&] {
    int last = -1;
    while (!stop) {
      if (const HWND box = watched.load()) {
        const int alpha = alphaOf(box);
        if (alpha != last) {
          seen.push_back(alpha);
          seenAt.push_back(GetTickCount());
          last = alpha;
          // The fade has ended; the box is closed next and its alpha reads 0 from then on.
          if (alpha == 240) break;
        }
      }
      Sleep(1);
    }
  });
  showSkinnedBox(kText, MB_OK, [&](HWND box) {
    if (!box) return false;
    // Published on the first tick that finds the box, so that the watcher sees the early steps
    // too.
    watched = box;
    if (alphaOf(box) < 240) return false;
    clickBoxButton(box, IDOK);
    return true;
  });
  // Needed when the watcher has not ended by itself at 240; without it the join could wait
  // forever.
  stop = true;
  watcher.join();

  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), 240);
  // Polling can miss a step, so three values are enough, not ten. Those seen must be multiples of
  // 24 in rising order; a leading 0, read before the first step, passes as well.
  EXPECT_GE(seen.size(), 3U);
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i] % 24, 0) << seen[i];
    if (i > 0) EXPECT_GT(seen[i], seen[i - 1]);
  }
  // From the first step seen to the last, the fade waits out the steps' delays in between: a
  // fade that jumps to 240 at once, or skips its waits, ends too early.
  const auto first = std::find_if(seen.begin(), seen.end(), [](int alpha) { return alpha > 0; });
  ASSERT_NE(first, seen.end());
  // Also the index of the step after the one seen, since alpha 24 belongs to steps[0]. If 72 is
  // seen first, this is 3 and the delays from steps[3] onwards are added up.
  const std::size_t firstStep = static_cast<std::size_t>(*first / 24);  // 1 for alpha 24
  int waited = 0;
  for (std::size_t i = firstStep; i < steps.size(); ++i) waited += steps[i].delayMs;
  const DWORD took = seenAt.back() - seenAt[static_cast<std::size_t>(first - seen.begin())];
  std::printf("fade: %zu alpha values seen, %lu ms from %d to 240 (the steps wait %d ms)\n",
              seen.size(), static_cast<unsigned long>(took), *first, waited);
  // The margin allows for the coarse ticks of GetTickCount and for a first step read late: a wait
  // of 200 ms passes from 155 ms.
  EXPECT_GE(static_cast<int>(took), waited * 8 / 10 - 5);
}

TEST_F(SkinnedMessageBox, TwoBoxesInARowClosedDuringTheirFadeEachHookRegisterAndGo) {
  const int before = skinWindowCount();
  // The second round shows that a hook can be installed again after the first one has gone.
  for (int i = 0; i < 2; ++i) {
    int whileOpen = 0;
    // Starts above any alpha the check accepts, so a step that never ran fails it.
    int alphaAtClose = 255;
    const int result = showSkinnedBox(kText, MB_OK, [&](HWND box) {
      if (!box) return false;
      whileOpen = skinWindowCount();
      alphaAtClose = alphaOf(box);
      // Sent rather than posted, so the box is told to end within this step, while its fade is
      // still under way.
      SendMessageA(box, WM_COMMAND, IDOK, 0);
      return true;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(whileOpen, before + 1) << "box " << i;
    EXPECT_LT(alphaAtClose, 240) << "box " << i;
    EXPECT_EQ(skinWindowCount(), before);
    EXPECT_EQ(installedMessageBoxHooks(), 0);
    EXPECT_EQ(runningFadeThreads(), 0);
  }
}

TEST_F(SkinnedMessageBox, ABoxShownFromInsideABoxIsSkinnedAndFadesInToo) {
  const int before = skinWindowCount();
  int inner = -5, whileBothOpen = 0;
  bool outerSkinned = false, innerSkinned = false;
  BYTE innerAlpha = 0;
  const int outer = showSkinnedBox(kText, MB_OK, [&](HWND outerBox) {
    if (!shown(outerBox)) return false;
    outerSkinned = recordOf(outerBox) != nullptr;
    {
      // This script lies on top of the outer one, so the timer serves it while the outer step is
      // still running. Until the inner box is up it may be handed the outer box, which it must
      // leave alone.
      BoxScript script([&](HWND box) {
        if (!box || box == outerBox) return false;
        // Written again on each tick until the fade is complete, so the values from the last tick
        // count.
        innerSkinned = recordOf(box) != nullptr;
        whileBothOpen = skinWindowCount();
        if (alphaOf(box) < 240) return false;
        innerAlpha = alphaOf(box);
        clickBoxButton(box, IDCANCEL);
        return true;
      });
      inner =
          skinnedMessageBox(outerBox, "请输入歌单地址或艺人MV页面地址！", MB_OKCANCEL, kCaption);
    }
    // Reached only after the inner box has returned and its script has gone.
    clickBoxButton(outerBox, IDOK);
    return true;
  });
  EXPECT_EQ(outer, 0);
  // IDCANCEL is 2, less one.
  EXPECT_EQ(inner, 1);
  EXPECT_TRUE(outerSkinned);
  EXPECT_TRUE(innerSkinned);
  EXPECT_EQ(whileBothOpen, before + 2);
  EXPECT_EQ(innerAlpha, 240);
  EXPECT_EQ(skinWindowCount(), before);
}

TEST_F(SkinnedMessageBox, ABoxThatNeverOpensLeavesNoHookInstalled) {
  const int before = skinWindowCount();
  // An owner that is no window: the system refuses the box.
  const int result = skinnedMessageBox(reinterpret_cast<HWND>(0x7FFF0), kText, MB_OK, kCaption);
  EXPECT_LT(result, 0);
  EXPECT_EQ(installedMessageBoxHooks(), 0);
  EXPECT_EQ(skinWindowCount(), before);
}

TEST_F(SkinnedMessageBox, ABoxFromAnotherThreadIsTheSystemsOwn) {
  const int before = skinWindowCount();
  int result = -5;
  // No script is used, since its timer would belong to the test's thread and not to the worker's.
  // The caption differs from the other tests' so that the box can be found by it.
  std::thread worker([&] { result = skinnedMessageBox(nullptr, kText, MB_OK, "别的线程"); });
  HWND box = nullptr;
  ASSERT_TRUE(testsupport::waitUntil(
      [&] {
        box = FindWindowA("#32770", "别的线程");
        return box && IsWindowVisible(box);
      },
      10000));
  // Gives a late registration or fade time to show before the checks that expect none.
  testsupport::pumpFor(200);
  EXPECT_EQ(readProp(box, prop::kIndex), 0);
  EXPECT_EQ(GetWindowLongPtrA(box, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  EXPECT_EQ(skinWindowCount(), before);
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  worker.join();
  // The result is one less than the button's id here as well, although the box is not skinned.
  EXPECT_EQ(result, 0);
}

TEST_F(SkinnedMessageBox, CloseButtonHoversRedAndClosesOnReleaseOnly) {
  const int system = showSystemBox(
      kText, MB_OK, [](HWND box) { return box && PostMessageA(box, WM_CLOSE, 0, 0); });
  // Set to 1 once the release has been posted. The step never reports that it is done, so a box
  // that the release fails to close runs into the script's timeout and fails the test.
  int stage = 0;
  COLORREF normal = 0, hovered = 0, hoveredOnScreen = 0, left = 0;
  LRESULT closeHit = 0, captionHit = 0, clientHit = 0;
  bool openAfterPress = false;
  const int result = showSkinnedBox(kText, MB_OK, [&](HWND box) {
    if (!box) return false;
    if (stage == 1) return false;  // the release is on its way
    if (!shown(box)) return false;
    SkinWindowRecord* record = recordOf(box);
    const SIZE size = windowSizeOf(box);
    const LPARAM onClose = screenPoint(box, record->stripX + 12, 10);
    closeHit = SendMessageA(box, WM_NCHITTEST, 0, onClose);
    captionHit = SendMessageA(box, WM_NCHITTEST, 0, screenPoint(box, 40, 10));
    clientHit = SendMessageA(box, WM_NCHITTEST, 0, screenPoint(box, 40, 40));
    // A point of the button away from its glyph.
    const RECT b = messageBoxCloseRect(size.cx);
    const int x = b.left + 3, y = b.bottom - 3;
    const HDC back = record->backBuffer.dc();
    // The messages below are sent, so each has been handled when the next pixel is read from the
    // same back buffer.
    normal = pixelAt(back, x, y);
    SendMessageA(box, WM_NCMOUSEMOVE, HTCLOSE, onClose);
    hovered = pixelAt(back, x, y);
    // A window DC has its origin at the window's corner, as the back buffer does, so the same x
    // and y apply.
    const HDC screen = GetWindowDC(box);
    hoveredOnScreen = pixelAt(screen, x, y);
    ReleaseDC(box, screen);
    // Moving on to the caption has to bring back the normal look, which is compared below.
    SendMessageA(box, WM_NCMOUSEMOVE, HTCAPTION, screenPoint(box, 40, 10));
    left = pixelAt(back, x, y);
    SendMessageA(box, WM_NCMOUSEMOVE, HTCLOSE, onClose);
    SendMessageA(box, WM_NCLBUTTONDOWN, HTCLOSE, onClose);
    openAfterPress = IsWindowVisible(box) != FALSE;
    // Posted, so that it is handled only after this step has returned.
    PostMessageA(box, WM_NCLBUTTONUP, HTCLOSE, onClose);
    stage = 1;
    return false;
  });
  EXPECT_EQ(closeHit, HTCLOSE);
  EXPECT_EQ(captionHit, HTCAPTION);
  EXPECT_EQ(clientHit, HTCLIENT);
  EXPECT_GT(red(hovered), blue(hovered) + 40) << std::hex << hovered;
  EXPECT_EQ(hoveredOnScreen, hovered);
  EXPECT_GT(colourDistance(normal, hovered), 40);
  EXPECT_EQ(left, normal);
  EXPECT_TRUE(openAfterPress);
  EXPECT_EQ(result, system);
}

TEST_F(SkinnedMessageBox, DraggingTheCaptionMovesTheBox) {
  // Set by the input thread and polled by the step. Declared before the thread object and joined
  // below, so the reference the thread holds stays valid.
  std::atomic<bool> dragged{false};
  std::thread input;
  POINT start{}, end{};
  const int result = showSkinnedBox(kText, MB_OK, [&](HWND box) {
    if (!shown(box)) return false;
    // A joinable thread means the drag has already begun; later ticks skip this part and wait for
    // it to finish. The step must return meanwhile, because the box's loop has to take the input.
    if (!input.joinable()) {
      start = windowOrigin(box);
      // Real pointer input, as a person drags: press in the caption band, move, release. Like a
      // person, the hand waits to see the box follow before it moves on: input sent faster than
      // a loaded machine repaints the box lands outside it before the move loop has the capture,
      // and a release lost that way leaves the loop waiting for a button that is already up.
      const DWORD boxThread = GetWindowThreadProcessId(box, nullptr);
      input = std::thread([&dragged, box, boxThread, start] {
        // Asks about the box's thread from outside, as the input thread has no windows of its own
        // to ask about.
        const auto inMoveLoop = [boxThread] {
          GUITHREADINFO info{.cbSize = sizeof(GUITHREADINFO)};
          return GetGUIThreadInfo(boxThread, &info) && (info.flags & GUI_INMOVESIZE) != 0;
        };
        const auto waitFor = [](const auto& condition) {
          // The signed difference still works when the tick count wraps. After five seconds the
          // wait gives up and the drag goes on, leaving it to the final position checks to fail.
          for (const DWORD until = GetTickCount() + 5000;
               !condition() && static_cast<LONG>(GetTickCount() - until) < 0;)
            Sleep(5);
        };
        const int x = start.x + 60, y = start.y + 12;
        SetCursorPos(x, y);
        Sleep(50);
        mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
        waitFor(inMoveLoop);
        for (int i = 1; i <= 10; ++i) {
          // Ten moves of 4 and 3 pixels add up to the 40 and 30 expected at the end.
          SetCursorPos(x + 4 * i, y + 3 * i);
          mouse_event(MOUSEEVENTF_MOVE, 0, 0, 0, 0);
          waitFor([&] {
            const POINT now = windowOrigin(box);
            return now.x == start.x + 4 * i && now.y == start.y + 3 * i;
          });
        }
        mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
        // The position is final, and a click can reach the button, only after the move loop has
        // ended.
        waitFor([&] { return !inMoveLoop(); });
        dragged = true;
      });
      return false;
    }
    if (!dragged) return false;
    end = windowOrigin(box);
    clickBoxButton(box, IDOK);
    return true;
  });
  // Needed even if the box ended early: destroying a std::thread that is still joinable terminates
  // the program.
  if (input.joinable()) input.join();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(end.x - start.x, 40);
  EXPECT_EQ(end.y - start.y, 30);
}

TEST_F(SkinnedMessageBox, StaticsShowTheTextWithItsGlowAndABlankTextOnlyTheBackground) {
  struct Seen {
    int darkPixels = 0;
    int widestGapBetweenLines = 0;  // pixels between two rows with text
    int differentFromBackground = 0;
    int samples = 0;
    int iconPixelsChanged = 0;
  };
  // Repaints the box and samples every second pixel of the text static in both directions,
  // comparing what shows with the back buffer behind it.
  const auto look = [](HWND box, bool withIcon) {
    Seen seen;
    // Paints at once, children included, so the pixels read below are current.
    RedrawWindow(box, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    const HWND text = GetDlgItem(box, kTextStaticId);
    RECT client{};
    GetClientRect(text, &client);
    const POINT offset = clientOffset(text);
    int lastTextRow = -1;
    for (int y = 0; y < client.bottom; y += 2) {
      bool textInRow = false;
      for (int x = 0; x < client.right; x += 2) {
        const COLORREF pixel = shownPixel(text, x, y);
        ++seen.samples;
        if (red(pixel) < 80 && green(pixel) < 80 && blue(pixel) < 80) {
          ++seen.darkPixels;
          textInRow = true;
        }
        // The static's DC counts from its client corner and backPixel from its window corner,
        // hence the offset. Differences of up to 2 count as equal.
        if (colourDistance(pixel, backPixel(box, text, offset.x + x, offset.y + y)) > 2)
          ++seen.differentFromBackground;
      }
      if (textInRow) {
        // Text rows at 10 and 30 give a gap of 20. The first text row has none before it and only
        // sets the start.
        if (lastTextRow >= 0 && y - lastTextRow > seen.widestGapBetweenLines)
          seen.widestGapBetweenLines = y - lastTextRow;
        lastTextRow = y;
      }
    }
    if (withIcon) {
      // Takes in each static other than the text, over the 32 by 32 pixels of an icon.
      for (HWND child = FindWindowExA(box, nullptr, "Static", nullptr); child;
           child = FindWindowExA(box, child, "Static", nullptr)) {
        if (child == text) continue;
        for (int y = 0; y < 32; y += 2)
          for (int x = 0; x < 32; x += 2)
            if (colourDistance(shownPixel(child, x, y), backPixel(box, child, x, y)) > 30)
              ++seen.iconPixelsChanged;
      }
    }
    return seen;
  };
  Seen withText, blank;
  showSkinnedBox("下载完毕!\n\n以下任务未能完成：\n高清 某个MV", MB_OK | MB_ICONINFORMATION,
                 [&](HWND box) {
                   if (!shown(box)) return false;
                   withText = look(box, true);
                   clickBoxButton(box, IDOK);
                   return true;
                 });
  showSkinnedBox("    ", MB_OK, [&](HWND box) {
    if (!shown(box)) return false;
    blank = look(box, false);
    clickBoxButton(box, IDOK);
    return true;
  });
  EXPECT_GT(withText.darkPixels, 20);
  // The empty line after "下载完毕!" is kept: more than a line's height without text.
  EXPECT_GT(withText.widestGapBetweenLines, 12);
  // More pixels differ than are dark, so something lighter than the letters is drawn as well.
  EXPECT_GT(withText.differentFromBackground, withText.darkPixels);
  EXPECT_GT(withText.iconPixelsChanged, 20);
  // Guards the next check, which an empty static would pass without one pixel being compared.
  EXPECT_GT(blank.samples, 20);
  EXPECT_EQ(blank.differentFromBackground, 0);
}

TEST_F(SkinnedMessageBox, ButtonsAreOwnerDrawnSkinnedPushButtons) {
  // Counted when the box shows, and again after the focus (and with it the default button) has
  // moved on: the dialog changes its push buttons' type as the default moves.
  int owned = 0, registered = 0, total = 0;
  showSkinnedBox(kText, MB_YESNOCANCEL, [&](HWND box) {
    if (!shown(box)) return false;
    SkinWindowRecord* record = recordOf(box);
    for (int pass = 0; pass < 2; ++pass) {
      for (HWND button = FindWindowExA(box, nullptr, "Button", nullptr); button;
           button = FindWindowExA(box, button, "Button", nullptr)) {
        if (!IsWindowVisible(button)) continue;
        ++total;
        // The button types are values and not flags, so the whole masked field is compared.
        if ((GetWindowLongPtrA(button, GWL_STYLE) & BS_TYPEMASK) == BS_OWNERDRAW) ++owned;
        // Index 0 means not found and must be ruled out before the record is read.
        const int index = findRecord(record->buttons, button);
        if (index && recordAt(record->buttons, index)->kind == kPushButton) ++registered;
      }
      // Moves the focus to the next control; being sent, it has taken effect before the second
      // pass.
      SendMessageA(box, WM_NEXTDLGCTL, 0, FALSE);
    }
    clickBoxButton(box, IDYES);
    return true;
  });
  // Three visible buttons, counted in two passes.
  EXPECT_EQ(total, 6);
  EXPECT_EQ(owned, 6);
  EXPECT_EQ(registered, 6);
}

TEST_F(SkinnedMessageBox, TheCaptionShowsTheTitleOnAPaleBand) {
  COLORREF bandTop = 0, body = 0;
  int darkInTitle = 0;
  showSkinnedBox(kText, MB_OK, [&](HWND box) {
    if (!shown(box)) return false;
    const HDC back = recordOf(box)->backBuffer.dc();
    const SIZE size = windowSizeOf(box);
    // One point near the top edge and one 40 pixels above the bottom, both at half width; the sums
    // of their channels are compared as brightness.
    bandTop = pixelAt(back, size.cx / 2, 2);
    body = pixelAt(back, size.cx / 2, size.cy - 40);
    for (int y = 4; y < 24; ++y)
      for (int x = 26; x < 90; ++x) {
        const COLORREF pixel = pixelAt(back, x, y);
        if (red(pixel) < 60 && green(pixel) < 60 && blue(pixel) < 60) ++darkInTitle;
      }
    clickBoxButton(box, IDOK);
    return true;
  });
  EXPECT_GT(red(bandTop) + green(bandTop) + blue(bandTop), red(body) + green(body) + blue(body));
  EXPECT_GT(darkInTitle, 10);
}

TEST_F(SkinnedMessageBox, ABoxOpenedAndClosedLeavesTheAccountingAtItsBaseline) {
  // One box first: whatever the system keeps after its first box is not the skin's.
  showSkinnedBox(kText, MB_OK, closeWhenShown(IDOK));
  // Taken after the warm-up box, so two further boxes must end with exactly the same figures.
  const SkinAccounting before = SkinAccounting::now();
  for (int i = 0; i < 2; ++i) {
    showSkinnedBox(kText, MB_OKCANCEL | MB_ICONINFORMATION, [](HWND box) {
      if (!shown(box)) return false;
      // Puts the close button in its hovered state, so the box is also closed with that state set.
      SendMessageA(box, WM_NCMOUSEMOVE, HTCLOSE, 0);
      RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
      clickBoxButton(box, IDCANCEL);
      return true;
    });
  }
  EXPECT_EQ(SkinAccounting::now(), before);
}

TEST(MessageBoxFade, StopsWhereItStandsAndNeverTouchesTheWindowAgain) {
  const HWND popup = CreateWindowExA(WS_EX_LAYERED, "Static", "", WS_POPUP, 10, 10, 80, 40, nullptr,
                                     nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_TRUE(popup);
  // Starts at alpha 0, so any higher value comes from the fade.
  SetLayeredWindowAttributes(popup, 0, 0, LWA_ALPHA);
  ShowWindow(popup, SW_SHOWNOACTIVATE);
  BYTE stoppedAt = 0;
  {
    MessageBoxFade fade(popup);
    EXPECT_EQ(runningFadeThreads(), 1);
    // Waits for the second step, so that the stop falls in the middle of the fade.
    ASSERT_TRUE(testsupport::waitUntil([&] { return alphaOf(popup) >= 48; }, 3000));
    fade.stop();
    // Read after stop() has returned; the thread count is expected to be zero at once, without
    // waiting.
    stoppedAt = alphaOf(popup);
    EXPECT_EQ(runningFadeThreads(), 0);
  }
  // Longer than the 225 ms of the whole fade, so a thread still at work would have changed the
  // alpha by then.
  testsupport::pumpFor(400);
  // If the fade had already reached 240, an unchanged alpha would prove nothing.
  EXPECT_LT(stoppedAt, 240);
  EXPECT_EQ(alphaOf(popup), stoppedAt);
  DestroyWindow(popup);
}

// A box whose fade thread cannot be started is shown at once, at its full alpha, instead of
// staying invisible while it holds its owner modal.
TEST_F(SkinnedMessageBox, AFadeThatCannotStartShowsTheBoxAtOnce) {
  // Refuses one start of the fade thread; the count is set back to 0 below so that later tests
  // fade normally.
  refuseThreadStartsForTest(ThreadRole::messageBoxFade, 1);
  int firstAlpha = -1;
  const int result = showSkinnedBox(kText, MB_OK | MB_ICONINFORMATION, [&](HWND box) {
    // The fade would begin with the box's first paint.
    if (!box || !recordOf(box) || !recordOf(box)->fade) return false;
    // Read on the first tick that finds the fade object, without waiting for the alpha to rise.
    firstAlpha = alphaOf(box);
    clickBoxButton(box, IDOK);
    return true;
  });
  refuseThreadStartsForTest(ThreadRole::messageBoxFade, 0);
  EXPECT_EQ(result, IDOK - 1);
  EXPECT_EQ(firstAlpha, 240) << "the box was not visible when first seen skinned";
}
