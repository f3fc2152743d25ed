/*
 * Turns a folder of JSON files into one map from English texts to their translations, and looks
 * texts up in it. Both loaders list the files in name order, check each with readFile and merge
 * its entries, passing along what is gathered so far so that an English repeated across files is
 * caught. They differ in how they take a fault: read lets the exception out, while forPlayer logs
 * it and goes on with the next file. Lookups fall back to the English where a translation is
 * absent or empty.
 */
#include "engine/texts.h"

#include <algorithm>
#include <stdexcept>

#include "engine/json_file.h"
#include "platform/log.h"

namespace engine {

namespace {

namespace fs = std::filesystem;
namespace languages = platform::languages;

// An object of objects of strings; deeper is damage.
constexpr std::size_t kMaxDepth = 8;
// The largest texts file is some 60 KB.
constexpr std::uintmax_t kMaxBytes = 1 << 24;

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

// "ja", "ko" and "zh-Hant", for messages.
std::string keyList() {
  std::string out;
  for (std::size_t i = 0; i < Texts::kLanguages; ++i) {
    if (i) out += i + 1 == Texts::kLanguages ? " and " : ", ";
    out += inQuotes(languages::kTranslated[i].key);
  }
  return out;
}

// Counts the "{}" pairs without overlap, since the search resumes two characters past each: "{} of
// {}" gives 2, "{ }" gives 0.
std::size_t details(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t at = text.find("{}"); at != std::string_view::npos; at = text.find("{}", at + 2)) ++n;
  return n;
}

// One file's entries; throws at its first fault, an English the earlier files give among them.
Texts::Entries readFile(const fs::path& file, const Texts::Entries& earlier) {
  // Always throws, so the code after a call may rely on the condition just tested; known, for one,
  // is not used when it is the end of kTranslated.
  auto fault = [&](const std::string& what) { throw std::runtime_error(file.string() + ": " + what); };
  JsonFile json;
  if (!json.read(file, kMaxDepth, kMaxBytes)) fault(json.problem());
  if (!json.root().isObject()) fault("must hold one object, of texts by their English");
  Texts::Entries into;
  for (const JsonValue& value : json.root()) {
    const std::string english(value.key());
    const std::string at = json.where(value) + inQuotes(english) + ": ";
    if (!value.isObject()) fault(at + "must be an object of " + keyList());
    Texts::Entry entry;
    entry.file = file.filename().string();
    // Kept apart from the translations, as an empty string is allowed while a missing key is a
    // fault.
    std::array<bool, Texts::kLanguages> given{};
    for (const JsonValue& text : value) {
      const std::string translation = json.where(text) + inQuotes(english) + ": " + inQuotes(text.key());
      const auto* known = std::find_if(std::begin(languages::kTranslated), std::end(languages::kTranslated),
                                       [&](const languages::Translated& t) { return t.key == text.key(); });
      if (known == std::end(languages::kTranslated))
        fault(json.where(text) + inQuotes(english) + ": unknown language " + inQuotes(text.key()) +
              " (only " + keyList() + ")");
      if (!text.isString()) fault(translation + " must be a string");
      const auto i = static_cast<std::size_t>(known - std::begin(languages::kTranslated));
      given[i] = true;
      entry.translations[i] = std::string(text.string());
      if (!text.string().empty() && details(text.string()) != details(english))
        fault(translation + " must hold \"{}\" as often as the English does (" + std::to_string(details(english)) + ")");
    }
    for (std::size_t i = 0; i < Texts::kLanguages; ++i)
      if (!given[i]) fault(at + "has no " + inQuotes(languages::kTranslated[i].key));
    // Checked here because std::map::merge would quietly keep the earlier entry and leave this one
    // behind in the temporary.
    if (auto other = earlier.find(english); other != earlier.end())
      fault(json.where(value) + inQuotes(english) + " is also given in " + other->second.file);
    into.emplace(english, std::move(entry));
  }
  return into;
}

std::vector<fs::path> jsonFiles(const fs::path& dir, std::error_code& ec) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir, ec))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  // Directory iteration has no set order; sorting makes the first fault, and which of two files is
  // blamed for a repeat, the same on every run.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

// Returns a reference into the entry, so it holds only as long as the entry does; the static empty
// string gives an unknown key something lasting to refer to.
const std::string& Texts::Entry::in(std::string_view key) const {
  static const std::string none;
  for (std::size_t i = 0; i < kLanguages; ++i)
    if (languages::kTranslated[i].key == key) return translations[i];
  return none;
}

Texts Texts::read(const fs::path& dir) {
  std::error_code ec;
  const std::vector<fs::path> files = jsonFiles(dir, ec);
  if (ec) throw std::runtime_error(dir.string() + ": cannot be read: " + ec.message());
  Entries entries;
  for (const fs::path& file : files) entries.merge(readFile(file, entries));
  return Texts(std::move(entries));
}

Texts Texts::forPlayer(const std::vector<fs::path>& contentDirs, std::string_view language) {
  if (languages::textKey(language).empty()) return {};
  for (const fs::path& content : contentDirs) {
    std::error_code ec;
    const fs::path dir = content / "texts";
    if (!fs::is_directory(dir, ec)) continue;
    const std::vector<fs::path> files = jsonFiles(dir, ec);
    if (ec) platform::log::warning(dir.string(), ": cannot be read: ", ec.message(), "; texts read English");
    Entries entries;
    for (const fs::path& file : files) {
      try {
        // readFile throws before merge begins, so a faulty file adds none of its entries, not even
        // those ahead of the fault.
        entries.merge(readFile(file, entries));
      } catch (const std::exception& e) {
        platform::log::warning(e.what(), "; its texts read English");
      }
    }
    // Returns inside the loop: the first content folder with a texts folder is the only one read,
    // even if its files all failed.
    return Texts(std::move(entries));
  }
  platform::log::warning("no texts folder in the content folders: every text reads English");
  return {};
}

const Texts::Entry* Texts::find(std::string_view english) const {
  auto it = entries_.find(english);
  return it == entries_.end() ? nullptr : &it->second;
}

std::string Texts::translate(std::string_view english, std::string_view language) const {
  const std::string_view key = languages::textKey(language);
  const Entry* entry = key.empty() ? nullptr : find(english);
  if (!entry || entry->in(key).empty()) return std::string(english);
  return entry->in(key);
}

}  // namespace engine
