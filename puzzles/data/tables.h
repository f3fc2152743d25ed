#pragma once
// The puzzles of a room as data: its number locks and its timed animations. Each row is kept
// with its room's data (rooms/data/roomNN.cpp) and read by one component of its kind.
#include <string>
#include <vector>

#include "core/rules.h"

namespace puzzles {

using core::Cond;
using core::Steps;

// ---- number locks (No02box1Answer .. No15box3Answer)

// Where a lock's success leads.
struct Result {
  enum class Kind { View, Page, None, Safe };
  Kind kind = Kind::None;
  int a = 0;  // view n; the page's item; the safe's view at success
  int b = 0;  // the page; the safe's view six seconds later
};
constexpr Result toView(int n) { return {Result::Kind::View, n, 0}; }
constexpr Result toPage(int item, int page) { return {Result::Kind::Page, item, page}; }
constexpr Result noMove() { return {Result::Kind::None, 0, 0}; }
// The opening sequence of the safes: view `now` at success, view `after` six seconds later.
constexpr Result safe(int now, int after) { return {Result::Kind::Safe, now, after}; }

// The order of a success. Default: the sounds, the flags, the result. ResultFirst: the result,
// then the sounds. Safe: the flags, the view, the sounds, then the sequence.
enum class Order { Default, ResultFirst, Safe };

enum class DialStep { Plain, L };  // ChangeButtonNumber, or ChangeButtonNumberL in six locks

// One row of the lock table. Rows name their fields and leave out those that keep their
// defaults.
struct LockRow {
  std::string name;              // No02box1Answer
  int dials;                     // D: PushBotton1 .. PushBottonD
  int values;                    // V: every dial runs 0 .. V-1 and wraps
  std::vector<int> code;         // dial 1 first
  std::vector<Cond> guard = {};  // refused unless these hold, read in this order
  std::vector<int> flags = {};   // set on success, in this order
  std::vector<int> sounds;       // played on success, in this order
  Result result;
  Order order = Order::Default;
  DialStep dialStep = DialStep::Plain;
  bool publicResult = false;  // the scene may bind the result operation itself
};

// The four objects a safe hides, one a second, before its second view.
inline constexpr int kSafeObjects = 4;
inline constexpr float kSafeSecondView = 6;

std::string dialStepName(const LockRow& row);         // ChangeButtonNumber(L)
std::string resultOperation(const LockRow& row);      // STAGE008, ITEM7_3; empty for none
// The lock's success, in its row's order.
Steps successSteps(const LockRow& row);
// The lock's scripted part: its strip (PanelRooms, or PanelItems for a page result), the
// safe's kinko1..kinko4, its result operations and the safe's Amime2 and mo1..mo5. `base`
// gives the room and its counts.
core::Script lockScript(const LockRow& row, const core::Script& base);
// The same with the success as an operation AnswerButton, for checks that read what any
// press on the lock can do.
core::Script answerScript(const LockRow& row, const core::Script& base);

// ---- timed animations (No07Anime1 .. No15Anime2)

// One branch of a trigger: the conditions, the immediate effects in order, and whether the
// steps are then requested.
struct Cue {
  std::vector<Cond> when = {};  // none: always
  Steps now = {};
  bool requestsSteps = true;
};

// One timed step mo1, mo2, ..: its delay from the trigger and its effects in order.
struct Timed {
  float at;
  Steps effects;
};

// One animation; rows name their fields, as lock rows do.
struct Timeline {
  std::string name;                 // No07Anime1
  std::string trigger;              // Anime1, Anime2 or Amime1
  std::vector<std::string> props;   // bed1 .., Race1 ..: the objects the steps hide
  std::vector<int> views;           // the class's public view operations
  std::vector<Cue> cues;            // tried in order; none holding changes nothing
  std::vector<Timed> steps;         // mo1 first
  std::vector<core::ObjectField> extraFields = {};    // Taki_BGM
  std::vector<core::Operation> extraOperations = {};  // BgmPlay, BgmStop, GdSave
};

std::string stepName(std::size_t index);  // mo1 for 0
core::Script timelineScript(const Timeline& t, const core::Script& base);

// ---- checks, one line per fault; empty when sound

std::vector<std::string> check(const LockRow& row, const core::Script& base);
std::vector<std::string> check(const Timeline& t, const core::Script& base);

}  // namespace puzzles
