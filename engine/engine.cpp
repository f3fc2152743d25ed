/*
 * Keeps a world of objects and components in slots reached by index and generation, and advances
 * it one frame per step. A step runs posted work, a pending scene load, input, timed calls, Start
 * and Update, tweens and the fade, then frees what died and commits the settings. Destroying
 * something empties its handles at once but keeps its memory until reclaim, so a component may
 * destroy itself from its own hook. Code that calls out therefore copies lists first and looks
 * handles up again afterwards. Two stamps, for hierarchy and components, tell when cached answers
 * are out of date.
 */
#include "engine/engine.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/fader.h"
#include "engine/scene_loader.h"
#include "engine/settings_store.h"
#include "platform/log.h"

namespace engine {

using platform::Component;
using platform::ObjectRecord;
namespace log = platform::log;

namespace {
// Generations are unique in the process, so a handle kept from an earlier engine (a static
// cache, a test's previous host) never matches a slot of a later one.
std::atomic<std::uint32_t> nextGeneration{1};
// Starts at 1, because component() takes generation 0 as an empty handle.
std::uint32_t freshGeneration() { return nextGeneration.fetch_add(1); }
}  // namespace

// faders_ points at one list inside byType_. reclaim trims these lists but leaves the entries
// themselves, since removing this one would leave the pointer dangling.
Engine::Engine(EngineConfig config) : config_(std::move(config)), faders_(&byType_[SceneFader::kTypeName]) {
  platform::setWorld(this);
  platform::installServices({config_.settings, config_.audio, config_.device, config_.config,
                             config_.share, config_.ads});
}

Engine::~Engine() {
  posted_->close();
  platform::setWorld(nullptr);
  platform::installServices({});
}

// ---- structure

Component* Engine::component(ComponentId id) {
  if (id.generation == 0 || id.index >= components_.size()) return nullptr;
  ComponentSlot& s = components_[id.index];
  // A slot gets a new generation when its component goes, so an old handle misses: {3, 7} finds
  // nothing once slot 3 has moved on to generation 12.
  return s.generation == id.generation ? s.component.get() : nullptr;
}

ObjectId Engine::createObject(ObjectRecord record, ObjectId parent) {
  std::uint32_t index;
  if (!freeObjects_.empty()) {
    index = freeObjects_.back();
    freeObjects_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(objects_.size());
    objects_.emplace_back();
    objectViews_.push_back({freshGeneration(), nullptr});
  }
  ObjectSlot& slot = objects_[index];
  ObjectId id{index, objectViews_[index].generation};
  record.parent = parent;
  // The lists are filled only by later createObject and attach calls, so handles that came with
  // the record are dropped.
  record.children.clear();
  record.components.clear();
  slot.record = std::make_unique<ObjectRecord>(std::move(record));
  slot.persistent = false;
  // The slot may have served an earlier object, whose cached activity must not be taken for this
  // one's.
  slot.activeStamp = 0;
  objectViews_[index].record = slot.record.get();
  publishObjects();
  if (ObjectRecord* p = object(parent)) {
    p->children.push_back(id);
    // A child added under a kept object is kept too, as if it had been there when keepAlive ran.
    slot.persistent = objects_[parent.index].persistent;
  } else {
    roots_.push_back(id);
  }
  return id;
}

// Attaching does not call Awake; that comes from awakeAndStart, from showing the object, or from
// the frame pass for a component with Start or Update.
ComponentId Engine::attach(ObjectId owner, std::unique_ptr<Component> c,
                           const platform::TypeInfo& type) {
  ObjectRecord* rec = object(owner);
  if (!rec) platform::fail("attach to a destroyed object");
  std::uint32_t index;
  if (!freeComponents_.empty()) {
    index = freeComponents_.back();
    freeComponents_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(components_.size());
    components_.emplace_back();
    components_.back().generation = freshGeneration();
  }
  ComponentSlot& slot = components_[index];
  ComponentId id{index, slot.generation};
  platform::ComponentAccess::bind(*c, id, owner, &type);
  slot.component = std::move(c);
  slot.owner = owner;
  slot.awoken = slot.started = false;
  slot.updates = type.updates;
  rec->components.push_back(id);
  // The new component may be a fader, so liveFader has to search again.
  ++componentStamp_;
  creationOrder_.push_back(id);
  // A component with neither Start nor Update has no frame work: showing its object awakes it.
  if (type.starts || type.updates) hooked_.push_back(id);
  byType_[type.name].push_back(id);
  return id;
}

bool Engine::refreshActive(ObjectId id, const ObjectRecord& r) {
  // A root's parent handle is empty; a parent outlives its children.
  const bool active = r.activeSelf && (!object(r.parent) || activeInHierarchy(r.parent));
  // The answer holds until hierarchyStamp_ moves on.
  ObjectSlot& slot = objects_[id.index];
  slot.activeCached = active;
  slot.activeStamp = hierarchyStamp_;
  return active;
}

void Engine::setActive(ObjectId id, bool active) {
  ObjectRecord* r = object(id);
  if (!r || r->activeSelf == active) return;
  r->activeSelf = active;
  // One step of the stamp outdates every cached answer, so the subtree need not be walked.
  ++hierarchyStamp_;
  // Under a hidden parent nothing awakes yet; showing that parent later reaches this object
  // through awakeSubtree.
  if (active && activeInHierarchy(id)) awakeSubtree(id);
}

void Engine::awakeSubtree(ObjectId id) {
  ObjectRecord* r = object(id);
  if (!r || !r->activeSelf) return;
  // Copied because an Awake may add or remove components. Even if one destroys this object, r
  // stays readable, as its record waits in deadObjects_ until reclaim.
  std::vector<ComponentId> comps = r->components;
  for (ComponentId c : comps) awake(c);
  std::vector<ObjectId> kids = r->children;
  for (ObjectId k : kids) awakeSubtree(k);
}

void Engine::awake(ComponentId id) {
  Component* c = component(id);
  if (!c) return;
  ComponentSlot& slot = components_[id.index];
  if (slot.awoken) return;
  // Set before the call, so an Awake that shows its own object again does not run twice.
  slot.awoken = true;
  guarded(c, "Awake", [c] { c->Awake(); });
}

void Engine::awakeAndStart(const std::vector<ComponentId>& order) {
  for (ComponentId id : order)
    if (component(id) && activeInHierarchy(components_[id.index].owner)) awake(id);
  // Starts come after all the Awakes, so a Start can count on the other active components in the
  // order being awake. One whose object is still hidden is skipped and gets its Start in the frame
  // pass once shown.
  for (ComponentId id : order) {
    Component* c = component(id);
    if (!c) continue;
    ComponentSlot& slot = components_[id.index];
    if (!slot.awoken || slot.started || !activeInHierarchy(slot.owner)) continue;
    slot.started = true;
    guarded(c, "Start", [c] { c->Start(); });
  }
}

void Engine::destroyObject(ObjectId id) {
  if (!object(id)) return;
  ObjectId parent = object(id)->parent;
  // Only the top object has to leave its parent's list; those below it go together with the lists
  // that name them.
  if (ObjectRecord* p = object(parent)) std::erase(p->children, id);
  std::erase(roots_, id);
  destroyRecursive(id);
}

void Engine::destroyRecursive(ObjectId id) {
  ObjectRecord* r = object(id);
  if (!r) return;
  for (ObjectId k : std::vector<ObjectId>(r->children)) destroyRecursive(k);
  // Iterates over a copy, since removeComponent erases from the list itself.
  for (ComponentId c : std::vector<ComponentId>(r->components)) removeComponent(c);
  std::erase_if(tweens_, [id](const Tween& t) { return t.object == id; });
  ObjectSlot& slot = objects_[id.index];
  // Handles read as empty from now on; the memory goes at the end of the frame.
  deadObjects_.push_back(std::move(slot.record));
  // The new generation makes every handle kept elsewhere read as empty.
  objectViews_[id.index] = {freshGeneration(), nullptr};
  slot.persistent = false;
  // The index may be used again at once, even while the old record still waits to be freed.
  freeObjects_.push_back(id.index);
}

void Engine::removeComponent(ComponentId id) {
  if (!component(id)) return;
  ComponentSlot& slot = components_[id.index];
  if (ObjectRecord* r = object(slot.owner)) std::erase(r->components, id);
  // Calls already picked as due in this frame are copies that this does not reach; runTimedCalls
  // looks their target up again.
  std::erase_if(timed_, [id](const TimedCall& t) { return t.target == id; });
  // A component removed from within its own hook returns into memory that still exists. Its id
  // stays in creationOrder_, hooked_ and byType_ until reclaim, so whoever reads those lists must
  // check it.
  deadComponents_.push_back(std::move(slot.component));
  slot.generation = freshGeneration();
  ++componentStamp_;
  freeComponents_.push_back(id.index);
}

void Engine::keepAlive(ObjectId id) {
  ObjectRecord* r = object(id);
  if (!r) return;
  // Only whole roots survive a load, so keeping a child keeps its root.
  while (object(r->parent)) {
    id = r->parent;
    r = object(id);
  }
  std::vector<ObjectId> stack{id};
  while (!stack.empty()) {
    ObjectId at = stack.back();
    stack.pop_back();
    // The whole tree is marked, so unloadScene can decide by looking at the root alone.
    objects_[at.index].persistent = true;
    for (ObjectId k : object(at)->children) stack.push_back(k);
  }
}

ObjectId Engine::find(std::string_view path) {
  // "Canvas/Menu/Play" splits into "Canvas" and "Menu/Play"; without a slash the rest is empty and
  // the root itself is meant.
  std::string_view first = path.substr(0, path.find('/'));
  std::string_view rest =
      first.size() < path.size() ? path.substr(first.size() + 1) : std::string_view();
  for (ObjectId root : roots_) {
    ObjectRecord* r = object(root);
    if (!r || r->name != first) continue;
    platform::Obj found = rest.empty() ? platform::Obj(root) : platform::Obj(root).child(rest);
    // Several roots may share a name, so one without the wanted child does not end the search.
    if (found.alive()) return found.id();
  }
  return {};
}

ObjectId Engine::findNamed(std::string_view name) {
  // Pushed in reverse so that they are popped in their own order: a parent comes before its
  // children, and an earlier sibling's whole subtree before the next sibling. Hidden objects are
  // found too.
  std::vector<ObjectId> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    ObjectId id = stack.back();
    stack.pop_back();
    ObjectRecord* r = object(id);
    if (!r) continue;
    if (r->name == name) return id;
    stack.insert(stack.end(), r->children.rbegin(), r->children.rend());
  }
  return {};
}

