#pragma once
// Scene files: a JSON tree of objects with UI elements and components.
//
// {
//   "objects": [
//     { "name": "Canvas", "active": true, "position": [0, 0, 0], "rotation": 0, "size": [1080, 1920],
//       "image":  { "sprite": "", "color": [1, 1, 1, 1], "fill": 1, "enabled": true },
//       "text":   { "text": "Hello", "fontSize": 40, "color": [0, 0, 0, 1] },
//       "button": { "interactable": true, "onClick": [BINDING, ...] },
//       "slider": { "min": 0, "max": 1, "value": 0.5, "onChange": [BINDING, ...] },
//       "audio":  { "clip": "bgm2", "loop": true, "volume": 1, "playOnLoad": true },
//       "components": [ { "type": "GdManager", "fields": { "flags": [false, false] } } ],
//       "children": [ ... ] } ] }
//
// BINDING: { "target": "Canvas/Manager", "component": "GdManager", "operation": "Save", "arg": 3 }
// A slider binding without "arg" to an operation taking a float passes the slider's value.
// Field values: numbers, booleans, strings, arrays of them; an object reference is a path
// "Root/Child" within the file; a component reference is { "object": PATH, "component": TYPE }.
//
// Numbers must lie in their ranges: colours, fill and volume 0..1, font sizes 1..1000,
// rotations -360..360, positions, sizes, slider values and float fields within a million
// (sizes not below 0), int fields within int or the field's declared range. Objects nest at
// most kMaxObjectDepth deep. A refusal names the file, the line and column, the place in the
// file and the reason.
//
// Room scenes are generated from each room's tables and its map; the map format is described
// at the top of content/generator/map.h.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/reflect.h"

namespace engine {

class Engine;

struct PlannedField {
  const platform::FieldInfo* info = nullptr;
  platform::FieldValue value;
  std::vector<int> objects;                      // node indices of object references
  std::vector<std::pair<int, int>> components;   // (node, component) of component references
};

struct PlannedComponent {
  const platform::TypeInfo* type = nullptr;
  std::unique_ptr<platform::Component> instance;
  std::vector<PlannedField> fields;
};

struct PlannedBinding {
  int target = -1;
  platform::Binding binding;
};

struct PlannedNode {
  int parent = -1;
  platform::ObjectRecord record;
  std::vector<PlannedComponent> components;
  std::vector<PlannedBinding> onClick, onChange;
};

struct ScenePlan {
  std::vector<PlannedNode> nodes;  // document order, parents before children
};

class SceneLoader {
 public:
  static constexpr int kMaxObjectDepth = 64;           // objects inside objects
  static constexpr std::size_t kMaxJsonDepth = 256;    // arrays and objects inside each other
  static constexpr double kSaneBound = 1e6;            // positions, sizes, float values

  SceneLoader(Engine& engine, std::string fileName) : engine_(engine), file_(std::move(fileName)) {}

  // Parses and checks the whole file; logs one error naming the file, the place and the fault.
  std::optional<ScenePlan> prepare(const std::string& text);
  // Builds every object, sets every field, registers every component, then runs creation
  // calls in document order, then start calls.
  void instantiate(ScenePlan plan);

  // The message of the last refusal.
  const std::string& problem() const { return problem_; }

 private:
  Engine& engine_;
  std::string file_;
  std::string problem_;
};

}  // namespace engine
