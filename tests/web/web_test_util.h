// Shared helpers of the web tests: running a request block, looking at recorded header lines.
#pragma once

#include <string>
#include <vector>

#include "server/http_server.h"
#include "web/fetch_request.h"

namespace webtest {

// A GET block for the URL with the other slots as given (redirects followed).
FetchRequest block(const std::string& url, const std::string& verb = "GET", const std::string& headers = "",
                   const std::string& body = "", const std::string& cookies = "");

// Runs performRequest on the calling thread and returns the slots read back.
std::vector<ByteSet> perform(const FetchRequest& request);

// The recorded header lines whose name (before ':') equals `name` ignoring case.
std::vector<std::string> headerValues(const HttpRequest& request, const std::string& name);

// The names of the recorded header lines, in order.
std::vector<std::string> headerNames(const HttpRequest& request);

}  // namespace webtest
