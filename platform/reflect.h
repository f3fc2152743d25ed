#pragma once
// What a component type declares: its fields (set from scene files) and its operations
// (called by name from buttons, animation events and timed calls).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/component.h"

namespace platform {

enum class FieldKind {
  Bool, Int, Float, String, Object, Component,
  BoolList, IntList, FloatList, StringList, ObjectList, ComponentList,
};
const char* fieldKindName(FieldKind kind);

// What an object reference field requires of the object it names.
enum class Needs { Nothing, Image, Text, Button, Slider, Audio };
const char* needsName(Needs needs);

using FieldValue = std::variant<bool, int, float, std::string, ObjectId, ComponentId,
                                std::vector<bool>, std::vector<int>, std::vector<float>,
                                std::vector<std::string>, std::vector<ObjectId>,
                                std::vector<ComponentId>>;

struct FieldInfo {
  std::string name;
  FieldKind kind;
  Needs needs = Needs::Nothing;
  // Assigns a value of the field's kind; throws EngineError for a component of the wrong type.
  std::function<void(Component&, const FieldValue&)> assign;
  // Component references: whether a component may be assigned (checked before a scene loads).
  std::function<bool(const Component&)> accepts;
  // A field with a check must be given; the check returns what is wrong, or "".
  std::function<std::string(const FieldValue&)> check;
  // Lists: the fewest entries the scene may give.
  std::size_t minItems = 0;
  // Numbers and lists of numbers: the values a scene may give. Without one, an int field
  // takes any int and a float field any finite number within the loader's sane bound.
  std::optional<std::pair<double, double>> range;
  // Object references are required unless declared optional.
  bool optional = false;
};

struct OpInfo {
  std::string name;
  bool isPublic = true;  // public: buttons and animation events; private: timed calls only
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const Arg&)> call;
};

struct TypeInfo {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  bool updates = true;  // has per-frame work: the class overrides Update
  bool starts = true;   // the class overrides Start
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;

  const FieldInfo* field(std::string_view n) const;
  const OpInfo* op(std::string_view n) const;
};

class TypeRegistry {
 public:
  // The registry scenes are loaded against.
  static TypeRegistry& global();

  // Refuses a second type of the same name (EngineError). Every object reference field that
  // is not declared optional becomes required, so a scene that leaves one out is refused when
  // it loads instead of failing at a tap in play.
  const TypeInfo& add(TypeInfo type);
  const TypeInfo* find(std::string_view name) const;
  std::vector<const TypeInfo*> all() const;

 private:
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> types_;
};

namespace detail {
template <class U>
ComponentId componentOf(const FieldValue& v);
Arg coerce(const Arg& given, ArgKind wanted);  // int <-> float; throws on other mismatches
}  // namespace detail

