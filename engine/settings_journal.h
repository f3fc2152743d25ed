#pragma once
// The settings journal's records: the saves made since the file was last written whole.
// A record is "EPJ1", the body length and its complement, the body's CRC-32 (all little
// endian) and the body: "key value" lines as in the file. The length is stored twice so a
// damaged length is told from a record cut off by a crash.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace engine {

// One record of these entries (keys must be valid).
std::string formatJournalRecord(const std::map<std::string, std::int32_t>& changes);

struct JournalScan {
  std::size_t records = 0;
  std::size_t goodEnd = 0;  // just after the last record applied
  std::string problem;      // empty when the journal is whole or ends in a cut-off record
};

// Applies the records to `values` in order, each whole or not at all. A record cut short is
// an interrupted save and ends the scan quietly; any other bad record ends it with a problem.
JournalScan replayJournal(std::string_view data, std::map<std::string, std::int32_t>& values);

}  // namespace engine
