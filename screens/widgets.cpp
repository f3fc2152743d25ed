#include "screens/widgets.h"

#include <string>

#include "core/flag_store.h"

namespace screens {

namespace {

// The engine clock as the timers keep it: a float, so a timer set this frame is not yet
// behind it.
float engineClock() { return static_cast<float>(platform::world().time()); }

platform::Obj named(const char* name) {
  platform::Obj o = platform::Obj::findNamed(name);
  if (!o) platform::fail(std::string("no object named ") + name);
  return o;
}

}  // namespace

void Blinker::Awake() { nextTime = engineClock(); }

// A missing object ends the frame's call before nextTime moves, so the next frame tries again.
void Blinker::blink(const char* name) {
  if (!(engineClock() > nextTime)) return;
  platform::Image& image = named(name).image();
  image.enabled = !image.enabled;
  nextTime += interval;
}

void NowNetwork::Update() {
  if (core::globalFlag(core::OfflineFlag)) blink("on1");
}

void Tenmetsu::Update() { blink("BATT"); }

void FillImageScript::Update() {
  platform::Image& i = image.image();
  i.fillAmount += kStep;
  if (static_cast<double>(i.fillAmount) >= kFull) i.fillAmount = 1;
}

void load_icon::Awake() {
  rotateAngle = 0;
  rotateSpeed = 80;
}

void load_icon::Update() {
  rotateAngle += platform::world().deltaTime() * static_cast<float>(rotateSpeed);
  gameObject().setRotation(rotateAngle);
}

// Looked up once: a cover missing at creation stays missing.
void nowload::Awake() { loadingImg = platform::Obj::findNamed("NowLoading"); }

void nowload::Update() {
  time += platform::world().deltaTime();
  if (!(time > Del_time)) return;
  if (!loadingImg) platform::fail("no object named NowLoading");
  loadingImg.setActive(false);
}

void registerWidgetTypes(platform::TypeRegistry& registry) {
  // Durations in seconds, from a blink a frame to an hour.
  registry.add(platform::TypeBuilder<NowNetwork>("NowNetwork")
                   .field("interval", &Blinker::interval)
                   .range(0.01, 3600)
                   .build());
  registry.add(platform::TypeBuilder<Tenmetsu>("Tenmetsu")
                   .field("interval", &Blinker::interval)
                   .range(0.01, 3600)
                   .build());
  // Left out, the image is missing at every frame's call, not refused with the scene.
  registry.add(platform::TypeBuilder<FillImageScript>("FillImageScript")
                   .field("image", &FillImageScript::image, platform::Needs::Image)
                   .optional()
                   .build());
  registry.add(platform::TypeBuilder<load_icon>("load_icon").build());
  registry.add(platform::TypeBuilder<nowload>("nowload")
                   .field("Del_time", &nowload::Del_time)
                   .range(0, 3600)
                   .build());
}

}  // namespace screens
