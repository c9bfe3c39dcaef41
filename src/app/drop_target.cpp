/*
 * Finds a video address in dragged OLE data and queues it for the window on a drop. addressInData
 * tries one data format after another through the small readers above it, which hold the data's
 * storage only while they copy text out. The drop target asks it on entering and again on
 * dropping, and keeps the verdict between the two in accepting_. One registration at a time ties a
 * target to a window: OLE is started before registering, and stopping undoes the steps in reverse.
 */
#include "app/drop_target.h"

#include <shellapi.h>

#include "app/clipboard_text.h"
#include "app/outside_addresses.h"

namespace {

// Owns the storage GetData hands out.
class DataMedium {
 public:
  DataMedium(IDataObject* data, CLIPFORMAT format) {
    FORMATETC wanted{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    // hGlobal is one member of a union, so it is read only when the source really delivered global
    // memory.
    taken_ = data && SUCCEEDED(data->GetData(&wanted, &medium_)) && medium_.tymed == TYMED_HGLOBAL;
  }
  ~DataMedium() {
    if (taken_) ReleaseStgMedium(&medium_);
  }
  // A copy would release the same medium a second time.
  DataMedium(const DataMedium&) = delete;
  DataMedium& operator=(const DataMedium&) = delete;

  [[nodiscard]] HGLOBAL global() const { return taken_ ? medium_.hGlobal : nullptr; }

 private:
  STGMEDIUM medium_{};
  bool taken_ = false;
};

// A locked global memory block, unlocked when it goes.
class LockedGlobal {
 public:
  explicit LockedGlobal(HGLOBAL global)
      : global_(global), bytes_(global ? GlobalLock(global) : nullptr) {}
  ~LockedGlobal() {
    if (bytes_) GlobalUnlock(global_);
  }
  LockedGlobal(const LockedGlobal&) = delete;
  LockedGlobal& operator=(const LockedGlobal&) = delete;

  [[nodiscard]] const void* bytes() const { return bytes_; }
  [[nodiscard]] SIZE_T size() const { return bytes_ ? GlobalSize(global_) : 0; }

 private:
  HGLOBAL global_;
  void* bytes_;
};

std::wstring wideTextOf(IDataObject* data, CLIPFORMAT format) {
  const DataMedium medium(data, format);
  return wideTextOfBlock(medium.global());
}

// ANSI formats are in the system's code page, whatever the program's texts are.
std::wstring ansiTextOf(IDataObject* data, CLIPFORMAT format) {
  const DataMedium medium(data, format);
  // Declared after the medium, so it is destroyed first: the block is unlocked before its storage
  // is released.
  const LockedGlobal block(medium.global());
  if (!block.bytes()) return {};
  const auto* text = static_cast<const char*>(block.bytes());
  // The block can be larger than its text and need not hold a terminator, so counting stops at the
  // first null or at the block's end.
  int length = 0;
  while (static_cast<SIZE_T>(length) < block.size() && text[length]) ++length;
  if (length == 0) return {};
  std::wstring wide(length, L'\0');
  // No byte yields more than one wide character, so length is room enough. Two double-byte
  // characters are 4 bytes but 2 wide characters, and the resize cuts the rest; a failed
  // conversion returns 0 and leaves the text empty.
  wide.resize(MultiByteToWideChar(CP_ACP, 0, text, length, wide.data(), length));
  return wide;
}

// Leading blank lines are skipped: "\r\n  abc\r\ndef" gives "abc". Blanks at the end of the line
// stay.
std::wstring firstLine(std::wstring text) {
  const std::size_t start = text.find_first_not_of(L" \t\r\n");
  if (start == std::wstring::npos) return {};
  const std::size_t end = text.find_first_of(L"\r\n", start);
  return text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
}

bool hasUrlExtension(const std::wstring& path) {
  // The separators are searched too, so a dot in a folder name does not count: in "C:\a.url\b" the
  // last hit is the backslash, and the answer is false.
  const std::size_t dot = path.find_last_of(L".\\/");
  return dot != std::wstring::npos && path[dot] == L'.' &&
         CompareStringOrdinal(path.c_str() + dot, -1, L".url", -1, TRUE) == CSTR_EQUAL;
}

std::wstring shortcutAddress(const std::wstring& path) {
  wchar_t address[4096] = {};
  // A missing file, section or key gives an empty address; a longer value is cut to 4095
  // characters.
  GetPrivateProfileStringW(L"InternetShortcut", L"URL", L"", address, 4096, path.c_str());
  return address;
}

std::wstring droppedShortcutAddress(IDataObject* data) {
  const DataMedium medium(data, CF_HDROP);
  const auto drop = static_cast<HDROP>(medium.global());
  if (!drop) return {};
  // The index 0xFFFFFFFF asks for the number of files instead of a name.
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    // The first call returns the length without the terminator, the second the characters copied.
    // A path of 10 characters gets a buffer of 11 and is then cut back to 10.
    std::wstring path(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
    path.resize(DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size())));
    // The first shortcut decides, even when it holds no address; later ones are not opened.
    if (hasUrlExtension(path)) return shortcutAddress(path);
  }
  return {};
}

