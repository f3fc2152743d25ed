/*
 * Writes bytes so that a crash leaves the old content or the new, and reads files only after
 * checking what the opened path turned out to be. replaceFile goes through a temporary neighbour
 * and a rename, while JournalFile adds to one file in place; both flush the folder when a name in
 * it changed. A journal must first be told what was read, through seen, or be emptied, before
 * append will write. Failures come back as text, and an empty text means success.
 */
#include "engine/durable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {

// Closes on every path out.
class FileDescriptor {
 public:
  // Takes over the descriptor. A negative one stands for a failed open and is not closed.
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same number twice, and the second close could hit a file opened in
  // between.
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// A regular file would also come out as Unusual, so callers test S_ISREG first.
FileKind kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return FileKind::Folder;
  if (S_ISFIFO(mode)) return FileKind::Pipe;
  if (S_ISCHR(mode)) return FileKind::CharDevice;
  if (S_ISBLK(mode)) return FileKind::BlockDevice;
  if (S_ISSOCK(mode)) return FileKind::Socket;
  return FileKind::Unusual;
}

FileId idOf(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

// A link to something odd is easier to fix when the message says where it leads.
std::string throughLink(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_symlink(fs::symlink_status(path, ec))) return "";
  const fs::path target = fs::read_symlink(path, ec);
  if (ec) return ", reached through a link";
  return ", reached through a link to " + printable(target.string(), 120);
}

// A link that leads nowhere counts as existing, because a rename onto its name would replace it.
bool existsNoFollow(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    // write may take fewer bytes than offered: if 4 of 10 go, the next round offers the other 6. A
    // signal before anything was written just means another try. On false, errno still holds the
    // reason for the caller.
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

constexpr std::string_view kTempAlphabet = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr std::size_t kTempRandomChars = 8;

bool isTempName(std::string_view name, std::string_view prefix) {
  // The length must match exactly, so with the prefix ".tmp-" the name ".tmp-0a1b2c3d" is ours and
  // ".tmp-old" is not.
  return name.size() == prefix.size() + kTempRandomChars && name.substr(0, prefix.size()) == prefix &&
         name.substr(prefix.size()).find_first_not_of(kTempAlphabet) == std::string_view::npos;
}

// Names only need to differ between attempts and processes, not to be secret: the create
// is exclusive, so a clash costs one more try.
std::string randomTempChars() {
  static std::atomic<std::uint64_t> counter{0};
  // The process id keeps running processes apart, the counter keeps attempts within one apart, and
  // the clock covers a process id used again later.
  std::uint64_t x = (static_cast<std::uint64_t>(::getpid()) << 32) ^ counter.fetch_add(1) ^
                    static_cast<std::uint64_t>(
                        std::chrono::steady_clock::now().time_since_epoch().count()) *
                        0x9e3779b97f4a7c15ull;
  // splitmix64's finaliser spreads the bits over every character.
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  x ^= x >> 31;
  std::string out(kTempRandomChars, '0');
  for (char& c : out) {
    // Takes base-36 digits, lowest first: 37 would give "11000000".
    c = kTempAlphabet[x % kTempAlphabet.size()];
    x /= kTempAlphabet.size();
  }
  return out;
}

// Opens the journal for writing without blocking on whatever may sit at its path.
int openJournal(const fs::path& path, int extraFlags) {
  // Without O_TRUNC or O_APPEND the open changes nothing in the file, and pwrite in append goes to
  // the offset it is given.
  return ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | extraFlags, 0644);
}

std::string notRegular(const fs::path& path, mode_t mode) {
  return path.string() + " is " + std::string(kindName(kindOf(mode))) + ", not a regular file";
}

}  // namespace

fs::path folderOf(const fs::path& file) {
  fs::path dir = file.parent_path();
  // An empty path cannot be opened, and syncFolder has to open the result.
  return dir.empty() ? fs::path(".") : dir;
}

std::string errnoText(int code) { return std::error_code(code, std::generic_category()).message(); }

