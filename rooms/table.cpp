/*
 * Builds the operations of a room table from a few short forms, reads flag conditions against the
 * room store, and checks a table for names and numbers that lead nowhere. The builders only
 * assemble data; no step is run here. A Checker walks the start steps and then the branches of the
 * operations, collecting faults instead of stopping at the first, and check returns the list. The
 * last two functions list the tables and find one by room number.
 */
#include "rooms/table.h"

#include <set>

#include "core/flag_store.h"

namespace rooms {

// An empty list holds, which is what lets a branch without conditions act as the fallback.
bool holds(int room, const std::vector<Cond>& conds) {
  for (const Cond& c : conds)
    if (core::roomFlag(room, c.flag) != c.set) return false;
  return true;
}

Operation always(std::string name, Steps steps) { return {std::move(name), {{{}, std::move(steps)}}}; }

Operation branches(std::string name, std::vector<Branch> list) { return {std::move(name), std::move(list)}; }

// The two conditions are opposites on one flag, so exactly one branch matches and their order does
// not matter.
Operation twoWay(std::string name, int flag, Steps ifSet, Steps ifClear) {
  return {std::move(name), {{{on(flag)}, std::move(ifSet)}, {{off(flag)}, std::move(ifClear)}}};
}

Operation guarded(std::string name, std::vector<Cond> requires_, Steps steps, Steps otherwise) {
  Operation op{std::move(name), {{std::move(requires_), std::move(steps)}}};
  // The fallback has no conditions and the first match wins, so it has to stand after the guarded
  // branch.
  if (!otherwise.empty()) op.branches.push_back({{}, std::move(otherwise)});
  return op;
}

// Steps are emitted in the order listed: {3, 1, 4, 2} gives the sound, the cleared flag, the
// global save, then the fade. A number left out leaves its step out.
Operation escape(int room, const Escape& e) {
  Steps steps;
  for (int s : e.order) {
    switch (s) {
      case 1: steps.push_back(setGlobal(core::roomClearedFlag(room))); break;
      case 2: steps.push_back(fadeTo(e.scene, e.seconds)); break;
      case 3: steps.push_back(sound(e.sound)); break;
      case 4: steps.push_back(saveGlobal()); break;
      case 5: steps.push_back(removeSelf()); break;
      default: platform::fail("escape step " + std::to_string(s) + " does not exist");
    }
  }
  if (!e.guard) return always("GameEnding1", std::move(steps));
  // An empty e.refused adds no second branch, so a refused escape then does nothing.
  return guarded("GameEnding1", {*e.guard}, std::move(steps), e.refused);
}

namespace {

// Serves one check call: it refers to the caller's table without copying it, and run adds to
// faults_ without clearing it.
class Checker {
 public:
  explicit Checker(const RoomTable& t) : t_(t), layout_(closeUpLayout(t.room)), views_(viewCount(t.room)) {}

  std::vector<std::string> run() {
    std::set<std::string> names;
    // The setters that come from the counts are entered first, so a table operation that reuses
    // one of their names is reported as a duplicate.
    for (int v = 1; v <= views_; ++v) names.insert(viewSetterName(v));
    for (int item = 1; item <= kItems; ++item)
      for (int p = 1; p <= layout_.pages[item - 1]; ++p) names.insert(pageSetterName(item, p));
    // Field names have a set of their own; a field may share its name with an operation.
    std::set<std::string> fieldNames;
    for (const auto& f : t_.extraFields)
      if (!fieldNames.insert(f.name).second) fault("table", "field " + f.name + " is declared twice");
    for (const auto& s : t_.onStart) step("start", s);
    for (const auto& op : t_.operations) {
      if (!names.insert(op.name).second) fault(op.name, "operation name is used twice");
      if (op.branches.empty()) fault(op.name, "has no branch");
      for (const auto& b : op.branches) {
        for (const auto& c : b.when) flag(op.name, c.flag);
        for (const auto& s : b.steps) step(op.name, s);
      }
    }
    return faults_;
  }

 private:
  void fault(const std::string& where, const std::string& what) {
    faults_.push_back("room " + std::to_string(t_.room) + " " + where + ": " + what);
  }
  void flag(const std::string& where, int f) {
    if (f < 0 || f >= core::kRoomFlags) fault(where, "flag " + std::to_string(f) + " is outside the room store");
  }
  // Null when nothing has that name, so callers test the result before reading audio.
  const ExtraField* field(const std::string& name) {
    for (const auto& f : t_.extraFields)
      if (f.name == name) return &f;
    return nullptr;
  }
  // One fault at most per plain step; an If calls back into this function, so nested steps are
  // checked at whatever depth they stand.
  void step(const std::string& where, const Step& s) {
    switch (s.kind) {
      case StepKind::SetFlag:
      case StepKind::ClearFlag: flag(where, s.a); break;
      case StepKind::SetGlobal:
        if (s.a < 0 || s.a >= core::kMinGlobalFlags) fault(where, "global flag " + std::to_string(s.a) + " does not exist");
        break;
      case StepKind::Sound:
        if (s.a < 0 || s.a >= 97) fault(where, "sound " + std::to_string(s.a) + " is outside the clip table");
        break;
      case StepKind::View:
        // Views count from 1, while flags and sounds count from 0.
        if (s.a < 1 || s.a > views_) fault(where, "view " + std::to_string(s.a) + " is beyond the room's " + std::to_string(views_));
        break;
      case StepKind::Page:
        if (!layout_.has(s.a, s.b)) fault(where, "page " + std::to_string(s.a) + "_" + std::to_string(s.b) + " is not in the layout");
        break;
      case StepKind::HideFrame:
        if (s.a < 1 || s.a > kItems) fault(where, "frame " + std::to_string(s.a) + " does not exist");
        break;
      case StepKind::HideField:
        // A declared audio field is a fault here too, just as a plain object is for the two audio
        // steps below.
        if (!field(s.name) || field(s.name)->audio) fault(where, "object field " + s.name + " is not declared");
        break;
      case StepKind::PlayAudio:
      case StepKind::StopAudio:
        if (!field(s.name) || !field(s.name)->audio) fault(where, "audio field " + s.name + " is not declared");
        break;
      case StepKind::FadeTo:
        // Written as a negation so that NaN is refused as well; zero seconds passes.
        if (s.name.empty() || !(s.seconds >= 0)) fault(where, "a fade needs a scene and an interval");
        break;
      // Both arms are checked, because the flags that choose between them are known only at play.
      case StepKind::If:
        for (const auto& c : s.when) flag(where, c.flag);
        for (const auto& t : s.then) step(where, t);
        for (const auto& o : s.otherwise) step(where, o);
        break;
      case StepKind::SaveRoom:
      case StepKind::SaveGlobal:
      case StepKind::RemoveSelf: break;
    }
  }

  const RoomTable& t_;
  const CloseUpLayout& layout_;
  int views_;
  std::vector<std::string> faults_;
};

}  // namespace

std::vector<std::string> check(const RoomTable& table) { return Checker(table).run(); }

// A table has to be entered here for roomTable to find it. The list holds pointers, so each table
// must outlive it.
const std::vector<const RoomTable*>& roomTables() {
  static const std::vector<const RoomTable*> tables{&room2Table()};
  return tables;
}

// Null for a room that has no table in the list.
const RoomTable* roomTable(int room) {
  for (const RoomTable* t : roomTables())
    if (t->room == room) return t;
  return nullptr;
}

}  // namespace rooms
