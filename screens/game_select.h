/*
 * Declares the room-choice screen and the quit dialog, with their timings and the dialog's resting
 * place. GameSelect reaches its cleared marks through a table of member pointers, which both the
 * start-up code and the registration loop index by room number less the first room.
 */
#pragma once
// The game-select screen and its quit dialog.
#include <array>

#include "platform/reflect.h"

namespace screens {

inline constexpr float kGameSelectFadeSeconds = 2;
inline constexpr float kGameSelectCoverSeconds = 3;
// The dialog is closed by position, not by deactivation: 4500 units to the side, while open is the
// origin.
inline constexpr platform::Vec3 kQuitDialogParked{4500, 0, 0};

class GameSelect : public platform::Component {
 public:
  platform::Obj END;  // the all-rooms-cleared panel
  platform::Obj NetworkWindow;
  platform::Obj CLEAR2, CLEAR3, CLEAR4, CLEAR5, CLEAR6, CLEAR7, CLEAR8, CLEAR9, CLEAR10, CLEAR11,
      CLEAR12, CLEAR13, CLEAR14, CLEAR15;
  // Hidden by KAOP once kGameSelectCoverSeconds have passed since Awake.
  platform::Obj KAKUSI;

  // The cleared mark of each room, 2 to 15.
  static constexpr std::array<platform::Obj GameSelect::*, 14> kMarks{
      &GameSelect::CLEAR2,  &GameSelect::CLEAR3,  &GameSelect::CLEAR4,  &GameSelect::CLEAR5,
      &GameSelect::CLEAR6,  &GameSelect::CLEAR7,  &GameSelect::CLEAR8,  &GameSelect::CLEAR9,
      &GameSelect::CLEAR10, &GameSelect::CLEAR11, &GameSelect::CLEAR12, &GameSelect::CLEAR13,
      &GameSelect::CLEAR14, &GameSelect::CLEAR15};

  void Awake() override;
  void Update() override;
  void GameNo(int room);
  void AllEND();
  void ENDclose();
  void PrivacyPolicyPUSH();
  void KAOP();
};

class Daiarogu : public platform::Component {
 public:
  platform::Obj End1;

  void Update() override;
  void PushYes();
  void PushNo();
};

void registerGameSelectTypes(platform::TypeRegistry& registry);

}  // namespace screens
