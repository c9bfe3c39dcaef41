// A fresh link of the same video (the site's link expired and it gave another): the partial file
// the earlier link left is continued under the new link, with a range, under the same name; a
// task that does not name the earlier link leaves that partial file alone and takes a free name.
#include <gtest/gtest.h>

#include "download_manager_fixture.h"

using namespace demosite;
using dltest::rangeFrom;

TEST_F(DownloadManagerTest, AFreshLinkContinuesThePartialFileItsEarlierLinkLeft) {
  struct Case {
    const char* name;
    bool namesEarlierLink;
    std::vector<std::string> files;
    std::string range;  // of the fresh link's request
  };
  const Case cases[] = {
      {"the earlier link named", true, {"新链接.flv"}, rangeFrom(65536)},
      {"no earlier link named",
       false,
       {"新链接 (2).flv", "新链接.flv.part", "新链接.flv.resume"},
       ""},
  };
  const long long size = sizeOf(ids::allKinds, LinkKind::hd);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dltest::TempFolder scratch;
    site.log().clear();
    const std::string target = scratch.file("新链接.flv");
    const std::string earlier = media(ids::allKinds, LinkKind::hd);
    // The same video under another path, as a site's fresh signed link is.
    const std::string signed_ = mediaLink(ids::allKinds, LinkKind::hd, defaultMediaDomain,
                                          site.port(), GetTickCount64() + 600000);
    const std::string fresh = site.url(signed_.substr(signed_.find('/', 7)));
    manager.setRetryDelays({});
    useFault("media=close-after-65536x1");
    ASSERT_NE(runTask(taskFor(earlier, target)).result, DownloadResult::ok);

    DownloadTask task = taskFor(fresh, target);
    if (c.namesEarlierLink) task.formerSources = {earlier};
    EXPECT_EQ(runTask(task).result, DownloadResult::ok);
    EXPECT_EQ(dltest::folderEntries(scratch.path), c.files);
    const std::string finished = scratch.file(c.files.front());
    EXPECT_EQ(dltest::readFile(finished), expectedBytes(ids::allKinds, LinkKind::hd));
    const auto requests = mediaRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].range, c.range);
    EXPECT_EQ(requests[1].bodyBytes,
              static_cast<unsigned long long>(c.range.empty() ? size : size - 65536));
  }
}
