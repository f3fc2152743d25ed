/*
 * Converts settings between a map and the text of the settings file. Writing yields one exact
 * form, and the size functions must count just what the writers emit, since they predict its
 * length without building it. Reading is lenient: parseSettings keeps each entry it can read and
 * reports the first problem beside them, so a damaged file still gives up its values. The
 * entry-line functions are also used for the journal's record bodies.
 */
#include "engine/settings_format.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <vector>

#include "engine/durable_file.h"

namespace engine {

namespace {

constexpr std::string_view kHeader = "escape-pack settings 1";
constexpr std::string_view kHeaderPrefix = "escape-pack settings ";
constexpr std::string_view kChecksumPrefix = "checksum ";

// Zero-padded to a fixed width, so 1 becomes "0000000000000001"; the buffer's extra byte holds the
// terminating NUL.
std::string hex16(std::uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return std::string(buf, 16);
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The exact digit count tells a checksum from an entry whose key is "checksum": a written int32
// has at most 11 characters, never 16.
bool looksLikeChecksum(std::string_view line) {
  if (line.substr(0, kChecksumPrefix.size()) != kChecksumPrefix) return false;
  std::string_view digits = line.substr(kChecksumPrefix.size());
  if (digits.size() != 16) return false;
  for (char c : digits)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

// With blanks and line ends excluded, parseSettingsEntry can end the key at the first blank.
// Explicit ranges keep the answer independent of the locale.
bool isValidSettingsKey(std::string_view key) {
  if (key.empty() || key.size() > kMaxSettingsKeyLength) return false;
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
    // Without the cast, bytes above 127 would be sign-extended where char is signed, and the sum
    // would differ between platforms.
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

// The map's iteration order gives the rising keys that parseSettings checks for.
void appendSettingsEntries(std::string& out, const std::map<std::string, std::int32_t>& values) {
  for (const auto& [key, value] : values) {
    out += key;
    out += ' ';
    out += std::to_string(value);
    out += '\n';
  }
}

std::string formatSettings(const std::map<std::string, std::int32_t>& values) {
  std::string text;
  text.reserve(kHeader.size() + 32 + values.size() * 24);
  text += kHeader;
  text += '\n';
  appendSettingsEntries(text, values);
  // Taken before the checksum line is added, because the sum covers only the bytes ahead of it.
  const std::uint64_t sum = fnv1a64(text);
  text += kChecksumPrefix;
  text += hex16(sum);
  text += '\n';
  return text;
}

std::size_t decimalDigits(std::int32_t value) {
  char buf[16];
  return static_cast<std::size_t>(std::to_chars(buf, buf + sizeof buf, value).ptr - buf);
}

// Key, blank, value, line end.
std::size_t settingsEntryBytes(std::string_view key, std::int32_t value) {
  return key.size() + decimalDigits(value) + 2;
}

// An empty map takes 22 + 1 + 9 + 16 + 1 = 49 bytes; adding "volume 80" brings 6 + 2 + 2 more, 59
// in all. Any change to formatSettings must be matched here.
std::size_t formattedSettingsBytes(const std::map<std::string, std::int32_t>& values) {
  std::size_t bytes = kHeader.size() + 1 + kChecksumPrefix.size() + 16 + 1;
  for (const auto& [key, value] : values) bytes += settingsEntryBytes(key, value);
  return bytes;
}

// Splits the line into key, blanks, value and optional trailing blanks: "volume   80 \r" gives
// "volume" and 80. The returned key is a view into the line, so it must be copied if it is to
// outlive that text.
std::optional<std::pair<std::string_view, std::int32_t>> parseSettingsEntry(std::string_view line) {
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
  // from_chars stops at the first character it can't use, so the pointer test refuses "12x"; a
  // number beyond int32 or an empty value sets the error code.
  if (ec != std::errc() || ptr != last) return std::nullopt;
  return std::pair{key, value};
}

ParsedSettings parseSettings(std::string_view data) {
  ParsedSettings out;
  // Keeps the first problem only; later ones are often just its consequences.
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
  // Text ending in a line end adds no empty last line, and as the data isn't empty here,
  // lines.back() below is valid.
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
        // A right header without its line end goes on to the cut-off check below.
        if (line.terminated) continue;
      } else if (line.text.substr(0, kHeaderPrefix.size()) == kHeaderPrefix) {
        note("unsupported header '" + printable(line.text, 40) + "'");
      } else {
        note("the first line is not the settings header");
      }
      // A player who deleted the header still keeps the entries, so fall through.
    }
    if (i == checksumLine) {
      // The line's start offset marks where the summed bytes end. A mismatch is only noted; the
      // values already read stay.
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
    auto entry = parseSettingsEntry(line.text);
    if (!entry) {
      note(lineName() + " is not 'key value'");
      continue;
    }
    std::string key(entry->first);
    if (!lastKey.empty() && key <= lastKey) note(lineName() + ": key '" + key + "' is out of order or repeated");
    out.values[key] = entry->second;  // a later line wins, as a hand edit would expect
    lastKey = std::move(key);
  }
  // Has no effect after a cut-off last line, whose note came first.
  if (checksumLine == std::string_view::npos) note("no checksum line (file truncated?)");
  return out;
}

std::string settingsLimitText() {
  return "the " + std::to_string(kMaxSettingsFileBytes >> 20) + " MiB limit for a settings file";
}

}  // namespace engine
