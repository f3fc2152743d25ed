/*
 * Runs a room's title screen, which starts the room afresh or from its saved flags, and the dialog
 * that leads back to a title. NewScene and LoadScene both reset the room store once the fade is
 * accepted, and LoadScene then loads the saved flags. The cover is lifted by a timed call whose
 * name depends on the room, so Awake and the registration build it with the same function.
 */
#include "screens/title.h"
#include "core/names.h"

#include "core/flag_store.h"
#include "screens/common.h"

namespace screens {

void MovesTitle::Awake() {
  NetworkWindow.setActive(false);
  // For room 2 this schedules "KA2", which the registration below ties to HideCover.
  Invoke(coverCallName(room_), kTitleCoverSeconds);
}

void MovesTitle::Update() { networkCheck(NetworkWindow); }

// The fade only starts the change, so the store is ready before the room scene's first
// component reads it.
// A room whose scene is not there yet leaves the title as it is, its buttons working.
void MovesTitle::NewScene() {
  if (!platform::fadeToScene(roomScene(room_), kTitleFadeSeconds)) return;
  core::roomStore(room_).ResetFlags();
  removeSelf();
}

void MovesTitle::LoadScene() {
  // A refused fade returns before the store is touched, so the flags in memory stay as they were.
  if (!platform::fadeToScene(roomScene(room_), kTitleFadeSeconds)) return;
  // Reset comes before Load; the other way round it would wipe the flags just loaded.
  core::roomStore(room_).ResetFlags();
  Load();
  removeSelf();
}

void MovesTitle::GameSceneback() {
  platform::fadeToScene(kGameScene, kTitleFadeSeconds);
  // With the component gone, its buttons cannot ask for another scene while the fade runs.
  removeSelf();
}

void MovesTitle::HideCover() { KAKUSI.setActive(false); }

void MovesTitle::Load() { core::roomStore(room_).LoadFlags(); }

std::string movesTitleTypeName(int room) { return core::familyName("MovesTitle", room); }
// The number is not padded: room 2 gives "KA2" and room 12 gives "KA12". Changing the form here
// changes both the timed call and its registered name.
std::string coverCallName(int room) { return "KA" + std::to_string(room); }

void TitleDaiarogu::TitleBotton() { platform::moveLocal(Title1, {0, 0, 0}, 0); }
void TitleDaiarogu::PushNoBot() { platform::moveLocal(Title1, kTitleDialogParked, 0); }
// Not removed: a second press asks the fader again.
void TitleDaiarogu::MoveTitle(int room) {
  platform::fadeToScene(titleScene(room), kBackToTitleFadeSeconds);
}

// Also unpadded, so room 2 is "MoveTitleNo2", although its scene name is "no02title".
std::string moveTitleOpName(int room) { return "MoveTitleNo" + std::to_string(room); }

void registerTitleTypes(platform::TypeRegistry& registry) {
  for (int room = core::kFirstRoom; room <= core::kLastRoom; ++room)
    registry.add(platform::TypeBuilder<MovesTitle>(
                                      movesTitleTypeName(room),
                                      [room] { return std::make_unique<MovesTitle>(room); })
                                      .field("NetworkWindow", &MovesTitle::NetworkWindow)
                                      .field("KAKUSI", &MovesTitle::KAKUSI)
                                      .op("NewScene", &MovesTitle::NewScene)
                                      .op("LoadScene", &MovesTitle::LoadScene)
                                      .op("GameSceneback", &MovesTitle::GameSceneback)
                                      .privateOp(coverCallName(room), &MovesTitle::HideCover)
                                      .build());

  platform::TypeBuilder<TitleDaiarogu> dialog("TitleDaiarogu");
  dialog.field("Title1", &TitleDaiarogu::Title1)
      .op("TitleBotton", &TitleDaiarogu::TitleBotton)
      .op("PushNoBot", &TitleDaiarogu::PushNoBot);
  // The dialog is one type for the whole game, so it gets an operation per room, each with its own
  // copy of the number, instead of a type per room.
  for (int room = core::kFirstRoom; room <= core::kLastRoom; ++room)
    dialog.op(moveTitleOpName(room), platform::ArgKind::None,
              [room](TitleDaiarogu& d, const platform::Arg&) { d.MoveTitle(room); });
  registry.add(dialog.build());
}

}  // namespace screens
