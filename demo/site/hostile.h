// Hostile answers of the demo site, for the tool's limits: an endless page, a page that drips one
// byte at a time, and a page with a line that makes a lazy pattern scan for ever (many left
// markers, no right marker after them).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "site/knobs.h"
#include "site/response_writer.h"

namespace demosite {

// "endless", "drip-MS" (MS > 0) and "hostile-BYTES" set the rule's action (and number); false for
// any other action text.
bool parseHostileAction(std::string_view action, FaultRule& rule);
// The action text of such a rule.
std::string hostileActionText(const FaultRule& rule);
bool isHostileAction(FaultAction action);

// The line a hostile page ends with: "</span>", then `bytes` of the playlist and fan-club pages'
// left markers and no right marker after them, then a line feed.
ResponseBody hostileLine(unsigned long long bytes);

// Answers with `body` the way the rule's action says (headers as given, Content-Length added
// unless the answer is endless).
SendResult sendHostile(HttpConnection& connection, const FaultRule& rule, int status,
                       std::string_view reason, const std::vector<std::string>& headerLines,
                       const ResponseBody& body);

}  // namespace demosite
