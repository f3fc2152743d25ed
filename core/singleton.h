#pragma once
// Components of which one live copy exists, reached through Instance.
#include <string>

#include "platform/component.h"
#include "platform/log.h"

namespace core {

// The result of Instance: may be empty; using an empty one ends the current call with the
// engine's error instead of crashing.
template <class T>
class Live {
 public:
  explicit Live(T* p) : p_(p) {}
  T* get() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  T* operator->() const { return &operator*(); }
  T& operator*() const {
    if (!p_) platform::fail(std::string(T::kTypeName) + " is not in any loaded scene");
    return *p_;
  }
  bool operator==(const T* other) const { return p_ == other; }

 private:
  T* p_;
};

// T names itself with a static kTypeName, the name it is registered under. Base lets several
// singletons share an implementation (the flag stores).
template <class T, class Base = platform::Component>
class SingletonBehaviour : public Base {
 public:
  // The cached live copy, else the live copy found by type (cached), else nothing with an
  // error line "<type>is nothing" on every such call.
  static Live<T> Instance() {
    if (T* cached = instance.get()) return Live<T>(cached);
    instance = platform::Ref<T>(static_cast<T*>(platform::world().findLive(T::kTypeName)));
    T* found = instance.get();
    if (!found) platform::log::error(T::kTypeName, "is nothing");
    return Live<T>(found);
  }

 protected:
  // The creation step of a surviving singleton: the first copy keeps its object across scene
  // loads, a later copy destroys its whole object with every other component on it. Returns
  // whether this is the copy kept.
  bool keepFirstAlive() {
    if (Instance() == static_cast<T*>(this)) {
      this->gameObject().keepAlive();
      return true;
    }
    this->gameObject().destroy();
    return false;
  }

 private:
  static inline platform::Ref<T> instance;
};

}  // namespace core
