#include "engine/scene_loader.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "platform/audio_source.h"
#include "platform/log.h"

namespace engine {

using nlohmann::json;
using platform::FieldKind;

namespace {

struct LoadError {
  std::string message;
};

[[noreturn]] void refuse(const std::string& where, const std::string& what) {
  throw LoadError{where + ": " + what};
}

struct NodeSource {
  const json* j;
  std::string where;  // objects[0].children[1] "Canvas/Button"
  std::string path;
};

void onlyKeys(const json& j, std::initializer_list<std::string_view> keys, const std::string& where) {
  for (auto it = j.begin(); it != j.end(); ++it)
    if (std::find(keys.begin(), keys.end(), it.key()) == keys.end())
      refuse(where, "unknown key \"" + it.key() + "\"");
}

// The member named `key`, or nothing: one lookup, as a room scene has thousands of them.
const json* member(const json& j, const char* key) {
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

float number(const json& j, const char* key, float fallback, const std::string& where) {
  const json* v = member(j, key);
  if (!v) return fallback;
  if (!v->is_number()) refuse(where, std::string("\"") + key + "\" must be a number");
  return v->get<float>();
}

bool boolean(const json& j, const char* key, bool fallback, const std::string& where) {
  const json* v = member(j, key);
  if (!v) return fallback;
  if (!v->is_boolean()) refuse(where, std::string("\"") + key + "\" must be true or false");
  return v->get<bool>();
}

std::string string(const json& j, const char* key, const std::string& where) {
  const json* v = member(j, key);
  if (!v) return "";
  if (!v->is_string()) refuse(where, std::string("\"") + key + "\" must be a string");
  return v->get<std::string>();
}

platform::Color color(const json& j, const char* key, platform::Color fallback,
                      const std::string& where) {
  const json* found = member(j, key);
  if (!found) return fallback;
  const json& c = *found;
  auto what = [&] { return std::string("\"") + key + "\" must be [r, g, b] or [r, g, b, a] in 0..1"; };
  if (!c.is_array() || c.size() < 3 || c.size() > 4) refuse(where, what());
  float v[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < c.size(); ++i) {
    if (!c[i].is_number()) refuse(where, what());
    v[i] = c[i].get<float>();
  }
  return {v[0], v[1], v[2], v[3]};
}

template <class V>
V vec(const json& j, const char* key, V fallback, std::size_t minSize, const std::string& where) {
  const json* found = member(j, key);
  if (!found) return fallback;
  const json& a = *found;
  auto what = [&] { return std::string("\"") + key + "\" must be an array of numbers"; };
  constexpr std::size_t n = sizeof(V) / sizeof(float);
  if (!a.is_array() || a.size() < minSize || a.size() > n) refuse(where, what());
  float v[n] = {};
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!a[i].is_number()) refuse(where, what());
    v[i] = a[i].get<float>();
  }
  V out;
  std::memcpy(&out, v, sizeof(V));
  return out;
}

class Planner {
 public:
  Planner(Engine& engine, ScenePlan& plan) : engine_(engine), plan_(plan) {}

  void run(const json& root) {
    if (!root.is_object()) refuse("top level", "must be an object with \"objects\"");
    onlyKeys(root, {"objects", "comment"}, "top level");
    if (!root.contains("objects") || !root["objects"].is_array())
      refuse("top level", "\"objects\" must be an array");
    const json& objects = root["objects"];
    for (std::size_t i = 0; i < objects.size(); ++i)
      node(objects[i], -1, "objects[" + std::to_string(i) + "]", "");
    // Every instance exists before any field is read, so component references can be checked.
    for (std::size_t n = 0; n < sources_.size(); ++n) components(static_cast<int>(n));
    for (std::size_t n = 0; n < sources_.size(); ++n) fields(static_cast<int>(n));
    for (std::size_t n = 0; n < sources_.size(); ++n) bindings(static_cast<int>(n));
  }

