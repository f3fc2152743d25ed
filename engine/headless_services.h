#pragma once
// Headless services: audio that records what it was asked to play, a share service that
// records what it was asked to share, and a device whose language, platform, back key,
// network state and screen tests set. The headless host (headless.h) runs the engine on them.
#include <filesystem>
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

class HeadlessShare : public platform::IShare {
 public:
  // Without a folder, saved images stay in memory under their bare name.
  explicit HeadlessShare(std::filesystem::path folder = {});

  std::string saveImage(const platform::ScreenImage& image, const std::string& name,
                        std::string* why) override;
  void share(const platform::ShareRequest& request) override { requests_.push_back(request); }

  struct Saved {
    std::string path;
    int width = 0, height = 0;
    std::vector<std::uint8_t> png;
  };
  const std::vector<Saved>& saved() const { return saved_; }
  const std::vector<platform::ShareRequest>& requests() const { return requests_; }
  // Every later save fails with this reason (empty: saves work again).
  void failSaves(std::string reason) { failing_ = std::move(reason); }

 private:
  std::filesystem::path folder_;
  std::string failing_;
  std::vector<Saved> saved_;
  std::vector<platform::ShareRequest> requests_;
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
