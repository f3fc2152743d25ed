/*
 * Expands rows of number locks and timed animations into the steps and scripts of the core rules,
 * and checks the rows. The lock and timeline builders copy a base script, then replace its fields
 * and operations with the row's own. The check functions test the row itself, then pass the script
 * built from it to core::check. Timed steps are requested by operation name, so the names must
 * agree between the request and the declaration; stepName supplies both.
 */
#include "puzzles/data/tables.h"

#include <initializer_list>
#include <optional>
#include <string_view>

#include "core/flag_store.h"
#include "core/names.h"
#include "core/strips.h"

namespace puzzles {

using namespace core;

std::string dialStepName(const LockRow& row) {
  return row.dialStep == DialStep::L ? "ChangeButtonNumberL" : "ChangeButtonNumber";
}

std::string stepName(std::size_t index) { return "mo" + std::to_string(index + 1); }

namespace {

std::string kinko(int n) { return "kinko" + std::to_string(n); }

// The room of a class name No<RR><kind><N><tail> (RR 02 to 15, N 1 to 9: No02box1Answer), or
// none for a name of another form.
std::optional<int> classRoom(const std::string& name, std::initializer_list<std::string_view> kinds,
                             std::string_view tail) {
  core::NameReader r(name);
  if (!r.word("No")) return std::nullopt;
  const std::optional<int> room = r.digits(2);
  // No01box1Answer and No16box1Answer are both turned away here.
  if (!room || *room < 2 || *room > 15) return std::nullopt;
  bool kind = false;
  // The short circuit keeps word() from being called again once a kind has matched.
  for (std::string_view k : kinds) kind = kind || r.word(k);
  if (kind && r.number(1, 9) && r.word(tail) && r.end()) return room;
  return std::nullopt;
}

Steps resultSteps(const LockRow& row) {
  switch (row.result.kind) {
    case Result::Kind::View: return {view(row.result.a)};
    case Result::Kind::Page: return {page(row.result.a, row.result.b)};
    // Just the first view; the second, result.b, is shown by the last timed step.
    case Result::Kind::Safe: return {view(row.result.a)};
    case Result::Kind::None: return {};
  }
  return {};
}

// Amime2: the safe's five timed calls, by name, from the moment it is called.
Steps safeSequence() {
  Steps s;
  // With four objects this requests mo1 to mo4 after 1, 2, 3 and 4 seconds, and the line below
  // adds mo5 after 6. lockScript declares the steps themselves.
  for (int n = 1; n <= kSafeObjects; ++n) s.push_back(later(stepName(n - 1), static_cast<float>(n)));
  s.push_back(later(stepName(kSafeObjects), kSafeSecondView));
  return s;
}

// The two lists must be different objects, since insert cannot take its range from the vector it
// grows.
void append(Steps& to, const Steps& more) { to.insert(to.end(), more.begin(), more.end()); }

}  // namespace

// A safe's operation is named after its first view. lockScript declares a result operation just
// when this name is not empty.
std::string resultOperation(const LockRow& row) {
  switch (row.result.kind) {
    case Result::Kind::View:
    case Result::Kind::Safe: return viewSetterName(row.result.a);
    case Result::Kind::Page: return pageSetterName(row.result.a, row.result.b);
    case Result::Kind::None: return {};
  }
  return {};
}

// Sounds and flags are gathered first, so the cases differ only in how the groups are joined. With
// sound 3, flag 5 and view 8, Default gives sound, flag, view, and ResultFirst gives view, sound,
// flag.
Steps successSteps(const LockRow& row) {
  Steps sounds, flags, out;
  for (int s : row.sounds) sounds.push_back(sound(s));
  for (int f : row.flags) flags.push_back(set(f));
  switch (row.order) {
    case Order::Default:
      append(out, sounds);
      append(out, flags);
      append(out, resultSteps(row));
      break;
    case Order::ResultFirst:
      append(out, resultSteps(row));
      append(out, sounds);
      append(out, flags);
      break;
    case Order::Safe:
      append(out, flags);
      append(out, resultSteps(row));
      append(out, sounds);
      // The same list that the Amime2 operation holds, joined in place here instead of being
      // reached through that name.
      append(out, safeSequence());
      break;
  }
  return out;
}

Script lockScript(const LockRow& row, const Script& base) {
  Script s = base;
  s.fields.clear();
  s.operations.clear();
  const bool isSafe = row.result.kind == Result::Kind::Safe;
  if (isSafe)
    for (int n = 1; n <= kSafeObjects; ++n) s.fields.push_back({kinko(n)});
  // A page result uses the item strip and the other kinds the room strip, even None, which gets no
  // result operation.
  s.fields.push_back({row.result.kind == Result::Kind::Page ? "PanelItems" : "PanelRooms"});
  if (!resultOperation(row).empty()) {
    Operation result = always(resultOperation(row), resultSteps(row));
    // A safe's first view operation is public whatever the row says.
    result.isPublic = row.publicResult || isSafe;
    s.operations.push_back(std::move(result));
  }
  if (isSafe) {
    // The safe's second view, as an operation of its own; the first was added above, and mo5 shows
    // this same view.
    s.operations.push_back(always(viewSetterName(row.result.b), {view(row.result.b)}));
    s.operations.push_back(always("Amime2", safeSequence()));
    // Step moN hides kinkoN, so this loop, the field loop above and safeSequence() must all run
    // over the same count.
    for (int n = 1; n <= kSafeObjects; ++n) s.operations.push_back(timedStep(stepName(n - 1), {hide(kinko(n))}));
    s.operations.push_back(timedStep(stepName(kSafeObjects), {view(row.result.b)}));
  }
  return s;
}

Script answerScript(const LockRow& row, const Script& base) {
  Script s = lockScript(row, base);
  // The row's guard is not carried into this operation, so a check of the script sees the success
  // as unconditional.
  s.operations.push_back(always("AnswerButton", successSteps(row)));
  return s;
}

Script timelineScript(const Timeline& t, const Script& base) {
  Script s = base;
  s.fields = {{"PanelRooms"}};
  for (const std::string& p : t.props) s.fields.push_back({p});
  for (const ObjectField& f : t.extraFields) s.fields.push_back(f);
  s.operations.clear();

  Operation trigger{t.trigger, {}};
  for (const Cue& cue : t.cues) {
    // The immediate effects come first in the branch, ahead of any requests for timed steps.
    Branch b{cue.when, cue.now};
    // Each delay counts from the trigger, not from the step before: steps at 1 and 2.5 become mo1
    // after 1 second and mo2 after 2.5.
    if (cue.requestsSteps)
      for (std::size_t i = 0; i < t.steps.size(); ++i) b.steps.push_back(later(stepName(i), t.steps[i].at));
    trigger.branches.push_back(std::move(b));
  }
  s.operations.push_back(std::move(trigger));
  for (int v : t.views) s.operations.push_back(always(viewSetterName(v), {view(v)}));
  for (const Operation& op : t.extraOperations) s.operations.push_back(op);
  // Every step is declared, whether or not a cue requests it.
  for (std::size_t i = 0; i < t.steps.size(); ++i) s.operations.push_back(timedStep(stepName(i), t.steps[i].effects));
  return s;
}

// Faults are collected rather than stopping at the first, so one run reports all that these tests
// find in a row.
std::vector<std::string> check(const LockRow& row, const Script& base) {
  std::vector<std::string> faults;
  auto fault = [&](const std::string& what) { faults.push_back(row.name + ": " + what); };
  const std::optional<int> room = classRoom(row.name, {"box"}, "Answer");
  if (!room) fault("is not a lock class name");
  else if (*room != base.room) fault("is not a lock of room " + std::to_string(base.room));
  if (row.dials < 1) fault("needs at least one dial");
  if (row.values < 2) fault("a dial needs at least two values");
  // The cast makes the comparison signed, so a negative dial count is not turned into a huge one.
  if (static_cast<int>(row.code.size()) != row.dials)
    fault("the code has " + std::to_string(row.code.size()) + " digits for " + std::to_string(row.dials) + " dials");
  // With 5 values the digits 0 to 4 pass; a 5 could not be dialled, as the dial wraps from 4 to 0.
  for (int d : row.code)
    if (d < 0 || d >= row.values) fault("code digit " + std::to_string(d) + " is not below " + std::to_string(row.values));
  for (const Cond& c : row.guard)
    if (c.flag < 0 || c.flag >= kRoomFlags) fault("guard flag " + std::to_string(c.flag) + " is outside the room store");
  if (row.sounds.empty()) fault("a success plays at least one sound");
  // Kind and order must agree both ways: successSteps adds the timed requests by order, while
  // lockScript declares their steps by kind. A mismatch would request steps that are not declared,
  // or open a safe without starting its sequence.
  if (row.result.kind == Result::Kind::Safe && row.order != Order::Safe) fault("a safe opens in the safe's order");
  if (row.order == Order::Safe && row.result.kind != Result::Kind::Safe) fault("only a safe opens in the safe's order");

  // The script is built even from a row already found faulty, so the builders must accept bad
  // values without failing.
  for (std::string& f : core::check(answerScript(row, base), row.name)) faults.push_back(std::move(f));
  return faults;
}

std::vector<std::string> check(const Timeline& t, const Script& base) {
  std::vector<std::string> faults;
  // Both spellings, Anime and Amime, count as animation class names.
  const std::optional<int> room = classRoom(t.name, {"Anime", "Amime"}, "");
  if (!room)
    faults.push_back(t.name + ": is not an animation class name");
  else if (*room != base.room)
    faults.push_back(t.name + ": is not an animation of room " + std::to_string(base.room));
  if (t.trigger.empty()) faults.push_back(t.name + ": has no trigger");
  // Without a cue the trigger would be declared with no branches, and setting it off would change
  // nothing.
  if (t.cues.empty()) faults.push_back(t.name + ": its trigger has no branch");
  for (std::string& f : core::check(timelineScript(t, base), t.name)) faults.push_back(std::move(f));
  return faults;
}

}  // namespace puzzles
