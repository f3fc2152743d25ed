#pragma once
// What the player reads in a notice, in the device's language. The words are English texts of
// the text service (engine/texts.h; content/texts/notices.json), each "{}" where a detail
// goes, so they are translated like every other text. Texts that are missing or cannot be read
// give the English words, said once in the log: a notice always shows.
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/settings_store.h"
#include "engine/texts.h"

namespace engine {

class Notices {
 public:
  // The texts are read from the content folders at the first notice in a translated
  // language, so a game that shows none reads none.
  explicit Notices(std::vector<std::filesystem::path> contentDirs);
  Notices(const Notices&) = delete;
  Notices& operator=(const Notices&) = delete;

  // Every English text a notice is made of, for the build to check each has its translations.
  static std::vector<std::string_view> english();

  std::string saveFailed(std::string_view language, const std::string& why) const;
  // Says what was found: a damaged save, or the thing that stood at its name.
  std::string setAside(std::string_view language, const std::filesystem::path& movedTo,
                       SetAsideCause cause = SetAsideCause::Damaged) const;
  std::string screenshot(std::string_view language, const std::string& file, bool linkCopied) const;
  std::string screenshotFailed(std::string_view language, const std::string& why) const;
  // The address in full, for the player to type.
  std::string linkFailed(std::string_view language, const std::string& address) const;

 private:
  std::string words(std::string_view english, std::string_view language) const;
  std::string say(std::string_view english, std::string_view language,
                  std::initializer_list<std::string> details) const;

  std::vector<std::filesystem::path> contentDirs_;
  mutable std::once_flag read_;
  mutable Texts texts_;
};

}  // namespace engine
