/*
 * Shows which rooms are cleared, leads to a room's title or the all-clear ending, and moves the
 * quit dialog in and out. Awake reads the cleared flags from the global store once, so the marks
 * show the state at loading. Registration at the end binds the scene's field and button names to
 * these members.
 */
#include "screens/game_select.h"

#include "core/flag_store.h"
#include "core/names.h"
#include "core/sound.h"
#include "platform/services.h"
#include "screens/common.h"

namespace screens {

void GameSelect::Awake() {
  // Stays true only if no room's flag is missing; with 13 of 14 rooms cleared, END is left as the
  // scene set it.
  bool all = true;
  for (int room = core::kFirstRoom; room <= core::kLastRoom; ++room)
    all = all && core::globalFlag(core::roomClearedFlag(room));
  if (all) END.setActive(true);
  // Marks are indexed from the first room: room 2 takes entry 0, CLEAR2, and room 15 takes entry
  // 13, CLEAR15.
  for (int room = core::kFirstRoom; room <= core::kLastRoom; ++room)
    if (core::globalFlag(core::roomClearedFlag(room)))
      (this->*kMarks[room - core::kFirstRoom]).setActive(true);
  // The call is made by name, so this string must match the privateOp registered below.
  Invoke("KAOP", kGameSelectCoverSeconds);
}

void GameSelect::Update() { networkCheck(NetworkWindow); }

void GameSelect::GameNo(int room) {
  platform::fadeToScene(titleScene(room), kGameSelectFadeSeconds);
  core::playSE(core::SeClick);
  // The fader carries the change on; without this component a second tap does nothing.
  removeSelf();
}

void GameSelect::AllEND() {
  platform::fadeToScene(kAllEndingScene, kGameSelectFadeSeconds);
  removeSelf();
}

void GameSelect::ENDclose() { END.setActive(false); }
void GameSelect::PrivacyPolicyPUSH() { openPrivacyPolicy(); }
void GameSelect::KAOP() { KAKUSI.setActive(false); }

void Daiarogu::Update() {
  // Android's back key arrives as the escape key; elsewhere it means nothing here.
  if (platform::device().platformKind() == platform::PlatformKind::Android &&
      platform::device().backKeyDown())
    platform::moveLocal(End1, {0, 0, 0}, 0);
}

void Daiarogu::PushYes() { platform::device().quit(); }
// Zero seconds makes the dialog jump back to its parked place instead of sliding.
void Daiarogu::PushNo() { platform::moveLocal(End1, kQuitDialogParked, 0); }

void registerGameSelectTypes(platform::TypeRegistry& registry) {
  platform::TypeBuilder<GameSelect> select("GameSelect");
  select.field("END", &GameSelect::END).field("NetworkWindow", &GameSelect::NetworkWindow);
  for (int room = core::kFirstRoom; room <= core::kLastRoom; ++room)
    select.field("CLEAR" + std::to_string(room), GameSelect::kMarks[room - core::kFirstRoom]);
  select.field("KAKUSI", &GameSelect::KAKUSI);
  // Scene buttons call these without an argument, so each entry captures its own room number and
  // passes it to GameNo.
  for (int room = core::kFirstRoom; room <= core::kLastRoom; ++room)
    select.op("GameNo" + core::twoDigits(room), platform::ArgKind::None,
              [room](GameSelect& g, const platform::Arg&) { g.GameNo(room); });
  select.op("AllEND", &GameSelect::AllEND)
      .op("ENDclose", &GameSelect::ENDclose)
      .op("PrivacyPolicyPUSH", &GameSelect::PrivacyPolicyPUSH)
      .privateOp("KAOP", &GameSelect::KAOP);
  registry.add(select.build());

  registry.add(platform::TypeBuilder<Daiarogu>("Daiarogu")
                                    .field("End1", &Daiarogu::End1)
                                    .op("PushYes", &Daiarogu::PushYes)
                                    .op("PushNo", &Daiarogu::PushNo)
                                    .build());
}

}  // namespace screens
