// Addresses dropped on a real main window: a data object of the test's own with text, with a
// browser's link format or with an Internet shortcut on disk, given to the window's drop target the
// way OLE gives it (enter, over, drop), and once through OLE's own drag loop.
#include <windows.h>
#include <ole2.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/batch_parse.h"
#include "app/controls.h"
#include "app/drop_target.h"
#include "app/list_view.h"
#include "app/main_window.h"
#include "batch_window_fixture.h"
#include "site/catalogue.h"
#include "support/files.h"
#include "support/wait.h"

using namespace demosite;
using testsupport::widen;

namespace {

// A data object holding a few formats, each a block of bytes handed out in a fresh global block.
class TestDataObject final : public IDataObject {
 public:
  // Copies the bytes, so the caller's buffer may go away afterwards. The explicit size keeps zeros
  // inside the block.
  void add(CLIPFORMAT format, const void* bytes, std::size_t size) {
    formats_.push_back({format, std::string(static_cast<const char*>(bytes), size)});
  }
  void addWide(CLIPFORMAT format, const std::wstring& text) {
    // The size is in bytes and includes the terminator: L"ab" is stored as (2 + 1) * 2 = 6 bytes.
    add(format, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  }
  void addAnsi(CLIPFORMAT format, const std::string& text) {
    add(format, text.c_str(), text.size() + 1);
  }
  // A CF_HDROP of the files (wide names).
  void addFiles(const std::vector<std::wstring>& paths) {
    std::wstring names;
    // Each name keeps its own terminator and one more zero closes the list: files a and b become
    // a, 0, b, 0, 0. Without the last zero a reader would run past the block.
    for (const std::wstring& path : paths) names += path + L'\0';
    names += L'\0';
    DROPFILES header{};
    // The offset in bytes from the start of the block to the first name, which here follows the
    // header directly.
    header.pFiles = sizeof header;
    header.fWide = TRUE;
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    bytes.append(reinterpret_cast<const char*>(names.data()), names.size() * sizeof(wchar_t));
    add(CF_HDROP, bytes.data(), bytes.size());
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDataObject)) {
      *object = static_cast<IDataObject*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override { return --references_; }  // lives on the stack

  // Each call hands out a new copy, so a reader can free its block without touching the stored
  // bytes or another reader's copy.
  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* wanted, STGMEDIUM* medium) override {
    const Format* format = find(wanted);
    if (!format) return DV_E_FORMATETC;
    const HGLOBAL global = GlobalAlloc(GMEM_MOVEABLE, format->bytes.size());
    if (!global) return E_OUTOFMEMORY;
    std::memcpy(GlobalLock(global), format->bytes.data(), format->bytes.size());
    GlobalUnlock(global);
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = global;
    // Null means that the receiver owns the block and frees it through ReleaseStgMedium.
    medium->pUnkForRelease = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  // Uses the same lookup as GetData, so a format reported here is also one that GetData finds.
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* wanted) override {
    return find(wanted) ? S_OK : DV_E_FORMATETC;
  }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    // COM wants this pointer cleared even when the call reports that it is not implemented.
    out->ptd = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override {
    if (direction != DATADIR_GET) return E_NOTIMPL;
    std::vector<FORMATETC> list;
    // Formats are listed in the order they were added, each offered as global memory only.
    for (const Format& format : formats_)
      list.push_back({format.format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL});
    return SHCreateStdEnumFmtEtc(static_cast<UINT>(list.size()), list.data(), out);
  }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }

 private:
  struct Format {
    CLIPFORMAT format;
    std::string bytes;
  };
  // `tymed` is a bit mask, so a request that lists several media matches as long as global memory
  // is among them. Aspect and index are not compared, and of two blocks with the same format the
  // first one added is found.
  const Format* find(const FORMATETC* wanted) const {
    if (!wanted || !(wanted->tymed & TYMED_HGLOBAL)) return nullptr;
    for (const Format& format : formats_) {
      if (format.format == wanted->cfFormat) return &format;
    }
    return nullptr;
  }

  std::vector<Format> formats_;
  // Starts at one for the test that owns the object. The count is only reported back: reaching
  // zero deletes nothing.
  ULONG references_ = 1;
};

// Windows gives the same number for the same name wherever it is registered, so the test and the
// target agree on a format by name alone. Registered numbers fit in the 16 bits of CLIPFORMAT.
CLIPFORMAT format(const wchar_t* name) {
  return static_cast<CLIPFORMAT>(RegisterClipboardFormatW(name));
}

