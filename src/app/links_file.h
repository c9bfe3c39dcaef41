// The lines of the links file "下载链接.txt": one per MV not saved yet, so a later start can take
// the queue up again. Code page 936, each line ended by CR LF:
//
//   link TAB video id TAB quality caption TAB page address TAB title
//
// The title keeps characters code page 936 lacks as decimal references ("&#48388;"), and "&" as
// "&#38;", so it reads back whole. A line with only a link (as older versions wrote) is read too.
#pragma once

#include <vector>

#include "app/mv_record.h"
#include "text/types.h"

// The record's line, without its line end. A record that knows nothing but its link gives the link.
[[nodiscard]] Text linksFileLine(const MvRecord& record);
// The record a line stands for (trimmed fields; a line of one field is a link alone).
[[nodiscard]] MvRecord linksFileRecord(const Text& line);
// The whole file for these records, each line ended by CR LF (empty for none).
[[nodiscard]] Text linksFileText(const std::vector<MvRecord>& records);
