#pragma once
// What the screens share: scene names, the network check, link settings.
#include <string>
#include <string_view>

#include "platform/reflect.h"
#include "platform/world.h"

namespace screens {

inline constexpr const char* kGameScene = "game";
inline constexpr const char* kConsentScene = "gdpr";
inline constexpr const char* kAllEndingScene = "allending";

std::string titleScene(int room);   // no02title
std::string roomScene(int room);    // no02room1
std::string endingScene(int room);  // no02ending1

// Shows the overlay and sets OfflineFlag while the network is unreachable, else hides and
// clears both. Runs every frame, changed or not.
void networkCheck(platform::Obj overlay);

// Link settings.
inline constexpr const char* kPrivacyJapaneseKey = "privacyPolicyJapaneseUrl";
inline constexpr const char* kPrivacyEnglishKey = "privacyPolicyEnglishUrl";
inline constexpr const char* kSocialFeedKey = "socialFeedUrl";
inline constexpr const char* kSocialPageKey = "socialPageUrl";
inline constexpr const char* kVideoChannelKey = "videoChannelUrl";
inline constexpr const char* kMoreGamesKey = "moreGamesUrl";
inline constexpr const char* kStoreReviewKey = "storeReviewUrl";
std::string hintForumKey(int room);  // hintForumUrl02
std::string hintVideoKey(int room);  // hintVideoUrl02

// Opens the address of a link setting; a missing or unfit one opens nothing and logs why.
void openLink(const std::string& key);
// Japanese players get the Japanese page, everyone else the English one.
void openPrivacyPolicy();


}  // namespace screens