 private:
  void node(const json& j, int parent, const std::string& place, const std::string& parentPath) {
    if (!j.is_object()) refuse(place, "an object must be a JSON object");
    const json* named = member(j, "name");
    if (!named || !named->is_string() || named->get_ref<const std::string&>().empty())
      refuse(place, "every object needs a non-empty \"name\"");
    const std::string& name = named->get_ref<const std::string&>();
    if (name.find('/') != std::string::npos) refuse(place, "a name may not contain '/'");
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    std::string where = place + " \"" + path + "\"";
    onlyKeys(j, {"name", "active", "position", "rotation", "size", "image", "text", "button",
                 "slider", "audio", "components", "children", "comment"},
             where);

    PlannedNode n;
    n.parent = parent;
    platform::ObjectRecord& r = n.record;
    r.name = name;
    r.activeSelf = boolean(j, "active", true, where);
    r.position = vec<platform::Vec3>(j, "position", {}, 2, where);
    r.rotation = number(j, "rotation", 0, where);
    r.size = vec<platform::Vec2>(j, "size", {}, 2, where);
    if (const json* found = member(j, "image")) {
      const json& e = *found;
      std::string w = where + " image";
      if (!e.is_object()) refuse(w, "must be an object");
      onlyKeys(e, {"sprite", "color", "fill", "enabled"}, w);
      r.image = platform::Image{string(e, "sprite", w), color(e, "color", {}, w),
                                number(e, "fill", 1, w), boolean(e, "enabled", true, w)};
    }
    if (const json* found = member(j, "text")) {
      const json& e = *found;
      std::string w = where + " text";
      if (!e.is_object()) refuse(w, "must be an object");
      onlyKeys(e, {"text", "fontSize", "color"}, w);
      r.text = platform::Text{string(e, "text", w), static_cast<int>(number(e, "fontSize", 32, w)),
                              color(e, "color", {0, 0, 0, 1}, w)};
    }
    if (const json* found = member(j, "button")) {
      const json& e = *found;
      std::string w = where + " button";
      if (!e.is_object()) refuse(w, "must be an object");
      onlyKeys(e, {"interactable", "onClick"}, w);
      r.button = platform::Button{{}, boolean(e, "interactable", true, w)};
    }
    if (const json* found = member(j, "slider")) {
      const json& e = *found;
      std::string w = where + " slider";
      if (!e.is_object()) refuse(w, "must be an object");
      onlyKeys(e, {"min", "max", "value", "onChange"}, w);
      r.slider = platform::Slider{number(e, "min", 0, w), number(e, "max", 1, w),
                                  number(e, "value", 0, w), {}};
    }
    if (const json* found = member(j, "audio")) {
      const json& e = *found;
      std::string w = where + " audio";
      if (!e.is_object()) refuse(w, "must be an object");
      onlyKeys(e, {"clip", "loop", "volume", "playOnLoad"}, w);
      r.audio = platform::AudioSourceData{string(e, "clip", w), boolean(e, "loop", false, w),
                                          number(e, "volume", 1, w),
                                          boolean(e, "playOnLoad", false, w), false};
    }
    int index = static_cast<int>(plan_.nodes.size());
    plan_.nodes.push_back(std::move(n));
    sources_.push_back({&j, where, path});
    paths_[path].push_back(index);

    if (const json* found = member(j, "children")) {
      if (!found->is_array()) refuse(where, "\"children\" must be an array");
      const json& kids = *found;
      for (std::size_t i = 0; i < kids.size(); ++i)
        node(kids[i], index, place + ".children[" + std::to_string(i) + "]", path);
    }
  }

  int resolve(const json& p, const std::string& where) {
    if (!p.is_string()) refuse(where, "an object reference must be a path string");
    auto it = paths_.find(p.get<std::string>());
    if (it == paths_.end())
      refuse(where, "reference \"" + p.get<std::string>() + "\" names no object in this file");
    if (it->second.size() > 1)
      refuse(where, "reference \"" + p.get<std::string>() + "\" names more than one object");
    return it->second.front();
  }