Component* Engine::findLive(std::string_view typeName) {
  auto it = byType_.find(typeName);
  return it == byType_.end() ? nullptr : firstLive(it->second);
}

Component* Engine::firstLive(const std::vector<ComponentId>& ids) {
  for (ComponentId id : ids) {
    Component* c = component(id);
    // The lists are in order of attaching, so the oldest component on a visible object wins.
    if (c && activeInHierarchy(components_[id.index].owner)) return c;
  }
  return nullptr;
}

std::vector<ObjectId> Engine::roots() const {
  std::vector<ObjectId> out;
  for (ObjectId r : roots_)
    if (object(r)) out.push_back(r);
  return out;
}

// ---- entry points

void Engine::logFault(const Component* c, std::string_view operation, const std::exception& e) {
  log::error(c ? c->typeName() : std::string("engine"), ".", operation, ": ", e.what());
}

const platform::OpInfo* Engine::callable(const Component& target, const std::string& operation, bool allowPrivate) {
  const platform::OpInfo* op = target.type().op(operation);
  // Timed calls may reach private operations; callToEnd may not.
  if (op && (op->isPublic || allowPrivate)) return op;
  log::error(target.typeName(), ".", operation, ": no such public operation");
  return nullptr;
}

bool Engine::call(Component& target, const std::string& operation, const platform::Arg& arg,
                  bool allowPrivate) {
  if (!target.alive()) return false;
  const platform::OpInfo* op = callable(target, operation, allowPrivate);
  if (!op) return false;
  guarded(&target, operation, [&] { op->call(target, platform::detail::coerce(arg, op->arg)); });
  // True says that the operation was found and called, not that it went well; callToEnd returns a
  // fault as text.
  return true;
}

