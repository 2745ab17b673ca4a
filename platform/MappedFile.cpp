#include "platform/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/FileSystem.h"

namespace pixora {
namespace {

// Closes the descriptor on every way out; the mapping stays valid without it.
class OpenFile {
 public:
  explicit OpenFile(int fd) : fd_(fd) {}
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

FileValue<MappedFile> MappedFile::Open(std::string_view gbk_path) {
  if (gbk_path.empty()) return FileResult::Failure(ENOENT);
  const OpenFile fd(::open(FileSystem::NativePath(gbk_path).c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return FileResult::FromErrno();
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return FileResult::FromErrno();
  if (!S_ISREG(st.st_mode)) return FileResult::Failure(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
  // A mapping of no bytes is not possible (and not needed).
  if (st.st_size == 0) return MappedFile(nullptr, 0);
  const auto size = static_cast<std::size_t>(st.st_size);
  void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd.get(), 0);
  if (data == MAP_FAILED) return FileResult::FromErrno();
  return MappedFile(data, size);
}

MappedFile::~MappedFile() {
  if (data_) ::munmap(data_, size_);
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    if (data_) ::munmap(data_, size_);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

}  // namespace pixora
