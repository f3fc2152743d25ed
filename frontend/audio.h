#pragma once
// Sound through SDL2_mixer. Clips come from content/sounds/NAME.wav where one exists, else
// from the stand-ins in synth.h. Every source gets its own channel for play/stop/volume;
// one-shots take free channels of their own and never cut anything. Without a sound device
// the requests are only recorded, as the headless host does, and the game goes on.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/headless_services.h"
#include "platform/services.h"

struct Mix_Chunk;

namespace frontend {

// Sprite and clip names become file names: no empty parts, no "..", no odd characters.
bool isSafeAssetName(const std::string& name);

// DIR/folder/NAME.extension in the first content folder that has it; empty when none does
// or the name is not safe.
std::filesystem::path findAsset(const std::vector<std::filesystem::path>& contentDirs,
                                const char* folder, const std::string& name, const char* extension);

class DesktopAudio : public platform::IAudio {
 public:
  static constexpr int kSourceChannels = 16;
  static constexpr int kEffectChannels = 32;
  static constexpr int kMaxChannels = 256;

  explicit DesktopAudio(std::vector<std::filesystem::path> contentDirs);
  ~DesktopAudio() override;
  DesktopAudio(const DesktopAudio&) = delete;
  DesktopAudio& operator=(const DesktopAudio&) = delete;

  void play(platform::ObjectId source, const std::string& clip, bool loop, float volume) override;
  void stop(platform::ObjectId source) override;
  void playOneShot(platform::ObjectId source, const std::string& clip, float volume) override;
  void setVolume(platform::ObjectId source, float volume) override;
  bool isPlaying(platform::ObjectId source) const override;

  // Once a frame: sounds of sources whose objects are gone stop with them.
  void update();
  void setPaused(bool paused);

  bool live() const { return open_; }          // a sound device is playing
  engine::HeadlessAudio& recorded() { return fallback_; }  // what was asked while not live
  int effectsPlaying() const;
  int sourcesPlaying() const;
  int channelCount() const { return channels_; }
  // Where the clip's sound came from: a file path, or empty for a stand-in.
  std::filesystem::path clipFile(const std::string& clip) const;

 private:
  struct SourceChannel {
    platform::ObjectId source;
    int channel = -1;
    std::uint64_t started = 0;
  };
  Mix_Chunk* chunk(const std::string& clip);
  int channelFor(platform::ObjectId source);
  SourceChannel* find(platform::ObjectId source);
  const SourceChannel* find(platform::ObjectId source) const;
  int freeEffectChannel();

  std::vector<std::filesystem::path> contentDirs_;
  bool open_ = false;
  bool subsystem_ = false;
  int channels_ = 0;
  std::uint64_t plays_ = 0;
  std::map<std::string, Mix_Chunk*> chunks_;  // null: the clip could not be made
  std::vector<SourceChannel> sources_;
  engine::HeadlessAudio fallback_;
};

}  // namespace frontend