// A drop source that lets go at once, where the pointer is.
class DropAtOnce final : public IDropSource {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDropSource)) {
      *object = static_cast<IDropSource*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // Fixed counts are enough because the object lives on the test's stack and outlasts the drag
  // loop; QueryInterface therefore doesn't count either.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  // Ignores the button state and drops at the first question, so no mouse button has to be held
  // down during the test.
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD) override {
    return escape ? DRAGDROP_S_CANCEL : DRAGDROP_S_DROP;
  }
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

class DropTargetTest : public BatchWindowTest {
 protected:
  // Enter, over and drop as OLE calls them; the effects the target answered.
  struct Answers {
    DWORD enter = 0, over = 0, drop = 0;
  };
  // Runs one whole drag on a target of its own for the fixture's window, so no real pointer is
  // involved. `allowed` is what the source permits, and the returned effects are what the target
  // made of it.
  Answers dragAndDrop(IDataObject* data, DWORD allowed = DROPEFFECT_COPY | DROPEFFECT_LINK) {
    const ComRef<IDropTarget> target = newAddressDropTarget(window);
    RECT rect{};
    GetWindowRect(window, &rect);
    const POINTL point{rect.left + 200, rect.top + 300};
    // The effect is both input and output: it goes in as the allowed set and comes back as the
    // target's choice, so each call needs its own fresh copy.
    Answers answers{allowed, allowed, allowed};
    EXPECT_EQ(target->DragEnter(data, MK_LBUTTON, point, &answers.enter), S_OK);
    // DragOver receives no data object, so its answer has to rest on what the target learned in
    // DragEnter.
    EXPECT_EQ(target->DragOver(MK_LBUTTON, point, &answers.over), S_OK);
    // The key state is 0 because the button has already been released when a drop arrives.
    EXPECT_EQ(target->Drop(data, 0, point, &answers.drop), S_OK);
    return answers;
  }
  // Watches only the group caption, so a parse that ends without this text shows up as a false
  // result after 20 seconds.
  bool waitForSingleParse() {
    return testsupport::waitUntil([&] { return windowText(分组框4) == "解析完毕！"; }, 20000);
  }
  std::string mvAddressOf(int id) const { return site.url("/video/" + std::to_string(id)); }
};

}  // namespace

// What the target reads out of the data, format by format, and which effect it answers.
TEST(AddressInData, ReadsEachFormatAndRefusesDataWithoutAnAddress) {
  testsupport::TempFolder folder;
  const std::string shortcut = folder.file("歌曲.url");
  // The first section holds a decoy: BASEURL ends in the letters URL and has an address too. Only
  // the URL line of the InternetShortcut section may be read, which gives video 1001.
  ASSERT_TRUE(testsupport::writeFile(
      shortcut,
      "[DEFAULT]\r\nBASEURL=http://other/\r\n[InternetShortcut]\r\nURL=http://"
      "velvora.test/video/1001\r\nIconIndex=0\r\n"));
  const std::string text = folder.file("notes.txt");
  // Holds a good address on purpose: the "a text file" case below expects a refusal, so the
  // contents of ordinary files must not be searched.
  ASSERT_TRUE(testsupport::writeFile(text, "http://velvora.test/video/1002\r\n"));

  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing; the two paths reach
    // them as arguments.
    void (*fill)(TestDataObject&, const std::string& shortcut, const std::string& text);
    const wchar_t* address;  // empty: refused
  };
  const Case cases[] = {
      {"unicode text with a line break",
       [](TestDataObject& d, auto&, auto&) {
         // Leading blanks and everything from the line break on must be dropped to arrive at the
         // expected address.
         d.addWide(CF_UNICODETEXT, L"  https://velvora.test/video/7\r\nsecond line");
       },
       L"https://velvora.test/video/7"},
      {"ANSI text",
       [](TestDataObject& d, auto&, auto&) { d.addAnsi(CF_TEXT, "http://velvora.test/video/8"); },
       L"http://velvora.test/video/8"},
      {"a browser's link over its text",
       [](TestDataObject& d, auto&, auto&) {
         // The text is only a title without an address, so the case passes only if the link format
         // is read.
         d.addWide(CF_UNICODETEXT, L"精选十二首");
         d.addWide(format(L"UniformResourceLocatorW"), L"http://velvora.test/playlist/12");
       },
       L"http://velvora.test/playlist/12"},
      {"a browser's ANSI link",
       [](TestDataObject& d, auto&, auto&) {
         d.addAnsi(format(L"UniformResourceLocator"), "http://velvora.test/fanclub/2001/mv");
       },
       L"http://velvora.test/fanclub/2001/mv"},
      {"an Internet shortcut after another file",
       [](TestDataObject& d, auto& url, auto& txt) {
         // The text file comes first, so a reader that looked at the first file alone would find
         // no address.
         d.addFiles({widen(txt), widen(url)});
       },
       L"http://velvora.test/video/1001"},
      {"a text file", [](TestDataObject& d, auto&, auto& txt) { d.addFiles({widen(txt)}); }, L""},
      {"words", [](TestDataObject& d, auto&, auto&) { d.addWide(CF_UNICODETEXT, L"一首好歌"); },
       L""},
      {"another scheme",
       [](TestDataObject& d, auto&, auto&) { d.addWide(CF_UNICODETEXT, L"ftp://velvora.test/x"); },
       L""},
      {"nothing", [](TestDataObject&, auto&, auto&) {}, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestDataObject data;
    c.fill(data, shortcut, text);
    EXPECT_EQ(addressInData(&data), c.address);

    // No window is needed here, since these rounds end with DragLeave and never reach Drop.
    const ComRef<IDropTarget> target = newAddressDropTarget(nullptr);
    for (const DWORD allowed : {DWORD{DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK},
                                DWORD{DROPEFFECT_LINK}, DWORD{DROPEFFECT_MOVE}}) {
      DWORD effect = allowed;
      EXPECT_EQ(target->DragEnter(&data, MK_LBUTTON, {0, 0}, &effect), S_OK);
      // Copy is preferred, then link; move is never chosen. With an address, copy, move and link
      // together give copy, link alone gives link, and move alone gives none. Without an address
      // the answer is none whatever is allowed.
      const DWORD expected = !*c.address                 ? DROPEFFECT_NONE
                             : allowed & DROPEFFECT_COPY ? DROPEFFECT_COPY
                             : allowed & DROPEFFECT_LINK ? DROPEFFECT_LINK
                                                         : DROPEFFECT_NONE;
      EXPECT_EQ(effect, expected) << "allowed " << allowed;
      // DragEnter has overwritten the value, so the allowed set is put back before the next
      // question.
      effect = allowed;
      EXPECT_EQ(target->DragOver(MK_LBUTTON, {0, 0}, &effect), S_OK);
      EXPECT_EQ(effect, expected) << "allowed " << allowed;
      // Ends this drag, so the next allowed set starts with a DragEnter of its own on the same
      // target.
      EXPECT_EQ(target->DragLeave(), S_OK);
    }
  }
}