std::string printable(std::string_view text, std::size_t limit) {
  std::string out;
  for (char c : text.substr(0, limit)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
  if (text.size() > limit) out += "...";
  return out;
}

std::string_view kindName(FileKind kind) {
  switch (kind) {
    case FileKind::Folder: return "a folder";
    case FileKind::Pipe: return "a FIFO";
    case FileKind::CharDevice: return "a character device";
    case FileKind::BlockDevice: return "a block device";
    case FileKind::Socket: return "a socket";
    case FileKind::Unusual: break;
  }
  return "an unknown kind of file";
}

FileRead readRegularFile(const fs::path& path, std::size_t limit, std::string_view limitText) {
  FileRead out;
  // Opened first and examined through the descriptor, so the check and the read concern the same
  // file even if the path is replaced in between.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) {
    // ENOTDIR means that a part of the path above the file is no folder, so no file can be there
    // either.
    if (errno == ENOENT || errno == ENOTDIR) {
      out.missing = true;
      return out;
    }
    // The text is taken before stat below, which may overwrite errno.
    out.problem = "it could not be opened: " + errnoText(errno);
    // A socket cannot be opened at all; say what it is all the same.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) out.found = kindOf(st.st_mode);
    return out;
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) {
    out.problem = "it could not be examined: " + errnoText(errno);
    return out;
  }
  if (!S_ISREG(st.st_mode)) {
    out.found = kindOf(st.st_mode);
    out.problem = "it is " + std::string(kindName(*out.found)) + throughLink(path) + ", not a regular file";
    return out;
  }
  out.id = idOf(st);
  std::error_code linkEc;
  // fstat has already followed a link, so whether there was one must be asked of the path itself.
  out.link = fs::is_symlink(fs::symlink_status(path, linkEc));
  // The limit itself is allowed: with a limit of 100, a file of 100 bytes is read and one of 101
  // is refused.
  if (st.st_size < 0 || static_cast<std::uintmax_t>(st.st_size) > limit) {
    out.problem = "it is " + std::to_string(st.st_size) + " bytes, over " + std::string(limitText);
    out.tooLarge = true;
    return out;
  }
  // The size is only a hint for the buffer; the loop reads until the end of the file, wherever
  // that is by then.
  out.data.reserve(static_cast<std::size_t>(st.st_size));
  char buf[16384];
  for (;;) {
    ssize_t n = ::read(fd.get(), buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      out.problem = "it could not be read: " + errnoText(errno);
      // A result with a problem carries no partial data.
      out.data.clear();
      return out;
    }
    if (n == 0) break;
    out.data.append(buf, static_cast<std::size_t>(n));
    // Something may still be appending to it; stop at the limit all the same.
    if (out.data.size() > limit) {
      out.problem = "it grew past " + std::string(limitText) + " while being read";
      out.tooLarge = true;
      out.data.clear();
      return out;
    }
  }
  return out;
}

std::optional<fs::path> moveAsideDamaged(const fs::path& path, std::string& why) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = path.filename().string() + ".damaged-" + stamp;
  for (int n = 1; n < 1000; ++n) {
    fs::path candidate = path;
    // The first copy has no number and later ones in the same second end in "-2", "-3" and so on.
    candidate.replace_filename(n == 1 ? base : base + "-" + std::to_string(n));
    if (existsNoFollow(candidate)) continue;
    // rename would silently replace a file at the new name, hence the look before it. It moves a
    // link itself, not what the link leads to.
    if (::rename(path.c_str(), candidate.c_str()) != 0) {
      why = errnoText(errno);
      return std::nullopt;
    }
    return candidate;
  }
  why = "too many damaged copies already";
  return std::nullopt;
}

