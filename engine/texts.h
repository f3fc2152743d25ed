#pragma once
// The game's texts in the languages it is translated into, one service for every reader: the
// content generator bakes them into the scenes (strictly, at build time), the desktop's house
// ads and the notices look them up as the game runs. Each .json file of a texts folder
// (content/texts) maps English texts to their translations, under the keys
// platform::languages gives:
//
//   { "Close": { "ja": "閉じる", "ko": "닫기", "zh-Hant": "關閉" }, ... }
//
// A translation may be "" while it is being written; it reads as the English meanwhile. Where
// the English holds "{}" for a detail (a notice's file name or reason), every translation
// holds it as often.
#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services.h"

namespace engine {

class Texts {
 public:
  static constexpr std::size_t kLanguages = std::size(platform::languages::kTranslated);

  struct Entry {
    std::array<std::string, kLanguages> translations;  // in platform::languages::kTranslated's order
    std::string file;                                  // where it is given, for messages

    // The translation under KEY ("ja"); "" for a key the texts do not have.
    const std::string& in(std::string_view key) const;
  };
  using Entries = std::map<std::string, Entry, std::less<>>;  // by the English text

  Texts() = default;  // no translations: everything reads English
  explicit Texts(Entries entries) : entries_(std::move(entries)) {}

  // Every .json file of the folder, in name order. Throws std::runtime_error at the first
  // fault, naming the file, the line and column, the text and the fault: a file that is not
  // JSON or not one object, a key given twice, an entry that is not an object of exactly the
  // translations as strings, a translation whose "{}" differ from its English's, an English
  // given in two files.
  static Texts read(const std::filesystem::path& dir);

  // The running game's: the texts folder of the first content folder that has one, for a
  // player of that language; nothing is read for a language the game shows in English. A
  // missing folder or a file with a fault is named in one warning, and what it would have
  // given reads English.
  static Texts forPlayer(const std::vector<std::filesystem::path>& contentDirs,
                         std::string_view language);

  const Entry* find(std::string_view english) const;
  const Entries& entries() const { return entries_; }
  // The English text in the language (platform::languages), or the English itself where it
  // has no translation there.
  std::string translate(std::string_view english, std::string_view language) const;

 private:
  Entries entries_;
};

}  // namespace engine
