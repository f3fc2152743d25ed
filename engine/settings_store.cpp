#include "engine/settings_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <system_error>
#include <vector>

#include "platform/log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kHeader = "escape-pack settings 1";
constexpr std::string_view kHeaderPrefix = "escape-pack settings ";
constexpr std::string_view kChecksumPrefix = "checksum ";
constexpr std::size_t kMaxKeyLength = 200;

std::string errnoText(int code) { return std::error_code(code, std::generic_category()).message(); }

std::string hex16(std::uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return std::string(buf, 16);
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Reads "key value" with some slack for hand edits: runs of blanks, a trailing CR.
std::optional<std::pair<std::string_view, std::int32_t>> parseEntry(std::string_view line) {
  std::size_t keyEnd = 0;
  while (keyEnd < line.size() && !isBlank(line[keyEnd])) ++keyEnd;
  std::string_view key = line.substr(0, keyEnd);
  if (!isValidSettingsKey(key)) return std::nullopt;
  std::size_t valueStart = keyEnd;
  while (valueStart < line.size() && isBlank(line[valueStart])) ++valueStart;
  if (valueStart == keyEnd) return std::nullopt;
  std::size_t valueEnd = valueStart;
  while (valueEnd < line.size() && !isBlank(line[valueEnd])) ++valueEnd;
  for (std::size_t i = valueEnd; i < line.size(); ++i)
    if (!isBlank(line[i])) return std::nullopt;
  std::int32_t value = 0;
  const char* first = line.data() + valueStart;
  const char* last = line.data() + valueEnd;
  auto [ptr, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || ptr != last) return std::nullopt;
  return std::pair{key, value};
}

struct Parsed {
  std::map<std::string, std::int32_t> values;
  std::string problem;  // first thing found wrong, empty if the file is sound
};

bool looksLikeChecksum(std::string_view line) {
  if (line.substr(0, kChecksumPrefix.size()) != kChecksumPrefix) return false;
  std::string_view digits = line.substr(kChecksumPrefix.size());
  if (digits.size() != 16) return false;
  for (char c : digits)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// Damaged files can hold anything; keep log lines to printable ASCII.
std::string printable(std::string_view text, std::size_t limit) {
  std::string out;
  for (char c : text.substr(0, limit)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
  if (text.size() > limit) out += "...";
  return out;
}

Parsed parse(std::string_view data) {
  Parsed out;
  auto note = [&](std::string what) {
    if (out.problem.empty()) out.problem = std::move(what);
  };
  if (data.empty()) {
    out.problem = "the file is empty";
    return out;
  }

  struct Line {
    std::string_view text;
    std::size_t start;
    bool terminated;
  };
  std::vector<Line> lines;
  for (std::size_t pos = 0; pos < data.size();) {
    std::size_t end = data.find('\n', pos);
    if (end == std::string_view::npos) {
      lines.push_back({data.substr(pos), pos, false});
      break;
    }
    lines.push_back({data.substr(pos, end - pos), pos, true});
    pos = end + 1;
  }

  // Only the last line can be the checksum, so a key named "checksum" stays an ordinary entry.
  std::size_t checksumLine = std::string_view::npos;
  if (lines.back().terminated && looksLikeChecksum(lines.back().text)) checksumLine = lines.size() - 1;

  std::string lastKey;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Line& line = lines[i];
    // Named only when something is wrong: a sound file has thousands of lines.
    auto lineName = [i] { return "line " + std::to_string(i + 1); };
    if (i == 0) {
      if (line.text == kHeader) {
        if (line.terminated) continue;
      } else if (line.text.substr(0, kHeaderPrefix.size()) == kHeaderPrefix) {
        note("unsupported header '" + printable(line.text, 40) + "'");
      } else {
        note("the first line is not the settings header");
      }
      // A player who deleted the header still keeps the entries, so fall through.
    }
    if (i == checksumLine) {
      if (line.text.substr(kChecksumPrefix.size()) != hex16(fnv1a64(data.substr(0, line.start))))
        note("the checksum does not match the contents (edited or damaged)");
      continue;
    }
    if (!line.terminated) {
      // A cut-off last line could hold half a number; do not trust it.
      note(lineName() + " is cut off (file truncated)");
      break;
    }
    if (looksLikeChecksum(line.text)) {
      note("text after the checksum line");
      continue;
    }
    auto entry = parseEntry(line.text);
    if (!entry) {
      note(lineName() + " is not 'key value'");
      continue;
    }
    std::string key(entry->first);
    if (!lastKey.empty() && key <= lastKey) note(lineName() + ": key '" + key + "' is out of order or repeated");
    out.values[key] = entry->second;  // a later line wins, as a hand edit would expect
    lastKey = std::move(key);
  }
  if (checksumLine == std::string_view::npos) note("no checksum line (file truncated?)");
  return out;
}

// Closes on every path out.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

std::string kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "an unknown kind of file";
}

// A link to something odd is easier to fix when the message says where it leads.
std::string throughLink(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_symlink(fs::symlink_status(path, ec))) return "";
  const fs::path target = fs::read_symlink(path, ec);
  if (ec) return ", reached through a link";
  return ", reached through a link to " + printable(target.string(), 120);
}