TEST_F(DropTargetTest, TheWindowIsRegisteredForDrops) {
  // A window can hold only one drop target, so the refusal of this second one proves that the main
  // window already registered its own.
  const ComRef<IDropTarget> other = newAddressDropTarget(window);
  EXPECT_EQ(RegisterDragDrop(window, other.get()), DRAGDROP_E_ALREADYREGISTERED);
}

TEST_F(DropTargetTest, DroppedTextOfAnMvIsParsedOnTheSinglePage) {
  const std::string address = mvAddressOf(ids::allKinds);
  TestDataObject data;
  // The trailing line break imitates copied text; the edit box below must hold the bare address.
  data.addWide(CF_UNICODETEXT, widen(address) + L"\r\n");
  const Answers answers = dragAndDrop(&data);
  EXPECT_EQ(answers.enter, DWORD{DROPEFFECT_COPY});
  EXPECT_EQ(answers.drop, DWORD{DROPEFFECT_COPY});
  ASSERT_TRUE(waitForSingleParse());
  // A new window stands on page 1, as DroppedWordsChangeNothing checks, so page 0 here means that
  // the drop switched pages.
  EXPECT_EQ(currentPage(), 0);
  EXPECT_EQ(windowText(编辑框1), address);
  EXPECT_EQ(listRowCount(超级列表框2), 5);
  EXPECT_TRUE(boxes.seen().empty());
}

TEST_F(DropTargetTest, ADroppedPlaylistLinkIsParsedOnTheBatchPage) {
  // Starts on the other page, so that page 1 at the end can only come from the drop.
  setCurrentPage(0);
  const std::string address = site.url("/playlist/12");
  TestDataObject data;
  data.addWide(CF_UNICODETEXT, L"精选十二首");
  data.addWide(format(L"UniformResourceLocatorW"), widen(address));
  // Only link is allowed, as with some browser drags, so the target can't fall back on its
  // preferred copy.
  const Answers answers = dragAndDrop(&data, DROPEFFECT_LINK);
  EXPECT_EQ(answers.drop, DWORD{DROPEFFECT_LINK});
  // Gives the parse a moment to begin before its end is waited for.
  testsupport::pumpFor(50);
  ASSERT_TRUE(waitForBatchEnd());
  EXPECT_EQ(currentPage(), 1);
  EXPECT_TRUE(IsWindowVisible(编辑框2));
  EXPECT_EQ(windowText(编辑框2), address);
  // Both sides are compared in sorted form, so the order in which rows were added doesn't matter.
  EXPECT_EQ(sortedRows(rows()), expectedRows(demoListIds("playlist-12")));
}

