#include "engine/settings_store.h"

#include "engine/settings_journal.h"
#include "platform/log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

fs::path journalPathOf(const fs::path& path) {
  fs::path p = path;
  p += ".journal";
  return p;
}

std::string tooLargeReason(std::size_t bytes) {
  return "the settings would take " + std::to_string(bytes) + " bytes, over " + settingsLimitText();
}

// What the player is told was found at the path.
SetAsideCause causeOf(const FileRead& read) {
  if (read.tooLarge) return SetAsideCause::TooLarge;
  if (!read.found) return SetAsideCause::Unreadable;
  switch (*read.found) {
    case FileKind::Folder: return SetAsideCause::Folder;
    case FileKind::Pipe: return SetAsideCause::Pipe;
    case FileKind::CharDevice:
    case FileKind::BlockDevice: return SetAsideCause::Device;
    case FileKind::Socket: return SetAsideCause::Socket;
    case FileKind::Unusual: break;
  }
  return SetAsideCause::Unusual;
}

// Moves a damaged file aside with one warning that says what was wrong and what was kept.
std::optional<fs::path> setAsideWithWarning(const fs::path& path, const char* what, bool refused,
                                            const std::string& problem, const std::string& kept) {
  const char* verdict = refused ? " cannot be used (" : " is damaged (";
  std::string why;
  std::optional<fs::path> aside = moveAsideDamaged(path, why);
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

SettingsFile::SettingsFile(fs::path path) : path_(std::move(path)), journal_(journalPathOf(path_)) {}

std::string SettingsFile::tempPrefix() const { return path_.filename().string() + ".tmp-"; }

SettingsFile::Loaded SettingsFile::load() {
  Loaded loaded;
  // Earlier builds used one temporary name, without the random part.
  removeLeftoverTemps(folderOf(path_), tempPrefix(), path_.filename().string() + ".tmp");

  const std::string limit = settingsLimitText();
  FileRead read = readRegularFile(path_, kMaxSettingsFileBytes, limit);
  loaded.link = read.link;
  if (!read.missing) {
    const bool refused = !read.problem.empty();
    if (refused) {
      loaded.problem = std::move(read.problem);
      loaded.cause = causeOf(read);
    } else {
      ParsedSettings parsed = parseSettings(read.data);
      loaded.values = std::move(parsed.values);
      loaded.problem = std::move(parsed.problem);
    }
    if (!loaded.problem.empty())
      loaded.setAside = setAsideWithWarning(path_, "settings file ", refused, loaded.problem,
                                            std::to_string(loaded.values.size()) + " readable values");
  }

  // The journal holds the saves since the file was last written whole.
  const fs::path& journal = journalPath();
  journal_.seen(std::nullopt, 0, 0);
  FileRead readJournal = readRegularFile(journal, kMaxSettingsFileBytes, limit);
  if (readJournal.missing) return loaded;
  const bool refused = !readJournal.problem.empty();
  // An emptied journal is what every fold leaves; only one with something in it needs one.
  loaded.journalFound = refused || !readJournal.data.empty();
  if (refused) {
    loaded.journalProblem = std::move(readJournal.problem);
    loaded.journalCause = causeOf(readJournal);
  } else {
    JournalScan scan = replayJournal(readJournal.data, loaded.values);
    loaded.journalRecords = scan.records;
    loaded.journalProblem = std::move(scan.problem);
    journal_.seen(readJournal.id, scan.goodEnd, readJournal.data.size());
  }
  if (!loaded.journalProblem.empty()) {
    loaded.journalSetAside = setAsideWithWarning(journal, "settings journal ", refused, loaded.journalProblem,
                                                 std::to_string(loaded.journalRecords) + " records before it");
    // Appending after a damaged record would hide the new ones; only a whole commit may follow.
    journal_.distrust();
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
  if (std::string why = replaceFile(path_, text, tempPrefix(), 0644); !why.empty()) return why;
  // Records left in the journal now repeat what the file holds, so a crash before this loses
  // nothing; emptying it keeps later loads from replaying them.
  return journal_.empty();
}

std::string SettingsFile::appendOrReason(const std::map<std::string, std::int32_t>& changes, bool& stale) {
  stale = false;
  for (const auto& entry : changes)
    if (!isValidSettingsKey(entry.first)) return "invalid key '" + entry.first + "'";
  if (!journal_.known()) {
    stale = true;
    return "";
  }
  const std::string record = formatJournalRecord(changes);
  if (journal_.end() + record.size() > kMaxSettingsFileBytes)
    return "the journal " + journalPath().string() + " would pass " + settingsLimitText();
  return journal_.append(record, stale);
}

StoredSettings::StoredSettings(fs::path file, std::size_t foldJournalAt) : foldAt_(foldJournalAt) {
  if (file.empty()) return;
  file_.emplace(std::move(file));
  SettingsFile::Loaded loaded = file_->load();
  values_ = std::move(loaded.values);
  textBytes_ = formattedSettingsBytes(values_);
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
                         " refused: keys are 1..", kMaxSettingsKeyLength, " characters of A-Z a-z 0-9 _ . -");
    return;
  }
  auto [it, inserted] = values_.try_emplace(key, value);
  if (inserted) {
    pending_.try_emplace(key, std::nullopt);
    textBytes_ += settingsEntryBytes(key, value);
  } else {
    if (it->second == value) return;
    pending_.try_emplace(key, it->second);
    textBytes_ = textBytes_ + decimalDigits(value) - decimalDigits(it->second);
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
