/*
 * Forwards calls on object and audio handles to the one running world and to the installed
 * services, turning a missing object, element or service into EngineError. A handle holds just an
 * id, so its methods look the record up again on each call instead of keeping a pointer. setWorld
 * and installServices fill the two globals on which the rest depends. PostBox is built for several
 * threads: its lock guards the queue that other threads fill and the frame loop empties.
 */
#include "platform/world.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "platform/audio_source.h"
#include "platform/component.h"
#include "platform/reflect.h"
#include "platform/services.h"

namespace platform {
namespace {
Services currentServices;
}  // namespace
using detail::currentWorld;

void fail(const std::string& message) { throw EngineError(message); }

// The cast holds because ArgKind lists its values in the order of Arg's alternatives; adding or
// moving one means changing both.
ArgKind kindOf(const Arg& arg) { return static_cast<ArgKind>(arg.index()); }

const char* argKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None: return "none";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::String: return "string";
  }
  return "?";
}

std::string describe(const Arg& arg) {
  switch (kindOf(arg)) {
    case ArgKind::None: return "";
    case ArgKind::Int: return std::to_string(std::get<int>(arg));
    // to_string writes six decimals, so 2.5f becomes 2.500000 and is trimmed to 2.5, while 100.0f
    // loses its zeros as far as the point, then the point. A tiny value such as 1e-7f comes out as
    // 0.
    case ArgKind::Float: {
      std::string s = std::to_string(std::get<float>(arg));
      while (s.size() > 1 && s.back() == '0') s.pop_back();
      if (s.back() == '.') s.pop_back();
      return s;
    }
    case ArgKind::String: return std::get<std::string>(arg);
  }
  return "";
}

void detail::noWorld() { fail("no world is running"); }
// Generation 0 marks a handle that was never set, so the message tells an empty reference from a
// stale one.
void detail::objectGone(ObjectId id) {
  fail(id.generation == 0 ? "object reference is empty" : "object has been destroyed");
}
// Null is accepted: world() then throws and alive() answers false.
void setWorld(IWorld* w) { currentWorld = w; }

// Replaces the whole set at once, so a service left null in s becomes unavailable even if it was
// installed before.
void installServices(const Services& s) { currentServices = s; }
const Services& services() { return currentServices; }
ISettings& settings() {
  if (!currentServices.settings) fail("no stored settings");
  return *currentServices.settings;
}
IAudio& audio() {
  if (!currentServices.audio) fail("no audio");
  return *currentServices.audio;
}
IDevice& device() {
  if (!currentServices.device) fail("no device");
  return *currentServices.device;
}

IConfig& config() {
  if (!currentServices.config) fail("no configuration");
  return *currentServices.config;
}

IShare& share() {
  if (!currentServices.share) fail("no share service");
  return *currentServices.share;
}
IAds& ads() {
  if (!currentServices.ads) fail("no ad service");
  return *currentServices.ads;
}

// Only s is lowered, so the prefix must be given in lower case.
static bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  // tolower is undefined for negative values other than EOF, hence the cast to unsigned char.
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

bool isWebAddress(std::string_view address) {
  std::string_view rest;
  if (startsWithNoCase(address, "https://"))
    rest = address.substr(8);
  else if (startsWithNoCase(address, "http://"))
    rest = address.substr(7);
  else
    return false;
  if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') return false;
  // Spaces, control characters and DEL are refused anywhere in the address; bytes from 0x80 up
  // pass, so UTF-8 text is let through.
  return std::none_of(address.begin(), address.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
  });
}

// ---- Obj

Obj Obj::find(std::string_view path) { return Obj(world().find(path)); }
Obj Obj::findNamed(std::string_view name) { return Obj(world().findNamed(name)); }

// Tests currentWorld directly, since world() would throw; with no engine running the answer is
// simply false.
bool Obj::alive() const { return currentWorld && currentWorld->object(id_) != nullptr; }

std::string Obj::path() const {
  std::string p = record().name;
  // Climbs until a parent is not alive, as with the empty default id, and puts each name in front.
  for (Obj up = parent(); up.alive(); up = up.parent()) p = up.name() + "/" + p;
  return p;
}

bool Obj::activeInHierarchy() const {
  // Called for its check alone: a gone object throws here, before the world is asked. destroy(),
  // keepAlive() and moveLocal() do the same.
  record();
  return world().activeInHierarchy(id_);
}

// The list is a copy of the ids, so a caller may destroy children while looping over it, though
// handles in it can then go stale.
std::vector<Obj> Obj::children() const {
  std::vector<Obj> out;
  for (ObjectId c : record().children) out.emplace_back(c);
  return out;
}