// Declares a component type:
//   TypeBuilder<GdManager>("GdManager").field("flags", &GdManager::flags).op("ResetFlags", ...)
// A factory lets one class serve several registered names (one per room).
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(std::string name)
      : TypeBuilder(std::move(name), [] { return std::make_unique<T>(); }) {}
  // The factory makes a T itself, not a subclass with an Update or Start of its own:
  // whether the type has per-frame work is read off T.
  TypeBuilder(std::string name, std::function<std::unique_ptr<T>()> make) {
    info_.name = std::move(name);
    info_.updates = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    info_.starts = !std::is_same_v<decltype(&T::Start), void (Component::*)()>;
    info_.create = [make = std::move(make)]() -> std::unique_ptr<Component> { return make(); };
  }

  // C is T or a base of T, so fields declared in a shared base can be registered.
  template <class V, class C>
    requires std::is_base_of_v<C, T>
  TypeBuilder& field(std::string name, V C::*member, Needs needs = Needs::Nothing) {
    FieldInfo f;
    f.name = std::move(name);
    f.needs = needs;
    f.kind = kindFor<V>();
    f.assign = [member](Component& c, const FieldValue& v) {
      static_cast<T&>(c).*member = convert<V>(v);
    };

    if constexpr (IsRef<V>::value) {
      f.accepts = [](const Component& c) {
        return dynamic_cast<const typename IsRef<V>::Target*>(&c) != nullptr;
      };
    } else if constexpr (IsRefList<V>::value) {
      f.accepts = [](const Component& c) {
        return dynamic_cast<const typename IsRefList<V>::Target*>(&c) != nullptr;
      };
    }
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // A field the scene must give, with a check of its value: "" for fine, else what is wrong.
  template <class V, class C>
    requires std::is_base_of_v<C, T>
  TypeBuilder& field(std::string name, V C::*member, std::function<std::string(const V&)> check) {
    field(std::move(name), member);
    info_.fields.back().check = [check = std::move(check)](const FieldValue& v) {
      if constexpr (std::is_same_v<V, Obj> || IsRef<V>::value)
        return check(convert<V>(v));
      else
        return check(std::get<V>(v));
    };
    return *this;
  }

  // The field declared last may be left out of the scene (object references only).
  TypeBuilder& optional() {
    info_.fields.back().optional = true;
    return *this;
  }

  // The field declared last must be given, a list with at least minItems entries.
  TypeBuilder& required(std::size_t minItems = 0) {
    FieldInfo& f = info_.fields.back();
    if (!f.check) f.check = [](const FieldValue&) { return std::string(); };
    f.minItems = minItems;
    return *this;
  }

  // The field declared last (a number or a list of numbers) takes values from lo to hi only.
  TypeBuilder& range(double lo, double hi) {
    info_.fields.back().range = std::pair{lo, hi};
    return *this;
  }

  // An object reference field stored by a callable, for fields that are data (Waku1..Waku10,
  // a room's extra sources).
  TypeBuilder& objectField(std::string name, Needs needs, std::function<void(T&, Obj)> store) {
    FieldInfo f;
    f.name = std::move(name);
    f.kind = FieldKind::Object;
    f.needs = needs;
    f.assign = [store = std::move(store)](Component& c, const FieldValue& v) {
      store(static_cast<T&>(c), Obj(std::get<ObjectId>(v)));
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  TypeBuilder& op(std::string name, void (T::*fn)()) { return add(std::move(name), true, fn); }
  TypeBuilder& op(std::string name, void (T::*fn)(int)) { return add(std::move(name), true, fn); }
  TypeBuilder& op(std::string name, void (T::*fn)(float)) { return add(std::move(name), true, fn); }
  TypeBuilder& op(std::string name, void (T::*fn)(const std::string&)) {
    return add(std::move(name), true, fn);
  }
  TypeBuilder& privateOp(std::string name, void (T::*fn)()) {
    return add(std::move(name), false, fn);
  }
  // An operation given as a callable, for table-driven components whose operations are data.
  TypeBuilder& op(std::string name, ArgKind arg, std::function<void(T&, const Arg&)> fn,
                  bool isPublic = true) {
    OpInfo o{std::move(name), isPublic, arg,
             [fn = std::move(fn)](Component& c, const Arg& a) { fn(static_cast<T&>(c), a); }};
    info_.ops.push_back(std::move(o));
    return *this;
  }

  const TypeInfo& registerIn(TypeRegistry& registry) { return registry.add(std::move(info_)); }
  TypeInfo build() { return std::move(info_); }

 private:
  template <class Fn>
  TypeBuilder& add(std::string name, bool isPublic, Fn fn) {
    OpInfo o;
    o.name = std::move(name);
    o.isPublic = isPublic;
    if constexpr (std::is_same_v<Fn, void (T::*)()>) {
      o.arg = ArgKind::None;
      o.call = [fn](Component& c, const Arg&) { (static_cast<T&>(c).*fn)(); };
    } else if constexpr (std::is_same_v<Fn, void (T::*)(int)>) {
      o.arg = ArgKind::Int;
      o.call = [fn](Component& c, const Arg& a) { (static_cast<T&>(c).*fn)(std::get<int>(a)); };
    } else if constexpr (std::is_same_v<Fn, void (T::*)(float)>) {
      o.arg = ArgKind::Float;
      o.call = [fn](Component& c, const Arg& a) { (static_cast<T&>(c).*fn)(std::get<float>(a)); };
    } else {
      o.arg = ArgKind::String;
      o.call = [fn](Component& c, const Arg& a) {
        (static_cast<T&>(c).*fn)(std::get<std::string>(a));
      };
    }
    info_.ops.push_back(std::move(o));
    return *this;
  }

  template <class V>
  static constexpr FieldKind kindFor() {
    if constexpr (std::is_same_v<V, bool>) return FieldKind::Bool;
    else if constexpr (std::is_same_v<V, int>) return FieldKind::Int;
    else if constexpr (std::is_same_v<V, float>) return FieldKind::Float;
    else if constexpr (std::is_same_v<V, std::string>) return FieldKind::String;
    else if constexpr (std::is_same_v<V, Obj>) return FieldKind::Object;
    else if constexpr (std::is_same_v<V, std::vector<bool>>) return FieldKind::BoolList;
    else if constexpr (std::is_same_v<V, std::vector<int>>) return FieldKind::IntList;
    else if constexpr (std::is_same_v<V, std::vector<float>>) return FieldKind::FloatList;
    else if constexpr (std::is_same_v<V, std::vector<std::string>>) return FieldKind::StringList;
    else if constexpr (std::is_same_v<V, std::vector<Obj>>) return FieldKind::ObjectList;
    else if constexpr (IsRef<V>::value) return FieldKind::Component;
    else if constexpr (IsRefList<V>::value) return FieldKind::ComponentList;
    else static_assert(sizeof(V) == 0, "unsupported field type");
  }

  template <class X> struct IsRef : std::false_type {};
  template <class U> struct IsRef<Ref<U>> : std::true_type { using Target = U; };
  template <class X> struct IsRefList : std::false_type {};
  template <class U> struct IsRefList<std::vector<Ref<U>>> : std::true_type { using Target = U; };

  template <class V>
  static V convert(const FieldValue& v) {
    if constexpr (std::is_same_v<V, Obj>) {
      return Obj(std::get<ObjectId>(v));
    } else if constexpr (std::is_same_v<V, std::vector<Obj>>) {
      std::vector<Obj> out;
      for (ObjectId id : std::get<std::vector<ObjectId>>(v)) out.emplace_back(id);
      return out;
    } else if constexpr (IsRef<V>::value) {
      return V(detail::componentOf<typename IsRef<V>::Target>(v));
    } else if constexpr (IsRefList<V>::value) {
      V out;
      for (ComponentId id : std::get<std::vector<ComponentId>>(v))
        out.emplace_back(detail::componentOf<typename IsRefList<V>::Target>(FieldValue{id}));
      return out;
    } else {
      return std::get<V>(v);
    }
  }

  TypeInfo info_;
};

template <class U>
ComponentId detail::componentOf(const FieldValue& v) {
  ComponentId id = std::get<ComponentId>(v);
  Component* c = world().component(id);
  if (c && !dynamic_cast<U*>(c)) fail("component " + c->typeName() + " is not of the field's type");
  return id;
}

}  // namespace platform
