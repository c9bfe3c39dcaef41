// The synchronous page fetch.
#include "text/encoding.h"
#include "web/http_request.h"
#include "web/process_window.h"
#include "web/request_plan.h"
#include "web/url_rules.h"
#include "web/wire.h"

ByteSet decodeResponse(std::string_view body, int type) {
  switch (type) {
    case 1:
      return utf8ToGbk(body);
    case 2:
      return big5ToGbkSimplified(body);
    default:
      return ByteSet(body);
  }
}

ByteSet fetchPage(Text& url, int method, std::string_view proxy, Text* headers, std::string_view body,
                  std::string_view cookies, int decoding, Text* rawHeadersOut) {
  url = Text(trimBlanks(url));
  addHttpScheme(url);
  if (method != 0 && method != 1) {
    ownedMessageBox("【页面获取】命令的第二个【访问方式】参数有误,请返回修改");
    return {};
  }
  const RequestPlan plan =
      planPageRequest(url, method == 1, proxy, headers ? *headers : Text(), body, cookies);
  if (headers) *headers = plan.headers;
  const WireResult wire = sendPlannedRequest(plan, {1024, defaultWireTimeoutMs, true, {}});
  if (!wire.opened) return {};
  storeResponseCookies(wire.headerText, plan.host);
  if (rawHeadersOut) *rawHeadersOut = wire.headerText;
  return decodeResponse(wire.body, decoding);
}
