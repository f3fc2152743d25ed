#include "engine/fader.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SceneFader::registerType(platform::TypeRegistry& registry) {
  // A scene button may start a change by name; it fades over one second.
  platform::TypeBuilder<SceneFader>(kTypeName)
      .op("FadeToScene", platform::ArgKind::String,
          [](SceneFader& f, const platform::Arg& a) { f.FadeToScene(std::get<std::string>(a), 1); })
      .registerIn(registry);
}

void SceneFader::Awake() {
  if (platform::world().findLive(kTypeName) == this)
    gameObject().keepAlive();
  else
    removeSelf();
}

void SceneFader::FadeToScene(const std::string& scene, float seconds) {
  platform::world().fadeToScene(scene, seconds);
}

void SceneFader::begin(const std::string& scene, float seconds) {
  target_ = scene;
  interval_ = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0;
  phase_ = Phase::Out;
}

void SceneFader::advance(double dt) {
  double rate = interval_ > 0 ? dt / interval_ : 1.0;
  switch (phase_) {
    case Phase::Out:
      // With interval 0 the screen never darkens: the load comes in the next frame.
      if (interval_ <= 0) {
        phase_ = Phase::Load;
        break;
      }
      alpha_ = static_cast<float>(std::min(1.0, alpha_ + rate));
      if (alpha_ >= 1) phase_ = Phase::Load;
      break;
    case Phase::In:
      alpha_ = interval_ > 0 ? static_cast<float>(std::max(0.0, alpha_ - rate)) : 0.0f;
      if (alpha_ <= 0) phase_ = Phase::Idle;
      break;
    case Phase::Idle:
    case Phase::Load:
    case Phase::Loading:
      break;
  }
}

bool SceneFader::takePendingLoad(std::string& scene) {
  if (phase_ != Phase::Load) return false;
  phase_ = Phase::Loading;
  scene = target_;
  return true;
}

void SceneFader::loaded(bool) {
  // A scene that failed to load leaves the old one up: fade back in to it either way.
  if (phase_ == Phase::Loading) phase_ = Phase::In;
}

}  // namespace engine