std::string sizeLimitText() {
  return "the " + std::to_string(kMaxSettingsFileBytes >> 20) + " MiB limit for a settings file";
}

struct ReadResult {
  bool missing = false;
  std::string data;
  std::string problem;  // why the path holds nothing to parse; empty when data was read
};

// Reads the file at `path` when it is a regular file within the size limit. The open does
// not block, so a FIFO or a device there cannot stall the start, and nothing but a regular
// file is read, so an endless device cannot fill memory.
ReadResult readSettingsBytes(const fs::path& path) {
  ReadResult out;
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT || errno == ENOTDIR)
      out.missing = true;
    else
      out.problem = "it could not be opened: " + errnoText(errno);
    return out;
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) {
    out.problem = "it could not be examined: " + errnoText(errno);
    return out;
  }
  if (!S_ISREG(st.st_mode)) {
    out.problem = "it is " + kindOf(st.st_mode) + throughLink(path) + ", not a regular file";
    return out;
  }
  const std::string limit = sizeLimitText();
  if (st.st_size < 0 || static_cast<std::uintmax_t>(st.st_size) > kMaxSettingsFileBytes) {
    out.problem = "it is " + std::to_string(st.st_size) + " bytes, over " + limit;
    return out;
  }
  out.data.reserve(static_cast<std::size_t>(st.st_size));
  char buf[16384];
  for (;;) {
    ssize_t n = ::read(fd.get(), buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      out.problem = "it could not be read: " + errnoText(errno);
      out.data.clear();
      return out;
    }
    if (n == 0) break;
    out.data.append(buf, static_cast<std::size_t>(n));
    // Something may still be appending to it; stop at the limit all the same.
    if (out.data.size() > kMaxSettingsFileBytes) {
      out.problem = "it grew past " + limit + " while being read";
      out.data.clear();
      return out;
    }
  }
  return out;
}

bool existsNoFollow(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// Moves a damaged file to <name>.damaged-<local time>[-N] beside it. Returns the new path,
// or nullopt with the reason.
std::optional<fs::path> setAsideFile(const fs::path& path, std::string& why) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = path.filename().string() + ".damaged-" + stamp;
  for (int n = 1; n < 1000; ++n) {
    fs::path candidate = path;
    candidate.replace_filename(n == 1 ? base : base + "-" + std::to_string(n));
    if (existsNoFollow(candidate)) continue;
    if (::rename(path.c_str(), candidate.c_str()) != 0) {
      why = errnoText(errno);
      return std::nullopt;
    }
    return candidate;
  }
  why = "too many damaged copies already";
  return std::nullopt;
}

bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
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
  return name.size() == prefix.size() + kTempRandomChars && name.substr(0, prefix.size()) == prefix &&
         name.substr(prefix.size()).find_first_not_of(kTempAlphabet) == std::string_view::npos;
}

// Names only need to differ between attempts and processes, not to be secret: the create
// is exclusive, so a clash costs one more try.
std::string randomTempChars() {
  static std::atomic<std::uint64_t> counter{0};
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
    c = kTempAlphabet[x % kTempAlphabet.size()];
    x /= kTempAlphabet.size();
  }
  return out;
}

// A writer killed mid-save leaves its temporary file behind; the target itself is still whole.
// Only files and links go: a folder at such a name is not ours, and no longer in the way.
// `legacy` is the single name earlier builds used.
void removeLeftoverTemps(const fs::path& path, std::string_view prefix) {
  const std::string legacy = path.filename().string() + ".tmp";
  fs::path dir = path.parent_path();
  if (dir.empty()) dir = ".";
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name != legacy && !isTempName(name, prefix)) continue;
    std::error_code statEc;
    const fs::file_status status = it->symlink_status(statEc);
    if (!statEc && (fs::is_regular_file(status) || fs::is_symlink(status))) ::unlink(it->path().c_str());
  }
}

// Makes a rename or create inside `dir` durable. Some filesystems cannot sync a folder
// (EINVAL); nothing better is possible there, so that counts as done.
std::string syncDirectory(const fs::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return "open folder " + dir.string() + ": " + errnoText(errno);
  std::string why;
  if (::fsync(fd) != 0 && errno != EINVAL) why = "sync folder " + dir.string() + ": " + errnoText(errno);
  ::close(fd);
  return why;
}

}  // namespace

fs::path defaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "escape-pack";
  const char* home = std::getenv("HOME");
  if (home && *home) return fs::path(home) / ".local" / "share" / "escape-pack";
  return fs::path(".") / "escape-pack-data";
}

bool isValidSettingsKey(std::string_view key) {
  if (key.empty() || key.size() > kMaxKeyLength) return false;
  for (char c : key) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '.' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::uint64_t fnv1a64(std::string_view bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

std::string formatSettings(const std::map<std::string, std::int32_t>& values) {
  std::string text;
  text.reserve(kHeader.size() + 32 + values.size() * 24);
  text += kHeader;
  text += '\n';
  for (const auto& [key, value] : values) {
    text += key;
    text += ' ';
    text += std::to_string(value);
    text += '\n';
  }
  const std::uint64_t sum = fnv1a64(text);
  text += kChecksumPrefix;
  text += hex16(sum);
  text += '\n';
  return text;
}

SettingsFile::SettingsFile(fs::path path) : path_(std::move(path)) {}

std::string SettingsFile::tempPrefix() const { return path_.filename().string() + ".tmp-"; }

SettingsFile::Loaded SettingsFile::load() {
  Loaded loaded;
  removeLeftoverTemps(path_, tempPrefix());

  ReadResult read = readSettingsBytes(path_);
  if (read.missing) return loaded;
  const bool refused = !read.problem.empty();
  if (refused) {
    loaded.problem = std::move(read.problem);
  } else {
    Parsed parsed = parse(read.data);
    loaded.values = std::move(parsed.values);
    if (parsed.problem.empty()) return loaded;
    loaded.problem = std::move(parsed.problem);
  }

  const char* verdict = refused ? " cannot be used (" : " is damaged (";
  std::string why;
  loaded.setAside = setAsideFile(path_, why);
  if (loaded.setAside) {
    platform::log::warning("settings file ", path_.string(), verdict, loaded.problem,
                           "); moved it to ", loaded.setAside->string(), " and kept ",
                           loaded.values.size(), " readable values");
  } else {
    platform::log::warning("settings file ", path_.string(), verdict, loaded.problem,
                           ") and could not be moved aside (", why, "); kept ",
                           loaded.values.size(), " readable values, the next save replaces it");
  }
  return loaded;
}

bool SettingsFile::commit(const std::map<std::string, std::int32_t>& values) {
  std::string why = commitOrReason(values);
  if (why.empty()) return true;
  platform::log::error("could not save settings file ", path_.string(), ": ", why);
  return false;
}

std::string SettingsFile::commitOrReason(const std::map<std::string, std::int32_t>& values) {
  for (const auto& entry : values)
    if (!isValidSettingsKey(entry.first)) return "invalid key '" + entry.first + "'";
  const std::string text = formatSettings(values);
  // A file the next start would refuse is no save.
  if (text.size() > kMaxSettingsFileBytes)
    return "the settings would take " + std::to_string(text.size()) + " bytes, over " + sizeLimitText();

  fs::path dir = path_.parent_path();
  if (dir.empty()) dir = ".";
  std::error_code ec;
  if (fs::create_directories(dir, ec)) {
    // The new folder's own entry must reach the disk too, or the file could vanish with it.
    fs::path above = dir.parent_path();
    if (above.empty()) above = ".";
    if (std::string why = syncDirectory(above); !why.empty()) return why;
  } else if (ec) {
    return "create folder " + dir.string() + ": " + ec.message();
  }

  // A fresh name for every save, so nothing left at an earlier one can block this one.
  fs::path tmp = path_;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    tmp.replace_filename(tempPrefix() + randomTempChars());
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) return "create " + tmp.string() + ": " + errnoText(errno);
  }
  if (fd < 0) return "create a temporary file in " + dir.string() + ": every name tried is taken";

  std::string why;
  if (!writeAll(fd, text))
    why = "write " + tmp.string() + ": " + errnoText(errno);
  else if (::fsync(fd) != 0)
    why = "sync " + tmp.string() + ": " + errnoText(errno);
  if (::close(fd) != 0 && why.empty()) why = "close " + tmp.string() + ": " + errnoText(errno);
  if (why.empty() && ::rename(tmp.c_str(), path_.c_str()) != 0)
    why = "replace " + path_.string() + ": " + errnoText(errno);
  if (!why.empty()) {
    ::unlink(tmp.c_str());
    return why;
  }
  return syncDirectory(dir);
}

