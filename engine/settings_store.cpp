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

#include <zlib.h>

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

// What the player is told was found at the path, by the kind of thing there.
SetAsideCause causeOf(mode_t mode) {
  if (S_ISDIR(mode)) return SetAsideCause::Folder;
  if (S_ISFIFO(mode)) return SetAsideCause::Pipe;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return SetAsideCause::Device;
  if (S_ISSOCK(mode)) return SetAsideCause::Socket;
  return SetAsideCause::Unusual;
}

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
  bool link = false;
  std::pair<std::uint64_t, std::uint64_t> id{};  // device and inode of what was read
  std::string data;
  std::string problem;  // why the path holds nothing to parse; empty when data was read
  SetAsideCause cause = SetAsideCause::Damaged;  // with a problem: what stands at the path
};

// Reads the file at `path` when it is a regular file within the size limit. The open does
// not block, so a FIFO or a device there cannot stall the start, and nothing but a regular
// file is read, so an endless device cannot fill memory.
ReadResult readSettingsBytes(const fs::path& path) {
  ReadResult out;
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT || errno == ENOTDIR) {
      out.missing = true;
      return out;
    }
    out.problem = "it could not be opened: " + errnoText(errno);
    // A socket cannot be opened at all; say what it is all the same.
    struct stat st {};
    const bool seen = ::stat(path.c_str(), &st) == 0;
    out.cause = seen && !S_ISREG(st.st_mode) ? causeOf(st.st_mode) : SetAsideCause::Unreadable;
    return out;
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) {
    out.problem = "it could not be examined: " + errnoText(errno);
    out.cause = SetAsideCause::Unreadable;
    return out;
  }
  if (!S_ISREG(st.st_mode)) {
    out.problem = "it is " + kindOf(st.st_mode) + throughLink(path) + ", not a regular file";
    out.cause = causeOf(st.st_mode);
    return out;
  }
  out.id = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
  std::error_code linkEc;
  out.link = fs::is_symlink(fs::symlink_status(path, linkEc));
  const std::string limit = sizeLimitText();
  if (st.st_size < 0 || static_cast<std::uintmax_t>(st.st_size) > kMaxSettingsFileBytes) {
    out.problem = "it is " + std::to_string(st.st_size) + " bytes, over " + limit;
    out.cause = SetAsideCause::TooLarge;
    return out;
  }
  out.data.reserve(static_cast<std::size_t>(st.st_size));
  char buf[16384];
  for (;;) {
    ssize_t n = ::read(fd.get(), buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      out.problem = "it could not be read: " + errnoText(errno);
      out.cause = SetAsideCause::Unreadable;
      out.data.clear();
      return out;
    }
    if (n == 0) break;
    out.data.append(buf, static_cast<std::size_t>(n));
    // Something may still be appending to it; stop at the limit all the same.
    if (out.data.size() > kMaxSettingsFileBytes) {
      out.problem = "it grew past " + limit + " while being read";
      out.cause = SetAsideCause::TooLarge;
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

std::string tooLargeReason(std::size_t bytes) {
  return "the settings would take " + std::to_string(bytes) + " bytes, over " + sizeLimitText();
}

std::size_t digitsOf(std::int32_t value) {
  char buf[16];
  return static_cast<std::size_t>(std::to_chars(buf, buf + sizeof buf, value).ptr - buf);
}

// Bytes one entry takes in the file: key, blank, value, line end.
std::size_t entryBytes(const std::string& key, std::int32_t value) { return key.size() + digitsOf(value) + 2; }

// formatSettings(values).size(), without building the text.
std::size_t formattedBytes(const std::map<std::string, std::int32_t>& values) {
  std::size_t bytes = kHeader.size() + 1 + kChecksumPrefix.size() + 16 + 1;
  for (const auto& [key, value] : values) bytes += entryBytes(key, value);
  return bytes;
}

constexpr std::string_view kJournalMagic = "EPJ1";
// Magic, body length, its complement, CRC-32 of the body. The length is stored twice so a
// damaged length is told from a record cut off by a crash.
constexpr std::size_t kRecordHeaderBytes = 16;

void putU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xffu);
}

std::uint32_t getU32(std::string_view in, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)]);
  return v;
}

