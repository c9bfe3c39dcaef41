// Per-MV resolution of a batch: the routine the worker pool runs once for every batch item. It
// finds the item's video id, fetches the video info, keeps the best quality on offer as one row of
// `超级列表框1`, counts the item and, for the last item, announces completion and re-enables
// `按钮1`. Runs on pool threads, several at a time.
//
// Every access to the main window's controls and to the batch's records goes through the pool's
// update gate (workers/worker_pool.h): appending a row is one list message, so each thread gets
// its own row index; once the window is being destroyed nothing is touched any more. The count
// lives in the batch's own record on the GUI thread (`batchProgress`, app/globals.h); each item
// counts itself there, so exactly one item, the last, announces completion.
#pragma once

#include <optional>
#include <string_view>

#include "app/single_parse.h"
#include "text/types.h"

inline constexpr const char* batchDoneText = "  ----  链接已全部解析完毕  ----  ";

// The site the batch came from ("http://host:port"): the video info of every item is asked there.
// Written by the batch parse before the pool starts, read by the pool threads.
extern Text batchSite;

// The best link of a video-info response: the first of 超清 "http://he.", 高清 "http://hd.",
// 普清 "http://hc.", "http://hcflv.", "http://flv." with a link body.
[[nodiscard]] std::optional<QualityLink> bestQualityLink(std::string_view videoInfo);

// The pool routine for item `item` (one-based); `userValue` is not used.
void resolveBatchItem(int item, int userValue);

// Ends the batch under way (GUI thread): `标签1` shows the text, `按钮1` is enabled again and a new
// batch may replace the arrays.
void endBatch(const char* statusText);
