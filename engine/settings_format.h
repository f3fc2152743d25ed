#pragma once
// The settings file's text, so a player can read and fix it by hand:
//   escape-pack settings 1
//   <key> <value>            one line per key, keys in byte order
//   checksum <16 hex digits> FNV-1a 64 over every byte before this line
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

// A save of every room's flags is about 50 KB; far larger is not a settings file.
inline constexpr std::size_t kMaxSettingsFileBytes = 4u << 20;

// Keys are 1..kMaxSettingsKeyLength characters from [A-Za-z0-9_.-], so no key can break a
// line of the file.
inline constexpr std::size_t kMaxSettingsKeyLength = 200;
bool isValidSettingsKey(std::string_view key);

// 64-bit FNV-1a, the checksum of the file.
std::uint64_t fnv1a64(std::string_view bytes);

// A "key value" line for each of the values (keys must be valid), as the file holds them.
void appendSettingsEntries(std::string& out, const std::map<std::string, std::int32_t>& values);

// The file text for these values (keys must be valid).
std::string formatSettings(const std::map<std::string, std::int32_t>& values);

// formatSettings(values).size(), without building the text; and what one entry adds to it.
std::size_t formattedSettingsBytes(const std::map<std::string, std::int32_t>& values);
std::size_t settingsEntryBytes(std::string_view key, std::int32_t value);
// Characters of the value in decimal, a minus sign included.
std::size_t decimalDigits(std::int32_t value);

// One "key value" line, with some slack for hand edits: runs of blanks, a trailing CR.
std::optional<std::pair<std::string_view, std::int32_t>> parseSettingsEntry(std::string_view line);

struct ParsedSettings {
  std::map<std::string, std::int32_t> values;
  std::string problem;  // the first thing found wrong, empty when the text is sound
};

// Every line that reads as "key value" (a later one wins), and what is wrong with the rest.
ParsedSettings parseSettings(std::string_view text);

// "the 4 MiB limit for a settings file"
std::string settingsLimitText();

}  // namespace engine
