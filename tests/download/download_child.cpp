// download_child: a process for the tests to kill in the middle of its work.
//   download_child download URL FILE   downloads URL into FILE with the download manager
//   download_child replace FILE        writes FILE whole, again and again, alternately with the
//                                      contents replacementContent(0) and (1), and the settings
//                                      file beside this program with settingsValue(0) and (1)
// Prints "working" once it has started, then works until killed.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "download/download_files.h"
#include "download/download_manager.h"
#include "download_child.h"

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "download") == 0) {
    DownloadTask task;
    task.kind = downloadKind;
    task.source = argv[2];
    task.localFile = argv[3];
    task.receiveTimeoutMs = 10000;
    DownloadManager manager;
    if (!manager.addTask(task)) return 1;
    std::puts("working");
    std::fflush(stdout);
    Sleep(INFINITE);
  }
  if (argc == 3 && std::strcmp(argv[1], "replace") == 0) {
    std::puts("working");
    std::fflush(stdout);
    for (unsigned round = 0;; ++round) {
      writeWholeFile(argv[2], dlchild::replacementContent(round % 2));
      writeDownloadSettings(dlchild::settingsValue(round % 2), dlchild::settingsValue(round % 2));
    }
  }
  std::fputs("usage: download_child download URL FILE | replace FILE\n", stderr);
  return 2;
}
