// The two timers of a download run: `时钟` shows percentage and sizes and advances the queue,
// `时钟1` shows the speed. Both run on the GUI thread and poll the download manager.
#pragma once

#include <windows.h>

#include "app/download_queue.h"
#include "download/download_manager.h"
#include "text/types.h"

void onProgressTimer();
void onSpeedTimer();
// Ends a download run: the timers stop, `按钮3` is enabled and the closing box names the counts
// (when something was already there) and the failed tasks.
void finishDownloadRun();
// Ends a run the user stopped: the same, the box saying how many videos are left.
void finishStoppedRun(int left);
// "已停止，还有 N 个视频没有下载"
[[nodiscard]] Text stoppedText(int left);

// The texts shown, from the numbers (values rounded to the nearest whole number).
[[nodiscard]] Text percentageText(long long done, double total);   // "下载中...已完成：N%"
[[nodiscard]] int progressPosition(long long done, double total);  // 0..100
[[nodiscard]] Text sizesText(long long done,
                             long long fileSize);  // "已经下载：NKB(文件总大小：NKB)"
[[nodiscard]] Text speedText(long long bytesPerSecond);  // "下载速度：NKB/秒"
// Shown in `标签3` instead of the speed while the task waits to retry, e.g. "中断，5秒后第2次重试"
// or "503，1秒后第1次重试"; the seconds count down to the retry from `nowTick`.
[[nodiscard]] Text retryWaitText(const RetryWait& wait, ULONGLONG nowTick);

inline constexpr const char* runFinishedText = "任务已完成，等候指令……";
inline constexpr const char* downloadsDoneText = "下载完毕!";
// The closing box's line of counts, e.g. "新下载 2 个，已有 5 个".
[[nodiscard]] Text runCountsText(const DownloadRunCounts& counts);
