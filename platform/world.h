#pragma once
// The scene graph as game code sees it: generation-checked object handles forwarding to the
// running world (the engine), which owns every object and component.
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/elements.h"
#include "platform/types.h"

namespace platform {

class Component;
class Obj;
class AudioSource;

// What the engine stores per object. Game code reaches it through Obj.
struct ObjectRecord {
  std::string name;
  bool activeSelf = true;  // changed only through IWorld::setActive, which keeps the hierarchy cache
  Vec3 position;
  float rotation = 0;  // degrees around z
  Vec2 size;
  ObjectId parent;
  std::vector<ObjectId> children;
  std::vector<ComponentId> components;
  std::optional<Image> image;
  std::optional<Text> text;
  std::optional<Button> button;
  std::optional<Slider> slider;
  std::optional<AudioSourceData> audio;
};

// Work handed to the frame loop from any thread, taken at the start of each frame. Once
// closed (the world has gone) it takes nothing more.
class PostBox {
 public:
  struct Item {
    ComponentId owner;
    bool hasOwner = false;
    std::string operation;  // for the log, should the work fail
    std::function<void()> work;
  };
  void post(Item item);
  std::vector<Item> take();
  void close();

 private:
  std::mutex mutex_;
  bool closed_ = false;
  std::vector<Item> items_;
  // Set with items_ under the lock; a frame finding it clear takes nothing without locking.
  std::atomic<bool> waiting_{false};
};

// A component's way back to the frame loop from another thread (an ad service's event):
// posted work runs there as the component's, and is dropped once that component, checked by
// its id, or the world has gone. Copies may be kept and used on any thread.
class FrameLoopHandle {
 public:
  FrameLoopHandle() = default;
  FrameLoopHandle(std::shared_ptr<PostBox> box, ComponentId owner)
      : box_(std::move(box)), owner_(owner) {}
  void post(std::string operation, std::function<void()> work) const {
    if (box_) box_->post({owner_, true, std::move(operation), std::move(work)});
  }

 private:
  std::shared_ptr<PostBox> box_;
  ComponentId owner_;
};

// An object slot as handles read it: its record while the slot's generation is the handle's.
struct ObjectSlotView {
  std::uint32_t generation = 0;
  ObjectRecord* record = nullptr;
};

class IWorld {
 public:
  virtual ~IWorld() = default;
  // Structure. Lookups return nullptr for a destroyed object or removed component. An object
  // is read straight from the world's slot table: by index, refused on a generation mismatch.
  ObjectRecord* object(ObjectId id) const {
    if (id.index >= objectSlotCount_ || id.generation == 0) return nullptr;
    const ObjectSlotView& s = objectSlots_[id.index];
    return s.generation == id.generation ? s.record : nullptr;
  }
  virtual Component* component(ComponentId id) = 0;
  virtual void setActive(ObjectId id, bool active) = 0;
  virtual bool activeInHierarchy(ObjectId id) = 0;
  virtual void destroyObject(ObjectId id) = 0;
  virtual void removeComponent(ComponentId id) = 0;
  virtual void keepAlive(ObjectId id) = 0;
  // A path of names from a root, "Canvas/PanelRooms", searched in every loaded scene.
  virtual ObjectId find(std::string_view path) = 0;
  // The first object of that name at any depth, shown or hidden, in the order the loaded
  // scenes list their objects; empty when there is none.
  virtual ObjectId findNamed(std::string_view name) = 0;
  // The live component of a registered type on an active object; first created wins.
  virtual Component* findLive(std::string_view typeName) = 0;
  virtual void setSliderValue(ObjectId id, float value) = 0;

  // Time, advanced by the frame loop.
  virtual double time() const = 0;
  virtual float deltaTime() const = 0;

  virtual void invokeLater(ComponentId id, const std::string& operation, float delaySeconds) = 0;
  // Runs work once the frame now running has been drawn, as the component's operation; dropped
  // if the component has gone by then.
  virtual void afterDraw(ComponentId id, const std::string& operation,
                         std::function<void()> work) = 0;
  // For work that other threads hand to the frame loop as the component's.
  virtual FrameLoopHandle frameLoop(ComponentId id) = 0;
  virtual void moveLocal(ObjectId id, Vec3 target, float seconds) = 0;
  virtual bool fadeToScene(const std::string& scene, float seconds) = 0;
  virtual std::string activeScene() const = 0;

 protected:
  // The world republishes its table whenever a slot is added, filled or emptied.
  void publishObjectSlots(const ObjectSlotView* slots, std::size_t count) {
    objectSlots_ = slots;
    objectSlotCount_ = count;
  }

 private:
  const ObjectSlotView* objectSlots_ = nullptr;
  std::size_t objectSlotCount_ = 0;
};

namespace detail {
inline IWorld* currentWorld = nullptr;
[[noreturn]] void noWorld();
[[noreturn]] void objectGone(ObjectId id);
}  // namespace detail

// The running world; throws EngineError when no engine runs.
inline IWorld& world() {
  if (!detail::currentWorld) detail::noWorld();
  return *detail::currentWorld;
}
void setWorld(IWorld* world);

class Obj {
 public:
  Obj() = default;
  explicit Obj(ObjectId id) : id_(id) {}
  static Obj find(std::string_view path);
  static Obj findNamed(std::string_view name);  // see IWorld::findNamed

  ObjectId id() const { return id_; }
  bool alive() const;
  explicit operator bool() const { return alive(); }
  bool operator==(const Obj& other) const { return id_ == other.id_; }

  const std::string& name() const { return record().name; }
  std::string path() const;
  bool activeSelf() const { return record().activeSelf; }
  bool activeInHierarchy() const;
  // Setting the state an object already has does nothing.
  void setActive(bool active) const {
    if (record().activeSelf != active) world().setActive(id_, active);
  }

  Vec3 localPosition() const { return record().position; }
  void setLocalPosition(Vec3 position) const { record().position = position; }
  float rotation() const { return record().rotation; }
  void setRotation(float degrees) const { record().rotation = degrees; }
  Vec2 size() const { return record().size; }

  Obj parent() const { return Obj(record().parent); }
  std::vector<Obj> children() const;
  Obj child(std::string_view path) const;  // empty when not found

  bool hasImage() const { return record().image.has_value(); }
  Image& image() const;
  Text& text() const;
  Button& button() const;
  Slider& slider() const;
  void setSliderValue(float value) const;  // clamps to the range, fires onChange when it changed
  AudioSource audio() const;

  // First component of the registered type on this object, or nullptr.
  Component* component(std::string_view typeName) const;
  template <class T>
  T* get() const;

  void destroy() const;
  void keepAlive() const;

  // Throws EngineError when the object is gone.
  ObjectRecord& record() const {
    if (ObjectRecord* r = world().object(id_)) return *r;
    detail::objectGone(id_);
  }

 private:
  ObjectId id_;
};

// Moves a UI object's local position to target over seconds; 0 acts at once. A new move of
// the same object replaces the one running.
void moveLocal(Obj object, Vec3 target, float seconds);

// Starts a scene change through the live scene fader and returns at once: true when the
// change started, false when no scene has that name (logged; nothing fades).
bool fadeToScene(const std::string& scene, float seconds);

}  // namespace platform