TEST_F(DropTargetTest, ADroppedInternetShortcutIsParsed) {
  testsupport::TempFolder folder;
  const std::string address = mvAddressOf(ids::hdAndHe);
  const std::string shortcut = folder.file("MV.url");
  ASSERT_TRUE(testsupport::writeFile(shortcut, "[InternetShortcut]\r\nURL=" + address + "\r\n"));
  TestDataObject data;
  data.addFiles({widen(shortcut)});
  const Answers answers = dragAndDrop(&data);
  EXPECT_EQ(answers.enter, DWORD{DROPEFFECT_COPY});
  ASSERT_TRUE(waitForSingleParse());
  EXPECT_EQ(windowText(编辑框1), address);
  EXPECT_EQ(listRowCount(超级列表框2), 2);
}

// The second address arrives while the first one's parse waits for the site: it waits its turn
// and is parsed after it, not just shown.
TEST_F(DropTargetTest, AnAddressDroppedDuringAParseIsParsedAfterIt) {
  const std::string first = mvAddressOf(ids::allKinds);
  const std::string second = mvAddressOf(ids::hdAndHe);
  for (const std::string& address : {first, second}) {
    // The data object dies at the end of each round, so the target must have taken its own copy of
    // the address by the time Drop returns.
    TestDataObject data;
    data.addWide(CF_UNICODETEXT, widen(address));
    dragAndDrop(&data);
  }
  // The site's log shows what was really requested, which the edit box can't: it would show the
  // second address even if that one were never parsed.
  const auto askedFor = [&](int id) {
    for (const SiteLogEntry& entry : site.log().entries()) {
      if (entry.kind == RequestKind::videoInfo && entry.mvId == id) return true;
    }
    return false;
  };
  // The caption alone could still belong to the first parse, so the request for the second video
  // must have been seen as well.
  ASSERT_TRUE(testsupport::waitUntil(
      [&] { return askedFor(ids::hdAndHe) && windowText(分组框4) == "解析完毕！"; }, 30000));
  EXPECT_TRUE(askedFor(ids::allKinds));
  EXPECT_EQ(windowText(编辑框1), second);
  // Two rows belong to the second video; the first one gives five, so leftovers from it would show
  // in the count.
  EXPECT_EQ(listRowCount(超级列表框2), 2);
}

TEST_F(DropTargetTest, DroppedWordsChangeNothing) {
  TestDataObject data;
  data.addWide(CF_UNICODETEXT, L"不是地址");
  const Answers answers = dragAndDrop(&data);
  EXPECT_EQ(answers.enter, DWORD{DROPEFFECT_NONE});
  EXPECT_EQ(answers.drop, DWORD{DROPEFFECT_NONE});
  // Leaves time for a wrongly started parse to reach the site's log before the checks.
  testsupport::pumpFor(300);
  EXPECT_EQ(currentPage(), 1);
  EXPECT_EQ(windowText(编辑框1), "");
  EXPECT_EQ(windowText(编辑框2), "");
  EXPECT_TRUE(site.log().entries().empty());
}

// Through OLE's own drag loop: the pointer over the result list, the source letting go at once.
// OLE finds the window's registered target from the list under the pointer.
TEST_F(DropTargetTest, OleDeliversADropOverTheWindowToItsTarget) {
  // The result list is on this page, and it has to be showing to lie under the pointer.
  setCurrentPage(0);
  const std::string address = mvAddressOf(ids::allKinds);
  TestDataObject data;
  data.addWide(CF_UNICODETEXT, widen(address));
  DropAtOnce source;
  RECT list{};
  GetWindowRect(超级列表框2, &list);
  // OLE picks its target from the window under the pointer, so another window on top would receive
  // the drop instead.
  SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ASSERT_TRUE(SetCursorPos((list.left + list.right) / 2, (list.top + list.bottom) / 2));
  testsupport::pumpFor(100);
  DWORD effect = DROPEFFECT_NONE;
  // Blocks in OLE's own loop until the source drops or cancels, so the effect is final when it
  // returns. The parse is waited for separately.
  const HRESULT result = DoDragDrop(&data, &source, DROPEFFECT_COPY | DROPEFFECT_LINK, &effect);
  EXPECT_EQ(result, DRAGDROP_S_DROP);
  EXPECT_EQ(effect, DWORD{DROPEFFECT_COPY});
  ASSERT_TRUE(waitForSingleParse());
  EXPECT_EQ(windowText(编辑框1), address);
  EXPECT_EQ(listRowCount(超级列表框2), 5);
  SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}