std::string Engine::callToEnd(Component& target, const std::string& operation, const platform::Arg& arg) {
  if (!target.alive()) return "the component is gone";
  const platform::OpInfo* op = callable(target, operation, false);
  if (!op) return target.typeName() + "." + operation + ": no such public operation";
  try {
    // Fitting the argument lies inside the try too, so an exception from it is reported like one
    // from the operation.
    op->call(target, platform::detail::coerce(arg, op->arg));
  } catch (const std::exception& e) {
    logFault(&target, operation, e);
    return target.typeName() + "." + operation + ": " + e.what();
  }
  return "";
}

void Engine::invokeLater(ComponentId id, const std::string& operation, float delaySeconds) {
  Component* c = component(id);
  if (!c) return;
  // Checked now, so a wrong name is logged when the call is requested and not when it falls due.
  if (!c->type().op(operation)) {
    log::error(c->typeName(), ".", operation, ": timed call of an unknown operation");
    return;
  }
  // A negative, infinite or NaN delay becomes 0. A NaN due time would never compare as reached,
  // and the call would stay in the list.
  double delay = std::isfinite(delaySeconds) ? std::max(0.0f, delaySeconds) : 0.0;
  timed_.push_back({now_ + delay, seq_++, id, operation});
}

void Engine::post(ComponentId owner, std::function<void()> work) {
  // Marked as owned, so runPosted drops the work if the component is gone by then.
  posted_->post({owner, true, "posted work", std::move(work)});
}

