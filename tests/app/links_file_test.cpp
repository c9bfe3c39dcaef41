// The links file keeps what a later start needs of every MV not saved yet, in code page 936,
// titles whole; a file of bare links as older versions wrote it still reads.
#include <gtest/gtest.h>

#include "app/links_file.h"
#include "download/download_files.h"
#include "support/files.h"
#include "text/encoding.h"

namespace {

// The arguments follow the member order of MvRecord, which is not the order on a line of the file:
// there the link comes first, then id, quality, page and title, with a tab between them.
MvRecord record(const char* id, const char* quality, const char* link, const char* page,
                MvTitle title) {
  return {.videoId = id, .quality = quality, .link = link, .page = page, .title = std::move(title)};
}

TEST(LinksFileTest, RecordsWrittenToAFileReadBackWholeAndTheBytesStayCodePage936) {
  // Two Hangul syllables and an emoji that code page 936 lacks, then two characters it holds. The
  // emoji is a surrogate pair in UTF-16 but must become one reference, U+1F3B5 as &#127925;, while
  // 月光 stays plain bytes.
  const std::wstring korean = L"\uBD04\uB0A0 \U0001F3B5 月光";
  struct Case {
    const char* name;
    MvRecord written;
    Text line;       // the bytes of its line in the file
    // Kept apart from the written title because a tab does not survive: it would read as a field
    // separator, so it comes back as a space.
    Text titleRead;  // the title's code page 936 form read back
  };
  // In the third case each ampersand of the title is written as &#38;, so a literal &#65; becomes
  // &#38;#65; and reads back as those five characters, not as the letter A. The last case has no
  // tabs at all, since a record with only a link is written as the bare link.
  const Case cases[] = {
      {"936 holds the title",
       record("A1", "超清", "http://v.demo/a.flv", "http://www.demo/mv/1",
              MvTitle("月光下的凤尾竹")),
       "http://v.demo/a.flv\tA1\t超清\thttp://www.demo/mv/1\t月光下的凤尾竹", "月光下的凤尾竹"},
      {"characters 936 lacks",
       record("B2", "高清", "http://v.demo/b.flv", "http://www.demo/pl/9",
              MvTitle(wideToGbk(korean), korean)),
       "http://v.demo/b.flv\tB2\t高清\thttp://www.demo/pl/9\t&#48388;&#45216; &#127925; 月光",
       wideToGbk(korean)},
      {"an ampersand, a reference's look and a tab in the title",
       record("C3", "普清", "http://v.demo/c.flv", "http://www.demo/mv/3",
              MvTitle("Tom & Jerry &#65;\tx")),
       "http://v.demo/c.flv\tC3\t普清\thttp://www.demo/mv/3\tTom &#38; Jerry &#38;#65; x",
       "Tom & Jerry &#65; x"},
      {"a link alone", record("", "", "http://v.demo/d.flv", "", MvTitle()), "http://v.demo/d.flv",
       ""},
  };
  testsupport::TempFolder folder;
  const Text path = folder.file("下载链接.txt");
  std::vector<MvRecord> records;
  Text expected;
  for (const Case& c : cases) {
    records.push_back(c.written);
    expected += c.line + "\r\n";
  }
  ASSERT_TRUE(writeWholeFile(path, linksFileText(records)));
  EXPECT_EQ(testsupport::readFile(path), expected);

  const TextArray lines = readNonEmptyLines(path);
  // Fatal on a mismatch, because the loop uses the line number as an index into cases.
  ASSERT_EQ(lines.size(), std::size(cases));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    const MvRecord read = linksFileRecord(lines[i]);
    EXPECT_EQ(read.videoId, c.written.videoId);
    EXPECT_EQ(read.quality, c.written.quality);
    EXPECT_EQ(read.link, c.written.link);
    EXPECT_EQ(read.page, c.written.page);
    // Only the Korean title needs its wide form; for the others the code page 936 bytes are the
    // whole title, so the wide text is compared for that case alone.
    EXPECT_EQ(read.title.needsWide(), c.written.title.needsWide());
    EXPECT_EQ(read.title.gbk(), c.titleRead);
    if (c.written.title.needsWide()) {
      EXPECT_EQ(read.title.wide(), c.written.title.wide());
    }
  }
}

TEST(LinksFileTest, AFileOfBareLinksAsOlderVersionsWroteItReadsAsLinks) {
  testsupport::TempFolder folder;
  const Text path = folder.file("下载链接.txt");
  // Mixes CRLF and bare LF endings, an empty line, spaces around the second link and a last line
  // without an ending; exactly three links must come out, without the spaces.
  ASSERT_TRUE(writeWholeFile(path, "http://a/1.flv\r\n\r\n  http://b/2.flv \nhttp://c/3.flv"));
  TextArray links;
  for (const Text& line : readNonEmptyLines(path)) {
    const MvRecord read = linksFileRecord(line);
    EXPECT_TRUE(read.videoId.empty() && read.quality.empty() && read.page.empty());
    EXPECT_TRUE(read.title.gbk().empty());
    links.push_back(read.link);
  }
  EXPECT_EQ(links, (TextArray{"http://a/1.flv", "http://b/2.flv", "http://c/3.flv"}));
}

}  // namespace
