// What the program knows of one MV it found: the record behind a row of a result list and behind
// a queued download. The lists show records; the download tasks are made from them.
#pragma once

#include <string>

#include "download/download_task.h"
#include "text/types.h"

// A title as the page gives it. The program's own texts (the links file, the failure list, the
// lists read in code page 936) keep its code page 936 form; where code page 936 lacks some of its
// characters it is shown and saved whole, in UTF-16.
class MvTitle {
 public:
  MvTitle() = default;
  // `gbk`: the code page 936 form as cut from the page; `wide`: the same title whole (empty when
  // none is known).
  explicit MvTitle(Text gbk, std::wstring wide = {});

  [[nodiscard]] const Text& gbk() const { return gbk_; }
  // Whole: the full title, or the code page 936 form when no full one is known.
  [[nodiscard]] std::wstring wide() const;
  // True when code page 936 lacks some of its characters.
  [[nodiscard]] bool needsWide() const;

  bool operator==(const MvTitle&) const = default;

 private:
  Text gbk_;
  std::wstring wide_;
};

struct MvRecord {
  Text videoId;
  Text quality;  // the quality caption: "超清", "高清" or "普清"
  Text link;     // the download link
  // The address the MV was found from: its own page (single parse, fan-club item) or the playlist.
  Text page;
  MvTitle title;

  bool operator==(const MvRecord&) const = default;
};

// The file a record's video is saved as: `folder`, a backslash, its title made fit to be a file
// name, and ".flv". A title code page 936 holds keeps its code page 936 name byte for byte; an
// empty title falls back to `untitledName` (and then to "video").
[[nodiscard]] LocalFileName videoFileOf(const MvTitle& title, const Text& folder,
                                        const Text& untitledName);
