#include "engine/headless.h"

#include <cmath>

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
    engine().frameDrawn();
  }
}

void HeadlessHost::wait(double seconds, double dt) {
  // A wait too long for an int of frames (or not a number) is a caller's fault, not a reason
  // to cast out of range; no caller means to run a year of frames.
  const double n = std::ceil(seconds / dt - 1e-9);
  if (n <= 0) return;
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
  if (playerTaps_) {
    platform::Vec2 screen = device_.screenSize();
    DrawList list = layout(engine(), {engine().roots(), 0, {}, true}, static_cast<int>(screen.x),
                           static_cast<int>(screen.y));
    const HitArea* own = nullptr;
    for (const HitArea& h : list.hits)
      if (h.target == o.id()) own = &h;
    if (!own || !list.view.showsWindowPoint(own->targetQuad.centre))
      return fail(path + " is not on the screen");
    Hit top = hitTest(list, own->targetQuad.centre);
    if (top.target != o.id())
      return fail(path + " is covered" +
                  (platform::Obj(top.target).alive() ? " by " + platform::Obj(top.target).path() : ""));
  }
  return true;
}

}  // namespace engine