std::uint32_t crcOf(std::string_view bytes) {
  return static_cast<std::uint32_t>(
      ::crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

std::string formatRecord(const std::map<std::string, std::int32_t>& changes) {
  std::string body;
  for (const auto& [key, value] : changes) {
    body += key;
    body += ' ';
    body += std::to_string(value);
    body += '\n';
  }
  std::string record(kJournalMagic);
  record.reserve(kRecordHeaderBytes + body.size());
  const auto length = static_cast<std::uint32_t>(body.size());
  putU32(record, length);
  putU32(record, ~length);
  putU32(record, crcOf(body));
  return record + body;
}

struct JournalScan {
  std::size_t records = 0;
  std::size_t goodEnd = 0;  // just after the last record applied
  std::string problem;      // empty when the journal is whole or ends in a cut-off record
};

bool allZero(std::string_view bytes) { return bytes.find_first_not_of('\0') == std::string_view::npos; }

// Applies the journal's records to `values` in order. A record is applied whole or not at all.
JournalScan replayJournal(std::string_view data, std::map<std::string, std::int32_t>& values) {
  JournalScan out;
  std::size_t at = 0;
  auto bad = [&](const std::string& what) { out.problem = "the record at byte " + std::to_string(at) + " " + what; };
  while (at < data.size()) {
    const std::string_view rest = data.substr(at);
    // An interrupted append leaves a prefix of a record; some file systems leave zeros.
    if (allZero(rest)) break;
    // A cut-off header is still a prefix of a sound one.
    if (rest.substr(0, kJournalMagic.size()) != kJournalMagic.substr(0, std::min(rest.size(), kJournalMagic.size()))) {
      bad("is not a record");
      break;
    }
    if (rest.size() < 12) break;
    const std::uint32_t length = getU32(rest, 4);
    if (getU32(rest, 8) != ~length) {
      bad("has a damaged length");
      break;
    }
    if (length > kMaxSettingsFileBytes) {
      bad("claims " + std::to_string(length) + " bytes");
      break;
    }
    if (rest.size() < kRecordHeaderBytes + length) break;
    if (crcOf(rest.substr(kRecordHeaderBytes, length)) != getU32(rest, 12)) {
      bad("fails its check");
      break;
    }
    std::map<std::string, std::int32_t> entries;
    std::string_view body = rest.substr(kRecordHeaderBytes, length);
    while (!body.empty() && out.problem.empty()) {
      const std::size_t end = body.find('\n');
      auto entry = end == std::string_view::npos ? std::nullopt : parseEntry(body.substr(0, end));
      if (!entry) {
        bad("holds a line that is not 'key value'");
        break;
      }
      entries[std::string(entry->first)] = entry->second;
      body.remove_prefix(end + 1);
    }
    if (!out.problem.empty()) break;
    for (auto& [key, value] : entries) values[key] = value;
    ++out.records;
    at += kRecordHeaderBytes + length;
    out.goodEnd = at;
  }
  return out;
}

// Moves a damaged file aside with one warning that says what was wrong and what was kept.
std::optional<fs::path> setAsideWithWarning(const fs::path& path, const char* what, bool refused,
                                            const std::string& problem, const std::string& kept) {
  const char* verdict = refused ? " cannot be used (" : " is damaged (";
  std::string why;
  std::optional<fs::path> aside = setAsideFile(path, why);
  if (aside) {
    platform::log::warning(what, path.string(), verdict, problem, "); moved it to ", aside->string(),
                           " and kept ", kept);
  } else {
    platform::log::warning(what, path.string(), verdict, problem, ") and could not be moved aside (", why,
                           "); kept ", kept, ", the next save replaces it");
  }
  return aside;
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

fs::path SettingsFile::journalPath() const {
  fs::path p = path_;
  p += ".journal";
  return p;
}

SettingsFile::Loaded SettingsFile::load() {
  Loaded loaded;
  removeLeftoverTemps(path_, tempPrefix());

  ReadResult read = readSettingsBytes(path_);
  loaded.link = read.link;
  if (!read.missing) {
    const bool refused = !read.problem.empty();
    if (refused) {
      loaded.problem = std::move(read.problem);
      loaded.cause = read.cause;
    } else {
      Parsed parsed = parse(read.data);
      loaded.values = std::move(parsed.values);
      loaded.problem = std::move(parsed.problem);
    }
    if (!loaded.problem.empty())
      loaded.setAside = setAsideWithWarning(path_, "settings file ", refused, loaded.problem,
                                            std::to_string(loaded.values.size()) + " readable values");
  }

  // The journal holds the saves since the file was last written whole.
  const fs::path journal = journalPath();
  journalKnown_ = true;
  journalEnd_ = 0;
  journalSize_ = 0;
  journalId_.reset();
  ReadResult readJournal = readSettingsBytes(journal);
  if (readJournal.missing) return loaded;
  const bool refused = !readJournal.problem.empty();
  // An emptied journal is what every fold leaves; only one with something in it needs one.
  loaded.journalFound = refused || !readJournal.data.empty();
  if (refused) {
    loaded.journalProblem = std::move(readJournal.problem);
    loaded.journalCause = readJournal.cause;
  } else {
    JournalScan scan = replayJournal(readJournal.data, loaded.values);
    loaded.journalRecords = scan.records;
    loaded.journalProblem = std::move(scan.problem);
    journalEnd_ = scan.goodEnd;
    journalSize_ = readJournal.data.size();
    journalId_ = readJournal.id;
  }
  if (!loaded.journalProblem.empty()) {
    loaded.journalSetAside = setAsideWithWarning(journal, "settings journal ", refused, loaded.journalProblem,
                                                 std::to_string(loaded.journalRecords) + " records before it");
    // Appending after a damaged record would hide the new ones; only a whole commit may follow.
    journalKnown_ = false;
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
  if (text.size() > kMaxSettingsFileBytes) return tooLargeReason(text.size());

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

  // A fresh name for every save, so nothing left at an earlier one can block this one. A
  // reason names the temporary file by its pattern: a failure that stays the same on every
  // retry must read the same, or each would count as a new one.
  const std::string temp = "the temporary file " + (dir / (tempPrefix() + "*")).string();
  fs::path tmp = path_;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    tmp.replace_filename(tempPrefix() + randomTempChars());
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) return "create " + temp + ": " + errnoText(errno);
  }
  if (fd < 0) return "create a temporary file in " + dir.string() + ": every name tried is taken";

  std::string why;
  if (!writeAll(fd, text))
    why = "write " + temp + ": " + errnoText(errno);
  else if (::fsync(fd) != 0)
    why = "sync " + temp + ": " + errnoText(errno);
  if (::close(fd) != 0 && why.empty()) why = "close " + temp + ": " + errnoText(errno);
  if (why.empty() && ::rename(tmp.c_str(), path_.c_str()) != 0)
    why = "replace " + path_.string() + ": " + errnoText(errno);
  if (!why.empty()) {
    ::unlink(tmp.c_str());
    return why;
  }
  if (why = syncDirectory(dir); !why.empty()) return why;
  // Records left in the journal now repeat what the file holds, so a crash before this loses
  // nothing; emptying it keeps later loads from replaying them.
  return emptyJournal();
}

namespace {

// Opens the journal for writing without blocking on whatever may sit at its path.
int openJournal(const fs::path& path, int extraFlags) {
  return ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | extraFlags, 0644);
}

std::pair<std::uint64_t, std::uint64_t> idOf(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

}  // namespace

std::string SettingsFile::emptyJournal() {
  const fs::path journal = journalPath();
  FileDescriptor fd(openJournal(journal, 0));
  if (fd.get() < 0) {
    if (errno != ENOENT) return "open " + journal.string() + ": " + errnoText(errno);
    journalKnown_ = true;
    journalEnd_ = 0;
    journalSize_ = 0;
    journalId_.reset();
    return "";
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return "examine " + journal.string() + ": " + errnoText(errno);
  if (!S_ISREG(st.st_mode)) return journal.string() + " is " + kindOf(st.st_mode) + ", not a regular file";
  if (st.st_size != 0) {
    if (::ftruncate(fd.get(), 0) != 0) return "empty " + journal.string() + ": " + errnoText(errno);
    if (::fsync(fd.get()) != 0) return "sync " + journal.string() + ": " + errnoText(errno);
  }
  journalKnown_ = true;
  journalEnd_ = 0;
  journalSize_ = 0;
  journalId_ = idOf(st);
  return "";
}

std::string SettingsFile::appendOrReason(const std::map<std::string, std::int32_t>& changes, bool& stale) {
  stale = false;
  for (const auto& entry : changes)
    if (!isValidSettingsKey(entry.first)) return "invalid key '" + entry.first + "'";
  if (!journalKnown_) {
    stale = true;
    return "";
  }
  const std::string record = formatRecord(changes);
  const fs::path journal = journalPath();
  if (journalEnd_ + record.size() > kMaxSettingsFileBytes)
    return "the journal " + journal.string() + " would pass " + sizeLimitText();

  bool created = false;
  int raw = openJournal(journal, 0);
  if (raw < 0) {
    if (errno != ENOENT) return "open " + journal.string() + ": " + errnoText(errno);
    // Gone since it was last seen: another writer was here. With no journal, no folder, or a
    // race, a whole commit is what is safe.
    if (journalId_) {
      stale = true;
      return "";
    }
    raw = openJournal(journal, O_CREAT | O_EXCL);
    if (raw < 0) {
      if (errno == ENOENT || errno == EEXIST) {
        stale = true;
        return "";
      }
      return "create " + journal.string() + ": " + errnoText(errno);
    }
    created = true;
  }
  FileDescriptor fd(raw);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return "examine " + journal.string() + ": " + errnoText(errno);
  if (!S_ISREG(st.st_mode)) return journal.string() + " is " + kindOf(st.st_mode) + ", not a regular file";
  const std::size_t size = static_cast<std::size_t>(st.st_size);
  if ((!created && journalId_ != idOf(st)) || size < journalEnd_) {
    journalKnown_ = false;
    stale = true;
    return "";
  }
  // Bytes beyond what this object saw or left are someone else's save: cutting them, or
  // writing over them, would erase it.
  if (size > journalSize_)
    return "the journal " + journal.string() + " grew by " + std::to_string(size - journalSize_) +
           " bytes this copy did not write (is another copy saving here?); they are left as they are";
  // Up to there lies only the cut-off record seen at load.
  if (size > journalEnd_ && ::ftruncate(fd.get(), static_cast<off_t>(journalEnd_)) != 0)
    return "cut back " + journal.string() + ": " + errnoText(errno);
  journalSize_ = journalEnd_;

  std::string why;
  std::string_view left = record;
  off_t at = static_cast<off_t>(journalEnd_);
  while (!left.empty() && why.empty()) {
    const ssize_t n = ::pwrite(fd.get(), left.data(), left.size(), at);
    if (n < 0) {
      if (errno != EINTR) why = "write " + journal.string() + ": " + errnoText(errno);
      continue;
    }
    left.remove_prefix(static_cast<std::size_t>(n));
    at += n;
  }
  if (why.empty() && ::fdatasync(fd.get()) != 0) why = "sync " + journal.string() + ": " + errnoText(errno);
  if (why.empty() && created) {
    fs::path dir = path_.parent_path();
    why = syncDirectory(dir.empty() ? fs::path(".") : dir);
  }
  if (!why.empty()) {
    // Not saved: take the part record back so it cannot stand before later ones.
    if (::ftruncate(fd.get(), static_cast<off_t>(journalEnd_)) != 0) journalKnown_ = false;
    if (created) journalId_ = idOf(st);
    return why;
  }
  journalId_ = idOf(st);
  journalEnd_ += record.size();
  journalSize_ = journalEnd_;
  return "";
}

StoredSettings::StoredSettings(fs::path file, std::size_t foldJournalAt) : foldAt_(foldJournalAt) {
  if (file.empty()) return;
  file_.emplace(std::move(file));
  SettingsFile::Loaded loaded = file_->load();
  values_ = std::move(loaded.values);
  textBytes_ = formattedBytes(values_);
  setAsideCause_ = loaded.setAside ? loaded.cause : loaded.journalCause;
  setAside_ = loaded.setAside ? std::move(loaded.setAside) : std::move(loaded.journalSetAside);
  // With nothing sound on disk to add records to, the first save writes the whole store: so
  // what was rescued reaches the file without waiting for a change, and a link is replaced.
  const bool damaged = !loaded.problem.empty() || !loaded.journalProblem.empty();
  const bool nothingOnDisk = values_.empty() && !loaded.journalFound;
  writeAll_ = damaged || nothingOnDisk || loaded.link;
  dirty_ = damaged;
  if (loaded.journalFound && !dirty_) fold(values_);
}

std::map<std::string, std::int32_t> StoredSettings::durableValues() const {
  std::map<std::string, std::int32_t> out = values_;
  for (const auto& [key, before] : pending_) {
    if (before)
      out[key] = *before;
    else
      out.erase(key);
  }
  return out;
}

// Writes the whole store and empties the journal. Only ever called with values the disk
// already holds, so a crash halfway leaves file and journal that load the same.
void StoredSettings::fold(const std::map<std::string, std::int32_t>& values) {
  std::string why = file_->commitOrReason(values);
  foldWanted_ = !why.empty();
  if (why.empty()) {
    foldFailing_.clear();
    return;
  }
  if (why != foldFailing_)
    platform::log::warning("could not fold the journal into settings file ", file_->path().string(), ": ", why,
                           " (saves still go to the journal; will retry)");
  foldFailing_ = std::move(why);
}

std::string StoredSettings::save() {
  if (textBytes_ > kMaxSettingsFileBytes) return tooLargeReason(textBytes_);
  if (!writeAll_) {
    if (foldWanted_ || file_->journalBytes() >= foldAt_) fold(durableValues());
    if (pending_.empty()) return "";
    std::map<std::string, std::int32_t> changes;
    for (const auto& entry : pending_) changes.emplace(entry.first, values_.at(entry.first));
    bool stale = false;
    std::string why = file_->appendOrReason(changes, stale);
    if (!stale) {
      if (!why.empty()) return why;
      pending_.clear();
      if (file_->journalBytes() >= foldAt_) fold(values_);
      return "";
    }
  }
  std::string why = file_->commitOrReason(values_);
  if (why.empty()) {
    pending_.clear();
    writeAll_ = false;
    foldWanted_ = false;
  }
  return why;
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
  if (inserted) {
    pending_.try_emplace(key, std::nullopt);
    textBytes_ += entryBytes(key, value);
  } else {
    if (it->second == value) return;
    pending_.try_emplace(key, it->second);
    textBytes_ = textBytes_ + digitsOf(value) - digitsOf(it->second);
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
  std::string why = save();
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
