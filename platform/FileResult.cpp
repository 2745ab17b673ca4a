/*
 * Builds FileResult values from errno, mapping 0 to EIO. It also turns a failure into text for a
 * quiet-failure note, with the GBK path converted to UTF-8.
 */
#include "platform/FileResult.h"

#include <cerrno>
#include <cstring>

#include "task/QuietFailure.h"
#include "text/CodePage.h"

namespace pixora {

FileResult FileResult::Failure(int error) {
  return FileResult(error != 0 ? error : EIO);
}

FileResult FileResult::FromErrno() {
  return Failure(errno);
}

std::string FileResult::ErrorText() const {
  if (ok()) return {};
  char buffer[256];
  // The GNU strerror_r: returns the text, in `buffer` or a static string.
  return ::strerror_r(error_, buffer, sizeof buffer);
}

void NoteQuietFileFailure(std::string_view where, std::string_view gbk_path,
                          const FileResult& result) {
  // Returns before any text is built when quiet failures are not shown, so no conversion or
  // strerror_r happens then.
  if (result.ok() || !QuietFailuresShown()) return;
  NoteQuietFailure(where, CodePage::GbkToUtf8(gbk_path) + ": " + result.ErrorText());
}

}  // namespace pixora
