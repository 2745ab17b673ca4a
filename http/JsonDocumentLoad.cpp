#include "http/JsonDocumentLoad.h"

#include <string>

#include "http/HttpFetch.h"

namespace pixora {

void LoadJsonDocument(JsonDocument& document, std::string_view address,
                      const JsonLoadLimits& limits) {
  document.Clear();
  HttpRequestOptions request;
  request.url = std::string(address);
  request.timeout_seconds = limits.timeout_seconds;
  const HttpResult answer = HttpFetch(request);
  // The body of any whole answer counts, an error page's too: servers answer
  // 404 or 500 with JSON that says why. Numbered failure texts (no answer, a
  // body cut short) start with 7.
  if (answer.status.empty() || answer.status[0] == '7' || answer.body.empty()) return;
  document.ParseBody(answer.body);
}

}  // namespace pixora