StoredSettings::StoredSettings(fs::path file) {
  if (file.empty()) return;
  file_.emplace(std::move(file));
  SettingsFile::Loaded loaded = file_->load();
  values_ = std::move(loaded.values);
  setAside_ = std::move(loaded.setAside);
  // What was rescued from a damaged file should reach the disk without waiting for a change.
  dirty_ = !loaded.problem.empty();
}

std::int32_t StoredSettings::get(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? 0 : it->second;
}

bool StoredSettings::has(const std::string& key) const { return values_.count(key) != 0; }

void StoredSettings::set(const std::string& key, std::int32_t value) {
  if (!isValidSettingsKey(key)) {
    platform::log::error("settings key '", printable(key, 60), "'",
                         " refused: keys are 1..", kMaxKeyLength, " characters of A-Z a-z 0-9 _ . -");
    return;
  }
  auto [it, inserted] = values_.try_emplace(key, value);
  if (!inserted) {
    if (it->second == value) return;
    it->second = value;
  }
  dirty_ = true;
}

bool StoredSettings::commitIfDirty(bool playerAsked) {
  if (!dirty_) return true;
  if (!file_) {
    dirty_ = false;
    return true;
  }
  std::string why = file_->commitOrReason(values_);
  if (why.empty()) {
    if (failedAttempts_ > 0)
      platform::log::info("saved settings file ", file_->path().string(), " after ", failedAttempts_,
                          " failed attempts");
    dirty_ = false;
    failing_.clear();
    failedAttempts_ = 0;
    return true;
  }
  ++failedAttempts_;
  const bool newStreak = why != failing_;
  if (newStreak)
    platform::log::error("could not save settings file ", file_->path().string(), ": ", why,
                         " (will retry)");
  if ((newStreak || playerAsked) && reportFailure_) reportFailure_(why);
  failing_ = std::move(why);
  return false;
}

}  // namespace engine
