/*
 * Runs the game with no real sound or screen, driven frame by frame by its caller. Audio calls
 * become a list of events in call order, and a screen capture is a blank image. HeadlessHost hands
 * these services to the assembly and then steps the engine; tap() asks reachable() first, presses
 * the button and runs the frame that takes the press.
 */
#include "engine/headless.h"

#include <algorithm>

namespace engine {

void HeadlessAudio::record(AudioEvent::Kind kind, platform::ObjectId source,
                           const std::string& clip, float v) {
  // An event recorded when the world cannot give the time keeps 0 instead of being lost.
  double t = 0;
  try {
    t = platform::world().time();
  } catch (const platform::EngineError&) {
  }
  events_.push_back({t, kind, source, clip, v});
}

void HeadlessAudio::play(platform::ObjectId source, const std::string& clip, bool, float volume) {
  // A source is listed once however often it plays. No clip runs out here: the source stays listed
  // until stop(), so the loop flag makes no difference.
  if (std::find(playing_.begin(), playing_.end(), source) == playing_.end())
    playing_.push_back(source);
  record(AudioEvent::Kind::Play, source, clip, volume);
}

void HeadlessAudio::stop(platform::ObjectId source) {
  std::erase(playing_, source);
  record(AudioEvent::Kind::Stop, source, "", 0);
}

// Leaves playing_ alone, so a one-shot does not make isPlaying() true.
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

platform::ScreenImage HeadlessDevice::captureScreen() {
  platform::ScreenImage img;
  img.width = static_cast<int>(screen_.x);
  img.height = static_cast<int>(screen_.y);
  img.rgba.assign(static_cast<std::size_t>(img.width) * img.height * 4, 0);
  // Sets the fourth byte of each pixel, its alpha, so the black is opaque: 2 by 1 pixels take 8
  // bytes, and bytes 3 and 7 are set.
  for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
  return img;
}

}  // namespace engine

#include <cmath>
#include <mutex>

#include "engine/fader.h"
#include "engine/layout.h"
#include "platform/log.h"

namespace engine {

void registerEngineTypes(platform::TypeRegistry& registry) {
  if (!registry.find(SceneFader::kTypeName)) SceneFader::registerType(registry);
}

HeadlessHost::HeadlessHost(HeadlessOptions options)
    : playerTaps_(options.playerTaps),
      share_(options.cacheDir),
      notices_(options.contentDirs),
      assembly_(std::make_unique<Assembly>(options,
                                           HostServices{&audio_, &device_, &share_, &ads_, &notices_})) {}

HeadlessHost::~HeadlessHost() = default;

void HeadlessHost::frames(int count, double dt) {
  for (int i = 0; i < count; ++i) {
    engine().step(dt);
    // Called after each step, so work that waits for a drawn frame runs here too.
    engine().frameDrawn();
  }
}

void HeadlessHost::wait(double seconds, double dt) {
  // A wait too long for an int of frames (or not a number) is a caller's fault, not a reason
  // to cast out of range; no caller means to run a year of frames.
  const double n = std::ceil(seconds / dt - 1e-9);
  // The 1e-9 above absorbs rounding: 0.1 + 0.2 seconds in frames of 0.1 divides to just over 3,
  // and still gives 3 frames, not 4.
  if (n <= 0) return;
  // Written as a negation because NaN fails both comparisons and so is caught here.
  if (!(n <= kMaxWaitFrames)) {
    platform::log::error("HeadlessHost.wait: ", seconds, " s in frames of ", dt,
                         " s is not a count of at most ", kMaxWaitFrames, " frames; nothing was run");
    return;
  }
  frames(static_cast<int>(n), dt);
}

bool HeadlessHost::tap(const std::string& path, std::string* why) {
  if (!reachable(path, why)) return false;
  engine().press(find(path).id());
  frames(1);
  return true;
}

// The order of the checks matters: the record is read only once the object is known to be alive.
bool HeadlessHost::reachable(const std::string& path, std::string* why) {
  auto fail = [&](const std::string& reason) {
    if (why) *why = reason;
    return false;
  };
  platform::Obj o = find(path);
  if (!o.alive()) return fail("no object " + path);
  if (!o.activeInHierarchy()) return fail(path + " is not active");
  if (!o.record().button) return fail(path + " has no button");
  if (!o.record().button->interactable) return fail(path + " is not interactable");
  // Without playerTaps_, a button that is covered or off the screen still passes.
  if (playerTaps_) {
    platform::Vec2 screen = device_.screenSize();
    DrawList list = layout(engine(), {engine().roots(), 0, {}, true}, static_cast<int>(screen.x),
                           static_cast<int>(screen.y));
    const HitArea* own = nullptr;
    for (const HitArea& h : list.hits)
      if (h.target == o.id()) own = &h;
    if (!own || !list.view.showsWindowPoint(own->targetQuad.centre))
      return fail(path + " is not on the screen");
    // Only the centre is tested, so a button covered just at its edges still passes.
    Hit top = hitTest(list, own->targetQuad.centre);
    if (top.target != o.id())
      return fail(path + " is covered" +
                  (platform::Obj(top.target).alive() ? " by " + platform::Obj(top.target).path() : ""));
  }
  return true;
}

}  // namespace engine
