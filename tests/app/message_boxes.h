// Closes the message boxes the program shows during a test and remembers what they said: a
// watcher thread finds every "#32770" dialog of this process, reads its caption and text, and
// presses OK. A test never hangs on a box.
#pragma once

#include <windows.h>

#include <mutex>
#include <string>
#include <thread>
#include <atomic>
#include <vector>

struct SeenMessageBox {
  std::string caption;
  std::string text;
};

class MessageBoxCloser {
 public:
  MessageBoxCloser();
  ~MessageBoxCloser();
  MessageBoxCloser(const MessageBoxCloser&) = delete;
  MessageBoxCloser& operator=(const MessageBoxCloser&) = delete;

  std::vector<SeenMessageBox> seen() const;

 private:
  void watch();
  static BOOL CALLBACK visit(HWND window, LPARAM self);

  mutable std::mutex mutex_;
  std::vector<SeenMessageBox> seen_;
  std::vector<HWND> answered_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};
