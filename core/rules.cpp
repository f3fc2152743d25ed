/*
 * Builds, runs and checks the scripted operations of a room. An operation is a list of branches;
 * running it executes the steps of the first branch whose conditions hold, and the steps act on
 * flags, scene objects, sound or the component itself. Steps run in order and flag changes take
 * effect at once, so later conditions and saves see them. Timed steps name another operation, to
 * be called after a delay. check() walks the same structure without running anything and returns
 * the faults it finds as text.
 */
#include "core/rules.h"

#include <cmath>
#include <set>

#include "core/flag_store.h"
#include "core/sound.h"

namespace core {

bool holds(const FlagStore& store, const std::vector<Cond>& conds) {
  for (const Cond& c : conds)
    if (store.get(c.flag) != c.set) return false;
  return true;
}

bool holds(int room, const std::vector<Cond>& conds) {
  // Answered without roomStore(), so an unconditional branch needs no live store.
  if (conds.empty()) return true;
  return holds(roomStore(room), conds);
}

Operation always(std::string name, Steps steps) { return {std::move(name), {{{}, std::move(steps)}}}; }

Operation branches(std::string name, std::vector<Branch> list) { return {std::move(name), std::move(list)}; }

// The two conditions are opposites, so one branch runs. Steps that change the flag do not bring in
// the other branch, as run() returns after the first that holds.
Operation twoWay(std::string name, int flag, Steps ifSet, Steps ifClear) {
  return {std::move(name), {{{on(flag)}, std::move(ifSet)}, {{off(flag)}, std::move(ifClear)}}};
}

Operation guarded(std::string name, std::vector<Cond> requires_, Steps steps, Steps otherwise) {
  Operation op{std::move(name), {{std::move(requires_), std::move(steps)}}};
  // The fallback has no conditions and must come last, or it would hide the guarded branch. With
  // no fallback steps it is left out, and run() returns false when the conditions fail.
  if (!otherwise.empty()) op.branches.push_back({{}, std::move(otherwise)});
  return op;
}

Operation timedStep(std::string name, Steps steps) {
  Operation op = always(std::move(name), std::move(steps));
  op.isPublic = false;
  return op;
}

// Returns the first match, as a pointer into operations that is valid only while that vector is
// unchanged, or null when no name matches.
const Operation* Script::operation(std::string_view name) const {
  for (const Operation& op : operations)
    if (op.name == name) return &op;
  return nullptr;
}

const ObjectField* Script::field(std::string_view name) const {
  for (const ObjectField& f : fields)
    if (f.name == name) return &f;
  return nullptr;
}

// ---- running

bool Scripted::run(const Operation& op) {
  for (const Branch& b : op.branches)
    if (holds(script_.room, b.when)) {
      run(b.steps);
      return true;
    }
  return false;
}

void Scripted::run(const Steps& steps) {
  for (const Step& s : steps) {
    runStep(s);
    // The test follows each step, so when a nested If removes the component, the outer list stops
    // here too.
    if (!alive()) return;  // removed itself: nothing more of this call
  }
}

// objects runs parallel to script_.fields, so the position of the name is the index of its object.
platform::Obj Scripted::object(std::string_view field) const {
  for (std::size_t i = 0; i < script_.fields.size(); ++i)
    if (script_.fields[i].name == field) return objects[i];
  platform::fail("field " + std::string(field) + " is not declared");
}

// One branch per step type: a type added without one would compile and do nothing. SaveRoom writes
// the flags as they are when it is reached, so a SetFlag placed after it is not in that save.
void Scripted::runStep(const Step& s) {
  const int room = script_.room;
  std::visit(
      [&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, steps::SetFlag>) setRoomFlag(room, x.flag, true);
        else if constexpr (std::is_same_v<T, steps::ClearFlag>) setRoomFlag(room, x.flag, false);
        else if constexpr (std::is_same_v<T, steps::SetGlobal>) setGlobalFlag(x.flag, true);
        else if constexpr (std::is_same_v<T, steps::Sound>) playSE(x.number);
        else if constexpr (std::is_same_v<T, steps::View>) object("PanelRooms").setLocalPosition(viewPosition(x.view));
        else if constexpr (std::is_same_v<T, steps::Page>)
          object("PanelItems").setLocalPosition(script_.closeUp.position(x.item, x.page));
        else if constexpr (std::is_same_v<T, steps::HideFrame>) object("Waku" + std::to_string(x.slot)).setActive(false);
        else if constexpr (std::is_same_v<T, steps::Hide>) object(x.field).setActive(false);
        else if constexpr (std::is_same_v<T, steps::Show>) object(x.field).setActive(true);
        else if constexpr (std::is_same_v<T, steps::Play>) object(x.field).audio().play();
        else if constexpr (std::is_same_v<T, steps::Stop>) object(x.field).audio().stop();
        else if constexpr (std::is_same_v<T, steps::FadeTo>) platform::fadeToScene(x.scene, x.seconds);
        else if constexpr (std::is_same_v<T, steps::SaveRoom>) roomStore(room).SaveFlags();
        else if constexpr (std::is_same_v<T, steps::SaveGlobal>) globalStore().SaveFlags();
        else if constexpr (std::is_same_v<T, steps::RemoveSelf>) removeSelf();
        else if constexpr (std::is_same_v<T, steps::Later>) Invoke(x.operation, x.seconds);
        else if constexpr (std::is_same_v<T, steps::If>) run(holds(room, x.when) ? x.then : x.otherwise);
      },
      s.what);
}

