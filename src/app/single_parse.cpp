#include "app/single_parse.h"

#include <windows.h>

#include "app/controls.h"
#include "app/list_view.h"
#include "app/row_records.h"
#include "skin/core/window_geometry.h"
#include "text/cutting.h"
#include "text/delay.h"
#include "text/encoding.h"
#include "text/hex.h"
#include "text/html_references.h"
#include "text/url.h"
#include "web/secure_failures.h"
#include "web/process_window.h"
#include "web/timed_fetch.h"

namespace {

struct Quality {
  std::string_view prefix;  // hex digits when `prefixIsHex`
  bool prefixIsHex;
  const char* caption;
  std::string_view plainPrefix;
};

constexpr Quality qualities[] = {
    {"687474703A2F2F68652E", true, "超清", "http://he."},
    {"687474703A2F2F68642E", true, "高清", "http://hd."},
    {"687474703A2F2F68632E", true, "普清", "http://hc."},
    {"http://hcflv.", false, "普清", "http://hcflv."},
    {"http://flv.", false, "普清", "http://flv."},
};

constexpr std::string_view endMarkerHex = "666C76";  // "flv"
constexpr std::string_view ogTitleMarker = "og:title\" content=\"";

}  // namespace

std::array<ByteSet, 5> scanVideoInfo(std::string_view videoInfo) {
  std::array<ByteSet, 5> bodies;
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    const Quality& quality = qualities[i];
    const ByteSet prefix =
        quality.prefixIsHex ? hexToBytes(quality.prefix) : ByteSet(quality.prefix);
    const ByteSet end = quality.prefixIsHex ? hexToBytes(endMarkerHex) : ByteSet("flv");
    bodies[i] = bytesBetween(videoInfo, prefix, end);
  }
  return bodies;
}

std::vector<QualityLink> qualityLinks(std::string_view videoInfo) {
  const std::array<ByteSet, 5> bodies = scanVideoInfo(videoInfo);
  std::vector<QualityLink> links;
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    if (!bodies[i].empty()) {
      links.push_back({qualities[i].caption, Text(qualities[i].plainPrefix) + bodies[i] + "flv"});
    }
  }
  return links;
}

namespace {

// The parse under way (GUI thread).
bool underway = false;

}  // namespace

Text siteOrigin(std::string_view address) {
  std::size_t hostStart = 0;
  if (const std::size_t scheme = address.find("://"); scheme != std::string_view::npos)
    hostStart = scheme + 3;
  const std::size_t hostEnd = address.find_first_of("/?#", hostStart);
  return Text(address.substr(0, hostEnd == std::string_view::npos ? address.size() : hostEnd));
}

bool singleParseUnderway() { return underway; }

void onSingleParseClicked() {
  // Each wait below processes messages, so this handler can be clicked again inside itself; a
  // second parse would clear the list under the first one's rows. One parse at a time.
  if (underway) return;
  const Text address = windowText(编辑框1);
  if (address.empty()) return;
  underway = true;
  const struct EndOfParse {
    ~EndOfParse() { underway = false; }
  } endOfParse;

  // After every wait: a window closed meanwhile ends the parse there.
  const HWND window = MainWindow;
  SetWindowTextA(分组框4, "链接解析中，请稍候...");
  listDeleteAllRows(超级列表框2);

  const Text videoId = textAfterLast(address, "/");

  Text pageUrl = address;
  ByteSet utf8Page;
  const Text host = splitRequestAddress(address).host;
  forgetSecureFailure(host);
  const ByteSet page = timedFetch(pageUrl, {.decoding = 1, .undecodedBodyOut = &utf8Page});
  if (mainWindowGone(window)) return;
  // A certificate nobody can trust, or a secure site sending us to plain http, does not change by
  // asking again: told at once, in words.
  if (const SecureFailure failure = secureFailure(host); failure != SecureFailure::none) {
    ownedMessageBox(failure == SecureFailure::certificate
                        ? "证书无效，无法安全连接 " + host
                        : "已拒绝 " + host + " 从 https 转到 http 的跳转",
                    MB_ICONINFORMATION, "提示信息", MainWindow);
    return;
  }
  // The title whole comes from the page before its conversion to code page 936.
  const MvTitle title(decodeCharacterReferences(textBetween(page, ogTitleMarker, "\"")),
                      decodeCharacterReferencesWide(
                          textBetween(utf8ToGbkKeepingOthers(utf8Page), ogTitleMarker, "\"")));

  // The video info comes from the site the address belongs to.
  Text infoUrl = siteOrigin(address) + Text(videoInfoPath) + videoId;
  const ByteSet videoInfo = timedFetch(infoUrl);
  if (mainWindowGone(window)) return;
  const std::vector<QualityLink> links = qualityLinks(videoInfo);
  if (links.empty()) {
    ownedMessageBox("获取下载地址失败！", MB_ICONINFORMATION, "提示信息", MainWindow);
    return;
  }

  for (const QualityLink& link : links) {
    const int row = listAppendRecordRow(
        超级列表框2, {.videoId = videoId, .quality = link.caption, .page = address});
    pumpingDelay(500);
    if (mainWindowGone(window)) return;
    listFillRecordRow(超级列表框2, row, title, link.link);
  }
  SetWindowTextA(分组框4, "解析完毕！");
}
