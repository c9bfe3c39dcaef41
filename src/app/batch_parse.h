// Page 2: the address of a playlist page or of an artist's fan-club MV page becomes one item per
// MV (its title and its video id or page link), which the worker pool then resolves
// (app/batch_resolve.h). GUI thread.
#pragma once

#include <string_view>
#include <vector>

#include "app/mv_record.h"
#include "text/types.h"

inline constexpr const char* batchParsingText = "  ----  链接分析中......  ----  ";
inline constexpr const char* batchFetchingText = "  ----  分析完毕，链接获取中......  ----  ";
inline constexpr const char* batchAddressMessage = "请输入歌单地址或艺人MV页面地址！";
// The page itself could not be had (no answer, or an error status).
inline constexpr const char* batchPageFailedMessage = "获取页面失败，请检查地址或网络连接！";
inline constexpr const char* batchPageFailedText = "  ----  页面获取失败  ----  ";
// The batch could not start the threads that resolve its items.
inline constexpr const char* batchWorkFailedMessage =
    "无法启动解析线程，批量解析已停止，请稍后重试！";
inline constexpr const char* batchWorkFailedText = "  ----  批量解析已停止  ----  ";

// The items of one page, paired by index.
struct BatchPage {
  int kind = 0;      // 1 = fan-club page, 2 = playlist page
  TextArray items;   // video ids (playlist) or absolute MV page links (fan club)
  TextArray titles;  // one per item; a playlist with fewer titles than ids gets empty ones
};

// The kind an address names by its exact-case markers: 2 when it contains "playlist", else 1
// when it contains "fanclub", else 0.
[[nodiscard]] int batchKindOf(std::string_view address);
// The items of a playlist page (code page 936). Titles have their character references decoded,
// here and on fan-club pages.
[[nodiscard]] BatchPage playlistItems(std::string_view page);
// The items of a fan-club page: the anchors between its MV-list and page-navigation markers, made
// absolute with `origin`. An anchor without a link part is skipped.
[[nodiscard]] BatchPage fanclubItems(std::string_view page, std::string_view origin);

// The MVs of the playlist (`kind` 2) or fan-club page (`kind` 1) at `address`, as it came (UTF-8),
// one record each: the video id, the page (the MV's own for a fan-club item, the playlist for a
// playlist item) and the title, read in code page 936 and also kept whole in UTF-16.
[[nodiscard]] std::vector<MvRecord> scanBatchPage(ByteSet utf8Page, int kind,
                                                  std::string_view address);

// Click handler of `按钮1`.
void onBatchParseClicked();
