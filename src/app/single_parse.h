// Page 1: the address of one MV page becomes one row per quality the site offers.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "text/types.h"

// The five link bodies of a video-info response, in quality-table order (超清 "http://he.",
// 高清 "http://hd.", 普清 "http://hc.", "http://hcflv.", "http://flv."): the bytes after the first
// occurrence of each prefix up to the next "flv"; empty when either is missing.
[[nodiscard]] std::array<ByteSet, 5> scanVideoInfo(std::string_view videoInfo);

// One link a video-info response offers: its quality caption ("超清", "高清" or "普清") and the
// download link (prefix + body + "flv").
struct QualityLink {
  Text caption;
  Text link;
};

// The links a video-info response offers, in quality-table order (which is also the order of
// preference); kinds without a body are left out.
[[nodiscard]] std::vector<QualityLink> qualityLinks(std::string_view videoInfo);

// Scheme, host and port of an address ("http://a:8080/x" -> "http://a:8080"; an address without
// scheme keeps none).
[[nodiscard]] Text siteOrigin(std::string_view address);

// Click handler of `按钮2`.
void onSingleParseClicked();
// True from a click until its parse has ended.
[[nodiscard]] bool singleParseUnderway();

inline constexpr std::string_view videoInfoPath = "/insite/get-video-info?flex=true&videoId=";
