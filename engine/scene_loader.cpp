#include "engine/scene_loader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string_view>
#include <unordered_map>

#include "engine/engine.h"
#include "engine/json_tree.h"
#include "platform/audio_source.h"
#include "platform/log.h"

namespace engine {

using platform::FieldKind;
using Value = JsonValue;

namespace {

// A refusal with its place in the file.
struct LoadError {
  std::size_t offset;
  std::string where;
  std::string what;
};

// A fault in a value whose place the caller knows how to name.
struct Bad {
  const Value* at;
  std::string what;
};
[[noreturn]] void bad(const Value& at, std::string what) { throw Bad{&at, std::move(what)}; }

// Text from the file as a message quotes it: a damaged file can hold names of any length.
std::string cut(std::string_view s) {
  constexpr std::size_t kMost = 80;
  if (s.size() <= kMost) return std::string(s);
  std::size_t n = kMost;
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  return std::string(s.substr(0, n)) + "...";
}
std::string inQuotes(std::string_view key) { return "\"" + cut(key) + "\""; }

// 1000000, 0.5, -360: the bounds as a person writes them.
std::string shown(double x) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.10g", x);
  return buf;
}
std::string fromTo(double lo, double hi) { return "from " + shown(lo) + " to " + shown(hi); }

bool within(const Value& v, double lo, double hi) {
  const double x = v.number();
  return x >= lo && x <= hi;
}

// A number member in [lo, hi], or the fallback when it is left out.
float number(const Value* v, std::string_view key, float fallback, double lo, double hi) {
  if (!v) return fallback;
  if (!v->isNumber()) bad(*v, inQuotes(key) + " must be a number");
  if (!within(*v, lo, hi)) bad(*v, inQuotes(key) + " must be a number " + fromTo(lo, hi));
  return static_cast<float>(v->number());
}

int wholeNumber(const Value* v, std::string_view key, int fallback, int lo, int hi) {
  if (!v) return fallback;
  if (!v->isNumber() || !within(*v, lo, hi) || v->number() != std::floor(v->number()))
    bad(*v, inQuotes(key) + " must be a whole number " + fromTo(lo, hi));
  return static_cast<int>(v->number());
}

bool boolean(const Value* v, std::string_view key, bool fallback) {
  if (!v) return fallback;
  if (!v->isBool()) bad(*v, inQuotes(key) + " must be true or false");
  return v->boolean();
}

std::string string(const Value* v, std::string_view key) {
  if (!v) return "";
  if (!v->isString()) bad(*v, inQuotes(key) + " must be a string");
  return std::string(v->string());
}

platform::Color color(const Value* c, std::string_view key, platform::Color fallback) {
  if (!c) return fallback;
  auto what = [&] { return inQuotes(key) + " must be [r, g, b] or [r, g, b, a] in 0..1"; };
  if (!c->isArray() || c->size() < 3 || c->size() > 4) bad(*c, what());
  float v[4] = {1, 1, 1, 1};
  std::size_t i = 0;
  for (const Value& x : *c) {
    if (!x.isNumber() || !within(x, 0, 1)) bad(x, what());
    v[i++] = static_cast<float>(x.number());
  }
  return {v[0], v[1], v[2], v[3]};
}

template <class V>
V vec(const Value* a, std::string_view key, std::size_t minSize, double lo, double hi, const char* shape) {
  if (!a) return {};
  auto what = [&] { return inQuotes(key) + " must be " + shape + ", each a number " + fromTo(lo, hi); };
  constexpr std::size_t n = sizeof(V) / sizeof(float);
  if (!a->isArray() || a->size() < minSize || a->size() > n) bad(*a, what());
  float v[n] = {};
  std::size_t i = 0;
  for (const Value& x : *a) {
    if (!x.isNumber() || !within(x, lo, hi)) bad(x, what());
    v[i++] = static_cast<float>(x.number());
  }
  V out;
  std::memcpy(&out, v, sizeof(V));
  return out;
}

// An object's members by name, in one pass; anything else is refused.
template <std::size_t N>
struct Members {
  const Value* found[N] = {};
  Members(const Value& object, const std::string_view (&keys)[N]) {
    for (const Value& m : object) {
      std::size_t k = 0;
      while (k < N && keys[k] != m.key()) ++k;
      if (k == N) bad(m, "unknown key " + inQuotes(m.key()));
      found[k] = &m;
    }
  }
  const Value* operator[](std::size_t k) const { return found[k]; }
};

constexpr std::string_view kNodeKeys[] = {"name", "active", "position", "rotation", "size",
                                          "image", "text", "button", "slider", "audio",
                                          "components", "children", "comment"};
enum NodeKey { kName, kActive, kPosition, kRotation, kSize, kImage, kText, kButton, kSlider,
               kAudio, kComponents, kChildren };
constexpr std::string_view kImageKeys[] = {"sprite", "color", "fill", "enabled"};
constexpr std::string_view kTextKeys[] = {"text", "fontSize", "color"};
constexpr std::string_view kButtonKeys[] = {"interactable", "onClick"};
constexpr std::string_view kSliderKeys[] = {"min", "max", "value", "onChange"};
constexpr std::string_view kAudioKeys[] = {"clip", "loop", "volume", "playOnLoad"};
constexpr std::string_view kComponentKeys[] = {"type", "fields", "comment"};
constexpr std::string_view kBindingKeys[] = {"target", "component", "operation", "arg"};
constexpr std::string_view kTopKeys[] = {"objects", "comment"};

constexpr double kBound = SceneLoader::kSaneBound;

struct NodeSource {
  const Value* j;
  const Value* components = nullptr;
  const Value* onClick = nullptr;
  const Value* onChange = nullptr;
  std::uint32_t index = 0;  // in its parent's children, or in "objects"
  std::string_view name;
  std::uint64_t pathHash = 0;
};

// FNV-1a over a path "Root/Child", fed a piece at a time: a node's hash continues its
// parent's, so no node keeps its path as text.
constexpr std::uint64_t kHashStart = 0xCBF29CE484222325ull;
std::uint64_t feed(std::uint64_t h, std::string_view bytes) {
  for (char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
  return h;
}

class Planner {
 public:
  Planner(Engine& engine, ScenePlan& plan) : engine_(engine), plan_(plan) {}

  void run(const Value& root) {
    if (!root.isObject()) throw LoadError{root.offset(), "top level", "must be an object with \"objects\""};
    const Value* objects = nullptr;
    try {
      objects = Members(root, kTopKeys)[0];
    } catch (Bad& b) {
      throw LoadError{b.at->offset(), "top level", std::move(b.what)};
    }
    if (!objects || !objects->isArray())
      throw LoadError{objects ? objects->offset() : root.offset(), "top level", "\"objects\" must be an array"};
    // A generated scene has about one object for every 20 values.
    plan_.nodes.reserve(root.span() / 20 + 16);
    sources_.reserve(root.span() / 20 + 16);
    std::uint32_t i = 0;
    for (const Value& o : *objects) node(o, -1, i++, 1);
    byPath_.reserve(sources_.size());
    nextSame_.assign(sources_.size(), -1);
    // Later nodes first, so each chain lists its nodes in document order.
    for (std::size_t n = sources_.size(); n-- > 0;) {
      auto [it, fresh] = byPath_.try_emplace(sources_[n].pathHash, static_cast<int>(n));
      if (!fresh) {
        nextSame_[n] = it->second;
        it->second = static_cast<int>(n);
      }
    }
    // Every instance exists before any field is read, so component references can be checked.
    for (std::size_t n = 0; n < sources_.size(); ++n) components(static_cast<int>(n));
    for (std::size_t n = 0; n < sources_.size(); ++n) fields(static_cast<int>(n));
    for (std::size_t n = 0; n < sources_.size(); ++n) bindings(static_cast<int>(n));
  }

 private:
  // objects[0].children[2], built only for a message.
  std::string placeOf(int parent, std::uint32_t index) const {
    std::vector<int> chain;
    for (int p = parent; p >= 0; p = plan_.nodes[p].parent) chain.push_back(p);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
      out += (out.empty() ? "objects[" : ".children[") + std::to_string(sources_[*it].index) + "]";
    return out + (out.empty() ? "objects[" : ".children[") + std::to_string(index) + "]";
  }
  std::string pathOf(int n) const {
    std::string out(sources_[n].name);
    for (int p = plan_.nodes[n].parent; p >= 0; p = plan_.nodes[p].parent)
      out = std::string(sources_[p].name) + "/" + out;
    return out;
  }
  // objects[0].children[2] "Canvas/Button"
  std::string whereOf(int n) const {
    return placeOf(plan_.nodes[n].parent, sources_[n].index) + " " + inQuotes(pathOf(n));
  }

  void node(const Value& j, int parent, std::uint32_t index, int depth) {
    if (depth > SceneLoader::kMaxObjectDepth)
      throw LoadError{j.offset(), placeOf(parent, index),
                      "objects nest deeper than " + std::to_string(SceneLoader::kMaxObjectDepth) + " levels"};
    if (!j.isObject()) throw LoadError{j.offset(), placeOf(parent, index), "an object must be a JSON object"};
    const Value* named = j.find("name");
    if (!named || !named->isString() || named->string().empty())
      throw LoadError{j.offset(), placeOf(parent, index), "every object needs a non-empty \"name\""};
    const std::string_view name = named->string();
    if (name.find('/') != std::string_view::npos)
      throw LoadError{named->offset(), placeOf(parent, index), "a name may not contain '/'"};

    const int n = static_cast<int>(plan_.nodes.size());
    PlannedNode& planned = plan_.nodes.emplace_back();
    planned.parent = parent;
    const std::uint64_t hash = parent < 0 ? feed(kHashStart, name) : feed(feed(sources_[parent].pathHash, "/"), name);
    sources_.push_back({&j, nullptr, nullptr, nullptr, index, name, hash});
    const char* part = "";
    const Value* children = nullptr;
    try {
      const Members m(j, kNodeKeys);
      platform::ObjectRecord& r = planned.record;
      r.name = std::string(name);
      r.activeSelf = boolean(m[kActive], "active", true);
      r.position = vec<platform::Vec3>(m[kPosition], "position", 2, -kBound, kBound, "[x, y] or [x, y, z]");
      r.rotation = number(m[kRotation], "rotation", 0, -360, 360);
      r.size = vec<platform::Vec2>(m[kSize], "size", 2, 0, kBound, "[width, height]");
      if (const Value* e = m[kImage]) {
        part = " image";
        if (!e->isObject()) bad(*e, "must be an object");
        const Members k(*e, kImageKeys);
        r.image = platform::Image{string(k[0], "sprite"), color(k[1], "color", {}),
                                  number(k[2], "fill", 1, 0, 1), boolean(k[3], "enabled", true)};
      }
      if (const Value* e = m[kText]) {
        part = " text";
        if (!e->isObject()) bad(*e, "must be an object");
        const Members k(*e, kTextKeys);
        r.text = platform::Text{string(k[0], "text"), wholeNumber(k[1], "fontSize", 32, 1, platform::kMaxFontSize),
                                color(k[2], "color", {0, 0, 0, 1})};
      }
      if (const Value* e = m[kButton]) {
        part = " button";
        if (!e->isObject()) bad(*e, "must be an object");
        const Members k(*e, kButtonKeys);
        r.button = platform::Button{{}, boolean(k[0], "interactable", true)};
        sources_[n].onClick = k[1];
      }
      if (const Value* e = m[kSlider]) {
        part = " slider";
        if (!e->isObject()) bad(*e, "must be an object");
        const Members k(*e, kSliderKeys);
        platform::Slider s{number(k[0], "min", 0, -kBound, kBound), number(k[1], "max", 1, -kBound, kBound),
                           number(k[2], "value", 0, -kBound, kBound), {}};
        if (s.minValue > s.maxValue) bad(k[0] ? *k[0] : *e, "\"min\" must not lie above \"max\"");
        if (s.value < s.minValue || s.value > s.maxValue)
          bad(k[2] ? *k[2] : *e, "\"value\" must lie from \"min\" to \"max\"");
        r.slider = std::move(s);
        sources_[n].onChange = k[3];
      }
      if (const Value* e = m[kAudio]) {
        part = " audio";
        if (!e->isObject()) bad(*e, "must be an object");
        const Members k(*e, kAudioKeys);
        r.audio = platform::AudioSourceData{string(k[0], "clip"), boolean(k[1], "loop", false),
                                            number(k[2], "volume", 1, 0, 1),
                                            boolean(k[3], "playOnLoad", false), false};
      }
      part = "";
      if (const Value* c = m[kComponents]) {
        if (!c->isArray()) bad(*c, "\"components\" must be an array");
        sources_[n].components = c;
      }
      children = m[kChildren];
      if (children && !children->isArray()) bad(*children, "\"children\" must be an array");
    } catch (Bad& b) {
      throw LoadError{b.at->offset(), whereOf(n) + part, std::move(b.what)};
    }
    if (children) {
      std::uint32_t i = 0;
      for (const Value& kid : *children) node(kid, n, i++, depth + 1);
    }
  }

  // Whether node n's path is exactly `path`, compared from its last name up.
  bool pathIs(int n, std::string_view path) const {
    for (int k = n; k >= 0; k = plan_.nodes[k].parent) {
      const std::string_view name = sources_[k].name;
      if (!path.ends_with(name)) return false;
      path.remove_suffix(name.size());
      if (plan_.nodes[k].parent >= 0) {
        if (!path.ends_with('/')) return false;
        path.remove_suffix(1);
      }
    }
    return path.empty();
  }

  // The node a path "Root/Child" names: exactly one, or a refusal at the reference.
  int resolve(const Value& p) {
    if (!p.isString()) bad(p, "an object reference must be a path string");
    const std::string_view path = p.string();
    int found = -1, count = 0;
    if (auto it = byPath_.find(feed(kHashStart, path)); it != byPath_.end())
      for (int k = it->second; k >= 0 && count < 2; k = nextSame_[k])
        if (pathIs(k, path)) {
          if (!count) found = k;
          ++count;
        }
    if (!count) bad(p, "reference " + inQuotes(path) + " names no object in this file");
    if (count > 1) bad(p, "reference " + inQuotes(path) + " names more than one object");
    return found;
  }

  bool has(int node, platform::Needs needs) const {
    const platform::ObjectRecord& r = plan_.nodes[node].record;
    switch (needs) {
      case platform::Needs::Nothing: return true;
      case platform::Needs::Image: return r.image.has_value();
      case platform::Needs::Text: return r.text.has_value();
      case platform::Needs::Button: return r.button.has_value();
      case platform::Needs::Slider: return r.slider.has_value();
      case platform::Needs::Audio: return r.audio.has_value();
    }
    return false;
  }

  int objectRef(const Value& v, const platform::FieldInfo& f) {
    int n = resolve(v);
    if (!has(n, f.needs)) bad(v, inQuotes(pathOf(n)) + " must carry " + platform::needsName(f.needs));
    return n;
  }

  std::pair<int, int> componentRef(const Value& v, const platform::FieldInfo& f) {
    const Value* object = v.find("object");
    const Value* type = v.find("component");
    if (!object || !type || !type->isString())
      bad(v, "a component reference must be {\"object\": PATH, \"component\": TYPE}");
    int n = resolve(*object);
    auto& comps = plan_.nodes[n].components;
    for (std::size_t i = 0; i < comps.size(); ++i) {
      if (comps[i].type->name != type->string()) continue;
      if (f.accepts && !f.accepts(*comps[i].instance))
        bad(*type, "component " + cut(type->string()) + " does not fit this field");
      return {n, static_cast<int>(i)};
    }
    bad(*type, inQuotes(pathOf(n)) + " has no component " + cut(type->string()));
  }

  // Faults in list entries name the entry: field "flags"[3].
  struct Entry {
    std::size_t index;
    std::string what;
  };

  void field(PlannedField& out, const Value& v) {
    const platform::FieldInfo& f = *out.info;
    auto wrong = [&](const Value& at) { bad(at, std::string("must be a ") + platform::fieldKindName(f.kind)); };
    const bool isInt = f.kind == FieldKind::Int || f.kind == FieldKind::IntList;
    const double lo = f.range ? f.range->first : isInt ? std::numeric_limits<int>::min() : -kBound;
    const double hi = f.range ? f.range->second : isInt ? std::numeric_limits<int>::max() : kBound;
    auto integer = [&](const Value& x, const Value& at) {
      if (!x.isInteger()) wrong(at);
      if (!within(x, lo, hi)) bad(x, "must be a whole number " + fromTo(lo, hi));
      return static_cast<int>(x.integer());
    };
    auto real = [&](const Value& x, const Value& at) {
      if (!x.isNumber()) wrong(at);
      if (!within(x, lo, hi)) bad(x, "must be a number " + fromTo(lo, hi));
      return static_cast<float>(x.number());
    };
    auto list = [&](auto each) {
      if (!v.isArray()) wrong(v);
      if (v.size() < f.minItems)
        bad(v, "needs at least " + std::to_string(f.minItems) + " entries, the scene gives " +
                   std::to_string(v.size()));
      std::size_t i = 0;
      for (const Value& x : v) {
        try {
          each(x);
        } catch (Bad& b) {
          // A wrong kind names the list; a wrong value or reference names the entry.
          if (b.at == &v) throw;
          throw Entry{i, std::move(b.what)};
        }
        ++i;
      }
    };
    switch (f.kind) {
      case FieldKind::Bool:
        if (!v.isBool()) wrong(v);
        out.value = v.boolean();
        break;
      case FieldKind::Int: out.value = integer(v, v); break;
      case FieldKind::Float: out.value = real(v, v); break;
      case FieldKind::String:
        if (!v.isString()) wrong(v);
        out.value = std::string(v.string());
        break;
      case FieldKind::Object: out.objects.push_back(objectRef(v, f)); break;
      case FieldKind::Component: out.components.push_back(componentRef(v, f)); break;
      case FieldKind::BoolList: {
        std::vector<bool> xs;
        xs.reserve(v.size());
        list([&](const Value& x) {
          if (!x.isBool()) wrong(v);
          xs.push_back(x.boolean());
        });
        out.value = std::move(xs);
        break;
      }
      case FieldKind::IntList: {
        std::vector<int> xs;
        xs.reserve(v.size());
        list([&](const Value& x) { xs.push_back(integer(x, v)); });
        out.value = std::move(xs);
        break;
      }
      case FieldKind::FloatList: {
        std::vector<float> xs;
        xs.reserve(v.size());
        list([&](const Value& x) { xs.push_back(real(x, v)); });
        out.value = std::move(xs);
        break;
      }
      case FieldKind::StringList: {
        std::vector<std::string> xs;
        xs.reserve(v.size());
        list([&](const Value& x) {
          if (!x.isString()) wrong(v);
          xs.emplace_back(x.string());
        });
        out.value = std::move(xs);
        break;
      }
      case FieldKind::ObjectList:
        out.objects.reserve(v.size());
        list([&](const Value& x) { out.objects.push_back(objectRef(x, f)); });
        break;
      case FieldKind::ComponentList:
        out.components.reserve(v.size());
        list([&](const Value& x) { out.components.push_back(componentRef(x, f)); });
        break;
    }
  }

  void components(int n) {
    const Value* list = sources_[n].components;
    if (!list) return;
    auto& planned = plan_.nodes[n].components;
    planned.reserve(list->size());
    std::size_t i = 0;
    for (const Value& c : *list) {
      auto where = [&] { return whereOf(n) + " components[" + std::to_string(i) + "]"; };
      const Value* type = c.isObject() ? c.find("type") : nullptr;
      if (!type || !type->isString()) throw LoadError{c.offset(), where(), "a component needs a \"type\""};
      try {
        const Members known(c, kComponentKeys);
      } catch (Bad& b) {
        throw LoadError{b.at->offset(), where(), std::move(b.what)};
      }
      const platform::TypeInfo* info = engine_.types().find(type->string());
      if (!info) throw LoadError{type->offset(), where(), "unknown component type " + cut(type->string())};
      PlannedComponent& pc = planned.emplace_back();
      pc.type = info;
      pc.instance = info->create();
      ++i;
    }
  }

  void fields(int n) {
    const Value* list = sources_[n].components;
    if (!list) return;
    std::size_t i = 0;
    for (const Value& c : *list) {
      PlannedComponent& pc = plan_.nodes[n].components[i++];
      const platform::TypeInfo& type = *pc.type;
      auto where = [&] { return whereOf(n) + " component " + type.name; };
      given_.assign(type.fields.size(), false);
      if (const Value* fs = c.find("fields")) {
        if (!fs->isObject()) throw LoadError{fs->offset(), where(), "\"fields\" must be an object"};
        pc.fields.reserve(fs->size());
        for (const Value& value : *fs) {
          const platform::FieldInfo* f = type.field(value.key());
          if (!f) throw LoadError{value.offset(), where(), "unknown field " + inQuotes(value.key())};
          given_[static_cast<std::size_t>(f - type.fields.data())] = true;
          PlannedField& pf = pc.fields.emplace_back();
          pf.info = f;
          try {
            field(pf, value);
            if (f->check && f->kind != FieldKind::Object && f->kind != FieldKind::Component &&
                f->kind != FieldKind::ObjectList && f->kind != FieldKind::ComponentList) {
              std::string wrong = f->check(pf.value);
              if (!wrong.empty()) bad(value, std::move(wrong));
            }
          } catch (Bad& b) {
            throw LoadError{b.at->offset(), where() + " field " + inQuotes(value.key()), std::move(b.what)};
          } catch (Entry& e) {
            const Value* at = &value;
            std::size_t k = 0;
            for (const Value& x : value)
              if (k++ == e.index) at = &x;
            throw LoadError{at->offset(), where() + " field " + inQuotes(value.key()) + "[" + std::to_string(e.index) + "]",
                            std::move(e.what)};
          }
        }
      }
      for (std::size_t k = 0; k < type.fields.size(); ++k)
        if (type.fields[k].check && !given_[k])
          throw LoadError{c.offset(), where(), "field " + inQuotes(type.fields[k].name) + " must be given"};
    }
  }

  platform::Arg arg(const Value* a) {
    if (!a) return {};
    if (a->isInteger()) {
      if (!within(*a, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()))
        bad(*a, "\"arg\" must be a whole number " + fromTo(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
      return static_cast<int>(a->integer());
    }
    if (a->isNumber()) {
      if (!within(*a, -kBound, kBound)) bad(*a, "\"arg\" must be a number " + fromTo(-kBound, kBound));
      return static_cast<float>(a->number());
    }
    if (a->isString()) return std::string(a->string());
    bad(*a, "\"arg\" must be a number or a string");
  }

  void bindingList(int n, const Value& list, const char* part, bool slider, std::vector<PlannedBinding>& out) {
    std::size_t i = 0;
    auto where = [&] { return whereOf(n) + part + (list.isArray() ? "[" + std::to_string(i) + "]" : ""); };
    try {
      if (!list.isArray()) bad(list, "bindings must be an array");
      out.reserve(list.size());
      for (const Value& b : list) {
        if (!b.isObject()) bad(b, "a binding must be an object");
        const Members k(b, kBindingKeys);
        if (!k[0]) bad(b, "a binding needs a \"target\"");
        int target = resolve(*k[0]);
        std::string type = string(k[1], "component");
        std::string opName = string(k[2], "operation");
        const platform::TypeInfo* info = nullptr;
        for (const auto& pc : plan_.nodes[target].components)
          if (pc.type->name == type) info = pc.type;
        if (!info) bad(k[1] ? *k[1] : b, inQuotes(pathOf(target)) + " has no component " + inQuotes(type));
        const platform::OpInfo* op = info->op(opName);
        if (!op) bad(k[2] ? *k[2] : b, cut(type) + " has no operation " + inQuotes(opName));
        if (!op->isPublic) bad(*k[2], type + "." + opName + " is not public");
        PlannedBinding& pb = out.emplace_back();
        pb.target = target;
        pb.binding.arg = arg(k[3]);
        platform::ArgKind given = platform::kindOf(pb.binding.arg);
        if (slider && given == platform::ArgKind::None && op->arg == platform::ArgKind::Float)
          pb.binding.passValue = true;
        else if (!(given == op->arg || (op->arg == platform::ArgKind::Float && given == platform::ArgKind::Int)))
          bad(k[3] ? *k[3] : b, type + "." + opName + " takes " + platform::argKindName(op->arg) + ", given " +
                                    platform::argKindName(given));
        pb.binding.component = std::move(type);
        pb.binding.operation = std::move(opName);
        ++i;
      }
    } catch (Bad& b) {
      throw LoadError{b.at->offset(), where(), std::move(b.what)};
    }
  }

  void bindings(int n) {
    const NodeSource& s = sources_[n];
    if (s.onClick) bindingList(n, *s.onClick, " button onClick", false, plan_.nodes[n].onClick);
    if (s.onChange) bindingList(n, *s.onChange, " slider onChange", true, plan_.nodes[n].onChange);
  }

  Engine& engine_;
  ScenePlan& plan_;
  std::vector<NodeSource> sources_;
  std::unordered_map<std::uint64_t, int> byPath_;  // the first node of each path hash
  std::vector<int> nextSame_;                      // the next node of the same path hash
  std::vector<bool> given_;
};

}  // namespace

std::optional<ScenePlan> SceneLoader::prepare(const std::string& text) {
  ScenePlan plan;
  JsonTree tree;
  try {
    if (!tree.parse(text, kMaxJsonDepth))
      problem_ = file_ + ": " + tree.errorText();
    else
      Planner(engine_, plan).run(tree.root());
  } catch (const LoadError& e) {
    problem_ = file_ + ": " + tree.where(e.offset, e.where) + e.what;
  } catch (const std::exception& e) {
    problem_ = file_ + ": " + e.what();
  }
  if (!problem_.empty()) {
    platform::log::error("scene refused: ", problem_);
    return std::nullopt;
  }
  return plan;
}

void SceneLoader::instantiate(ScenePlan plan) {
  std::vector<platform::ObjectId> ids;
  ids.reserve(plan.nodes.size());
  for (PlannedNode& n : plan.nodes)
    ids.push_back(engine_.createObject(std::move(n.record), n.parent < 0 ? platform::ObjectId{} : ids[n.parent]));

  std::vector<std::vector<platform::ComponentId>> compIds(plan.nodes.size());
  std::vector<platform::ComponentId> order;
  for (std::size_t i = 0; i < plan.nodes.size(); ++i) {
    compIds[i].reserve(plan.nodes[i].components.size());
    for (PlannedComponent& pc : plan.nodes[i].components) {
      compIds[i].push_back(engine_.attach(ids[i], std::move(pc.instance), *pc.type));
      order.push_back(compIds[i].back());
    }
  }

  for (std::size_t i = 0; i < plan.nodes.size(); ++i) {
    auto bind = [&](std::vector<PlannedBinding>& planned, std::vector<platform::Binding>& out) {
      out.reserve(out.size() + planned.size());
      for (PlannedBinding& pb : planned) {
        pb.binding.target = ids[pb.target];
        out.push_back(std::move(pb.binding));
      }
    };
    platform::ObjectRecord* r = engine_.object(ids[i]);
    if (r->button) bind(plan.nodes[i].onClick, r->button->onClick);
    if (r->slider) bind(plan.nodes[i].onChange, r->slider->onChange);

    for (std::size_t c = 0; c < plan.nodes[i].components.size(); ++c) {
      platform::Component* comp = engine_.component(compIds[i][c]);
      for (PlannedField& f : plan.nodes[i].components[c].fields) {
        using K = platform::FieldKind;
        if (f.info->kind == K::Object) f.value = ids[f.objects.at(0)];
        if (f.info->kind == K::ObjectList) {
          std::vector<platform::ObjectId> xs;
          xs.reserve(f.objects.size());
          for (int o : f.objects) xs.push_back(ids[o]);
          f.value = std::move(xs);
        }
        if (f.info->kind == K::Component) f.value = compIds[f.components.at(0).first][f.components[0].second];
        if (f.info->kind == K::ComponentList) {
          std::vector<platform::ComponentId> xs;
          xs.reserve(f.components.size());
          for (auto [o, k] : f.components) xs.push_back(compIds[o][k]);
          f.value = std::move(xs);
        }
        // The operation's name is built only for a fault.
        try {
          f.info->assign(*comp, f.value);
        } catch (const std::exception& e) {
          engine_.logFault(comp, "field " + f.info->name, e);
        }
      }
    }
  }

  for (platform::ObjectId id : ids) {
    platform::ObjectRecord* r = engine_.object(id);
    if (r && r->audio && r->audio->playOnLoad && engine_.activeInHierarchy(id))
      engine_.guarded(nullptr, "audio playOnLoad", [&] { platform::AudioSource(id).play(); });
  }
  engine_.awakeAndStart(order);
}

}  // namespace engine
