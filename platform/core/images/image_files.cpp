// Image files from disk. The BMP decoder reads the file in place, so the
// pixel block of an uncompressed file goes from the file straight into the
// picture; a cursor file is small and read whole.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/core/images/bmp_decode.h"
#include "platform/core/images/cursor_decode.h"
#include "platform/core/images/images.h"
#include "platform/win32.h"

namespace platform::core {
namespace {

// Far above any real cursor: 64 frames of 256 × 256 at 32 bits take 17 MB.
constexpr std::uint64_t kMaxCursorFileBytes = std::uint64_t{32} << 20;

DWORD error_of(int code) {
  switch (code) {
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
      return ERROR_ACCESS_DENIED;
    default:
      return ERROR_READ_FAULT;
  }
}

class FileSource final : public bmp::Source {
 public:
  FileSource(int descriptor, std::uint64_t size) : descriptor_(descriptor), size_(size) {}
  std::uint64_t size() const override { return size_; }
  bool read(std::uint64_t offset, void* to, std::size_t count) override {
    auto* into = static_cast<char*>(to);
    while (count > 0) {
      const ssize_t got = ::pread(descriptor_, into, count, static_cast<off_t>(offset));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        failed_ = got < 0;
        return false;
      }
      into += got;
      offset += static_cast<std::uint64_t>(got);
      count -= static_cast<std::size_t>(got);
    }
    return true;
  }
  // A read the system refused, as opposed to one past the end.
  bool failed() const { return failed_; }

 private:
  int descriptor_;
  std::uint64_t size_;
  bool failed_ = false;
};

// A regular file open for reading, closed with this object. Opened without
// blocking, so that a pipe of that name is refused rather than waited on.
class RegularFile {
 public:
  RegularFile(const char* path, DWORD& error) : descriptor_(::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {
    struct stat status {};
    if (descriptor_ < 0) {
      error = error_of(errno);
    } else if (::fstat(descriptor_, &status) != 0 || !S_ISREG(status.st_mode)) {
      error = ERROR_ACCESS_DENIED;
      ::close(descriptor_);
      descriptor_ = -1;
    } else {
      size_ = static_cast<std::uint64_t>(status.st_size);
    }
  }
  ~RegularFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  bool is_open() const { return descriptor_ >= 0; }
  FileSource source() const { return FileSource(descriptor_, size_); }

 private:
  int descriptor_;
  std::uint64_t size_ = 0;
};

}  // namespace

std::optional<DibImage> read_bmp_file(const char* path, DWORD& error) {
  const RegularFile file(path, error);
  if (!file.is_open()) return std::nullopt;
  FileSource source = file.source();
  std::optional<DibImage> image = bmp::decode(source, error);
  if (!image && source.failed()) error = ERROR_READ_FAULT;
  return image;
}

std::optional<CursorImage> read_cursor_file(const char* path, int preferred_size, DWORD& error) {
  const RegularFile file(path, error);
  if (!file.is_open()) {
    error = ERROR_FILE_NOT_FOUND;  // whatever kept it from being read, as cursor loads have always said
    return std::nullopt;
  }
  FileSource source = file.source();
  std::optional<CursorImage> image;
  if (source.size() <= kMaxCursorFileBytes) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(source.size()));
    if (source.read(0, bytes.data(), bytes.size())) {
      image = cursors::decode_cursor(bytes, preferred_size > 0 ? preferred_size : 32);
    }
  }
  error = image ? ERROR_SUCCESS : source.failed() ? ERROR_READ_FAULT : ERROR_INVALID_DATA;
  return image;
}

}  // namespace platform::core
