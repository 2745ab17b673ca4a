/*
 * Tells libcurl a request's verb and body: HEAD asks for no body, a body goes out as post fields
 * of its exact size, and other verbs become a custom request.
 */
#include "http/detail/RequestMethod.h"

namespace pixora {

void ApplyRequestMethod(CURL* easy, std::string_view verb, const std::string& body) {
  if (verb == "HEAD") {
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    return;
  }
  if (verb == "POST" || !body.empty()) {
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.data());
  }
  // A GET with a body would otherwise go out as POST, so its verb is named explicitly.
  if (verb != "POST" && (verb != "GET" || !body.empty())) {
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, std::string(verb).c_str());
  }
}

}  // namespace pixora
