/*
 * Chooses between a title's two forms: the UTF-16 one counts where code page 936 lacks some of its
 * characters, and the video's file name follows that same choice.
 */
#include "app/mv_record.h"

#include "download/file_names.h"
#include "text/encoding.h"

MvTitle::MvTitle(Text gbk, std::wstring wide) : gbk_(std::move(gbk)), wide_(std::move(wide)) {}

std::wstring MvTitle::wide() const { return wide_.empty() ? gbkToWide(gbk_) : wide_; }

// An unknown full title answers false, leaving the code page 936 form in use.
bool MvTitle::needsWide() const { return !wide_.empty() && !gbkHoldsAll(wide_); }

LocalFileName videoFileOf(const MvTitle& title, const Text& folder, const Text& untitledName) {
  // fileTitleFor takes the code page 936 rules whenever the full title adds nothing.
  const std::wstring whole = title.needsWide() ? title.wide() : std::wstring();
  return LocalFileName(gbkToWide(folder) + L"\\" + fileTitleFor(title.gbk(), whole, untitledName) +
                       L".flv");
}
