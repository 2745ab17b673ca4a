#pragma once
// The outcome of a file operation: success, or the errno of the call that
// failed, so that a caller can tell a missing file from a full disk.

#include <string>
#include <string_view>

namespace pixora {

class [[nodiscard]] FileResult {
 public:
  // Success.
  FileResult() = default;
  // A failure with this errno value; 0 is taken as EIO, so that a failure
  // never reads as success.
  static FileResult Failure(int error);
  // A failure with the calling thread's errno as it stands now.
  static FileResult FromErrno();

  bool ok() const { return error_ == 0; }
  explicit operator bool() const { return ok(); }
  // The errno value; 0 on success.
  int error() const { return error_; }
  // The system's text for the errno value ("No such file or directory");
  // empty on success.
  std::string ErrorText() const;

 private:
  explicit FileResult(int error) : error_(error) {}

  int error_ = 0;
};

// For failures the program keeps from the user on purpose: notes that the
// operation on `gbk_path` failed (see NoteQuietFailure). Does nothing on success.
void NoteQuietFileFailure(std::string_view where, std::string_view gbk_path,
                          const FileResult& result);

}  // namespace pixora
