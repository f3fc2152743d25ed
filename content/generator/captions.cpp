/*
 * Builds the table of sound captions from a JSON file and refuses it unless the sounds found in
 * the rooms' scripts are captioned. Reader first gathers each room's effects and loops, then
 * checks the file's captions against them, and last reports the captions that the texts lack.
 * Other faults throw as soon as they are met, with the file's name in the message. soundCaptions
 * returns the checked table, and writeSoundCaptions puts it in the content folder.
 */
#include "content/generator/captions.h"

#include <set>
#include <stdexcept>

#include "content/generator/map.h"
#include "core/sound.h"
#include "engine/json_file.h"
#include "engine/sound_captions.h"
#include "rooms/data/room.h"
#include "screens/common.h"

namespace gen {

namespace {

using Json = engine::JsonValue;

// The table is a few hundred short lines.
constexpr std::size_t kMaxDepth = 8;
constexpr std::uintmax_t kMaxBytes = 1 << 20;

// The effects with one meaning everywhere, which the screens and the shared code play too.
constexpr int kShared[] = {core::SeSaved, core::SeItemGot,   core::SeDial,  core::SeSuccess,
                           core::SeWrong, core::SePress,     core::SeClick, core::SeEscape,
                           core::SeMechanism, core::SeNoFit, core::SeAnimation};

// Walks nested steps too: both arms of an If count, since either may run in play. The set drops
// repeats, so an effect played in ten steps is checked once.
void sounds(const core::Steps& steps, std::set<int>& into) {
  for (const core::Step& s : steps) {
    if (const auto* n = std::get_if<core::steps::Sound>(&s.what)) into.insert(n->number);
    if (const auto* i = std::get_if<core::steps::If>(&s.what)) {
      sounds(i->then, into);
      sounds(i->otherwise, into);
    }
  }
}

// What a room's tables play: the effects' numbers, and the clips its audio fields loop.
struct RoomSounds {
  std::set<int> effects;
  std::set<std::string> loops;
};
// An audio field with an empty clip adds no loop, so a room may declare one without owing a
// caption.
RoomSounds roomSounds(const rooms::RoomData& room) {
  RoomSounds out;
  for (const auto& [type, s] : roomScripts(room)) {
    sounds(s.onStart, out.effects);
    for (const core::Operation& op : s.operations)
      for (const core::Branch& b : op.branches) sounds(b.steps, out.effects);
    for (const core::ObjectField& f : s.fields)
      if (f.audio && !f.clip.empty()) out.loops.insert(f.clip);
  }
  return out;
}

// Serves one read(): played_, loops_ and missing_ fill up as it runs and are not cleared. It holds
// the texts by reference, so they must outlive it.
class Reader {
 public:
  Reader(std::filesystem::path file, const engine::Texts& texts) : file_(std::move(file)), texts_(texts) {}

