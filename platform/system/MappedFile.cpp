/*
 * Maps a whole regular file read-only with mmap and unmaps it on destruction; any failure leaves
 * it empty.
 */
#include "platform/system/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

MappedFile::MappedFile(const std::string& path) {
  int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return;
  struct stat status {};
  // Empty and non-regular files stay unmapped, since a zero-length mmap fails.
  if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
    void* data = mmap(nullptr, static_cast<std::size_t>(status.st_size), PROT_READ, MAP_PRIVATE, descriptor, 0);
    if (data != MAP_FAILED) {
      data_ = data;
      size_ = static_cast<std::size_t>(status.st_size);
    }
  }
  // The mapping outlives the descriptor, so it closes either way.
  close(descriptor);
}

MappedFile::~MappedFile() {
  if (data_) munmap(data_, size_);
}
