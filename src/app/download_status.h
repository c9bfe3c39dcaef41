// The status column "状态" at the right end of both result lists: "已下载" on the rows whose video
// is already there (app/download_record.h). GUI thread only.
#pragma once

#include <windows.h>

#include "app/mv_record.h"

inline constexpr int statusColumn = 3;
inline constexpr const char* downloadedText = "已下载";

// Shows in the row's status cell whether its record's video is already there.
void showDownloadStatus(HWND list, int row, const MvRecord& record);
// The same for every row of both lists showing this video id and quality (after its download).
void refreshDownloadStatus(const MvRecord& record);