  json read() {
    engine::JsonFile source;
    if (!source.read(file_, kMaxDepth, kMaxBytes)) fault(source.problem());
    const Json& j = source.root();
    if (!j.isObject()) fault("must hold one object");
    for (const Json& entry : j)
      if (entry.key() != "notes" && entry.key() != "clips" && entry.key() != "stops" && entry.key() != "rooms")
        fault("unknown key \"" + std::string(entry.key()) + "\"");

    // The rooms come before the captions, because captions() looks in loops_ to decide which clips
    // are known. A room without a controller is passed over, and captions given for it are refused
    // further down.
    for (const rooms::RoomData* r : rooms::allRooms())
      if (r->controller) {
        RoomSounds s = roomSounds(*r);
        loops_.insert(s.loops.begin(), s.loops.end());
        played_[r->room] = std::move(s);
      }

    json out = json::object();
    out["clips"] = captions(j.find("clips"), "clips", false);
    out["stops"] = captions(j.find("stops"), "stops", true);
    std::map<int, json> own;
    if (const Json* rooms = j.find("rooms")) {
      if (!rooms->isObject()) fault("rooms: must be an object of rooms' captions");
      for (const Json& r : *rooms) {
        const std::string key(r.key());
        own[roomNumber(key)] = captions(&r, "rooms \"" + key + "\"", false);
      }
    }

    // These must be in the common clips: a caption under one room would not cover the others.
    for (int n : kShared)
      if (!out["clips"].contains(effectClip(n))) fault("clips: the shared effect " + effectClip(n) + " has no caption");
    out["scenes"] = json::object();
    for (const auto& [room, s] : played_) {
      // For a clip, either the room's own caption or a common one will do. A loop also needs an
      // entry in stops, which has no table per room.
      const json& mine = own.count(room) ? own[room] : json::object();
      auto captioned = [&](const std::string& clip) { return mine.contains(clip) || out["clips"].contains(clip); };
      for (int n : s.effects)
        if (!captioned(effectClip(n))) fault("room " + std::to_string(room) + " plays " + effectClip(n) + ", which has no caption");
      for (const std::string& loop : s.loops) {
        if (!captioned(loop)) fault("room " + std::to_string(room) + " runs " + loop + ", which has no caption");
        if (!out["stops"].contains(loop)) fault("stops: room " + std::to_string(room) + " stops " + loop + ", which has no caption");
      }
      if (!mine.empty()) out["scenes"][screens::roomScene(room)] = {{"clips", mine}};
    }
    for (const auto& [room, mine] : own)
      if (!played_.count(room)) fault("rooms \"" + std::to_string(room) + "\": the room has no scene yet");

    // Gathered over the whole file, so one run names every caption the texts lack. The set lists a
    // repeated caption once.
    if (!missing_.empty()) {
      std::string list;
      for (const std::string& m : missing_) list += "\n  \"" + m + "\"";
      fault(std::to_string(missing_.size()) + " captions have no entry in content/texts:" + list);
    }
    return out;
  }

 private:
  [[noreturn]] void fault(const std::string& what) const { throw std::runtime_error(file_.string() + ": " + what); }

  // Compares text, not numbers: "2" can name room 2, but "02" is refused.
  int roomNumber(const std::string& key) const {
    for (const rooms::RoomData* r : rooms::allRooms())
      if (std::to_string(r->room) == key) return r->room;
    fault("rooms: \"" + key + "\" is not a room");
  }

  // A clip the game plays: an effect se00 .. se96, or a clip a room loops.
  bool isClip(const std::string& clip) const {
    for (int n = 0; n < core::kMinClips; ++n)
      if (effectClip(n) == clip) return true;
    return loops_.count(clip) > 0;
  }

  // An absent table gives an empty object, which the checks in read() then judge. Under stops only
  // a looped clip is accepted, so an effect that no room loops is refused there though it is fine
  // under clips.
  json captions(const Json* table, const std::string& where, bool stops) {
    json out = json::object();
    if (!table) return out;
    if (!table->isObject()) fault(where + ": must be an object of captions by clip");
    for (const Json& entry : *table) {
      const std::string clip(entry.key());
      if (stops ? !loops_.count(clip) : !isClip(clip))
        fault(where + " \"" + clip + "\": " + (stops ? "no room loops it" : "is not a clip the game plays"));
      if (!entry.isString() || entry.string().find_first_not_of(' ') == std::string::npos)
        fault(where + " \"" + clip + "\": must be a caption");
      out[clip] = translated(std::string(entry.string()));
    }
    return out;
  }

  // The game translates it as it runs; the build makes sure it can.
  std::string translated(const std::string& english) {
    if (!texts_.find(english)) missing_.insert(english);
    return english;
  }

  std::filesystem::path file_;
  const engine::Texts& texts_;
  std::map<int, RoomSounds> played_;
  std::set<std::string> loops_;
  std::set<std::string> missing_;
};

}  // namespace

json soundCaptions(const std::filesystem::path& file, const engine::Texts& texts) { return Reader(file, texts).read(); }

void writeSoundCaptions(const json& captions, const std::filesystem::path& contentDir) {
  const std::filesystem::path file = contentDir / engine::kSoundCaptionsFile;
  std::filesystem::create_directories(file.parent_path());
  writeIfChanged(file, captions.dump() + "\n");
}

}  // namespace gen
