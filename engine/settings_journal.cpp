/*
 * Builds journal records and replays them over a map of settings. replayJournal checks the magic,
 * the length and the CRC before it parses a body, as each step relies on the one before. It stops
 * at the first record it can't apply, and the changes from earlier records stay in the map.
 */
#include "engine/settings_journal.h"

#include <zlib.h>

#include <algorithm>
#include <optional>

#include "engine/settings_format.h"

namespace engine {

namespace {

constexpr std::string_view kJournalMagic = "EPJ1";
// Magic, body length, its complement, CRC-32 of the body.
constexpr std::size_t kRecordHeaderBytes = 16;

// Shifting out single bytes fixes the order whatever the host's own: 0x0102 is stored as 02 01 00
// 00.
void putU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xffu);
}

// The caller must make sure that four bytes exist from this offset on.
std::uint32_t getU32(std::string_view in, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)]);
  return v;
}

std::uint32_t crcOf(std::string_view bytes) {
  return static_cast<std::uint32_t>(
      ::crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

bool allZero(std::string_view bytes) { return bytes.find_first_not_of('\0') == std::string_view::npos; }

}  // namespace

// An empty map still gives a record: 16 header bytes and no body.
std::string formatJournalRecord(const std::map<std::string, std::int32_t>& changes) {
  std::string body;
  appendSettingsEntries(body, changes);
  std::string record(kJournalMagic);
  record.reserve(kRecordHeaderBytes + body.size());
  const auto length = static_cast<std::uint32_t>(body.size());
  putU32(record, length);
  putU32(record, ~length);
  putU32(record, crcOf(body));
  return record + body;
}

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
    // Twelve bytes cover the magic and both lengths; the CRC after them is read only once the
    // whole record is known to be there.
    if (rest.size() < 12) break;
    const std::uint32_t length = getU32(rest, 4);
    if (getU32(rest, 8) != ~length) {
      bad("has a damaged length");
      break;
    }
    // Must come before the size test below, which would take an oversized length for a record cut
    // short and end without a problem.
    if (length > kMaxSettingsFileBytes) {
      bad("claims " + std::to_string(length) + " bytes");
      break;
    }
    if (rest.size() < kRecordHeaderBytes + length) break;
    if (crcOf(rest.substr(kRecordHeaderBytes, length)) != getU32(rest, 12)) {
      bad("fails its check");
      break;
    }
    // Entries gather here first, so a bad line late in the body leaves the caller's values
    // untouched.
    std::map<std::string, std::int32_t> entries;
    std::string_view body = rest.substr(kRecordHeaderBytes, length);
    while (!body.empty() && out.problem.empty()) {
      const std::size_t end = body.find('\n');
      auto entry = end == std::string_view::npos ? std::nullopt : parseSettingsEntry(body.substr(0, end));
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
    // A record with the body "volume 80\n" takes 16 + 10 = 26 bytes, so the first one moves both
    // offsets to 26.
    at += kRecordHeaderBytes + length;
    out.goodEnd = at;
  }
  return out;
}

}  // namespace engine
