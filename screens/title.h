#pragma once
// A room's title screen, and the dialog that leads from a room back to it.
#include <string>

#include "platform/reflect.h"

namespace screens {

inline constexpr float kTitleFadeSeconds = 1;
inline constexpr float kTitleCoverSeconds = 4;
inline constexpr float kBackToTitleFadeSeconds = 2;
inline constexpr platform::Vec3 kTitleDialogParked{6500, 0, 0};

// One class for the fourteen title screens; the room is the only difference.
class MovesTitle : public platform::Component {
 public:
  explicit MovesTitle(int room) : room_(room) {}
  platform::Obj NetworkWindow;
  platform::Obj KAKUSI;

  void Awake() override;
  void Update() override;
  void NewScene();
  void LoadScene();
  void GameSceneback();
  void HideCover();  // the room's KA timed call

  int room() const { return room_; }

 private:
  void Load();
  int room_;
};

std::string movesTitleTypeName(int room);  // MovesTitleNo2
std::string coverCallName(int room);       // KA2

class TitleDaiarogu : public platform::Component {
 public:
  platform::Obj Title1;

  void TitleBotton();
  void PushNoBot();
  void MoveTitle(int room);
};

std::string moveTitleOpName(int room);  // MoveTitleNo2

void registerTitleTypes(platform::TypeRegistry& registry);

}  // namespace screens
