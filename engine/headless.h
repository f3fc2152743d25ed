#pragma once
// The headless host: the engine on headless services and a virtual clock, for tests and the
// replay runner. Its caller says where shared images go; it decides no folder itself.
#include <filesystem>
#include <memory>

#include "engine/ads.h"
#include "engine/assembly.h"
#include "engine/headless_services.h"

namespace engine {

// Registers the engine's own component types (the scene fader) once.
void registerEngineTypes(platform::TypeRegistry& registry);

struct HeadlessOptions : AssemblyOptions {
  std::filesystem::path cacheDir;  // where shared images go; empty: kept in memory
  // Taps land only where a player could press: on screen and not covered. Tests of abstract
  // scenes (objects without sizes) turn this off.
  bool playerTaps = true;
};

// An engine with headless services and a virtual clock, for tests and the replay runner.
class HeadlessHost {
 public:
  explicit HeadlessHost(HeadlessOptions options = {});
  ~HeadlessHost();

  Engine& engine() { return assembly_->engine(); }
  HeadlessAudio& audio() { return audio_; }
  HeadlessDevice& device() { return device_; }
  HeadlessShare& share() { return share_; }
  HeadlessAds& ads() { return ads_; }
  StoredSettings& settings() { return assembly_->settings(); }
  ConfigFile& config() { return assembly_->config(); }

  static constexpr double kFrame = 1.0 / 60;
  // Steps frames, each counted as drawn.
  void frames(int count, double dt = kFrame);
  // Steps whole frames until at least the given time has passed; a wait of more than a day of
  // frames, or one that is not a number, is logged and runs nothing.
  static constexpr int kMaxWaitFrames = 60 * 60 * 60 * 24;
  void wait(double seconds, double dt = kFrame);
  // Presses the button at PATH as a player would and runs one frame. False (with a reason)
  // when there is no active, interactable button there, or (with player taps) when it is off
  // the screen or something covers its centre.
  bool tap(const std::string& path, std::string* why = nullptr);
  // Whether tap would press the button, without pressing it.
  bool reachable(const std::string& path, std::string* why = nullptr);
  platform::Obj find(const std::string& path) { return platform::Obj::find(path); }

 private:
  bool playerTaps_;
  HeadlessAudio audio_;
  HeadlessDevice device_;
  HeadlessShare share_;
  HeadlessAds ads_;
  Notices notices_;
  std::unique_ptr<Assembly> assembly_;
};

}  // namespace engine
