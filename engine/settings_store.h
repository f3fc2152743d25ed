#pragma once
// Integer settings that survive restarts, kept in one small text file per player.
//
// File layout (text, so a player can read and fix it by hand):
//   escape-pack settings 1
//   <key> <value>            one line per key, keys in byte order
//   checksum <16 hex digits> FNV-1a 64 over every byte before this line
//
// A whole-store write (a fold) puts a freshly named temporary file next to the target, flushes
// it, and renames it over the target, so a crash at any instant leaves either the old file or
// the new one, and nothing left at any one temporary name can block later saves.
//
// Between folds a save appends one record of the changed keys to <file>.journal and flushes
// only that file. A record is "EPJ1", the body length and its complement, the body's CRC-32
// (all little endian) and the body: "key value" lines as in the file. Loading reads
// the file, then the records in order; a record cut short is an interrupted save and ends the
// journal quietly, any other bad record ends it too and the journal is set aside. A journal
// found at start is folded into the file and emptied; replaying records already folded sets
// the same values again, so a crash between the two steps loses nothing.
//
// Only a regular file (or a link to one) of at most kMaxSettingsFileBytes is read; anything
// else at the path is set aside like a damaged file, so a start never blocks or fills memory.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services.h"

namespace engine {

// $XDG_DATA_HOME/escape-pack, else $HOME/.local/share/escape-pack, else ./escape-pack-data.
std::filesystem::path defaultDataDir();

// A save of every room's flags is about 50 KB; far larger is not a settings file.
inline constexpr std::size_t kMaxSettingsFileBytes = 4u << 20;

// Past this the journal is folded into the file after a save.
inline constexpr std::size_t kJournalFoldBytes = 256u << 10;

// Keys are 1..200 characters from [A-Za-z0-9_.-], so no key can break a line of the file.
bool isValidSettingsKey(std::string_view key);

// 64-bit FNV-1a, the checksum of the file.
std::uint64_t fnv1a64(std::string_view bytes);

// The file text for these values (keys must be valid).
std::string formatSettings(const std::map<std::string, std::int32_t>& values);

// Why a file was set aside at load: its contents were damaged, or something else stood at
// its name.
enum class SetAsideCause { Damaged, Folder, Pipe, Device, Socket, Unusual, TooLarge, Unreadable };

class SettingsFile {
 public:
  explicit SettingsFile(std::filesystem::path path);

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path journalPath() const;

  struct Loaded {
    std::map<std::string, std::int32_t> values;
    // Where a damaged file was moved; empty when the file was fine or missing.
    std::optional<std::filesystem::path> setAside;
    // Why the file was judged damaged; empty when it was fine or missing.
    std::string problem;
    SetAsideCause cause = SetAsideCause::Damaged;
    // Whether a journal with anything in it was found, and how many records were applied.
    bool journalFound = false;
    std::size_t journalRecords = 0;
    // As setAside and problem, for the journal.
    std::optional<std::filesystem::path> journalSetAside;
    std::string journalProblem;
    SetAsideCause journalCause = SetAsideCause::Damaged;
    // The file is a link, which a save should replace by a file of its own.
    bool link = false;
  };

  // A missing file is not a problem. A damaged one is moved aside with one warning, and
  // every line that still reads as "key value" is returned so a hand edit is not lost.
  Loaded load();

  // Atomic, durable replace of the whole store, then the journal is emptied. Logs an error
  // and returns false on failure; what was on disk then still loads as before.
  bool commit(const std::map<std::string, std::int32_t>& values);

  // As commit, but returns the reason for a failure instead of logging it (empty on success).
  std::string commitOrReason(const std::map<std::string, std::int32_t>& values);

  // Appends one durable journal record of these entries (empty on success). Sets `stale` and
  // writes nothing when the journal was replaced, removed or shortened since this object last
  // left or loaded it; only a whole-store commit is safe then. A journal grown past that holds
  // someone else's records: they are left whole and the append fails.
  std::string appendOrReason(const std::map<std::string, std::int32_t>& changes, bool& stale);

  // Bytes of records in the journal as last seen or written.
  std::size_t journalBytes() const { return journalEnd_; }

  // Every save's temporary file is named this plus a few random characters, in the same
  // folder. Leftovers of a killed writer are removed by the next load.
  std::string tempPrefix() const;

 private:
  std::filesystem::path path_;
  // What this object knows of the journal: whether it may append, at which offset, how long
  // it was as last seen or left (a cut-off record may follow the offset), and to which file
  // (none when there is no journal).
  bool journalKnown_ = false;
  std::size_t journalEnd_ = 0;
  std::size_t journalSize_ = 0;
  std::optional<std::pair<std::uint64_t, std::uint64_t>> journalId_;
  std::string emptyJournal();
};

// The settings the game sees. Not thread-safe: the game thread owns it.
class StoredSettings : public platform::ISettings {
 public:
  // Memory only: nothing is read or written.
  StoredSettings() = default;
  // Loads the file now and folds a journal found beside it; an empty path means memory only.
  explicit StoredSettings(std::filesystem::path file, std::size_t foldJournalAt = kJournalFoldBytes);

  std::int32_t get(const std::string& key) const override;
  void set(const std::string& key, std::int32_t value) override;
  bool has(const std::string& key) const override;
  bool commitNow() override { return commitIfDirty(true); }

  bool dirty() const { return dirty_; }

  // Called after every frame that wrote something, and at pause and quit. Returns whether
  // the disk now holds the current values; on failure it stays dirty so the next call retries.
  // A save the player asked for reports every failure, the others the first of a streak.
  bool commitIfDirty(bool playerAsked = false);

  // Told why a save did not reach the disk, so the player can be told too.
  void onSaveFailed(std::function<void(const std::string& why)> report) {
    reportFailure_ = std::move(report);
  }

  const std::map<std::string, std::int32_t>& values() const { return values_; }
  // The damaged file set aside at load, else the damaged journal.
  const std::optional<std::filesystem::path>& setAside() const { return setAside_; }
  // What made it so.
  SetAsideCause setAsideCause() const { return setAsideCause_; }

 private:
  std::string save();
  void fold(const std::map<std::string, std::int32_t>& values);
  // The values as the disk holds them: the current ones with the pending changes undone.
  std::map<std::string, std::int32_t> durableValues() const;

  std::optional<SettingsFile> file_;
  std::map<std::string, std::int32_t> values_;
  std::optional<std::filesystem::path> setAside_;
  SetAsideCause setAsideCause_ = SetAsideCause::Damaged;
  bool dirty_ = false;
  // Each key changed since the last durable save, with its value before (none: it was new).
  std::map<std::string, std::optional<std::int32_t>> pending_;
  // No usable file and journal on disk: the next save writes the whole store.
  bool writeAll_ = false;
  bool foldWanted_ = false;
  std::size_t foldAt_ = kJournalFoldBytes;
  std::string foldFailing_;
  // Size of the file these values would make, kept so every save need not format it.
  std::size_t textBytes_ = 0;
  // Reason of the current failure streak, so a disk that stays broken logs once, not per frame.
  std::string failing_;
  int failedAttempts_ = 0;
  std::function<void(const std::string&)> reportFailure_;
};

}  // namespace engine
