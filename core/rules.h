#pragma once
// The one language of the room's tables: conditions on the room's flags and the steps that
// act on the game. The view controller, the locks, the animations and the inventory's
// tables are all written in it, and one runner carries the steps out.
//
// An operation is a list of branches, each a list of conditions and the steps to run when
// they all hold. Conditions are read at the call, in order; the first branch that matches
// runs; none matching does nothing. Every flag, view and page is written out in the table.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/strips.h"
#include "platform/reflect.h"

namespace core {

class FlagStore;

// A flag of the room store that must be set or clear at the moment it is read.
struct Cond {
  int flag;
  bool set;  // the flag must be set (true) or clear (false)
};
constexpr Cond on(int flag) { return {flag, true}; }
constexpr Cond off(int flag) { return {flag, false}; }

// Reads the conditions in order, stopping at the first that fails.
bool holds(const FlagStore& store, const std::vector<Cond>& conds);
bool holds(int room, const std::vector<Cond>& conds);

// ---- steps: each kind carries only its own data

struct Step;
using Steps = std::vector<Step>;

namespace steps {
struct SetFlag { int flag; };        // a room flag, true
struct ClearFlag { int flag; };      // a room flag, false
struct SetGlobal { int flag; };      // a global flag, true
struct Sound { int number; };        // PlaySE
struct View { int view; };           // the view strip PanelRooms shows view n
struct Page { int item, page; };     // the close-up strip PanelItems shows a page
struct HideFrame { int slot; };      // selection frame WakuN hidden
struct Hide { std::string field; };  // an object field set inactive
struct Show { std::string field; };  // an object field set active
struct Play { std::string field; };  // an audio field starts
struct Stop { std::string field; };  // an audio field stops
struct FadeTo { std::string scene; float seconds; };
struct SaveRoom {};
struct SaveGlobal {};
struct RemoveSelf {};                // the component removes itself; nothing after it runs
struct Later { std::string operation; float seconds; };  // a timed call of an own operation
struct If { std::vector<Cond> when; Steps then, otherwise; };  // read when reached
}  // namespace steps

struct Step {
  std::variant<steps::SetFlag, steps::ClearFlag, steps::SetGlobal, steps::Sound, steps::View,
               steps::Page, steps::HideFrame, steps::Hide, steps::Show, steps::Play, steps::Stop,
               steps::FadeTo, steps::SaveRoom, steps::SaveGlobal, steps::RemoveSelf, steps::Later,
               steps::If>
      what;
};

inline Step set(int flag) { return {steps::SetFlag{flag}}; }
inline Step clear(int flag) { return {steps::ClearFlag{flag}}; }
inline Step setGlobal(int flag) { return {steps::SetGlobal{flag}}; }
inline Step sound(int number) { return {steps::Sound{number}}; }
inline Step view(int n) { return {steps::View{n}}; }
inline Step page(int item, int p) { return {steps::Page{item, p}}; }
inline Step hideFrame(int slot) { return {steps::HideFrame{slot}}; }
inline Step hide(std::string field) { return {steps::Hide{std::move(field)}}; }
inline Step show(std::string field) { return {steps::Show{std::move(field)}}; }
inline Step play(std::string field) { return {steps::Play{std::move(field)}}; }
inline Step stop(std::string field) { return {steps::Stop{std::move(field)}}; }
inline Step fadeTo(std::string scene, float seconds) { return {steps::FadeTo{std::move(scene), seconds}}; }
inline Step saveRoom() { return {steps::SaveRoom{}}; }
inline Step saveGlobal() { return {steps::SaveGlobal{}}; }
inline Step removeSelf() { return {steps::RemoveSelf{}}; }
inline Step later(std::string operation, float seconds) { return {steps::Later{std::move(operation), seconds}}; }
inline Step when(std::vector<Cond> conds, Steps then, Steps otherwise = {}) {
  return {steps::If{std::move(conds), std::move(then), std::move(otherwise)}};
}

// ---- operations

struct Branch {
  std::vector<Cond> when;  // empty: always matches (a fallback, when last)
  Steps steps;
};

struct Operation {
  std::string name;
  std::vector<Branch> branches;
  bool isPublic = true;  // private: reached only by timed calls
};

// The forms most rows take; the row's numbers are all given, none derived.
Operation always(std::string name, Steps steps);
Operation branches(std::string name, std::vector<Branch> list);
// One flag chooses: set -> ifSet, clear -> ifClear.
Operation twoWay(std::string name, int flag, Steps ifSet, Steps ifClear);
// Runs only while every condition holds, else `otherwise` (nothing by default).
Operation guarded(std::string name, std::vector<Cond> requires_, Steps steps, Steps otherwise = {});
// A step of a timed sequence: private, run only by the timed call that names it.
Operation timedStep(std::string name, Steps steps);

// ---- what steps act on

// An object field a component declares: a plain object or an audio source.
struct ObjectField {
  std::string name;
  bool audio = false;
  std::string clip = {};  // an audio field's clip, as the scene sets it up
};

// The data of one component whose operations are steps: the room it belongs to, the room's
// strips, its object fields (all required by the scene) and its operations.
struct Script {
  int room = 0;
  int views = 0;
  CloseUpLayout closeUp;
  std::vector<ObjectField> fields;
  std::vector<Operation> operations;
  Steps onStart;

  const Operation* operation(std::string_view name) const;
  const ObjectField* field(std::string_view name) const;
};

// What a script is wrong in, one line per fault ("OWNER OPERATION: what"); empty when sound.
// Flags within the stores, sounds within the clip table, views within the room's count, pages
// within its layout, fields declared with the right kind (View needs PanelRooms, Page needs
// PanelItems, HideFrame needs WakuN), timed calls of the script's own operations with no two
// of one run at one delay.
std::vector<std::string> check(const Script& script, const std::string& owner);

// A component that runs a script: its object fields are set from the scene by name.
class Scripted : public platform::Component {
 public:
  explicit Scripted(const Script& script) : objects(script.fields.size()), script_(script) {}

  std::vector<platform::Obj> objects;  // one per declared field, in declaration order

  void Start() override { run(script_.onStart); }

  // The first branch whose conditions hold runs; false when none did.
  bool run(const Operation& op);
  // Runs steps in order; stops after the component removed itself.
  void run(const Steps& steps);

  int room() const { return script_.room; }
  const Script& script() const { return script_; }
  // The object of a declared field; EngineError for one the script does not declare.
  platform::Obj object(std::string_view field) const;

 private:
  void runStep(const Step& s);
  const Script& script_;
};

// A type builder for a scripted component: every field of the script, required, and every
// operation (public or private as declared). Add further fields and operations before build.
template <class T>
platform::TypeBuilder<T> scriptedType(std::string name, const Script& script,
                                      std::function<std::unique_ptr<T>()> make) {
  platform::TypeBuilder<T> b(std::move(name), std::move(make));
  for (std::size_t i = 0; i < script.fields.size(); ++i)
    b.objectField(script.fields[i].name,
                  script.fields[i].audio ? platform::Needs::Audio : platform::Needs::Nothing,
                  [i](T& c, platform::Obj o) { c.objects[i] = o; });
  for (const Operation& op : script.operations)
    b.op(op.name, platform::ArgKind::None, [&op](T& c, const platform::Arg&) { c.run(op); },
         op.isPublic);
  return b;
}

}  // namespace core
