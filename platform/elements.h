#pragma once
// The UI elements an object can carry. They are plain data: game code writes them, the
// front end draws them.
#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform {

struct Image {
  std::string sprite;  // a sprite name from content/, or empty for a plain rectangle
  Color color;
  float fillAmount = 1;
  bool enabled = true;
};

// The largest font size a scene may give.
inline constexpr int kMaxFontSize = 1000;

struct Text {
  std::string text;
  int fontSize = 32;
  Color color{0, 0, 0, 1};
};

// A call bound in the scene: the named operation of a component type on a target object.
struct Binding {
  ObjectId target;
  std::string component;
  std::string operation;
  Arg arg;
  bool passValue = false;  // sliders: pass the new value as the float argument
};

struct Button {
  std::vector<Binding> onClick;
  bool interactable = true;
};

struct Slider {
  float minValue = 0;
  float maxValue = 1;
  float value = 0;
  std::vector<Binding> onChange;
};

// The audio source's settings; playing it goes through the audio service.
struct AudioSourceData {
  std::string clip;
  bool loop = false;
  float volume = 1;
  bool playOnLoad = false;
  bool playing = false;
};

}  // namespace platform
