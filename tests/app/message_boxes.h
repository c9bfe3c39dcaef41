// Closes the message boxes the program shows during a test and remembers what they said: a
// watcher thread finds every "#32770" dialog of this process, reads its caption and text, and
// presses OK, or the button a test chose for a box of that text. A box is given up to a second to
// be skinned before it is answered (the skin takes it over while it is being activated). A test
// never hangs on a box.
#pragma once

#include <windows.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct SeenMessageBox {
  std::string caption;
  std::string text;
  bool skinned = false;  // registered by the skin when it was answered
};

class MessageBoxCloser {
 public:
  MessageBoxCloser();
  ~MessageBoxCloser();
  MessageBoxCloser(const MessageBoxCloser&) = delete;
  MessageBoxCloser& operator=(const MessageBoxCloser&) = delete;

  std::vector<SeenMessageBox> seen() const;
  // Boxes saying `text` are answered with `button` (IDYES, IDNO, ...) instead of OK.
  void answer(const std::string& text, int button);

 private:
  void watch();
  static BOOL CALLBACK visit(HWND window, LPARAM self);

  mutable std::mutex mutex_;
  std::vector<SeenMessageBox> seen_;
  std::vector<HWND> answered_;
  std::map<std::string, int> answers_;
  std::map<HWND, DWORD> firstSeen_;  // boxes waiting to be skinned, with the tick they appeared
  std::atomic<bool> stop_{false};
  std::thread thread_;
};