void Engine::post(std::function<void()> work) {
  posted_->post({{}, false, "posted work", std::move(work)});
}

void Engine::afterDraw(ComponentId id, const std::string& operation, std::function<void()> work) {
  afterDraw_.push_back({id, operation, std::move(work)});
}

void Engine::frameDrawn() {
  std::vector<AfterDraw> work;
  // Work requested during these calls goes into the emptied list and waits for the next drawn
  // frame.
  work.swap(afterDraw_);
  for (AfterDraw& a : work)
    if (Component* owner = component(a.owner)) guarded(owner, a.operation, a.work);
}

void Engine::notify(std::string text, double seconds) {
  log::info("notice: ", text);
  notice_ = std::move(text);
  // A newer notice replaces the one showing. Set at 10 for 4 seconds, it reads back until the
  // clock reaches 14, and the clock moves only in step.
  noticeUntil_ = now_ + seconds;
}

std::string Engine::notice() const { return now_ < noticeUntil_ ? notice_ : std::string(); }

void HostDevice::openUrl(const std::string& address) {
  if (!platform::isWebAddress(address)) {
    log::warning("refused to open \"", address, "\": only http and https links open");
    return;
  }
  // Noted before the launch, so an address the system then fails to open is listed as well.
  opened_.push_back(address);
  if (!launch(address)) log::warning("the system could not open ", address);
}

// Only queued here; whether the button can be pressed is judged when runInput gets to it.
void Engine::press(ObjectId button) { input_.push_back({button, false, 0}); }
void Engine::moveSlider(ObjectId slider, float value) { input_.push_back({slider, true, value}); }

void Engine::setSliderValue(ObjectId id, float value) {
  ObjectRecord* r = object(id);
  if (!r || !r->slider || std::isnan(value)) return;
  platform::Slider& s = *r->slider;
  // The ends may be given in either order, while clamp needs the lower one first: from 10 to 0, a
  // value of 12 becomes 10. NaN is turned away above, as clamp would let it through.
  float v = std::clamp(value, std::min(s.minValue, s.maxValue), std::max(s.minValue, s.maxValue));
  // An unchanged value calls nothing, so a binding that sets the same value again does not go
  // round in circles.
  if (v == s.value) return;
  s.value = v;
  // Copied because a bound operation may destroy the slider or change its bindings.
  std::vector<platform::Binding> bindings = s.onChange;
  for (const auto& b : bindings) dispatch(b, b.passValue ? platform::Arg{v} : b.arg);
}

void Engine::dispatch(const platform::Binding& b, const platform::Arg& arg) {
  platform::Obj target(b.target);
  if (!target.alive()) return;
  // A bound component that has gone (a removed controller) makes the tap do nothing.
  Component* c = target.component(b.component);
  if (!c) return;
  call(*c, b.operation, arg);
}

void Engine::clickButton(ObjectId id) {
  ObjectRecord* r = object(id);
  // Tested for each click: if the first of two queued presses hides the button, the second does
  // nothing.
  if (!r || !r->button || !r->button->interactable || !activeInHierarchy(id)) return;
  std::vector<platform::Binding> bindings = r->button->onClick;
  for (const auto& b : bindings) dispatch(b, b.arg);
}

// ---- tweens and fader

void Engine::moveLocal(ObjectId id, platform::Vec3 target, float seconds) {
  ObjectRecord* r = object(id);
  if (!r) return;
  // The later move of an object wins: it starts from where the earlier one had got to.
  std::erase_if(tweens_, [id](const Tween& t) { return t.object == id; });
  // Written this way round so that NaN also jumps straight to the target.
  if (!(seconds > 0)) {
    r->position = target;
    return;
  }
  tweens_.push_back({id, r->position, target, now_, seconds});
}

