#pragma once
#include <string>

#include "platform/world.h"

namespace platform {

struct TypeInfo;

// Base of every component. The engine creates components from scene files, calls the hooks
// and dispatches operations by name.
class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  virtual void Awake() {}  // creation
  virtual void Start() {}  // before the first frame it is active in
  virtual void Update() {}
  virtual void OnApplicationPause(bool paused) { (void)paused; }

  Obj gameObject() const { return Obj(object_); }
  ComponentId id() const { return id_; }
  const TypeInfo& type() const { return *type_; }
  const std::string& typeName() const;
  bool alive() const;

  // Calls one of this component's own operations by name after the delay. Every request
  // runs once; only removal of the component or the unload of its scene drops it.
  void Invoke(const std::string& operation, float delaySeconds);
  // For events that come on other threads: see FrameLoopHandle.
  FrameLoopHandle frameLoop() const;
  // Removes this component from its object. The current call still finishes.
  void removeSelf();

 private:
  friend struct ComponentAccess;
  ComponentId id_;
  ObjectId object_;
  const TypeInfo* type_ = nullptr;
};

// How the engine wires a component it creates.
struct ComponentAccess {
  static void bind(Component& c, ComponentId id, ObjectId object, const TypeInfo* type) {
    c.id_ = id;
    c.object_ = object;
    c.type_ = type;
  }
};

// A reference to a component that reads as empty once it is removed.
template <class T>
class Ref {
 public:
  Ref() = default;
  explicit Ref(const T* component) : id_(component ? component->id() : ComponentId{}) {}
  explicit Ref(ComponentId id) : id_(id) {}

  T* get() const { return static_cast<T*>(world().component(id_)); }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const {
    T* p = get();
    if (!p) fail("reference to a removed component");
    return p;
  }
  ComponentId id() const { return id_; }

 private:
  ComponentId id_;
};

template <class T>
T* Obj::get() const {
  for (ComponentId c : record().components)
    if (auto* p = dynamic_cast<T*>(world().component(c))) return p;
  return nullptr;
}

}  // namespace platform
