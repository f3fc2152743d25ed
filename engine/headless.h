#pragma once
// Headless services: audio that records what it was asked to play, and a device whose
// language, platform, back key and network state tests set.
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
  bool backKeyDown() const override { return backDown_; }
  platform::Reachability reachability() const override { return reach_; }
  void openUrl(const std::string& address) override { opened_.push_back(address); }
  void quit() override { quit_ = true; }
  platform::Vec2 screenSize() const override { return screen_; }
  platform::Rect safeArea() const override { return {0, 0, screen_.x, screen_.y}; }
  platform::ScreenImage captureScreen() override;
  void beginFrame() override {
    backDown_ = backQueued_;
    backQueued_ = false;
  }
  bool quitRequested() const override { return quit_; }

  void setLanguage(std::string language) { language_ = std::move(language); }
  void setPlatformKind(platform::PlatformKind kind) { kind_ = kind; }
  void setReachability(platform::Reachability r) { reach_ = r; }
  void pressBack() { backQueued_ = true; }  // seen as down in the next frame
  const std::vector<std::string>& openedUrls() const { return opened_; }

 private:
  std::string language_ = "English";
  platform::PlatformKind kind_ = platform::PlatformKind::Desktop;
  platform::Reachability reach_ = platform::Reachability::Local;
  platform::Vec2 screen_{1080, 1920};
  bool backQueued_ = false, backDown_ = false, quit_ = false;
  std::vector<std::string> opened_;
};

}  // namespace engine

#include <filesystem>
#include <memory>

#include "engine/config_file.h"
#include "engine/settings_store.h"

namespace engine {

// Registers the engine's own component types (the scene fader) once.
void registerEngineTypes(platform::TypeRegistry& registry);

struct HeadlessOptions {
  std::vector<std::filesystem::path> contentDirs = defaultContentDirs();
  std::filesystem::path settingsFile;  // empty: settings live in memory only
  const platform::TypeRegistry* types = &platform::TypeRegistry::global();
  // Taps land only where a player could press: on screen and not covered. Tests of abstract
  // scenes (objects without sizes) turn this off.
  bool playerTaps = true;
};

// An engine with headless services and a virtual clock, for tests and the replay runner.
class HeadlessHost {
 public:
  explicit HeadlessHost(HeadlessOptions options = {});
  ~HeadlessHost();

  Engine& engine() { return *engine_; }
  HeadlessAudio& audio() { return audio_; }
  HeadlessDevice& device() { return device_; }
  StoredSettings& settings() { return *settings_; }
  ConfigFile& config() { return config_; }

  static constexpr double kFrame = 1.0 / 60;
  void frames(int count, double dt = kFrame);
  // Steps whole frames until at least the given time has passed.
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
  std::unique_ptr<StoredSettings> settings_;
  ConfigFile config_;
  HeadlessAudio audio_;
  HeadlessDevice device_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace engine
