// Hex digit texts and URL splitting, as tables.
#include <gtest/gtest.h>
#include <windows.h>

#include <climits>
#include <string>

#include "text/hex.h"
#include "text/url.h"

using namespace std::string_literals;

namespace {

TEST(HexDigitsValue, Table) {
  struct Row {
    std::string digits;
    int expected;
  };
  const Row rows[] = {
      {"", 0},
      {"0", 0},
      {"9", 9},
      {"A", 10},
      {"f", 15},
      {"ff", 255},
      {"1A", 26},
      {"1a", 26},
      {"0100", 256},
      {"7FFFFFFF", INT_MAX},
      // A character outside the table counts as position -1, so it adds -2.
      {"G", -2},
      {"1G", 14},
      {"G1", -31},
      {" ", -2},
      {"中", -34},  // two bytes, each outside the table
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "digits \"" << row.digits << "\"");
    EXPECT_EQ(hexDigitsValue(row.digits), row.expected);
  }
}

TEST(HexDigitsValue, LongTextsWrapInsteadOfOverflowing) {
  EXPECT_EQ(hexDigitsValue("FFFFFFFF"), -1);
  EXPECT_EQ(hexDigitsValue("123456789"), 0x23456789);
}

TEST(HexToBytes, Table) {
  struct Row {
    std::string digits, expected;
  };
  const Row rows[] = {
      {"687474703A2F2F68652E", "http://he."},
      {"687474703a2f2f68652e", "http://he."},
      {"666C76", "flv"},
      {"666c76", "flv"},
      {"", ""},
      {"00", "\0"s},
      {"0041", "\0A"s},
      {"FF", "\xFF"},
      // The last piece may be one digit.
      {"6", "\x06"},
      {"41424", "AB\x04"},
      // Invalid digits go through the same arithmetic: "GG" is -34, kept to its low 8 bits.
      {"GG", "\xDE"},
      {"4G", "\x3E"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "digits \"" << row.digits << "\"");
    EXPECT_EQ(hexToBytes(row.digits), row.expected);
  }
}

LRESULT CALLBACK countingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP) {
    ++*reinterpret_cast<int*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST(HexToBytes, ProcessesPendingMessages) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = countingProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "QvHexTestWindow";
  ASSERT_TRUE(RegisterClassA(&wc));
  HWND window = CreateWindowA(wc.lpszClassName, "", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr,
                              wc.hInstance, nullptr);
  ASSERT_TRUE(window);
  int handled = 0;
  SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&handled));
  ASSERT_TRUE(PostMessageA(window, WM_APP, 0, 0));
  EXPECT_EQ(hexToBytes("41"), "A");
  EXPECT_EQ(handled, 1);
  DestroyWindow(window);
  UnregisterClassA(wc.lpszClassName, wc.hInstance);
}

TEST(Url, Table) {
  struct Row {
    std::string url, host, path;
    int port;
  };
  const Row rows[] = {
      {"http://WWW.Example.COM:8080/mv/list?id=5&p=2", "www.example.com", "/mv/list?id=5&p=2",
       8080},
      {"http://www.example.com/mv/v/4a1b", "www.example.com", "/mv/v/4a1b", 80},
      {"http://www.example.com", "www.example.com", "/", 80},
      {"http://www.example.com/", "www.example.com", "/", 80},
      {"http://h.example.com:8080", "h.example.com", "/", 8080},
      {"http://Host:81", "host", "/", 81},
      // The scheme is removed in lower case only, while the port rule ignores its case.
      {"HTTP://Host:81", "http", "//Host:81", 81},
      {"www.example.com/a/b", "www.example.com", "/a/b", 80},
      {"www.example.com", "www.example.com", "/", 80},
      {"www.example.com:8080/a", "www.example.com", "/a", 8080},
      {"127.0.0.1:49152/insite/get-video-info?flex=true&videoId=1", "127.0.0.1",
       "/insite/get-video-info?flex=true&videoId=1", 49152},
      // The path is searched after the host, so a host name repeated in the path is harmless.
      {"http://a.com/x/a.com/y", "a.com", "/x/a.com/y", 80},
      {"http://A.com/p", "a.com", "/p", 80},
      // The port: leading digits after the first colon; none, or too many, give 0.
      {"http://host:/p", "host", "/p", 0},
      {"http://host:abc/p", "host", "/p", 0},
      {"http://host:8080?x=1", "host", "/", 8080},
      {"http://host:99999/", "host", "/", 0},
      // Only "http://" is a scheme to the port rule; the request code takes 443 for HTTPS itself.
      {"https://secure.example.com/x", "secure.example.com", "/x", 0},
      {"https://secure.example.com:8443/x", "secure.example.com", "/x", 0},
      // Failure results.
      {"", "", "/", 80},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "url \"" << row.url << "\"");
    EXPECT_EQ(urlHost(row.url), row.host);
    EXPECT_EQ(urlPath(row.url), row.path);
    EXPECT_EQ(urlPort(row.url), row.port);
  }
}

TEST(UrlHost, LowersAsciiLettersOnly) {
  // 夾 is 8A 41: its trail byte looks like 'A' and must stay as it is.
  EXPECT_EQ(urlHost("http://ABC.夾.com/x"), "abc.夾.com");
  EXPECT_EQ(urlPath("http://ABC.夾.com/x"), "/x");
}

TEST(Url, ShortAndSchemeOnlyUrls) {
  EXPECT_EQ(urlHost("http://"), "");
  EXPECT_EQ(urlPort("http://"), 80);
  EXPECT_EQ(urlHost("http:/"), "http");
  EXPECT_EQ(urlPort("http:/"), 0);
  EXPECT_EQ(urlHost("h"), "h");
  EXPECT_EQ(urlPath("h"), "/");
  EXPECT_EQ(urlPort("h"), 80);
  EXPECT_EQ(urlPort(":"), 0);
}

// A Location is read against the address of the request it answered.
TEST(ResolveReference, Table) {
  struct Row {
    const char* base;
    const char* reference;
    const char* expected;
  };
  const Row rows[] = {
      {"https://h:8443/a/b?q=1", "https://x/y", "https://x/y"},
      {"https://h:8443/a/b?q=1", "HTTP://x:81/y", "HTTP://x:81/y"},
      {"https://h:8443/a/b?q=1", "//x/y", "https://x/y"},
      {"https://h:8443/a/b?q=1", "/y?z", "https://h:8443/y?z"},
      {"https://h:8443/a/b?q=1", "c", "https://h:8443/a/c"},
      {"https://h:8443/a/b?q=1", "c/d?e=https://x", "https://h:8443/a/c/d?e=https://x"},
      {"https://h:8443/a/b?q=1", "?r=2", "https://h:8443/a/b?r=2"},
      {"https://h:8443", "c", "https://h:8443/c"},
      {"https://h:8443?q", "?r", "https://h:8443/?r"},
      {"https://h/a/", "../c", "https://h/a/../c"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.base << " + " << row.reference);
    EXPECT_EQ(resolveReference(row.base, row.reference), row.expected);
  }
}

}  // namespace
