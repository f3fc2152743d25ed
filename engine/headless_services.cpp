/*
 * Audio calls become a time-stamped list of events, image saves a list of encoded pictures, and a
 * screen capture a blank frame. play() and stop() also keep the list of sources that isPlaying()
 * consults, apart from the events. saveImage() writes to disk only when a folder was given.
 */
#include "engine/headless_services.h"

#include <algorithm>

#include "engine/share.h"

namespace engine {

void HeadlessAudio::record(AudioEvent::Kind kind, platform::ObjectId source,
                           const std::string& clip, float v) {
  // When the world throws EngineError instead of giving a time, the event is still kept, stamped
  // 0.
  double t = 0;
  try {
    t = platform::world().time();
  } catch (const platform::EngineError&) {
  }
  events_.push_back({t, kind, source, clip, v});
}

// The source stays listed until stop(), looping or not, since the loop flag is dropped; a second
// play() logs again but adds no second entry.
void HeadlessAudio::play(platform::ObjectId source, const std::string& clip, bool, float volume) {
  if (std::find(playing_.begin(), playing_.end(), source) == playing_.end())
    playing_.push_back(source);
  record(AudioEvent::Kind::Play, source, clip, volume);
}

void HeadlessAudio::stop(platform::ObjectId source) {
  std::erase(playing_, source);
  record(AudioEvent::Kind::Stop, source, "", 0);
}

void HeadlessAudio::playOneShot(platform::ObjectId source, const std::string& clip, float volume) {
  record(AudioEvent::Kind::OneShot, source, clip, volume);
}

void HeadlessAudio::setVolume(platform::ObjectId source, float volume) {
  record(AudioEvent::Kind::Volume, source, "", volume);
}

bool HeadlessAudio::isPlaying(platform::ObjectId source) const {
  // A source whose object is gone has stopped with it.
  if (!platform::Obj(source).alive()) return false;
  return std::find(playing_.begin(), playing_.end(), source) != playing_.end();
}

std::vector<std::string> HeadlessAudio::played() const {
  std::vector<std::string> out;
  for (const auto& e : events_)
    if (e.kind == AudioEvent::Kind::Play || e.kind == AudioEvent::Kind::OneShot)
      out.push_back(e.clip);
  return out;
}

HeadlessShare::HeadlessShare(std::filesystem::path folder) : folder_(std::move(folder)) {}

// Only a save that succeeds reaches saved_; a forced failure, an empty encoding and a failed write
// each return an empty path.
std::string HeadlessShare::saveImage(const platform::ScreenImage& image, const std::string& name,
                                     std::string* why) {
  if (!failing_.empty()) {
    if (why) *why = failing_;
    return {};
  }
  Saved s{name, image.width, image.height, encodePng(image)};
  if (s.png.empty()) {
    if (why) *why = "the screen image is empty";
    return {};
  }
  if (!folder_.empty()) {
    s.path = CacheFolder(folder_).write(name, s.png, why);
    if (s.path.empty()) return {};
  }
  saved_.push_back(s);
  return s.path;
}

platform::ScreenImage HeadlessDevice::captureScreen() {
  platform::ScreenImage img;
  img.width = static_cast<int>(screen_.x);
  img.height = static_cast<int>(screen_.y);
  // Zeroed colour with alpha set to 255 makes opaque black; 1080 by 1920 takes 1080 * 1920 * 4 =
  // 8294400 bytes.
  img.rgba.assign(static_cast<std::size_t>(img.width) * img.height * 4, 0);
  for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
  return img;
}

}  // namespace engine
