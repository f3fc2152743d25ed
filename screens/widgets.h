#pragma once
// Indicator widgets scenes attach to UI objects: the offline blinker, a free-running blinker,
// a progress fill, a spinning icon and the loading cover's timer. Nothing calls them; they
// work at creation and every frame, and find their objects by name in the loaded scenes.
#include "platform/reflect.h"

namespace screens {

// How long a room scene's loading cover stays: as long as the fade back in from the title,
// so the room shows as the fade ends.
inline constexpr float kLoadingCoverSeconds = 1;

// What the two blinkers share: a timer set to the clock at creation that moves on by one
// interval with each toggle, so after a stretch without toggles it catches up one a frame.
class Blinker : public platform::Component {
 public:
  float nextTime = 0;
  float interval = 1;

  void Awake() override;

 protected:
  // Toggles the image of the object of that name once the clock has passed nextTime.
  void blink(const char* name);
};

// Blinks the image of "on1" while OfflineFlag is set; the timer waits while online.
class NowNetwork : public Blinker {
 public:
  void Update() override;
};

// Blinks the image of "BATT", for as long as it lives.
class Tenmetsu : public Blinker {
 public:
  void Update() override;
};

// Grows the image's fill by a fixed step every frame (not every second), full from 0.95 on.
class FillImageScript : public platform::Component {
 public:
  static constexpr float kStep = 0.003f;
  static constexpr double kFull = 0.95;
  platform::Obj image;

  void Update() override;
};

// Turns its object about z; the angle only grows.
class load_icon : public platform::Component {
 public:
  float rotateAngle = 0;
  int rotateSpeed = 80;  // degrees per second

  void Awake() override;
  void Update() override;
};

// Hides "NowLoading" once Del_time has passed since its first frame.
class nowload : public platform::Component {
 public:
  platform::Obj loadingImg;
  float Del_time = 0;
  float time = 0;

  void Awake() override;
  void Update() override;
};

void registerWidgetTypes(platform::TypeRegistry& registry);

}  // namespace screens