  bool has(int node, platform::Needs needs) {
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

  int objectRef(const json& v, const platform::FieldInfo& f, const std::string& where) {
    int n = resolve(v, where);
    if (!has(n, f.needs))
      refuse(where, "\"" + sources_[n].path + "\" must carry " + platform::needsName(f.needs));
    return n;
  }

  std::pair<int, int> componentRef(const json& v, const platform::FieldInfo& f,
                                   const std::string& where) {
    if (!v.is_object() || !v.contains("object") || !v.contains("component") ||
        !v["component"].is_string())
      refuse(where, "a component reference must be {\"object\": PATH, \"component\": TYPE}");
    int n = resolve(v["object"], where);
    std::string type = v["component"].get<std::string>();
    auto& comps = plan_.nodes[n].components;
    for (std::size_t i = 0; i < comps.size(); ++i) {
      if (comps[i].type->name != type) continue;
      if (f.accepts && !f.accepts(*comps[i].instance))
        refuse(where, "component " + type + " does not fit this field");
      return {n, static_cast<int>(i)};
    }
    refuse(where, "\"" + sources_[n].path + "\" has no component " + type);
  }

  void field(PlannedField& out, const json& v, const std::string& where) {
    const platform::FieldInfo& f = *out.info;
    auto wrong = [&] { refuse(where, std::string("must be a ") + platform::fieldKindName(f.kind)); };
    auto integer = [&](const json& x) {
      if (!x.is_number_integer()) wrong();
      auto i = x.get<long long>();
      if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) wrong();
      return static_cast<int>(i);
    };
    auto list = [&](auto each) {
      if (!v.is_array()) wrong();
      if (v.size() < f.minItems)
        refuse(where, "needs at least " + std::to_string(f.minItems) + " entries, the scene gives " +
                          std::to_string(v.size()));
      for (std::size_t i = 0; i < v.size(); ++i) each(v[i], where + "[" + std::to_string(i) + "]");
    };
    switch (f.kind) {
      case FieldKind::Bool:
        if (!v.is_boolean()) wrong();
        out.value = v.get<bool>();
        break;
      case FieldKind::Int: out.value = integer(v); break;
      case FieldKind::Float:
        if (!v.is_number()) wrong();
        out.value = v.get<float>();
        break;
      case FieldKind::String:
        if (!v.is_string()) wrong();
        out.value = v.get<std::string>();
        break;
      case FieldKind::Object: out.objects.push_back(objectRef(v, f, where)); break;
      case FieldKind::Component: out.components.push_back(componentRef(v, f, where)); break;
      case FieldKind::BoolList: {
        std::vector<bool> xs;
        list([&](const json& x, const std::string&) {
          if (!x.is_boolean()) wrong();
          xs.push_back(x.get<bool>());
        });
        out.value = xs;
        break;
      }
      case FieldKind::IntList: {
        std::vector<int> xs;
        list([&](const json& x, const std::string&) { xs.push_back(integer(x)); });
        out.value = xs;
        break;
      }
      case FieldKind::FloatList: {
        std::vector<float> xs;
        list([&](const json& x, const std::string&) {
          if (!x.is_number()) wrong();
          xs.push_back(x.get<float>());
        });
        out.value = xs;
        break;
      }
      case FieldKind::StringList: {
        std::vector<std::string> xs;
        list([&](const json& x, const std::string&) {
          if (!x.is_string()) wrong();
          xs.push_back(x.get<std::string>());
        });
        out.value = xs;
        break;
      }
      case FieldKind::ObjectList:
        list([&](const json& x, const std::string& w) { out.objects.push_back(objectRef(x, f, w)); });
        break;
      case FieldKind::ComponentList:
        list([&](const json& x, const std::string& w) {
          out.components.push_back(componentRef(x, f, w));
        });
        break;
    }
  }

