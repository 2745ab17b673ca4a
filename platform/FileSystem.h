#pragma once
// File and folder calls on the program's GBK paths; the disk holds their UTF-8
// form. Paths use "/" as separator. Failures are reported by results.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pixora {

// Whether an atomic write also waits until the data is on the disk (needed
// to survive a power cut, not a crash of the program).
enum class WriteSync { Durable, ProcessCrashSafe };

class FileSystem {
 public:
  // The UTF-8 form of a GBK path, as handed to the operating system.
  static std::string NativePath(std::string_view gbk_path);

  static bool IsDirectory(std::string_view gbk_path);
  static bool Exists(std::string_view gbk_path);
  static std::optional<std::uint64_t> FileSize(std::string_view gbk_path);
  // Creates exactly one folder level; false when it exists or its parent is missing.
  static bool CreateDirectory(std::string_view gbk_path);
  // Creates every missing level of the path (failures of single levels are
  // ignored); true when the path is a folder afterwards.
  static bool CreateDirectoryTree(std::string_view gbk_path);
  // Whole content; nullopt when the file cannot be read.
  static std::optional<std::string> ReadFile(std::string_view gbk_path);
  // Writes a temporary file beside the target, flushes it and renames it over
  // the target, so the target is either the old or the new content, never a
  // part. False (and the old file untouched) on any failure.
  static bool WriteFileAtomic(std::string_view gbk_path, std::string_view bytes,
                              WriteSync sync = WriteSync::Durable);
  static bool RemoveFile(std::string_view gbk_path);
  // Names (GBK) of the entries of a folder in the order the file system lists
  // them, without "." and ".."; empty when the folder cannot be read.
  static std::vector<std::string> ListDirectory(std::string_view gbk_folder);
};

}  // namespace pixora
