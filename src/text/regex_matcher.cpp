// The regular-expression matcher over "VBScript.RegExp", driven late-bound through IDispatch.
#include "text/regex_matcher.h"

#include <windows.h>
#include <oleauto.h>

#include <initializer_list>
#include <utility>

#include "text/com_ref.h"
#include "text/cutting.h"
#include "text/dbcs.h"

namespace {

// Texts of the program are code page 936 whatever the system's ANSI code page is.
constexpr UINT kTextCodePage = 936;

// Owns one VARIANT (cleared on destruction, whatever it holds).
class VariantValue {
 public:
  VariantValue() { VariantInit(&value); }
  ~VariantValue() { VariantClear(&value); }
  VariantValue(const VariantValue&) = delete;
  VariantValue& operator=(const VariantValue&) = delete;

  VARIANT value;
};

// Owns one BSTR.
class BstrValue {
 public:
  explicit BstrValue(BSTR text) : text_(text) {}
  ~BstrValue() { SysFreeString(text_); }
  BstrValue(const BstrValue&) = delete;
  BstrValue& operator=(const BstrValue&) = delete;
  BSTR get() const { return text_; }

 private:
  BSTR text_;
};

// A BSTR of the code page 936 text; null when out of memory. An empty text gives an empty BSTR.
BSTR toBstr(std::string_view text) {
  const int length = text.empty() ? 0
                                  : MultiByteToWideChar(kTextCodePage, 0, text.data(),
                                                        static_cast<int>(text.size()), nullptr, 0);
  BSTR result = SysAllocStringLen(nullptr, static_cast<UINT>(length));
  if (result && length > 0) {
    MultiByteToWideChar(kTextCodePage, 0, text.data(), static_cast<int>(text.size()), result,
                        length);
  }
  return result;
}

Text fromBstr(BSTR text) {
  const int wideLength = static_cast<int>(SysStringLen(text));
  if (wideLength == 0) return {};
  const int length =
      WideCharToMultiByte(kTextCodePage, 0, text, wideLength, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return {};
  Text result(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(kTextCodePage, 0, text, wideLength, result.data(), length, nullptr, nullptr);
  return result;
}

DISPID dispatchId(IDispatch* object, const wchar_t* name) {
  DISPID id = DISPID_UNKNOWN;
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  if (FAILED(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id)))
    return DISPID_UNKNOWN;
  return id;
}

// Calls a member by name; the arguments are given in their natural order (IDispatch wants them
// reversed). `result` may be null.
bool invoke(IDispatch* object, const wchar_t* name, WORD flags,
            std::initializer_list<VARIANT> arguments, VARIANT* result) {
  if (!object) return false;
  const DISPID id = dispatchId(object, name);
  if (id == DISPID_UNKNOWN) return false;
  VARIANT reversed[4];
  if (arguments.size() > std::size(reversed)) return false;
  UINT count = 0;
  for (auto it = std::rbegin(arguments); it != std::rend(arguments); ++it) reversed[count++] = *it;
  DISPPARAMS parameters{reversed, nullptr, count, 0};
  DISPID putId = DISPID_PROPERTYPUT;
  if (flags & DISPATCH_PROPERTYPUT) {
    parameters.rgdispidNamedArgs = &putId;
    parameters.cNamedArgs = 1;
  }
  return SUCCEEDED(object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &parameters, result,
                                  nullptr, nullptr));
}

bool putBool(IDispatch* object, const wchar_t* name, bool value) {
  VARIANT argument;
  argument.vt = VT_BOOL;
  argument.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  return invoke(object, name, DISPATCH_PROPERTYPUT, {argument}, nullptr);
}

VARIANT bstrArgument(BSTR text) {
  VARIANT argument;
  argument.vt = VT_BSTR;
  argument.bstrVal = text;
  return argument;
}

VARIANT intArgument(int value) {
  VARIANT argument;
  argument.vt = VT_I4;
  argument.lVal = value;
  return argument;
}

// The object a property or indexed item names; null when it is not an object.
IDispatch* objectOf(VariantValue& value) {
  if (value.value.vt != VT_DISPATCH || !value.value.pdispVal) return nullptr;
  IDispatch* object = value.value.pdispVal;
  object->AddRef();
  return object;
}

// True when the engine reads the marker as the literal text it is, line by line: no character it
// treats specially is left unescaped, no line end, and only ASCII, whose case the engine and the
// cutting helpers fold alike.
bool readsLiterally(std::string_view marker) {
  for (char c : marker) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
    if (std::string_view(".^$|\\\r\n").find(c) != std::string_view::npos) return false;
  }
  return !marker.empty();
}

// The subject with each line cut after its last right marker. A match never spans a line feed and
// always ends with a right marker, so nothing cut away can belong to one, and the matches are the
// same. What the cut saves is the engine's worst case: every left marker on a long line with no
// right marker after it would send the lazy group to the line's end, once per left marker.
Text withoutUnmatchableTails(std::string_view subject, std::string_view right) {
  Text kept;
  kept.reserve(subject.size());
  while (!subject.empty()) {
    const std::size_t end = subject.find('\n');
    const std::string_view line = subject.substr(0, end);
    const std::size_t last = text_detail::findLast(line, right, true);
    if (last != std::string_view::npos) kept.append(line.substr(0, last + right.size()));
    if (end == std::string_view::npos) break;
    kept += '\n';
    subject.remove_prefix(end + 1);
  }
  return kept;
}

}  // namespace

