#pragma once
// Headless services: audio that records what it was asked to play, and a device whose
// language, platform, back key, network state and screen tests set.
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "platform/services.h"

namespace engine {

struct AudioEvent {
  enum class Kind { Play, Stop, OneShot, Volume };
  double time;
  Kind kind;
  platform::ObjectId source;
  std::string clip;
  float volume;
};

class HeadlessAudio : public platform::IAudio {
 public:
  void play(platform::ObjectId source, const std::string& clip, bool loop, float volume) override;
  void stop(platform::ObjectId source) override;
  void playOneShot(platform::ObjectId source, const std::string& clip, float volume) override;
  void setVolume(platform::ObjectId source, float volume) override;
  bool isPlaying(platform::ObjectId source) const override;

  const std::vector<AudioEvent>& events() const { return events_; }
  // Clips of plays and one-shots, oldest first.
  std::vector<std::string> played() const;
  void clear() { events_.clear(); }

 private:
  void record(AudioEvent::Kind kind, platform::ObjectId source, const std::string& clip, float v);
  std::vector<AudioEvent> events_;
  std::vector<platform::ObjectId> playing_;
};

class HeadlessDevice : public HostDevice {
 public:
  std::string language() const override { return language_; }
  platform::PlatformKind platformKind() const override { return kind_; }
  platform::Reachability reachability() const override { return reach_; }
  platform::Vec2 screenSize() const override { return screen_; }
  platform::Rect safeArea() const override {
    return safeArea_.value_or(platform::Rect{0, 0, screen_.x, screen_.y});
  }
  platform::ScreenImage captureScreen() override;

  void setLanguage(std::string language) { language_ = std::move(language); }
  void setPlatformKind(platform::PlatformKind kind) { kind_ = kind; }
  void setReachability(platform::Reachability r) { reach_ = r; }
  void setScreenSize(platform::Vec2 size) { screen_ = size; }
  // Without one, the whole screen is safe.
  void setSafeArea(std::optional<platform::Rect> area) { safeArea_ = area; }

 protected:
  bool launch(const std::string&) override { return true; }

 private:
  std::string language_ = "English";
  platform::PlatformKind kind_ = platform::PlatformKind::Desktop;
  platform::Reachability reach_ = platform::Reachability::Local;
  platform::Vec2 screen_{1080, 1920};
  std::optional<platform::Rect> safeArea_;
};

}  // namespace engine

#include <filesystem>
#include <memory>

#include "engine/ads.h"
#include "engine/assembly.h"
#include "engine/share.h"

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
