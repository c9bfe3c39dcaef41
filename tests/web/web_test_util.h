// Shared helpers of the web tests: running a request block, looking at recorded header lines.
#pragma once

#include <string>
#include <vector>

#include "server/http_server.h"
#include "web/fetch_request.h"

namespace webtest {

// A GET block for the URL with the other slots as given (redirects followed).
FetchRequest block(const std::string& url, const std::string& verb = "GET",
                   const std::string& headers = "", const std::string& body = "",
                   const std::string& cookies = "");

// Runs performRequest on the calling thread and returns the slots read back.
std::vector<ByteSet> perform(const FetchRequest& request);

// The recorded header lines whose name (before ':') equals `name` ignoring case.
std::vector<std::string> headerValues(const HttpRequest& request, const std::string& name);

// The names of the recorded header lines, in order.
std::vector<std::string> headerNames(const HttpRequest& request);

}  // namespace webtest

#include <windows.h>

#include <atomic>
#include <thread>

namespace webtest {

// A visible top-level window on the calling thread that counts the timer ticks and the WM_APP
// messages it handles.
class CountingWindow {
 public:
  CountingWindow();
  ~CountingWindow();
  HWND handle() const { return window_; }
  int timerTicks() const { return timerTicks_; }
  int appMessages() const { return appMessages_; }

 private:
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  HWND window_ = nullptr;
  std::atomic<int> timerTicks_{0};
  std::atomic<int> appMessages_{0};
};

// Watches for a message box of this process, records its caption, text and owner, and closes it.
class BoxCloser {
 public:
  BoxCloser();
  ~BoxCloser();
  bool closed() const { return closed_; }
  std::string caption, text;
  HWND owner = nullptr;

 private:
  std::atomic<bool> closed_{false}, stop_{false};
  std::thread thread_;
};

}  // namespace webtest
