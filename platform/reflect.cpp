/*
 * Keeps component types by name and looks up their fields and operations. A type enters through
 * add, which refuses duplicates and completes its checks before find or all can return it. The
 * registry then owns it on the heap, so its address stays valid as long as the registry does.
 */
#include "platform/reflect.h"

namespace platform {

const char* fieldKindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::Bool: return "bool";
    case FieldKind::Int: return "int";
    case FieldKind::Float: return "float";
    case FieldKind::String: return "string";
    case FieldKind::Object: return "object reference";
    case FieldKind::Component: return "component reference";
    case FieldKind::BoolList: return "list of bool";
    case FieldKind::IntList: return "list of int";
    case FieldKind::FloatList: return "list of float";
    case FieldKind::StringList: return "list of string";
    case FieldKind::ObjectList: return "list of object references";
    case FieldKind::ComponentList: return "list of component references";
  }
  return "?";
}

const char* needsName(Needs needs) {
  switch (needs) {
    case Needs::Nothing: return "nothing";
    case Needs::Image: return "an image";
    case Needs::Text: return "a text";
    case Needs::Button: return "a button";
    case Needs::Slider: return "a slider";
    case Needs::Audio: return "an audio source";
  }
  return "?";
}

// The pointer leads into the fields vector, so it holds only while that vector is unchanged.
const FieldInfo* TypeInfo::field(std::string_view n) const {
  for (const auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const OpInfo* TypeInfo::op(std::string_view n) const {
  for (const auto& o : ops)
    if (o.name == n) return &o;
  return nullptr;
}

TypeRegistry& TypeRegistry::global() {
  static TypeRegistry registry;
  return registry;
}

const TypeInfo& TypeRegistry::add(TypeInfo type) {
  if (types_.count(type.name)) fail("component type " + type.name + " is registered twice");
  // Having a check is what marks a field as required, so this one accepts every value.
  for (FieldInfo& f : type.fields)
    if (f.kind == FieldKind::Object && !f.check && !f.optional)
      f.check = [](const FieldValue&) { return std::string(); };
  // Lookup by name returns the first match, so a second operation of the same name could never be
  // reached.
  for (std::size_t i = 0; i < type.ops.size(); ++i)
    for (std::size_t j = i + 1; j < type.ops.size(); ++j)
      if (type.ops[i].name == type.ops[j].name)
        fail("component type " + type.name + " declares operation " + type.ops[i].name + " twice");
  auto owned = std::make_unique<TypeInfo>(std::move(type));
  const TypeInfo& ref = *owned;
  // Moving owned leaves the TypeInfo where it is, so ref still serves for the key and the result.
  types_.emplace(ref.name, std::move(owned));
  return ref;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second.get();
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
  std::vector<const TypeInfo*> out;
  for (const auto& [name, t] : types_) out.push_back(t.get());
  return out;
}

Arg detail::coerce(const Arg& given, ArgKind wanted) {
  ArgKind have = kindOf(given);
  if (have == wanted) return given;
  // An operation's wrapper reads its argument with std::get<float>, which throws on an int, so 3
  // is turned into 3.0f here.
  if (wanted == ArgKind::Float && have == ArgKind::Int)
    return static_cast<float>(std::get<int>(given));
  fail(std::string("operation takes ") + argKindName(wanted) + ", given " + argKindName(have));
}

}  // namespace platform