std::string replaceFile(const fs::path& target, std::string_view bytes, std::string_view tempPrefix,
                        unsigned mode) {
  const fs::path dir = folderOf(target);
  std::error_code ec;
  // True only when a folder was made. For one that is already there it returns false with no
  // error, and neither branch runs.
  if (fs::create_directories(dir, ec)) {
    // The new folder's own entry must reach the disk too, or the file could vanish with it.
    if (std::string why = syncFolder(folderOf(dir)); !why.empty()) return why;
  } else if (ec) {
    return "create folder " + dir.string() + ": " + ec.message();
  }

  // A fresh name for every write, so nothing left at an earlier one can block this one.
  const std::string prefix(tempPrefix);
  const std::string temp = "the temporary file " + (dir / (prefix + "*")).string();
  fs::path tmp = target;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    tmp.replace_filename(prefix + randomTempChars());
    // O_EXCL refuses a name that exists, even as a link leading nowhere, so nothing is written
    // through someone else's entry. The process umask still applies to the mode: 0666 under 022
    // makes 0644.
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd < 0 && errno != EEXIST) return "create " + temp + ": " + errnoText(errno);
  }
  if (fd < 0) return "create a temporary file in " + dir.string() + ": every name tried is taken";

  std::string why;
  // The content must be on disk before the rename; otherwise a crash could leave the target's name
  // on a file with its bytes missing.
  if (!writeAll(fd, bytes))
    why = "write " + temp + ": " + errnoText(errno);
  else if (::fsync(fd) != 0)
    why = "sync " + temp + ": " + errnoText(errno);
  // Closes after a failed write or flush too, but keeps the first reason.
  if (::close(fd) != 0 && why.empty()) why = "close " + temp + ": " + errnoText(errno);
  if (why.empty() && ::rename(tmp.c_str(), target.c_str()) != 0)
    why = "replace " + target.string() + ": " + errnoText(errno);
  if (!why.empty()) {
    ::unlink(tmp.c_str());
    // Up to here a failure leaves the target as it was.
    return why;
  }
  // The target already has the new content now; a reason returned from here means only that the
  // rename may not last through a crash.
  return syncFolder(dir);
}

void removeLeftoverTemps(const fs::path& folder, std::string_view tempPrefix, std::string_view olderName) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if ((olderName.empty() || name != olderName) && !isTempName(name, tempPrefix)) continue;
    std::error_code statEc;
    // Looks at the entry itself, so a link is removed as a link and its target stays. An error
    // while listing just ends the sweep.
    const fs::file_status status = it->symlink_status(statEc);
    if (!statEc && (fs::is_regular_file(status) || fs::is_symlink(status))) ::unlink(it->path().c_str());
  }
}

std::string syncFolder(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return "open folder " + folder.string() + ": " + errnoText(errno);
  std::string why;
  // EINVAL is how a file system says that it cannot flush a folder.
  if (::fsync(fd) != 0 && errno != EINVAL) why = "sync folder " + folder.string() + ": " + errnoText(errno);
  ::close(fd);
  return why;
}

