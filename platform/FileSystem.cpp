/*
 * File operations on paths held as GBK text. Each call converts the path to UTF-8 for the POSIX
 * call. Failures come back as a FileResult carrying errno, or as a FileValue holding either the
 * value or that failure. Every function returning such a result refuses an empty path with ENOENT
 * before making any system call. Descriptors and directory streams belong to small owning classes,
 * so every early return closes them. WriteFileAtomic writes to a uniquely named temporary file and
 * renames it over the target, so a reader sees either the old file or the whole new one.
 */
#include "platform/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "text/CodePage.h"

namespace pixora {
namespace {

// Owns a file descriptor, where a negative value means none. The destructor closes it unless Close
// already did.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now and reports whether the close succeeded (it may report a
  // deferred write error).
  bool Close() {
    int fd = fd_;
    fd_ = -1;
    // fd_ is cleared first, so the destructor never closes the same number a second time, even
    // when this close fails.
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int fd_;
};

class DirHandle {
 public:
  explicit DirHandle(DIR* dir) : dir_(dir) {}
  ~DirHandle() {
    if (dir_) ::closedir(dir_);
  }
  DirHandle(const DirHandle&) = delete;
  DirHandle& operator=(const DirHandle&) = delete;
  DIR* get() const { return dir_; }

 private:
  DIR* dir_;
};

// Writes every byte; false with errno set on failure.
bool WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  // write may store fewer bytes than asked, so the loop moves past each partial write. On EINTR it
  // repeats the same call.
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// What the system says about a path that is not the kind asked for.
FileResult WrongKind(const struct stat& st) {
  // A directory reports EISDIR, and any other wrong kind (device, pipe, socket) reports EINVAL.
  return FileResult::Failure(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
}

FileResult EmptyPath() {
  return FileResult::Failure(ENOENT);
}

// Keeps temporary names unique among this process's threads, while the pid keeps them apart across
// processes.
std::atomic<unsigned> g_temp_counter{0};

}  // namespace

std::string FileSystem::NativePath(std::string_view gbk_path) {
  return CodePage::GbkToUtf8(gbk_path);
}

bool FileSystem::IsDirectory(std::string_view gbk_path) {
  struct stat st {};
  return !gbk_path.empty() && ::stat(NativePath(gbk_path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileSystem::Exists(std::string_view gbk_path) {
  struct stat st {};
  return !gbk_path.empty() && ::stat(NativePath(gbk_path).c_str(), &st) == 0;
}

FileValue<std::uint64_t> FileSystem::FileSize(std::string_view gbk_path) {
  if (gbk_path.empty()) return EmptyPath();
  struct stat st {};
  if (::stat(NativePath(gbk_path).c_str(), &st) != 0) return FileResult::FromErrno();
  // Only regular files report a size here.
  if (!S_ISREG(st.st_mode)) return WrongKind(st);
  return static_cast<std::uint64_t>(st.st_size);
}

FileResult FileSystem::CreateDirectory(std::string_view gbk_path) {
  if (gbk_path.empty()) return EmptyPath();
  if (::mkdir(NativePath(gbk_path).c_str(), 0777) != 0) return FileResult::FromErrno();
  return {};
}

FileResult FileSystem::CreateDirectoryTree(std::string_view gbk_path) {
  if (gbk_path.empty()) return EmptyPath();
  // The first real failure explains the rest: a level that cannot be made
  // leaves every level below it missing.
  FileResult first_failure;
  auto create = [&first_failure](std::string_view level) {
    const FileResult made = CreateDirectory(level);
    // first_failure tests true while it still holds success, so only the first failure other than
    // EEXIST is recorded. EEXIST just means that a level is already there.
    if (!made && made.error() != EEXIST && first_failure) first_failure = made;
  };
  // "/" never occurs inside a GBK two-byte character, so a byte scan is safe.
  for (size_t i = 1; i < gbk_path.size(); ++i)
    if (gbk_path[i] == '/') create(gbk_path.substr(0, i));
  create(gbk_path);
  // Success is judged by the outcome, so a tree that already existed, or that another thread made
  // meanwhile, counts as made.
  if (IsDirectory(gbk_path)) return {};
  // With no failure recorded and no directory at the end, the path ends in something else, and the
  // result is ENOTDIR. For example, "a/b" where b is a file makes mkdir give EEXIST, which is
  // ignored. Otherwise the first recorded failure is returned.
  return first_failure ? FileResult::Failure(ENOTDIR) : first_failure;
}

FileValue<std::string> FileSystem::ReadFile(std::string_view gbk_path) {
  if (gbk_path.empty()) return EmptyPath();
  FileDescriptor fd(::open(NativePath(gbk_path).c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) return FileResult::FromErrno();
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return FileResult::FromErrno();
  // A directory can be opened read-only, so it is refused here with EISDIR.
  if (S_ISDIR(st.st_mode)) return WrongKind(st);
  std::string out;
  // The size is only used to reserve space. The loop reads until end of file, so a file that
  // reports size 0 or grows meanwhile is still read whole.
  if (st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return FileResult::FromErrno();
    }
    if (n == 0) break;
    out.append(buffer, static_cast<size_t>(n));
  }
  return out;
}

FileResult FileSystem::WriteFileAtomic(std::string_view gbk_path, std::string_view bytes,
                                       WriteSync sync) {
  if (gbk_path.empty()) return EmptyPath();
  const std::string target = NativePath(gbk_path);
  // For target "photo.jpg" in process 4121, the first temporary is "photo.jpg.part-4121-0".
  const std::string temp = target + ".part-" + std::to_string(::getpid()) + "-" +
                           std::to_string(g_temp_counter.fetch_add(1));
  // O_EXCL refuses an existing file, so a leftover temporary with the same name makes the write
  // fail rather than being reused.
  FileDescriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (!fd.valid()) return FileResult::FromErrno();
  FileResult result;
  // With WriteSync::Durable the data is flushed to the disk before the rename makes it visible.
  if (!WriteAll(fd.get(), bytes) || (sync == WriteSync::Durable && ::fsync(fd.get()) != 0))
    result = FileResult::FromErrno();
  // The close may report a deferred write error of its own.
  if (!fd.Close() && result) result = FileResult::FromErrno();
  // The rename only happens after every earlier step succeeded, and it replaces the target in one
  // step.
  if (result && ::rename(temp.c_str(), target.c_str()) != 0) result = FileResult::FromErrno();
  // After any failure the temporary is removed, and the target stays as it was.
  if (!result) ::unlink(temp.c_str());
  return result;
}

FileResult FileSystem::RemoveFile(std::string_view gbk_path) {
  if (gbk_path.empty()) return EmptyPath();
  if (::unlink(NativePath(gbk_path).c_str()) != 0) return FileResult::FromErrno();
  return {};
}

FileResult FileSystem::Rename(std::string_view gbk_from, std::string_view gbk_to) {
  if (gbk_from.empty() || gbk_to.empty()) return EmptyPath();
  if (::rename(NativePath(gbk_from).c_str(), NativePath(gbk_to).c_str()) != 0)
    return FileResult::FromErrno();
  return {};
}

FileResult FileSystem::MakeExecutable(std::string_view gbk_path) {
  if (gbk_path.empty()) return EmptyPath();
  // 0755 lets everyone read and execute the file, and only its owner write it.
  if (::chmod(NativePath(gbk_path).c_str(), 0755) != 0) return FileResult::FromErrno();
  return {};
}

FileValue<std::vector<std::string>> FileSystem::ListDirectory(std::string_view gbk_folder) {
  if (gbk_folder.empty()) return EmptyPath();
  DirHandle dir(::opendir(NativePath(gbk_folder).c_str()));
  if (!dir.get()) return FileResult::FromErrno();
  std::vector<std::string> names;
  while (dirent* entry = ::readdir(dir.get())) {
    // readdir also lists "." and "..", which are skipped.
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    // Names come back as GBK, like the paths these functions take, in the order readdir yields
    // them.
    names.push_back(CodePage::Utf8ToGbk(entry->d_name));
  }
  return names;
}

}  // namespace pixora