void Engine::runTweens() {
  if (tweens_.empty()) return;
  std::vector<Tween> running = std::move(tweens_);
  tweens_.clear();
  for (Tween& t : running) {
    ObjectRecord* r = object(t.object);
    if (!r) continue;
    double u = std::clamp((now_ - t.start) / t.duration, 0.0, 1.0);
    if (u >= 1) {
      // Sets the exact target, free of rounding from the formula below.
      r->position = t.to;
      continue;
    }
    // Fast at first, then slowing: at half the time u is 0.5 and e is 0.75, so a move from 0 to
    // 100 stands at 75.
    float e = static_cast<float>(1 - (1 - u) * (1 - u));  // ease out
    r->position = {t.from.x + (t.to.x - t.from.x) * e, t.from.y + (t.to.y - t.from.y) * e,
                   t.from.z + (t.to.z - t.from.z) * e};
    tweens_.push_back(t);
  }
}

SceneFader* Engine::liveFader() {
  // Finding no fader is cached as well. Whatever changes visibility or the set of components must
  // move its stamp, or an outdated pointer would be returned here.
  if (faderHierarchyStamp_ != hierarchyStamp_ || faderComponentStamp_ != componentStamp_) {
    fader_ = static_cast<SceneFader*>(firstLive(*faders_));
    faderHierarchyStamp_ = hierarchyStamp_;
    faderComponentStamp_ = componentStamp_;
  }
  return fader_;
}

bool Engine::fadeToScene(const std::string& scene, float seconds) {
  // Tested before the fade begins, so an unknown name does not start one. The load itself happens
  // in a later step, when the fader hands over the pending scene.
  if (!sceneExists(scene)) {
    log::error("SceneFader.FadeToScene: no scene named \"", scene, "\"");
    return false;
  }
  SceneFader* fader = liveFader();
  if (!fader) platform::fail(std::string(SceneFader::kTypeName) + "is nothing");
  fader->begin(scene, seconds);
  return true;
}

float Engine::fadeAlpha() const {
  // liveFader may refresh its cache, which does not change what callers can observe.
  auto* self = const_cast<Engine*>(this);
  SceneFader* f = self->liveFader();
  return f ? f->alpha() : 0.0f;
}

// ---- scenes

void Engine::unloadScene() {
  // A copy, since destroyObject erases from roots_.
  for (ObjectId root : std::vector<ObjectId>(roots_))
    if (object(root) && !objects_[root.index].persistent) destroyObject(root);
}

bool Engine::loadScene(const std::string& name) {
  std::optional<std::string> text = config_.scenes.read(name);
  if (!text) {
    log::error("scene \"", name, "\": no file ", config_.scenes.fileFor(name).string());
    return false;
  }
  SceneLoader loader(*this, config_.scenes.fileFor(name).string());
  // Prepared before anything is unloaded, so a scene that cannot be read or planned leaves the
  // current one standing.
  std::optional<ScenePlan> plan = loader.prepare(*text);
  if (!plan) return false;
  unloadScene();
  // Set before instantiate, so whatever asks for the active scene meanwhile gets the new name.
  activeScene_ = name;
  loader.instantiate(std::move(*plan));
  return true;
}

// ---- the frame

void Engine::runPosted() {
  for (platform::PostBox::Item& p : posted_->take()) {
    Component* owner = p.hasOwner ? component(p.owner) : nullptr;
    // Owned work is dropped when its component is gone; work without an owner runs with a null
    // one.
    if (p.hasOwner && !owner) continue;
    guarded(owner, p.operation, p.work);
  }
}

void Engine::runInput() {
  // Comes before the early return, so the device is told of each frame even without input.
  if (config_.device) config_.device->beginFrame();
  if (input_.empty()) return;
  // Taken out first, so events queued by the handlers wait for the next frame.
  std::vector<Input> events = std::move(input_);
  input_.clear();
  for (const Input& e : events) {
    if (e.isSlider) {
      if (activeInHierarchy(e.target)) setSliderValue(e.target, e.value);
    } else {
      clickButton(e.target);
    }
  }
}