std::string makePrivateFolder(const fs::path& folder) {
  auto failed = [&](const char* what) {
    // Kept before the strings are built, since building them may change errno.
    const int code = errno;
    return std::string(what) + " " + folder.string() + ": " + errnoText(code);
  };
  std::error_code ec;
  // An error here is not reported, because mkdir then fails as well and gives the reason.
  if (folder.has_parent_path()) fs::create_directories(folder.parent_path(), ec);
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return failed("cannot create");
  struct stat st {};
  // lstat does not follow a link, so a link to a folder fails the folder test below.
  if (::lstat(folder.c_str(), &st) != 0) return failed("cannot read");
  if (!S_ISDIR(st.st_mode)) return folder.string() + " is not a folder";
  if (st.st_uid != ::getuid()) return folder.string() + " belongs to another user";
  // 077 covers the rights of group and others: 0755 leaves 055 and is tightened, 0700 leaves 0 and
  // stays.
  if ((st.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) return failed("cannot make private");
  return "";
}

void JournalFile::seen(std::optional<FileId> id, std::size_t goodEnd, std::size_t size) {
  // goodEnd must not exceed size. With 100 and 120, the next append cuts 20 bytes and writes from
  // offset 100.
  known_ = true;
  end_ = goodEnd;
  size_ = size;
  id_ = id;
}

std::string JournalFile::empty() {
  // Opened without O_CREAT, so a missing journal stays missing.
  FileDescriptor fd(openJournal(path_, 0));
  if (fd.get() < 0) {
    if (errno != ENOENT) return "open " + path_.string() + ": " + errnoText(errno);
    seen(std::nullopt, 0, 0);
    return "";
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return "examine " + path_.string() + ": " + errnoText(errno);
  if (!S_ISREG(st.st_mode)) return notRegular(path_, st.st_mode);
  if (st.st_size != 0) {
    if (::ftruncate(fd.get(), 0) != 0) return "empty " + path_.string() + ": " + errnoText(errno);
    if (::fsync(fd.get()) != 0) return "sync " + path_.string() + ": " + errnoText(errno);
  }
  // The journal is known again, which also ends an earlier distrust.
  seen(idOf(st), 0, 0);
  return "";
}

std::string JournalFile::append(std::string_view bytes, bool& stale) {
  // An empty result alone does not mean the bytes were written: the caller has to look at stale as
  // well.
  stale = false;
  if (!known_) {
    stale = true;
    return "";
  }
  bool created = false;
  int raw = openJournal(path_, 0);
  if (raw < 0) {
    if (errno != ENOENT) return "open " + path_.string() + ": " + errnoText(errno);
    // Gone since it was last seen: another writer was here. With no journal, no folder, or a
    // race, rewriting elsewhere is what is safe.
    if (id_) {
      stale = true;
      return "";
    }
    // No file was there when last seen. O_EXCL makes sure that this object creates it and does not
    // take over one made a moment ago.
    raw = openJournal(path_, O_CREAT | O_EXCL);
    if (raw < 0) {
      if (errno == ENOENT || errno == EEXIST) {
        stale = true;
        return "";
      }
      return "create " + path_.string() + ": " + errnoText(errno);
    }
    created = true;
  }
  FileDescriptor fd(raw);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return "examine " + path_.string() + ": " + errnoText(errno);
  if (!S_ISREG(st.st_mode)) return notRegular(path_, st.st_mode);
  const std::size_t size = static_cast<std::size_t>(st.st_size);
  // Another identity means the file was replaced; a length below end_ means that records counted
  // on are gone. A file just created has no earlier identity to compare. Once known_ is off,
  // appends stay stale until seen or empty is called.
  if ((!created && id_ != idOf(st)) || size < end_) {
    known_ = false;
    stale = true;
    return "";
  }
  // Bytes beyond what this object saw or left are someone else's save: cutting them, or
  // writing over them, would erase it.
  if (size > size_)
    return "the journal " + path_.string() + " grew by " + std::to_string(size - size_) +
           " bytes this copy did not write (is another copy saving here?); they are left as they are";
  // Up to there lies only the cut-off record seen at load.
  if (size > end_ && ::ftruncate(fd.get(), static_cast<off_t>(end_)) != 0)
    return "cut back " + path_.string() + ": " + errnoText(errno);
  // The file now ends at end_, and size_ must follow at once. With the old, longer value, bytes
  // added by someone else could pass the check above and be cut at the next try.
  size_ = end_;

  std::string why;
  std::string_view left = bytes;
  off_t at = static_cast<off_t>(end_);
  while (!left.empty() && why.empty()) {
    const ssize_t n = ::pwrite(fd.get(), left.data(), left.size(), at);
    if (n < 0) {
      // After an interruption why stays empty and the loop tries the same bytes again; another
      // error ends it.
      if (errno != EINTR) why = "write " + path_.string() + ": " + errnoText(errno);
      continue;
    }
    left.remove_prefix(static_cast<std::size_t>(n));
    at += n;
  }
  // fdatasync flushes the content and the new length, which is what reading it back needs.
  if (why.empty() && ::fdatasync(fd.get()) != 0) why = "sync " + path_.string() + ": " + errnoText(errno);
  if (why.empty() && created) why = syncFolder(folderOf(path_));
  if (!why.empty()) {
    // Not written: take the part back so it cannot stand before later appends.
    if (::ftruncate(fd.get(), static_cast<off_t>(end_)) != 0) known_ = false;
    // The file exists now even though the append failed. Without its identity the next append
    // would take it for another writer's and report stale.
    if (created) id_ = idOf(st);
    return why;
  }
  id_ = idOf(st);
  // Moves only once the bytes are flushed: 30 bytes appended at 100 put the next record at 130.
  end_ += bytes.size();
  size_ = end_;
  return "";
}

}  // namespace engine
