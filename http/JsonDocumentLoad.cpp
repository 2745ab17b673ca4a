#include "http/JsonDocumentLoad.h"

#include <string>

#include "http/HttpFetch.h"

namespace pixora {

void LoadJsonDocument(JsonDocument& document, std::string_view address) {
  document.Clear();
  HttpRequestOptions request;
  request.url = std::string(address);
  const HttpResult answer = HttpFetch(request);
  // Only a whole 2xx answer counts; numbered failure texts start with 7.
  if (answer.status.empty() || answer.status[0] != '2' || answer.body.empty()) return;
  document.ParseBody(answer.body);
}

}  // namespace pixora