RegexMatcher::RegexMatcher() {
  // S_FALSE (already initialised here) must be balanced too; RPC_E_CHANGED_MODE must not be.
  comInitialised_ = SUCCEEDED(CoInitialize(nullptr));
}

RegexMatcher::~RegexMatcher() {
  releaseObjects();
  subject_.clear();
  if (comInitialised_) CoUninitialize();
}

void RegexMatcher::releaseObjects() {
  if (matches_) std::exchange(matches_, nullptr)->Release();
  if (regExp_) std::exchange(regExp_, nullptr)->Release();
}

bool RegexMatcher::execute(std::string_view pattern, std::string_view subject, bool caseSensitive,
                           bool multiLine, bool global) {
  releaseObjects();
  subject_.assign(subject);

  CLSID classId;
  if (FAILED(CLSIDFromProgID(L"VBScript.RegExp", &classId))) return false;
  ComRef<IDispatch> regExp;
  if (FAILED(CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                              reinterpret_cast<void**>(regExp.put())))) {
    return false;
  }
  const BstrValue patternText(toBstr(pattern));
  const BstrValue subjectText(toBstr(subject));
  if (!patternText.get() || !subjectText.get()) return false;
  if (!putBool(regExp.get(), L"IgnoreCase", !caseSensitive) ||
      !putBool(regExp.get(), L"Multiline", multiLine) ||
      !putBool(regExp.get(), L"Global", global) ||
      !invoke(regExp.get(), L"Pattern", DISPATCH_PROPERTYPUT, {bstrArgument(patternText.get())},
              nullptr)) {
    return false;
  }
  VariantValue matches;
  if (!invoke(regExp.get(), L"Execute", DISPATCH_METHOD, {bstrArgument(subjectText.get())},
              &matches.value)) {
    return false;
  }
  matches_ = objectOf(matches);
  regExp_ = regExp.release();
  return matches_ != nullptr;
}

int RegexMatcher::matchCount() {
  VariantValue count;
  if (!invoke(matches_, L"Count", DISPATCH_PROPERTYGET, {}, &count.value)) return 0;
  if (FAILED(VariantChangeType(&count.value, &count.value, 0, VT_I4))) return 0;
  return count.value.lVal > 0 ? static_cast<int>(count.value.lVal) : 0;
}

Text RegexMatcher::subMatch(int match, int group) {
  if (match < 1 || group < 1) return {};
  VariantValue item;
  if (!invoke(matches_, L"Item", DISPATCH_PROPERTYGET | DISPATCH_METHOD, {intArgument(match - 1)},
              &item.value)) {
    return {};
  }
  const ComRef<IDispatch> matchObject(objectOf(item));
  VariantValue groups;
  if (!invoke(matchObject.get(), L"SubMatches", DISPATCH_PROPERTYGET, {}, &groups.value)) return {};
  const ComRef<IDispatch> groupsObject(objectOf(groups));
  VariantValue text;
  if (!invoke(groupsObject.get(), L"Item", DISPATCH_PROPERTYGET | DISPATCH_METHOD,
              {intArgument(group - 1)}, &text.value)) {
    return {};
  }
  // An unmatched group is Empty, not a string.
  if (text.value.vt != VT_BSTR) return {};
  return fromBstr(text.value.bstrVal);
}

Text replacePairs(std::string_view text, std::initializer_list<ReplacePair> pairs) {
  Text current(text);
  for (const ReplacePair& pair : pairs) {
    if (pair.search.empty()) continue;
    Text next;
    int from = 1;
    for (int found = findText(current, pair.search, from, true); found > 0;
         found = findText(current, pair.search, from, true)) {
      next.append(current, static_cast<std::size_t>(from - 1),
                  static_cast<std::size_t>(found - from));
      next.append(pair.replacement);
      from = found + static_cast<int>(pair.search.size());
    }
    next.append(current, static_cast<std::size_t>(from - 1));
    current = std::move(next);
  }
  return current;
}

Text escapeRegexLiteral(std::string_view text) {
  const Text first =
      replacePairs(text, {{"?", "\\?"}, {"*", "\\*"}, {"+", "\\+"}, {"[", "\\["}, {"]", "\\]"}});
  return replacePairs(first, {{"(", "\\("}, {")", "\\)"}, {"{", "\\{"}, {"}", "\\}"}});
}

int allBetween(std::string_view subject, std::string_view left, std::string_view right,
               TextArray& result, std::size_t maxLength, std::string_view prefix,
               std::string_view suffix) {
  RegexMatcher matcher;
  result.clear();
  const Text pattern = escapeRegexLiteral(left) + "(.*?)" + escapeRegexLiteral(right);
  const bool cut = readsLiterally(left) && readsLiterally(right);
  if (!matcher.execute(pattern, cut ? withoutUnmatchableTails(subject, right) : Text(subject)))
    return 0;
  const int count = matcher.matchCount();
  for (int i = 1; i <= count; ++i) {
    const Text between = matcher.subMatch(i, 1);
    if (maxLength != 0 && between.size() > maxLength) continue;
    result.push_back(Text(prefix) + between + Text(suffix));
  }
  return static_cast<int>(result.size());
}