  void components(int n) {
    const json& j = *sources_[n].j;
    if (!j.contains("components")) return;
    const std::string& where = sources_[n].where;
    if (!j["components"].is_array()) refuse(where, "\"components\" must be an array");
    const json& list = j["components"];
    for (std::size_t i = 0; i < list.size(); ++i) {
      std::string w = where + " components[" + std::to_string(i) + "]";
      const json& c = list[i];
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
        refuse(w, "a component needs a \"type\"");
      onlyKeys(c, {"type", "fields", "comment"}, w);
      std::string type = c["type"].get<std::string>();
      const platform::TypeInfo* info = engine_.types().find(type);
      if (!info) refuse(w, "unknown component type " + type);
      PlannedComponent pc;
      pc.type = info;
      pc.instance = info->create();
      plan_.nodes[n].components.push_back(std::move(pc));
    }
  }

  void fields(int n) {
    {
      const json& j = *sources_[n].j;
      if (!j.contains("components")) return;
      const json& list = j["components"];
      for (std::size_t i = 0; i < list.size(); ++i) {
        PlannedComponent& pc = plan_.nodes[n].components[i];
        std::string w = sources_[n].where + " component " + pc.type->name;
        const json& c = list[i];
        if (!c.contains("fields")) continue;
        if (!c["fields"].is_object()) refuse(w, "\"fields\" must be an object");
        for (const auto& [key, value] : c["fields"].items()) {
          const platform::FieldInfo* f = pc.type->field(key);
          if (!f) refuse(w, "unknown field \"" + key + "\"");
          PlannedField pf;
          pf.info = f;
          field(pf, value, w + " field \"" + key + "\"");
          if (f->check && f->kind != FieldKind::Object && f->kind != FieldKind::Component &&
              f->kind != FieldKind::ObjectList && f->kind != FieldKind::ComponentList) {
            std::string wrong = f->check(pf.value);
            if (!wrong.empty()) refuse(w + " field \"" + key + "\"", wrong);
          }
          pc.fields.push_back(std::move(pf));
        }
      }
    }
    for (PlannedComponent& pc : plan_.nodes[n].components)
      for (const platform::FieldInfo& f : pc.type->fields) {
        if (!f.check) continue;
        bool given = false;
        for (const PlannedField& pf : pc.fields) given = given || pf.info == &f;
        if (!given)
          refuse(sources_[n].where + " component " + pc.type->name, "field \"" + f.name + "\" must be given");
      }
  }

  platform::Arg arg(const json& j, const std::string& where) {
    if (!j.contains("arg")) return {};
    const json& a = j["arg"];
    if (a.is_number_integer()) return static_cast<int>(a.get<long long>());
    if (a.is_number()) return a.get<float>();
    if (a.is_string()) return a.get<std::string>();
    refuse(where, "\"arg\" must be a number or a string");
  }

  void bindingList(int n, const json& list, const std::string& where, bool slider,
                   std::vector<PlannedBinding>& out) {
    if (!list.is_array()) refuse(where, "bindings must be an array");
    for (std::size_t i = 0; i < list.size(); ++i) {
      std::string w = where + "[" + std::to_string(i) + "]";
      const json& b = list[i];
      if (!b.is_object()) refuse(w, "a binding must be an object");
      onlyKeys(b, {"target", "component", "operation", "arg"}, w);
      if (!b.contains("target")) refuse(w, "a binding needs a \"target\"");
      int target = resolve(b["target"], w);
      std::string type = string(b, "component", w);
      std::string opName = string(b, "operation", w);
      const platform::TypeInfo* info = nullptr;
      for (const auto& pc : plan_.nodes[target].components)
        if (pc.type->name == type) info = pc.type;
      if (!info) refuse(w, "\"" + sources_[target].path + "\" has no component \"" + type + "\"");
      const platform::OpInfo* op = info->op(opName);
      if (!op) refuse(w, type + " has no operation \"" + opName + "\"");
      if (!op->isPublic) refuse(w, type + "." + opName + " is not public");
      PlannedBinding pb;
      pb.target = target;
      pb.binding.component = type;
      pb.binding.operation = opName;
      pb.binding.arg = arg(b, w);
      platform::ArgKind given = platform::kindOf(pb.binding.arg);
      if (slider && given == platform::ArgKind::None && op->arg == platform::ArgKind::Float)
        pb.binding.passValue = true;
      else if (!(given == op->arg ||
                 (op->arg == platform::ArgKind::Float && given == platform::ArgKind::Int)))
        refuse(w, type + "." + opName + " takes " + platform::argKindName(op->arg) + ", given " +
                      platform::argKindName(given));
      (void)n;
      out.push_back(std::move(pb));
    }
  }

