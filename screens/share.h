#pragma once
// The in-room menu's share button: the menu slides away, and a second later, once a frame
// without it has been drawn, the screen is saved as a picture and handed to the share service.
#include "platform/reflect.h"

namespace screens {

inline constexpr const char* kShareImageName = "shared img.png";
inline constexpr const char* kShareSubject = "Share";
inline constexpr float kShareDelaySeconds = 1;

class Share : public platform::Component {
 public:
  platform::Obj Menuwindow;

  void GoShare();
  void SSS();  // the timed call

 private:
  void TakeSSAndShare();
};

void registerShareTypes(platform::TypeRegistry& registry);

}  // namespace screens