// Goes down one name per step: for A/B it seeks A among the direct children, then B among those of
// A. The first match is kept, with no return to a later twin of the same name. An empty path gives
// the object itself.
Obj Obj::child(std::string_view path) const {
  Obj at = *this;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    Obj next;
    for (ObjectId c : at.record().children) {
      Obj candidate(c);
      if (candidate.name() == part) {
        next = candidate;
        break;
      }
    }
    if (!next.alive()) return Obj();
    at = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return at;
}

template <class E>
static E& element(std::optional<E>& e, const Obj& o, const char* what) {
  if (!e) fail("object " + o.path() + " has no " + what);
  return *e;
}

Image& Obj::image() const { return element(record().image, *this, "image"); }
Text& Obj::text() const { return element(record().text, *this, "text"); }
Button& Obj::button() const { return element(record().button, *this, "button"); }
Slider& Obj::slider() const { return element(record().slider, *this, "slider"); }

void Obj::setSliderValue(float value) const {
  // Throws if the object has no slider, before the world is asked to change it.
  slider();
  world().setSliderValue(id_, value);
}

AudioSource Obj::audio() const {
  // Checks once that the source exists; the handle returned carries just the id and checks again
  // at each use.
  element(record().audio, *this, "audio source");
  return AudioSource(id_);
}

Component* Obj::component(std::string_view typeName) const {
  for (ComponentId c : record().components) {
    Component* p = world().component(c);
    // An id whose component has gone gives null and is skipped. Names must match exactly.
    if (p && p->typeName() == typeName) return p;
  }
  return nullptr;
}

void Obj::destroy() const {
  record();
  world().destroyObject(id_);
}

void Obj::keepAlive() const {
  record();
  world().keepAlive(id_);
}

void moveLocal(Obj object, Vec3 target, float seconds) {
  object.record();
  world().moveLocal(object.id(), target, seconds);
}

bool fadeToScene(const std::string& scene, float seconds) { return world().fadeToScene(scene, seconds); }

// ---- Component

const std::string& Component::typeName() const {
  // Static because the method returns a reference, which must outlive the call.
  static const std::string unbound = "(unbound component)";
  return type_ ? type_->name : unbound;
}

// The id must lead back to this very instance, not merely to some live component.
bool Component::alive() const { return currentWorld && currentWorld->component(id_) == this; }

void Component::Invoke(const std::string& operation, float delaySeconds) {
  world().invokeLater(id_, operation, delaySeconds);
}

FrameLoopHandle Component::frameLoop() const { return world().frameLoop(id_); }

void PostBox::post(Item item) {
  std::lock_guard lock(mutex_);
  // Work that arrives after close() is dropped silently; the lock settles which of the two came
  // first.
  if (closed_) return;
  items_.push_back(std::move(item));
  waiting_.store(true, std::memory_order_release);
}

// Moves the whole queue out under the lock, so the caller runs the items with the lock released,
// and work that posts again waits for the next take().
std::vector<PostBox::Item> PostBox::take() {
  // A post racing with this test is at worst left for the next call, since its flag stays set.
  if (!waiting_.load(std::memory_order_acquire)) return {};
  std::lock_guard lock(mutex_);
  // Relaxed is enough here, as the mutex already orders this store against the one in post().
  waiting_.store(false, std::memory_order_relaxed);
  return std::exchange(items_, {});
}

// waiting_ may stay set; the next take() then finds an empty list and clears it.
void PostBox::close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
  items_.clear();
}

void Component::removeSelf() { world().removeComponent(id_); }

// ---- AudioSource

AudioSourceData& AudioSource::data() const {
  auto& a = Obj(object_).record().audio;
  if (!a) fail("object " + Obj(object_).path() + " has no audio source");
  return *a;
}

void AudioSource::play() const {
  auto& d = data();
  audio().play(object_, d.clip, d.loop, d.volume);
}

void AudioSource::stop() const {
  data();
  audio().stop(object_);
}

void AudioSource::playOneShot(const std::string& clip, float volumeScale) const {
  auto& d = data();
  float v = d.volume * volumeScale;
  // NaN would pass through clamp unchanged, as its comparisons are all false, so it is dropped
  // first. Otherwise a volume of 0.5 at scale 3 gives 1.5 and plays at 1.
  if (std::isnan(v)) return;
  audio().playOneShot(object_, clip, std::clamp(v, 0.0f, 1.0f));
}

float AudioSource::volume() const { return data().volume; }

void AudioSource::setVolume(float volume) const {
  auto& d = data();
  if (std::isnan(volume)) return;
  // Stored before the service is called, so with no audio service installed the call throws but
  // the new volume remains.
  d.volume = std::clamp(volume, 0.0f, 1.0f);
  audio().setVolume(object_, d.volume);
}

bool AudioSource::isPlaying() const {
  data();
  return audio().isPlaying(object_);
}

const std::string& AudioSource::clip() const { return data().clip; }

}  // namespace platform
