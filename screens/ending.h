#pragma once
// The rooms' ending screens and the all-clear screen.
#include <string>

#include "platform/reflect.h"

namespace screens {

inline constexpr float kEndingFadeSeconds = 3;

// What every ending offers: the network check, three links and the way to game select.
class EndingScreen : public platform::Component {
 public:
  platform::Obj NetworkWindow;

  void Update() override;
  void OnFollow();
  void OnReview();
  void GamesApp();
  void OnGameSelect();
};

// One class for the fourteen room endings; the room picks the store and the title scene.
class MoveEnd : public EndingScreen {
 public:
  explicit MoveEnd(int room) : room_(room) {}
  platform::Obj EndBGM;

  void Awake() override;
  void OnTitle();

  int room() const { return room_; }

 private:
  int room_;
};

// The all-clear screen: no music, no room.
class MoveEndALL : public EndingScreen {};

std::string moveEndTypeName(int room);  // MoveEndNo2

void registerEndingTypes(platform::TypeRegistry& registry);

}  // namespace screens