void Engine::runTimedCalls() {
  if (timed_.empty()) return;
  std::vector<TimedCall> due;
  for (const TimedCall& t : timed_)
    if (t.due <= now_) due.push_back(t);
  if (due.empty()) return;
  // Removed before any of them runs, so a call that schedules itself again is not erased along
  // with them.
  std::erase_if(timed_, [this](const TimedCall& t) { return t.due <= now_; });
  std::sort(due.begin(), due.end(), [](const TimedCall& a, const TimedCall& b) {
    // Ordered by due time, then by request: 1.5 runs before 2.0 even if requested later, and equal
    // times keep the order of asking.
    return a.due != b.due ? a.due < b.due : a.seq < b.seq;
  });
  for (const TimedCall& t : due)
    if (Component* c = component(t.target)) call(*c, t.operation, {}, true);
}

void Engine::runFrameHooks() {
  // Components created during this pass wait for the next frame.
  std::size_t count = hooked_.size();
  bool done = false;  // some have started and have no per-frame work
  for (std::size_t i = 0; i < count; ++i) {
    // Held by value, because a hook that attaches a component may make hooked_ grow and move.
    const ComponentId id = hooked_[i];
    Component* c = component(id);
    if (!c) continue;
    // Slots are looked up afresh after every call out: a hook may add components.
    if (components_[id.index].started && !components_[id.index].updates) {
      done = true;
      continue;
    }
    // Hidden components stay in the list and get their Awake and Start in the first pass that
    // finds them visible. Visibility is tested once per pass, so an Awake that hides its object is
    // still followed by Start.
    if (!activeNow(components_[id.index].owner)) continue;
    if (!components_[id.index].awoken) {
      awake(id);
      // An Awake may remove its own component, which must then get neither Start nor Update.
      if (!component(id)) continue;
    }
    if (!components_[id.index].started) {
      components_[id.index].started = true;
      guarded(c, "Start", [c] { c->Start(); });
      if (!component(id)) continue;
    }
    // The first Update follows Start in the same frame.
    if (components_[id.index].updates) guarded(c, "Update", [c] { c->Update(); });
  }
  // Most components of a scene do nothing per frame; once started they leave the pass.
  if (done)
    std::erase_if(hooked_, [this](ComponentId id) {
      // Ids of removed components are left for reclaim.
      return component(id) && components_[id.index].started && !components_[id.index].updates;
    });
}

void Engine::reclaim() {
  if (deadObjects_.empty() && deadComponents_.empty()) return;
  // Runs near the end of step, after the hooks have returned, so none of them is still using this
  // memory.
  deadObjects_.clear();
  deadComponents_.clear();
  std::erase_if(creationOrder_, [this](ComponentId id) { return !component(id); });
  std::erase_if(hooked_, [this](ComponentId id) { return !component(id); });
  for (auto& [name, ids] : byType_)
    std::erase_if(ids, [this](ComponentId id) { return !component(id); });
  std::erase_if(roots_, [this](ObjectId id) { return !object(id); });
}

void Engine::step(double dt) {
  // A negative or NaN step counts as 0, so the clock does not run backwards.
  dt_ = std::max(0.0, dt);
  now_ += dt_;
  ++frames_;
  runPosted();
  // Scenes change here, between hooks, so no Update is running in the scene being torn down.
  if (SceneFader* f = liveFader(); f && f->takePendingLoad(pendingScene_)) {
    bool loaded = loadScene(pendingScene_);
    // Looked up again because the load may have destroyed the fader that asked for it; the one
    // live now learns how it went.
    if (SceneFader* after = liveFader()) after->loaded(loaded);
  }
  // Input and timed calls come before the hooks, so an Update sees their effects in the same
  // frame.
  runInput();
  runTimedCalls();
  runFrameHooks();
  runTweens();
  if (SceneFader* f = liveFader()) f->advance(dt_);
  reclaim();
  // Last, so all the changes of one frame are committed together.
  if (config_.settings) config_.settings->commitIfDirty();
}

void Engine::setPaused(bool paused) {
  // Goes to components on hidden objects too. The copy lets a handler attach others without
  // disturbing the loop.
  for (ComponentId id : std::vector<ComponentId>(creationOrder_))
    if (Component* c = component(id))
      guarded(c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
  // A paused app may be ended by the system without another step, so changes are committed now.
  if (config_.settings) config_.settings->commitIfDirty();
}

void Engine::shutdown() {
  // Commits the settings and nothing more; objects and components live on until the engine is
  // destroyed.
  if (config_.settings) config_.settings->commitIfDirty();
}

bool Engine::quitRequested() const { return config_.device && config_.device->quitRequested(); }

}  // namespace engine
