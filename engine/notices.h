#pragma once
// What the player reads in a notice, in the device's language: Japanese, Korean and
// Traditional Chinese have their own words, every other language reads English.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/settings_store.h"

namespace engine {

std::string saveFailedNotice(std::string_view language, const std::string& why);
// Says what was found: a damaged save, or the thing that stood at its name.
std::string setAsideNotice(std::string_view language, const std::filesystem::path& movedTo,
                           SetAsideCause cause = SetAsideCause::Damaged);
std::string screenshotNotice(std::string_view language, const std::string& file, bool linkCopied);
std::string screenshotFailedNotice(std::string_view language, const std::string& why);
// The address in full, for the player to type.
std::string linkFailedNotice(std::string_view language, const std::string& address);

}  // namespace engine
