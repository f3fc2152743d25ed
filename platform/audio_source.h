#pragma once
#include <string>

#include "platform/world.h"

namespace platform {

// An object's audio source. Volumes are clamped to 0..1; NaN is ignored.
class AudioSource {
 public:
  AudioSource() = default;
  explicit AudioSource(ObjectId object) : object_(object) {}

  void play() const;
  void stop() const;
  void playOneShot(const std::string& clip, float volumeScale = 1) const;
  float volume() const;
  void setVolume(float volume) const;
  bool isPlaying() const;
  const std::string& clip() const;
  Obj object() const { return Obj(object_); }

 private:
  AudioSourceData& data() const;
  ObjectId object_;
};

}  // namespace platform