// ---- checking

namespace {

// A step type with data to verify needs a branch here as well as in runStep(). Faults are
// collected in the order met, and one does not stop the walk.
class Checker {
 public:
  Checker(const Script& s, std::string owner) : s_(s), owner_(std::move(owner)) {}

  std::vector<std::string> run() {
    std::set<std::string> names;
    for (const ObjectField& f : s_.fields)
      if (!names.insert(f.name).second) fault("fields", f.name + " is declared twice");
    // Cleared so that an operation may share a name with a field; only repeats among operations
    // count.
    names.clear();
    steps("start", s_.onStart);
    for (const Operation& op : s_.operations) {
      if (!names.insert(op.name).second) fault(op.name, "operation name is used twice");
      if (op.branches.empty()) fault(op.name, "has no branch");
      for (const Branch& b : op.branches) {
        conds(op.name, b.when);
        steps(op.name, b.steps);
      }
    }
    return faults_;
  }

 private:
  void fault(const std::string& where, const std::string& what) { faults_.push_back(owner_ + " " + where + ": " + what); }

  void flag(const std::string& where, int f) {
    if (f < 0 || f >= kRoomFlags) fault(where, "flag " + std::to_string(f) + " is outside the room store");
  }
  void conds(const std::string& where, const std::vector<Cond>& cs) {
    for (const Cond& c : cs) flag(where, c.flag);
  }
  // The kind must match as well as the name: an audio field does not satisfy a step that needs a
  // plain object.
  void object(const std::string& where, const std::string& name, bool audio) {
    const ObjectField* f = s_.field(name);
    if (!f || f->audio != audio)
      fault(where, std::string(audio ? "audio" : "object") + " field " + name + " is not declared");
  }

  // One list of steps is one run: its timed calls must fall at different moments.
  void steps(const std::string& where, const Steps& list) {
    // The list is local to the call, so delays inside an If are compared with their own list only:
    // 0.5 s twice in one list is a fault, 0.5 s in then and again in otherwise is not.
    std::vector<float> delays;
    for (const Step& s : list) {
      step(where, s);
      if (const auto* l = std::get_if<steps::Later>(&s.what)) {
        for (float d : delays)
          if (d == l->seconds) fault(where, "two timed steps at " + std::to_string(d) + " s");
        delays.push_back(l->seconds);
      }
    }
  }

  void step(const std::string& where, const Step& s) {
    std::visit(
        [&](const auto& x) {
          using T = std::decay_t<decltype(x)>;
          if constexpr (std::is_same_v<T, steps::SetFlag> || std::is_same_v<T, steps::ClearFlag>) {
            flag(where, x.flag);
          } else if constexpr (std::is_same_v<T, steps::SetGlobal>) {
            // Tested against the guaranteed minimum of 25, since the scene decides the real size:
            // 24 passes, 25 does not.
            if (x.flag < 0 || x.flag >= kMinGlobalFlags)
              fault(where, "global flag " + std::to_string(x.flag) + " does not exist");
          } else if constexpr (std::is_same_v<T, steps::Sound>) {
            if (x.number < 0 || x.number >= kMinClips)
              fault(where, "sound " + std::to_string(x.number) + " is outside the clip table");
          } else if constexpr (std::is_same_v<T, steps::View>) {
            object(where, "PanelRooms", false);
            if (x.view < 1 || x.view > s_.views)
              fault(where, "view " + std::to_string(x.view) + " is beyond the room's " + std::to_string(s_.views));
          } else if constexpr (std::is_same_v<T, steps::Page>) {
            object(where, "PanelItems", false);
            if (!s_.closeUp.has(x.item, x.page))
              fault(where, "page " + pageSetterName(x.item, x.page) + " is not in the layout");
          } else if constexpr (std::is_same_v<T, steps::HideFrame>) {
            if (x.slot < 1 || x.slot > kItems) fault(where, "frame " + std::to_string(x.slot) + " does not exist");
            else object(where, "Waku" + std::to_string(x.slot), false);
          } else if constexpr (std::is_same_v<T, steps::Hide> || std::is_same_v<T, steps::Show>) {
            object(where, x.field, false);
          } else if constexpr (std::is_same_v<T, steps::Play> || std::is_same_v<T, steps::Stop>) {
            object(where, x.field, true);
          } else if constexpr (std::is_same_v<T, steps::FadeTo>) {
            // The negated comparison refuses NaN too, which a plain test for below 0 would let
            // through; isfinite() rules out infinity, and 0 passes.
            if (x.scene.empty() || !(x.seconds >= 0) || !std::isfinite(x.seconds))
              fault(where, "a fade needs a scene and an interval");
          } else if constexpr (std::is_same_v<T, steps::Later>) {
            if (!s_.operation(x.operation)) fault(where, "timed call of " + x.operation + ", which is not declared");
            if (!(x.seconds >= 0) || !std::isfinite(x.seconds)) fault(where, "a timed call needs a delay of 0 or more");
          } else if constexpr (std::is_same_v<T, steps::If>) {
            conds(where, x.when);
            steps(where, x.then);
            steps(where, x.otherwise);
          }
        },
        s.what);
  }

  // Held by reference: the script must outlive the checker, which check() ensures by using it
  // within one expression.
  const Script& s_;
  std::string owner_;
  std::vector<std::string> faults_;
};

}  // namespace

std::vector<std::string> check(const Script& script, const std::string& owner) { return Checker(script, owner).run(); }

}  // namespace core