// Registering a name already known returns its existing number, which is how this matches the
// format the drag source registered.
CLIPFORMAT registeredFormat(const wchar_t* name) {
  return static_cast<CLIPFORMAT>(RegisterClipboardFormatW(name));
}

class AddressDropTarget final : public IDropTarget {
 public:
  explicit AddressDropTarget(HWND window) : window_(window) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (!object) return E_POINTER;
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDropTarget)) {
      *object = static_cast<IDropTarget*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&references_);
    // The count is taken from the local afterwards, because the member is gone once the object is
    // deleted.
    if (left == 0) delete this;
    return left;
  }

  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
    accepting_ = !addressInData(data).empty();
    return answer(effect);
  }
  HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* effect) override {
    // OLE passes no data object here, so the verdict of DragEnter is reused.
    return answer(effect);
  }
  HRESULT STDMETHODCALLTYPE DragLeave() override {
    accepting_ = false;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
    const std::wstring address = addressInData(data);
    accepting_ = !address.empty();
    // Must run before accepting_ is cleared, since the effect depends on it.
    const HRESULT result = answer(effect);
    if (accepting_) queueOutsideAddress(window_, address);
    accepting_ = false;
    return result;
  }

 private:
  // A copy where the source allows it, else a link: the source keeps what it dragged.
  HRESULT answer(DWORD* effect) const {
    // On entry the effect holds what the source allows, on return the one chosen: copy and link
    // together (1 | 4) become copy, move alone (2) becomes none.
    if (!effect) return E_INVALIDARG;
    if (!accepting_)
      *effect = DROPEFFECT_NONE;
    else if (*effect & DROPEFFECT_COPY)
      *effect = DROPEFFECT_COPY;
    else if (*effect & DROPEFFECT_LINK)
      *effect = DROPEFFECT_LINK;
    else
      *effect = DROPEFFECT_NONE;
    return S_OK;
  }

  // Starts at one, the reference of whoever creates the object.
  LONG references_ = 1;
  HWND window_;
  bool accepting_ = false;
};

// The registration of the main window (GUI thread).
struct DropRegistration {
  // Not null exactly while a registration stands and one OleInitialize is still to be balanced.
  HWND window = nullptr;
  ComRef<IDropTarget> target;
};
DropRegistration registration;

}  // namespace

std::wstring addressInData(IDataObject* data) {
  if (!data) return {};
  std::wstring found = wideTextOf(data, registeredFormat(L"UniformResourceLocatorW"));
  if (found.empty()) found = ansiTextOf(data, registeredFormat(L"UniformResourceLocator"));
  if (found.empty()) found = droppedShortcutAddress(data);
  if (found.empty()) found = firstLine(wideTextOf(data, CF_UNICODETEXT));
  if (found.empty()) found = firstLine(ansiTextOf(data, CF_TEXT));
  found = trimmedAddress(found);
  // The first format with any text ends the search, so a link that is no address gives an empty
  // result even if the plain text holds one.
  return addressKindOf(found) == AddressKind::notAddress ? std::wstring() : found;
}

ComRef<IDropTarget> newAddressDropTarget(HWND window) {
  return ComRef<IDropTarget>(new AddressDropTarget(window));
}

bool acceptDroppedAddresses(HWND window) {
  // A second registration is refused until the first is stopped.
  if (!window || registration.window) return false;
  // S_FALSE (started already on this thread) also counts once and is ended once.
  if (FAILED(OleInitialize(nullptr))) return false;
  ComRef<IDropTarget> target = newAddressDropTarget(window);
  if (FAILED(RegisterDragDrop(window, target.get()))) {
    OleUninitialize();
    return false;
  }
  registration.window = window;
  registration.target = std::move(target);
  return true;
}

void stopAcceptingDroppedAddresses(HWND window) {
  // A repeated call, or one for another window, ends here, so OLE is not ended more often than it
  // was started.
  if (!window || registration.window != window) return;
  RevokeDragDrop(window);
  registration.target.reset();
  registration.window = nullptr;
  OleUninitialize();
}
