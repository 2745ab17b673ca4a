#pragma once
// File and folder calls on the program's GBK paths; the disk holds their UTF-8
// form. Paths use "/" as separator. Failures are reported by results that
// carry the errno of the call that failed (an empty path gives ENOENT).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileResult.h"
#include "platform/FileValue.h"

namespace pixora {

// Whether an atomic write also waits until the data is on the disk (needed
// to survive a power cut, not a crash of the program).
enum class WriteSync { Durable, ProcessCrashSafe };

class FileSystem {
 public:
  // The UTF-8 form of a GBK path, as handed to the operating system.
  static std::string NativePath(std::string_view gbk_path);

  [[nodiscard]] static bool IsDirectory(std::string_view gbk_path);
  [[nodiscard]] static bool Exists(std::string_view gbk_path);
  // Size of a regular file (EISDIR for a folder, EINVAL for other kinds).
  static FileValue<std::uint64_t> FileSize(std::string_view gbk_path);
  // Creates exactly one folder level; EEXIST when it exists, ENOENT when its
  // parent is missing.
  static FileResult CreateDirectory(std::string_view gbk_path);
  // Creates every missing level of the path (failures of single levels are
  // ignored); success when the path is a folder afterwards, else the first
  // error met on the way (ENOTDIR when a file stands at the path).
  static FileResult CreateDirectoryTree(std::string_view gbk_path);
  // Whole content (EISDIR for a folder).
  static FileValue<std::string> ReadFile(std::string_view gbk_path);
  // Writes a temporary file beside the target, flushes it and renames it over
  // the target, so the target is either the old or the new content, never a
  // part. On any failure the old file is untouched and no temporary file stays.
  static FileResult WriteFileAtomic(std::string_view gbk_path, std::string_view bytes,
                                    WriteSync sync = WriteSync::Durable);
  static FileResult RemoveFile(std::string_view gbk_path);
  // Renames within one file system, replacing an existing target.
  static FileResult Rename(std::string_view gbk_from, std::string_view gbk_to);
  // Lets everybody run the file (mode 0755), as desktops and shells require.
  static FileResult MakeExecutable(std::string_view gbk_path);
  // Names (GBK) of the entries of a folder in the order the file system lists
  // them, without "." and "..".
  static FileValue<std::vector<std::string>> ListDirectory(std::string_view gbk_folder);
};

}  // namespace pixora
