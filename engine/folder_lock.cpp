/*
 * Takes a non-blocking flock on a file beside the settings and turns the outcome into one of three
 * states. take() makes the folder, opens the file and tries the lock; only Held keeps a
 * descriptor, while the other two carry a sentence saying why. The lock lasts as long as that
 * descriptor, so a move hands it over and destruction closes it.
 */
#include "engine/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {

std::string errnoText(int code) { return std::error_code(code, std::generic_category()).message(); }

// Opens the lock file, made when missing; read-only where it cannot be written, which still
// takes a lock. Close-on-exec, so a program the game launches cannot keep the folder locked.
int openLockFile(const fs::path& file) {
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
    fd = ::open(file.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  return fd;
}

}  // namespace

fs::path DataFolderLock::lockFile(const fs::path& settingsFile) {
  fs::path p = settingsFile;
  // Appended, not swapped for the extension: a.dat gives a.dat.lock.
  p += ".lock";
  return p;
}

DataFolderLock DataFolderLock::take(const fs::path& settingsFile) {
  fs::path folder = settingsFile.parent_path();
  if (folder.empty()) folder = ".";
  const fs::path file = lockFile(settingsFile);
  auto unlocked = [&](int code) {
    return DataFolderLock(State::Unlocked, -1,
                          "the data folder " + folder.string() + " cannot be locked (" + file.string() + ": " +
                              errnoText(code) + ")");
  };
  std::error_code ec;
  // A failure here needs no check of its own: without the folder, the open below fails and gives
  // the reason.
  fs::create_directories(folder, ec);
  const int fd = openLockFile(file);
  if (fd < 0) return unlocked(errno);
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return DataFolderLock(State::Held, fd, "");
  // Saved first, since close() may overwrite errno.
  const int code = errno;
  ::close(fd);
  if (code != EWOULDBLOCK) return unlocked(code);
  return DataFolderLock(State::InUse, -1, "the data folder " + folder.string() + " is in use by another copy of the game");
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : state_(other.state_), fd_(other.fd_), why_(std::move(other.why_)) {
  // Otherwise the moved-from object's destructor would close the descriptor and drop the lock.
  other.fd_ = -1;
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
