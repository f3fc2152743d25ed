#pragma once
// What the sounds mean, for a player who cannot hear them: each effect the game plays shows
// its meaning in a word or two ("wrong", "click", "water runs") in a strip over the picture
// for about a second, the latest replacing the one before. It works on what the game asks of
// the audio service, so it shows with the sound off or without a sound device, and the game's
// code knows nothing of it.
//
// The table is generated from content/sound_captions.json into the content folder as
// captions/sounds.json, in English, with each room's own meanings under its scene's name:
//
//   { "clips":  { "se05": "wrong", "water14": "water runs", ... },
//     "stops":  { "water14": "water stops" },
//     "scenes": { "no12room1": { "clips": { "se33": "click" }, "stops": { } } } }
//
// A scene's own caption of a clip comes before the shared one; the text service (engine/
// texts.h) gives each in the player's language.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json_tree.h"
#include "engine/layout.h"
#include "engine/texts.h"
#include "platform/services.h"

namespace engine {

inline constexpr const char* kSoundCaptionsFile = "captions/sounds.json";

class SoundCaptions {
 public:
  SoundCaptions() = default;  // no captions
  // The table in the first content folder that has one, in the player's language (see
  // Texts::forPlayer). A file with a fault is named in a warning and gives no captions.
  static SoundCaptions read(const std::vector<std::filesystem::path>& contentDirs, std::string_view language);
  // The same from the table's text, each caption translated by `texts`; false, with the
  // fault, when it is not as described.
  bool parse(std::string_view text, const Texts& texts, std::string_view language, std::string* fault = nullptr);

  // The caption of a clip starting, or of a looping clip stopping, in the scene; empty for none.
  std::string started(std::string_view scene, std::string_view clip) const;
  std::string stopped(std::string_view scene, std::string_view clip) const;

 private:
  bool take(const JsonValue& root, const Texts& texts, std::string_view language, std::string* fault);
  using Table = std::map<std::string, std::string, std::less<>>;  // by clip
  struct Captions {
    Table starts, stops;
  };
  static std::string lookUp(const std::map<std::string, Captions, std::less<>>& scenes, const Captions& shared,
                            std::string_view scene, std::string_view clip, bool stop);
  Captions shared_;
  std::map<std::string, Captions, std::less<>> scenes_;
};

// The strip showing the latest caption for about a second.
class CaptionStrip {
 public:
  static constexpr double kSeconds = 1.2;
  // Shows the text from `now` on, in place of what shows; an empty text changes nothing.
  void show(std::string text, double now);
  // The caption showing at `now`, or empty.
  std::string at(double now) const;

 private:
  std::string text_;
  double until_ = 0;
};

// The host's audio service with the captions' ear on it: every request goes on to `inner`
// unchanged, and each clip started (an effect, or a source's play) and each looping clip
// stopped is told to `heard`, whether or not a sound device plays it.
class CaptionedAudio : public platform::IAudio {
 public:
  using Heard = std::function<void(const std::string& clip, bool stopped)>;
  CaptionedAudio(platform::IAudio& inner, Heard heard) : inner_(inner), heard_(std::move(heard)) {}

  void play(platform::ObjectId source, const std::string& clip, bool loop, float volume) override;
  void stop(platform::ObjectId source) override;
  void playOneShot(platform::ObjectId source, const std::string& clip, float volume) override;
  void setVolume(platform::ObjectId source, float volume) override { inner_.setVolume(source, volume); }
  bool isPlaying(platform::ObjectId source) const override { return inner_.isPlaying(source); }

 private:
  platform::IAudio& inner_;
  Heard heard_;
  std::map<std::uint64_t, std::string> looping_;  // the clip each source loops, by source
};

// Draws a caption over what the list holds, taking no presses: a small strip low on the room's
// picture, clear of the notice above the inventory bar and of the walking button at the
// picture's foot, and moved up or down off any button a tap reaches there (a close-up card's,
// a window's).
void addCaption(DrawList& list, const std::string& text);

}  // namespace engine