  void bindings(int n) {
    const json& j = *sources_[n].j;
    const std::string& where = sources_[n].where;
    if (j.contains("button") && j["button"].contains("onClick"))
      bindingList(n, j["button"]["onClick"], where + " button onClick", false,
                  plan_.nodes[n].onClick);
    if (j.contains("slider") && j["slider"].contains("onChange"))
      bindingList(n, j["slider"]["onChange"], where + " slider onChange", true,
                  plan_.nodes[n].onChange);
  }

  Engine& engine_;
  ScenePlan& plan_;
  std::vector<NodeSource> sources_;
  std::map<std::string, std::vector<int>> paths_;
};

}  // namespace

std::optional<ScenePlan> SceneLoader::prepare(const std::string& text) {
  ScenePlan plan;
  try {
    json root = json::parse(text);
    Planner(engine_, plan).run(root);
  } catch (const json::parse_error& e) {
    problem_ = file_ + ": not valid JSON: " + e.what();
  } catch (const LoadError& e) {
    problem_ = file_ + ": " + e.message;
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
    ids.push_back(engine_.createObject(n.record, n.parent < 0 ? platform::ObjectId{} : ids[n.parent]));

  std::vector<std::vector<platform::ComponentId>> compIds(plan.nodes.size());
  std::vector<platform::ComponentId> order;
  for (std::size_t i = 0; i < plan.nodes.size(); ++i)
    for (PlannedComponent& pc : plan.nodes[i].components) {
      compIds[i].push_back(engine_.attach(ids[i], std::move(pc.instance), *pc.type));
      order.push_back(compIds[i].back());
    }

  for (std::size_t i = 0; i < plan.nodes.size(); ++i) {
    auto bind = [&](std::vector<PlannedBinding>& planned, std::vector<platform::Binding>& out) {
      for (PlannedBinding& pb : planned) {
        pb.binding.target = ids[pb.target];
        out.push_back(pb.binding);
      }
    };
    platform::ObjectRecord* r = engine_.object(ids[i]);
    if (r->button) bind(plan.nodes[i].onClick, r->button->onClick);
    if (r->slider) bind(plan.nodes[i].onChange, r->slider->onChange);

    for (std::size_t c = 0; c < plan.nodes[i].components.size(); ++c) {
      platform::Component* comp = engine_.component(compIds[i][c]);
      for (PlannedField& f : plan.nodes[i].components[c].fields) {
        platform::FieldValue v = f.value;
        using K = platform::FieldKind;
        if (f.info->kind == K::Object) v = ids[f.objects.at(0)];
        if (f.info->kind == K::ObjectList) {
          std::vector<platform::ObjectId> xs;
          for (int o : f.objects) xs.push_back(ids[o]);
          v = xs;
        }
        if (f.info->kind == K::Component) v = compIds[f.components.at(0).first][f.components[0].second];
        if (f.info->kind == K::ComponentList) {
          std::vector<platform::ComponentId> xs;
          for (auto [o, k] : f.components) xs.push_back(compIds[o][k]);
          v = xs;
        }
        engine_.guarded(comp, "field " + f.info->name, [&] { f.info->assign(*comp, v); });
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
