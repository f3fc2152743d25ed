#pragma once
// A room as data: every operation of its view controller is a list of branches, each a list
// of conditions on the room's flags and the steps to run when they all hold. Conditions are
// read at the tap, in order; the first branch that matches runs; none matching does nothing.
// Every flag, view and page is written out in the table.
#include <optional>
#include <string>
#include <vector>

#include "rooms/layout.h"

namespace rooms {

// A flag of the room store that must be set or clear at the moment it is read.
struct Cond {
  int flag;
  bool set;  // the flag must be set (true) or clear (false)
};
constexpr Cond on(int flag) { return {flag, true}; }
constexpr Cond off(int flag) { return {flag, false}; }

// Reads the conditions in order from the room's store, stopping at the first that fails.
bool holds(int room, const std::vector<Cond>& conds);

enum class StepKind {
  SetFlag,     // a: room flag
  ClearFlag,   // a: room flag
  SetGlobal,   // a: global flag
  Sound,       // a: sound number
  View,        // a: view
  Page,        // a: item, b: page
  HideFrame,   // a: slot 1..10
  HideField,   // name: object field
  PlayAudio,   // name: audio field
  StopAudio,   // name: audio field
  FadeTo,      // name: scene, seconds
  SaveRoom,
  SaveGlobal,
  RemoveSelf,
  If,          // when: conditions read when the step is reached; then / otherwise
};

struct Step {
  StepKind kind;
  int a = 0;
  int b = 0;
  std::string name;
  float seconds = 0;
  std::vector<Cond> when;
  std::vector<Step> then, otherwise;
};

using Steps = std::vector<Step>;

inline Step step(StepKind kind, int a = 0, int b = 0, std::string name = {}, float seconds = 0) {
  Step s{};
  s.kind = kind;
  s.a = a;
  s.b = b;
  s.name = std::move(name);
  s.seconds = seconds;
  return s;
}

inline Step set(int flag) { return step(StepKind::SetFlag, flag); }
inline Step clear(int flag) { return step(StepKind::ClearFlag, flag); }
inline Step setGlobal(int flag) { return step(StepKind::SetGlobal, flag); }
inline Step sound(int number) { return step(StepKind::Sound, number); }
inline Step view(int n) { return step(StepKind::View, n); }
inline Step page(int item, int p) { return step(StepKind::Page, item, p); }
inline Step hideFrame(int slot) { return step(StepKind::HideFrame, slot); }
inline Step hide(std::string field) { return step(StepKind::HideField, 0, 0, std::move(field)); }
inline Step play(std::string field) { return step(StepKind::PlayAudio, 0, 0, std::move(field)); }
inline Step stop(std::string field) { return step(StepKind::StopAudio, 0, 0, std::move(field)); }
inline Step fadeTo(std::string scene, float seconds) {
  return step(StepKind::FadeTo, 0, 0, std::move(scene), seconds);
}
inline Step saveRoom() { return step(StepKind::SaveRoom); }
inline Step saveGlobal() { return step(StepKind::SaveGlobal); }
inline Step removeSelf() { return step(StepKind::RemoveSelf); }
inline Step when(std::vector<Cond> conds, Steps then, Steps otherwise = {}) {
  Step s = step(StepKind::If);
  s.when = std::move(conds);
  s.then = std::move(then);
  s.otherwise = std::move(otherwise);
  return s;
}

struct Branch {
  std::vector<Cond> when;  // empty: always matches (a fallback, when last)
  Steps steps;
};

struct Operation {
  std::string name;
  std::vector<Branch> branches;
};

// The forms most rows take; the row's numbers are all given, none derived.
Operation always(std::string name, Steps steps);
Operation branches(std::string name, std::vector<Branch> list);
// One flag chooses: set -> ifSet, clear -> ifClear.
Operation twoWay(std::string name, int flag, Steps ifSet, Steps ifClear);
// Runs only while every condition holds, else `otherwise` (nothing by default).
Operation guarded(std::string name, std::vector<Cond> requires_, Steps steps, Steps otherwise = {});

// The escape: the five steps of GameEnding1 in the room's order, behind an optional guard.
struct Escape {
  std::string scene;
  float seconds;
  int sound;
  std::vector<int> order;  // 1 cleared flag, 2 fade, 3 sound, 4 global save, 5 remove
  std::optional<Cond> guard;
  Steps refused;  // what a refused escape does
};
Operation escape(int room, const Escape& e);

// Object fields a room declares beyond the common ones: audio sources or plain objects.
struct ExtraField {
  std::string name;
  bool audio;
};

struct RoomTable {
  int room;
  std::vector<ExtraField> extraFields;
  Steps onStart;
  std::vector<Operation> operations;  // besides the view and page setters, which come from the counts
};

// What is wrong with a table, one line per fault; empty when it is sound.
std::vector<std::string> check(const RoomTable& table);

// The rooms whose tables exist.
const std::vector<const RoomTable*>& roomTables();
const RoomTable* roomTable(int room);

const RoomTable& room2Table();

}  // namespace rooms
