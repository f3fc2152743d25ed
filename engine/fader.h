#pragma once
#include <string>

#include "platform/component.h"
#include "platform/reflect.h"

namespace engine {

// Fades to black, loads a scene, fades back. It lives on a kept-alive object, so the
// component that asked for the change may remove itself at once. The first fader keeps its
// object alive; a later copy removes only itself.
//
// A second FadeToScene while a change runs is not refused: the latest call's scene is the
// one that loads, and the fade goes on from the darkness already reached, over the latest
// interval. If the earlier scene has already loaded, the new change fades out again.
class SceneFader : public platform::Component {
 public:
  static constexpr const char* kTypeName = "SceneFader";
  static void registerType(platform::TypeRegistry& registry);

  void Awake() override;
  // Checks the scene name, then starts the change and returns.
  void FadeToScene(const std::string& scene, float seconds);

  // Driven by the engine, see the frame order.
  void begin(const std::string& scene, float seconds);
  void advance(double dt);
  bool takePendingLoad(std::string& scene);
  void loaded(bool ok);

  float alpha() const { return alpha_; }
  bool busy() const { return phase_ != Phase::Idle; }
  const std::string& target() const { return target_; }
  double interval() const { return interval_; }

 private:
  enum class Phase { Idle, Out, Load, Loading, In };
  Phase phase_ = Phase::Idle;
  std::string target_;
  double interval_ = 0;
  float alpha_ = 0;
};

}  // namespace engine
