/*
 * Runs the ending screens: links, the way back to game select and, for a room's ending, its music
 * and title. MoveEnd and MoveEndALL inherit the shared buttons from EndingScreen, and registration
 * mirrors this, with endingOps adding the shared names and the room type adding its own. The room
 * number given at construction selects the flags read in Awake and the scene opened by OnTitle.
 */
#include "screens/ending.h"
#include "core/names.h"

#include "core/flag_store.h"
#include "platform/audio_source.h"
#include "screens/common.h"

namespace screens {

void EndingScreen::Update() { networkCheck(NetworkWindow); }
void EndingScreen::OnFollow() { openLink(kSocialFeedKey); }
void EndingScreen::OnReview() { openLink(kStoreReviewKey); }
void EndingScreen::GamesApp() { openLink(kMoreGamesKey); }
void EndingScreen::OnGameSelect() { platform::fadeToScene(kGameScene, kEndingFadeSeconds); }

void MoveEnd::Awake() {
  // The live flag the room left, saved or not; the stop also silences a source that the
  // scene set to start by itself.
  if (core::roomFlag(room_, core::BgmOffFlag))
    EndBGM.audio().stop();
  else
    EndBGM.audio().play();
}

void MoveEnd::OnTitle() { platform::fadeToScene(titleScene(room_), kEndingFadeSeconds); }

std::string moveEndTypeName(int room) { return core::familyName("MoveEnd", room); }

namespace {
// Templated on the concrete screen so that the chain stays a builder of that type, and room-only
// entries can follow it.
template <class T>
platform::TypeBuilder<T>& endingOps(platform::TypeBuilder<T>& b) {
  return b.field("NetworkWindow", &T::NetworkWindow)
      .op("OnFollow", &T::OnFollow)
      .op("OnReview", &T::OnReview)
      .op("GamesApp", &T::GamesApp)
      .op("OnGameSelect", &T::OnGameSelect);
}
}  // namespace

void registerEndingTypes(platform::TypeRegistry& registry) {
  for (int room = core::kFirstRoom; room <= core::kLastRoom; ++room) {
    // The factory captures room by value, because it is called after the loop variable has gone.
    platform::TypeBuilder<MoveEnd> b(moveEndTypeName(room),
                                     [room] { return std::make_unique<MoveEnd>(room); });
    endingOps(b)
        .field("EndBGM", &MoveEnd::EndBGM, platform::Needs::Audio)
        .op("OnTitle", &MoveEnd::OnTitle);
    registry.add(b.build());
  }
  platform::TypeBuilder<MoveEndALL> all("MoveEndALL");
  registry.add(endingOps(all).build());
}

}  // namespace screens
