/*
 * Builds scenes as JSON trees, node by node, and writes them to disk. object() starts a node, and
 * helpers such as image(), text() and component() add a key to the node they are given and return
 * it. child() hangs a finished node under a parent, and scene() wraps the roots. A Sink then holds
 * the scenes by name until write() brings the folder into line with them.
 */
#include "content/generator/gen.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/flag_store.h"
#include "core/sound.h"

namespace gen {

namespace {
// A colour channel as the loader needs it: three decimals are finer than any screen shows,
// and keep the file short (a float written whole takes seventeen digits).
double channel(float v) { return std::round(static_cast<double>(v) * 1000) / 1000; }
json colourArray(Rgb c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }
}  // namespace

json object(const std::string& name, float x, float y, float w, float h) {
  json o = {{"name", name}};
  // A pair is left out when both its numbers are zero; with x 5 and y 0 both are written.
  if (x != 0 || y != 0) o["position"] = {x, y};
  if (w != 0 || h != 0) o["size"] = {w, h};
  return o;
}

json& inactive(json& o) {
  o["active"] = false;
  return o;
}

json& image(json& o, Rgb c, const std::string& sprite) {
  o["image"] = {{"color", colourArray(c)}};
  if (!sprite.empty()) o["image"]["sprite"] = sprite;
  return o;
}

json& text(json& o, const std::string& s, int fontSize, Rgb c) {
  o["text"] = {{"text", s}, {"fontSize", fontSize}, {"color", colourArray(c)}};
  return o;
}

json patch(const std::string& name, const PropLook& look, const std::string& words) {
  json o = object(name, 0, 0, look.w, look.h);
  image(o, look.ground);
  text(o, words, look.fontSize, look.ink);
  return o;
}

json& audio(json& o, const std::string& clip, bool loop, float volume, bool playOnLoad) {
  o["audio"] = {{"clip", clip}, {"loop", loop}, {"volume", volume}, {"playOnLoad", playOnLoad}};
  return o;
}

json& slider(json& o, float min, float max, float value, std::vector<json> onChange) {
  o["slider"] = {{"min", min}, {"max", max}, {"value", value}, {"onChange", onChange}};
  return o;
}

json& component(json& o, const std::string& type, json fields) {
  json c = {{"type", type}};
  if (!fields.empty()) c["fields"] = std::move(fields);
  // The first push turns the missing key into an array and later calls append, so one object can
  // carry several components in the order added.
  o["components"].push_back(std::move(c));
  return o;
}

// The reference points into the parent's array. Adding another child to the same parent may move
// that array, so finish with the reference first.
json& child(json& parent, json c) {
  parent["children"].push_back(std::move(c));
  return parent["children"].back();
}

json call(const std::string& path, const std::string& type, const std::string& operation) {
  return {{"target", path}, {"component", type}, {"operation", operation}};
}

json call(const std::string& path, const std::string& type, const std::string& operation, json arg) {
  json b = call(path, type, operation);
  b["arg"] = std::move(arg);
  return b;
}

json& onClick(json& o, std::vector<json> bindings) {
  o["button"] = {{"onClick", bindings}};
  return o;
}

json button(const std::string& name, float x, float y, float w, float h, const std::string& label,
            std::vector<json> bindings, Rgb c) {
  json b = object(name, x, y, w, h);
  image(b, c);
  // The label grows with the button up to 40: a height of 50 gives 22 (22.5 cut), a height of 132
  // stays at 40.
  text(b, label, static_cast<int>(std::min(40.0f, h * 0.45f)));
  onClick(b, std::move(bindings));
  return b;
}

std::string effectClip(int number) {
  char buf[8];
  // Pads to two digits, so 5 gives se05; the buffer holds up to five digits and the end mark.
  std::snprintf(buf, sizeof buf, "se%02d", number);
  return buf;
}

void addSingletons(json& objects) {
  json fader = object("Fader");
  component(fader, "SceneFader");
  objects.push_back(fader);

  json gd = object("GameData");
  component(gd, "GdManager", {{"flags", std::vector<bool>(kGlobalFlags, false)}});
  objects.push_back(gd);

  json stores = object("RoomStores");
  for (int room = core::kFirstRoom; room <= core::kLastRoom; ++room)
    component(stores, core::roomStoreTypeName(room));
  objects.push_back(stores);

  json sound = object("SoundEffects");
  audio(sound, "", false, 1);
  // In number order, so the clip at index i is effectClip(i).
  std::vector<std::string> clips;
  for (int i = 0; i < core::kMinClips; ++i) clips.push_back(effectClip(i));
  component(sound, "AudioManager", {{"AudioSource_SE", "SoundEffects"}, {"clip", clips}});
  objects.push_back(sound);
}

json scene(json objects, const std::string& comment) {
  json s = {{"objects", std::move(objects)}};
  if (!comment.empty()) s["comment"] = comment;
  return s;
}

void Sink::add(const std::string& name, json scene) {
  // Without this check emplace would keep the first scene and drop the second without a word.
  if (scenes_.count(name)) throw std::runtime_error("scene " + name + " is generated twice");
  scenes_.emplace(name, std::move(scene));
}

void Sink::write(const std::filesystem::path& dir) const {
  std::filesystem::create_directories(dir);
  // Files of scenes no longer held go first; files with another extension stay.
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().extension() == ".json" && !scenes_.count(entry.path().stem().string()))
      std::filesystem::remove(entry.path());
  // One line: the engine reads these, and a room scene loads while the player waits.
  for (const auto& [name, s] : scenes_) writeIfChanged(dir / (name + ".json"), s.dump() + "\n");
}

void writeIfChanged(const std::filesystem::path& file, const std::string& text) {
  // Binary on both sides, so the bytes compared are the bytes written, with no line ends
  // translated. A file that cannot be opened counts as empty text.
  std::ifstream in(file, std::ios::binary);
  std::ostringstream old;
  if (in) old << in.rdbuf();
  if (old.str() == text) return;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace gen
