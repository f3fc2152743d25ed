// The number locks through the real component, each room's puzzles alone in a scene.
#include "core/names.h"
#include "puzzle_support.h"
#include "rooms/data/room.h"

using namespace testing_support;

namespace {

using core::Cond;
using core::off;
using core::on;

class Locks : public PuzzleTest {};

// Runs the path of one lock end to end on literal values, without the table. The longer checks
// below repeat the same steps for each row.
TEST_F(Locks, TheFirstLockOfRoomTwoOpensOnItsCodeAndRefusesOneDigitOff) {
  enterPuzzles(2);
  dialIn("No02box1Answer", {8, 6, 9, 3});
  // One sound per press: 8 + 6 + 9 + 3 = 26. Reading the sounds also empties the list, so the next
  // check sees the answer's sound alone.
  EXPECT_EQ(sounds().size(), 26u);
  EXPECT_EQ(dials("No02box1Answer"), (std::vector<int>{8, 6, 9, 3}));
  EXPECT_EQ(picture("No02box1Answer", 3), "9");
  ASSERT_TRUE(call("No02box1Answer", "AnswerButton"));
  EXPECT_EQ(sounds(), std::vector<std::string>{"se04"});
  EXPECT_EQ(view(), 8);
  // Moves the strip away from view 8, where the success left it. A refused answer that still
  // changed the view would otherwise go unnoticed.
  showView(1);
  // Dial 4 goes from 3 to 4, so the dials read 8 6 9 4 and the answer below must be refused.
  ASSERT_TRUE(call("No02box1Answer", "PushBotton4"));
  ASSERT_TRUE(call("No02box1Answer", "AnswerButton"));
  EXPECT_EQ(sounds(), (std::vector<std::string>{"se03", "se05"}));
  EXPECT_EQ(view(), 1);
}

// ---- every lock of the game, written out here apart from the rooms' data so a slip in either shows

enum class Goes { View, Page, None, Safe };
// The sequence in which a success runs its steps. RunsItsSuccessInItsRowsOrder tells the three
// apart by breaking one step and looking at what ran before it.
enum class Order { Default, ResultFirst, Safe };

// What a success does to the strips. The kind decides which other fields count: a View reads only
// view, a Page only x, a Safe both view and after, and None reads nothing.
struct Want {
  Goes kind;
  int view = 0;      // view n; the safe's view at success
  float x = 0;       // the close-up strip's x for a page
  int after = 0;     // the safe's view six seconds later
};
Want toView(int n) { return {Goes::View, n}; }
Want toPageAt(float x) { return {Goes::Page, 0, x}; }
Want nothing() { return {Goes::None}; }
// The 0 in third place fills x, which a safe does not use, so that the last value lands in after.
Want safeSequence(int now, int after) { return {Goes::Safe, now, 0, after}; }

// The rows of the table fill this by position, so a new field belongs at the end, with a default.
// To reach dialStepL a row must also spell out its order, as No12box3Answer does with
// Order::Default.
struct Row {
  std::string name;
  int room, dials, values;
  std::vector<int> code;
  std::vector<Cond> guard;  // refused unless, in the table's order
  std::vector<int> flags;   // set on success, in order
  // Clip numbers, turned into names by clip(): {4, 51} is compared with "se04", "se51".
  std::vector<int> sounds;  // in the order played
  Want result;
  Order order = Order::Default;
  bool dialStepL = false;    // ChangeButtonNumberL
  // Whether the operation that moves the strip is declared public. It is compared only for rows
  // whose result is a view.
  bool publicResult = false;
};

// Rows print as their lock in test names and failures.
void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

// A function-local static, so the rows exist whenever they are first asked for, including while
// the parameterised tests are being registered. References to its rows stay valid for the whole
// run. Within a room the rows must stand in the same order as in the room's data, since the names
// are compared as lists.
const std::vector<Row>& table() {
  static const std::vector<Row> rows{
      {"No02box1Answer", 2, 4, 10, {8, 6, 9, 3}, {}, {}, {4}, toView(8)},
      {"No02box2Answer", 2, 4, 5, {2, 1, 3, 4}, {off(81)}, {}, {4}, toView(42)},
      {"No02box3Answer", 2, 3, 10, {2, 5, 7}, {off(84)}, {}, {4}, toView(44)},
      {"No03box1Answer", 3, 4, 10, {0, 7, 3, 8}, {}, {}, {4}, toView(8)},
      {"No03box2Answer", 3, 3, 10, {3, 5, 8}, {on(106), off(78)}, {}, {4}, toView(39)},
      {"No04box1Answer", 4, 3, 9, {8, 3, 6}, {on(106)}, {}, {4}, toView(12)},
      {"No04box2Answer", 4, 4, 10, {6, 2, 0, 9}, {on(105)}, {}, {4}, toView(16)},
      {"No04box3Answer", 4, 3, 10, {7, 3, 8}, {on(108)}, {}, {4}, toView(24)},
      {"No04box4Answer", 4, 3, 10, {3, 6, 8}, {on(107), off(79)}, {}, {4}, toView(39)},
      {"No04box5Answer", 4, 3, 6, {2, 5, 3}, {off(85)}, {}, {4}, toView(41)},
      {"No05box1Answer", 5, 3, 10, {7, 7, 7}, {}, {}, {4}, toView(22)},
      {"No05box2Answer", 5, 3, 10, {5, 4, 9}, {}, {}, {4}, toView(46)},
      {"No05box3Answer", 5, 12, 2, {1, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0}, {}, {}, {4}, toView(52)},
      {"No06box1Answer", 6, 3, 8, {4, 2, 7}, {}, {110}, {4}, toView(22)},
      {"No06box2Answer", 6, 3, 10, {2, 1, 0}, {off(2)}, {}, {4}, toView(31)},
      {"No06box3Answer", 6, 3, 10, {2, 9, 4}, {on(107), off(1)}, {}, {4}, toView(33)},
      {"No07box1Answer", 7, 3, 10, {1, 8, 5}, {}, {}, {4}, toView(48)},
      {"No07box2Answer", 7, 3, 10, {6, 4, 2}, {on(86)}, {}, {4}, toView(53)},
      {"No08box1Answer", 8, 3, 10, {3, 6, 4}, {off(81)}, {}, {4}, toView(29)},
      {"No09box1Answer", 9, 4, 10, {8, 7, 1, 9}, {off(83), on(122)}, {}, {4}, toView(33)},
      {"No09box2Answer", 9, 4, 10, {9, 6, 5, 8}, {off(107)}, {107, 108}, {4, 51}, toView(56)},
      {"No09box3Answer", 9, 4, 10, {7, 1, 2, 9}, {}, {}, {4}, toView(72)},
      {"No09box4Answer", 9, 4, 10, {8, 3, 4, 2}, {on(115)}, {}, {4}, toView(75)},
      {"No10box1Answer", 10, 4, 6, {5, 1, 3, 4}, {}, {}, {4}, toView(15)},
      {"No10box2Answer", 10, 4, 10, {1, 8, 6, 7}, {on(107)}, {}, {4}, toView(19)},
      {"No10box3Answer", 10, 4, 10, {4, 7, 2, 6}, {on(109)}, {113}, {4}, toView(26)},
      {"No10box4Answer", 10, 3, 7, {6, 4, 1}, {}, {}, {4}, toView(61)},
      // Close-up page 20 of room 11: x = +2500 x 20.
      {"No11box1Answer", 11, 3, 10, {9, 2, 5}, {on(116)}, {}, {4}, toPageAt(50000)},
      {"No11box2Answer", 11, 4, 10, {7, 6, 5, 4}, {on(118)}, {}, {4}, toView(27), Order::Default, false, true},
      {"No11box3Answer", 11, 4, 10, {3, 6, 5, 2}, {on(110)}, {}, {4}, toView(49)},
      {"No11box4Answer", 11, 4, 10, {5, 4, 7, 6}, {}, {119}, {4}, toView(74)},
      {"No12box1Answer", 12, 3, 8, {4, 2, 7}, {off(112)}, {112}, {4, 51}, safeSequence(4, 3), Order::Safe},
      {"No12box2Answer", 12, 3, 10, {4, 8, 5}, {on(85), off(124)}, {124}, {4}, nothing()},
      {"No12box3Answer", 12, 4, 5, {4, 1, 3, 2}, {}, {}, {4}, toView(48), Order::Default, true},
      {"No13box1Answer", 13, 4, 10, {1, 6, 9, 5}, {off(79)}, {}, {4}, toView(24)},
      {"No13box2Answer", 13, 4, 10, {5, 8, 3, 1}, {}, {}, {4}, toView(31), Order::Default, true},
      {"No13box3Answer", 13, 3, 10, {3, 7, 1}, {}, {}, {4}, toView(37), Order::Default, true},
      {"No13box4Answer", 13, 3, 10, {8, 2, 6}, {off(86)}, {106}, {4, 51}, safeSequence(62, 63), Order::Safe},
      {"No14box1Answer", 14, 3, 6, {3, 5, 2}, {on(109)}, {}, {5, 4}, toView(30)},
      {"No14box2Answer", 14, 3, 10, {5, 5, 5}, {on(110)}, {}, {4}, toView(33), Order::Default, true},
      {"No14box3Answer", 14, 4, 10, {3, 8, 2, 2}, {on(111)}, {122}, {4}, toView(42), Order::Default, true},
      {"No14box4Answer", 14, 3, 10, {8, 7, 3}, {on(121)}, {}, {4}, toView(46), Order::ResultFirst, false, true},
      {"No15box1Answer", 15, 4, 5, {1, 3, 2, 4}, {}, {}, {5, 4}, toView(8)},
      {"No15box2Answer", 15, 4, 10, {2, 1, 2, 5}, {}, {}, {4, 5}, toView(22), Order::Default, true},
      {"No15box3Answer", 15, 4, 6, {5, 3, 2, 4}, {on(80)}, {}, {4}, toView(27), Order::ResultFirst, false, true},
  };
  return rows;
}

// Returns a reference into the static table, so callers may keep it. A misspelt name throws and
// fails the test rather than handing back some default row.
const Row& row(const std::string& name) {
  for (const Row& r : table())
    if (r.name == name) return r;
  throw std::runtime_error("no row " + name);
}

// Pads to two digits: 4 gives "se04", 51 gives "se51".
std::string clip(int n) { return std::string("se") + (n < 10 ? "0" : "") + std::to_string(n); }
std::vector<std::string> clips(const std::vector<int>& numbers) {
  std::vector<std::string> out;
  for (int n : numbers) out.push_back(clip(n));
  return out;
}
// A count of 0 gives an empty list.
std::vector<std::string> times(int n, const std::string& s) { return std::vector<std::string>(static_cast<std::size_t>(n), s); }

// Whether the lock's own success sets a flag that its guard needs clear.
bool opensOnce(const Row& r) {
  // Looks for a flag that the guard wants clear and the success sets. No12box1Answer needs 112
  // clear and sets 112, so it opens once. No13box4Answer needs 86 clear but sets 106, so it can
  // open again.
  for (const Cond& c : r.guard)
    for (int f : r.flags)
      if (!c.set && c.flag == f) return true;
  return false;
}

// Compares both ways: a lock missing from the table and one missing from the rooms' data each
// fail.
TEST(LockTable, TheRoomsDataHoldsExactlyTheseLocks) {
  // The loop below looks only at the rooms listed in perRoom. The total, which is the sum of those
  // counts, catches a row filed under any other room.
  EXPECT_EQ(table().size(), 45u);
  const std::map<int, std::size_t> perRoom{{2, 3}, {3, 2}, {4, 5},  {5, 3},  {6, 3},  {7, 2},  {8, 1},
                                           {9, 4}, {10, 4}, {11, 4}, {12, 3}, {13, 4}, {14, 4}, {15, 3}};
  for (const auto& [room, count] : perRoom) {
    std::vector<std::string> want, have;
    for (const Row& r : table())
      if (r.room == room) want.push_back(r.name);
    for (const puzzles::LockRow& l : rooms::roomData(room).locks) have.push_back(l.name);
    EXPECT_EQ(want.size(), count) << "room " << room;
    // An ordered comparison, so two locks swapped in the data fail even though the counts agree.
    EXPECT_EQ(have, want) << "room " << room;
  }
}

// ---- one lock, row by row, through the real component

class LockRows : public PuzzleTest, public ::testing::WithParamInterface<Row> {
 protected:
  // Returns a copy, so a result taken before an answer is a snapshot that can be compared with the
  // store afterwards.
  std::vector<bool> allFlags() { return core::roomStore(room_).flags; }
  // Asserts only that the operation could be called. Refused answers, and answers that end in a
  // logged error, go through here as well, so the outcome has to be checked separately.
  void answer(const Row& r) { ASSERT_TRUE(call(r.name, "AnswerButton")); }
  // Takes the dial counted from 0, as in the code and the dials list, while the operations count
  // from 1: dial 0 presses PushBotton1.
  void push(const Row& r, int dial, int times = 1) {
    for (int i = 0; i < times; ++i) ASSERT_TRUE(call(r.name, "PushBotton" + std::to_string(dial + 1)));
  }
  // Sets every guard flag to the value it needs.
  void holdGuard(const Row& r) {
    for (const Cond& c : r.guard) setFlag(c.flag, c.set);
  }
  // Counts the timed calls still waiting in the whole engine, not those of one lock. Tests that
  // may start with calls waiting therefore compare against an earlier count.
  std::size_t pending() { return gameHost().engine().pendingCallCount(); }

  // A refusal: sound 5 and nothing else.
  void expectRefused(const Row& r, const std::string& why) {
    SCOPED_TRACE(why);
    // Everything a success could change is recorded before the answer, so a partly run success
    // shows up even when the refusal sound is right. The sounds must have been emptied by the
    // caller.
    const std::vector<bool> before = allFlags();
    const int v = view();
    const float x = closeUpX();
    const std::vector<int> d = dials(r.name);
    const std::size_t calls = pending();
    answer(r);
    EXPECT_EQ(sounds(), std::vector<std::string>{"se05"});
    EXPECT_EQ(allFlags(), before);
    EXPECT_EQ(view(), v);
    EXPECT_EQ(closeUpX(), x);
    EXPECT_EQ(dials(r.name), d);
    EXPECT_EQ(pending(), calls);
  }

  // A success: the row's sounds in order, its flags and nothing else, its result.
  void expectOpened(const Row& r, const std::string& why) {
    SCOPED_TRACE(why);
    // Starts from the store as it is, so flags set earlier must survive and a second success,
    // whose flags are already set, is held to the same rule.
    std::vector<bool> want = allFlags();
    for (int f : r.flags) want[static_cast<std::size_t>(f)] = true;
    const int v = view();
    const float x = closeUpX();
    const std::size_t calls = pending();
    answer(r);
    EXPECT_EQ(sounds(), clips(r.sounds));
    EXPECT_EQ(allFlags(), want);
    switch (r.result.kind) {
      case Goes::View:
        EXPECT_EQ(view(), r.result.view);
        EXPECT_EQ(closeUpX(), x);
        break;
      case Goes::Page:
        EXPECT_EQ(closeUpX(), r.result.x);
        EXPECT_EQ(view(), v);
        break;
      case Goes::None:
        EXPECT_EQ(view(), v);
        EXPECT_EQ(closeUpX(), x);
        break;
      case Goes::Safe:
        EXPECT_EQ(view(), r.result.view);
        EXPECT_EQ(closeUpX(), x);
        // A safe queues its five timed steps, mo1 to mo5, at once. The comparison is relative
        // because a repeated answer can come while an earlier run is still waiting.
        EXPECT_EQ(pending(), calls + 5);
        break;
    }
    // Opening must not reset the dials: they still show the code, which the repeated answers in
    // the tests depend on.
    EXPECT_EQ(dials(r.name), r.code);
  }

  // Reloads the room's scene on a cleared store, with the guard held and the code dialled.
  void freshWithCode(const Row& r) {
    // The order matters. Loading sets room_, which holdGuard needs to reach the right store; the
    // reset comes before the guard, or it would wipe the guard's flags; the last call drops the
    // dialling sounds.
    enterPuzzles(r.room);
    core::roomStore(r.room).ResetFlags();
    holdGuard(r);
    dialIn(r.name, r.code);
    sounds();
  }
};

// One long pass per lock on a single loaded scene. Each stage starts from the dials and flags the
// stage before it left, so stages cannot be reordered freely.
TEST_P(LockRows, RefusesOpensAndKeepsItsDials) {
  const Row& r = GetParam();
  enterPuzzles(r.room);
  // Ends the test here if the lock is not found, because dials() uses the lock without checking
  // for null.
  ASSERT_NE(lock(r.name), nullptr);

  // Fresh: every dial at 0 showing picture 0; the answer at once refuses.
  EXPECT_EQ(dials(r.name), std::vector<int>(static_cast<std::size_t>(r.dials), 0));
  for (int d = 1; d <= r.dials; ++d) EXPECT_EQ(picture(r.name, d), "0") << "dial " << d;
  expectRefused(r, "all dials at 0");

  // A dial runs 0 .. V-1, showing each value's picture, and wraps to 0.
  for (int v = 1; v < r.values; ++v) {
    // Dial 1 starts at 0 and the press comes before the check, so the first pass expects 1 and the
    // last expects V-1.
    push(r, 0);
    EXPECT_EQ(dials(r.name)[0], v);
    EXPECT_EQ(picture(r.name, 1), std::to_string(v));
  }
  // The press that wraps, from V-1 back to 0.
  push(r, 0);
  EXPECT_EQ(dials(r.name)[0], 0);
  EXPECT_EQ(picture(r.name, 1), "0");
  // The loop made V-1 presses and the wrap one more. With ten values that is 9 + 1 = 10 sounds.
  EXPECT_EQ(sounds(), times(r.values, "se03"));

  // With the guard held, each dial one step off the code refuses.
  holdGuard(r);
  dialIn(r.name, r.code);
  int presses = 0;
  // The dials stood at 0, so reaching the code takes as many presses as the sum of its digits: 0 7
  // 3 8 takes 18.
  for (int c : r.code) presses += c;
  EXPECT_EQ(sounds(), times(presses, "se03"));
  // The guard holds and the other dials are right, so the one moved dial is the only possible
  // reason for each refusal.
  for (int d = 0; d < r.dials; ++d) {
    push(r, d);
    // The remainder covers a digit already at the top: with ten values, a code digit 9 moves to 0.
    EXPECT_EQ(dials(r.name)[static_cast<std::size_t>(d)], (r.code[static_cast<std::size_t>(d)] + 1) % r.values);
    EXPECT_EQ(picture(r.name, d + 1), std::to_string((r.code[static_cast<std::size_t>(d)] + 1) % r.values));
    sounds();
    expectRefused(r, "dial " + std::to_string(d + 1) + " one off");
    // One press has been made, so V-1 more complete the circle and put the dial back on its code
    // digit. With ten values, 9 goes to 0 and nine further presses return it to 9.
    push(r, d, r.values - 1);
    sounds();
  }
  // Stops the test if a dial did not come back, since all the checks below take it that the code
  // is showing.
  ASSERT_EQ(dials(r.name), r.code);

  // Each guard condition failing alone refuses the right code.
  for (std::size_t i = 0; i < r.guard.size(); ++i) {
    // Restores the flag that the previous pass turned over, so exactly one condition is wrong at a
    // time.
    holdGuard(r);
    setFlag(r.guard[i].flag, !r.guard[i].set);
    expectRefused(r, "guard flag " + std::to_string(r.guard[i].flag) + " wrong");
  }
  // Once the guard holds, the same dials open it, none touched.
  holdGuard(r);
  // No row of the table opens onto view 1, so a success that fails to move the strip cannot pass
  // by standing there already.
  showView(1);
  expectOpened(r, "first success");

  // The dials keep their values across a view change.
  showView(2);
  EXPECT_EQ(dials(r.name), r.code);
  for (int d = 1; d <= r.dials; ++d)
    EXPECT_EQ(picture(r.name, d), std::to_string(r.code[static_cast<std::size_t>(d - 1)]));

  // Again: once-only locks refuse; the others open again.
  if (opensOnce(r)) {
    // The first success set the flag that the guard needs clear, so the same dials are now
    // refused. Asking twice shows that a refusal does not undo that.
    expectRefused(r, "second answer of a once-only lock");
    expectRefused(r, "third answer of a once-only lock");
  } else {
    // Opens again from view 2. For No13box4Answer this queues five more steps while the first five
    // still wait.
    expectOpened(r, "second success");
  }

  if (r.result.kind == Goes::Safe) {
    // The last step of a safe comes 6 s after the answer and no time passed between the answers
    // above, so this wait finishes every run that was started.
    wait(6.5);
    EXPECT_EQ(view(), r.result.after);
    for (int k = 1; k <= 4; ++k) EXPECT_FALSE(shown(r.name + "/kinko" + std::to_string(k))) << k;
  }
}

// The order of the success steps, seen by failing one step: a step that fails ends the call,
// so what ran before it stands and what comes after it does not.
TEST_P(LockRows, RunsItsSuccessInItsRowsOrder) {
  // Two breakages together fix the order. Removing the strip shows what runs before the move;
  // removing the sound player shows what runs before the sounds.
  const Row& r = GetParam();
  // The strip the row's result moves, which is the one to remove.
  const std::string strip = r.result.kind == Goes::Page ? "Items/PanelItems" : "Rooms/PanelRooms";
  // The store with the guard held, and with the row's flags set as well.
  std::vector<bool> held(core::kRoomFlags, false);
  // Built from nothing rather than read from the store, which works because freshWithCode clears
  // the store before setting the guard.
  for (const Cond& c : r.guard) held[static_cast<std::size_t>(c.flag)] = c.set;
  std::vector<bool> flagged = held;
  for (int f : r.flags) flagged[static_cast<std::size_t>(f)] = true;

  // A lock without a result moves no strip, so there is nothing to take away. It still goes
  // through the second half below.
  if (r.result.kind != Goes::None) {
    SCOPED_TRACE("the strip is gone");
    room_ = r.room;
    freshWithCode(r);
    const std::size_t calls = pending();
    // Removed after loading and dialling, so the answer is the first step to miss it. The view
    // cannot be read from here on, since view() reads this same object.
    platform::Obj::find(strip).destroy();
    platform::LogCapture logs;
    answer(r);
    // The call must have ended in an error. Without this check, a lock that quietly skipped the
    // missing strip would look the same as one that stopped there.
    EXPECT_TRUE(logs.contains(r.name + ".AnswerButton")) << "no error logged";
    switch (r.order) {
      case Order::Default:  // the sounds, the flags, then the result
        EXPECT_EQ(sounds(), clips(r.sounds));
        EXPECT_EQ(allFlags(), flagged);
        break;
      case Order::ResultFirst:  // the result, then the sounds
        EXPECT_EQ(sounds(), std::vector<std::string>{});
        EXPECT_EQ(allFlags(), flagged);  // these rows set none
        break;
      case Order::Safe:  // the flag, the view, the sounds, the sequence
        // The flag is set but neither the sounds nor the timed steps have started, so both come
        // after the view change that failed.
        EXPECT_EQ(sounds(), std::vector<std::string>{});
        EXPECT_EQ(allFlags(), flagged);
        EXPECT_EQ(pending(), calls);
        break;
    }
  }
  {
    // Loads the scene again, which brings back the strip removed above and sets the dials to 0
    // before the code is dialled.
    SCOPED_TRACE("the sound player is gone");
    room_ = r.room;
    freshWithCode(r);
    const std::size_t calls = pending();
    const float x = closeUpX();
    platform::Obj::find("SoundEffects").destroy();
    platform::LogCapture logs;
    answer(r);
    EXPECT_TRUE(logs.contains(r.name + ".AnswerButton")) << "no error logged";
    EXPECT_EQ(sounds(), std::vector<std::string>{});
    switch (r.order) {
      case Order::Default:  // nothing after the first sound
        // Only the guard's flags are set. Together with the first half this gives the full order:
        // sounds, then flags, then the result.
        EXPECT_EQ(allFlags(), held);
        EXPECT_EQ(view(), 1);
        EXPECT_EQ(closeUpX(), x);
        break;
      case Order::ResultFirst:
        // The strip has already moved when the sound fails, so the result ran first.
        EXPECT_EQ(view(), r.result.view);
        break;
      case Order::Safe:
        EXPECT_EQ(allFlags(), flagged);
        EXPECT_EQ(view(), r.result.view);
        // No timed step is waiting, so the sequence is queued after the sounds, as the last part
        // of the answer.
        EXPECT_EQ(pending(), calls);
        break;
    }
  }
}

// Makes one instance of both LockRows tests for each row and names it after the lock. Those names
// must be unique and may hold only characters that a test name allows.
INSTANTIATE_TEST_SUITE_P(EveryLock, LockRows, ::testing::ValuesIn(table()),
                         [](const ::testing::TestParamInfo<Row>& p) { return p.param.name; });

// ---- what the registered classes declare

TEST(LockTypes, DeclareTheirFieldsAndOperationsAsTheTableSays) {
  // This test loads no scene, so it fills the type registry itself before looking anything up.
  game::registerAllTypes();
  for (const Row& r : table()) {
    SCOPED_TRACE(r.name);
    const platform::TypeInfo* t = platform::TypeRegistry::global().find(r.name);
    ASSERT_NE(t, nullptr);

    std::vector<std::string> fields, want;
    for (const platform::FieldInfo& f : t->fields) fields.push_back(f.name);
    // The expected list is in declaration order, with a safe's four parts before the fields that
    // the locks share. Fields in another order fail.
    if (r.result.kind == Goes::Safe) want = {"kinko1", "kinko2", "kinko3", "kinko4"};
    want.push_back(r.result.kind == Goes::Page ? "PanelItems" : "PanelRooms");
    want.push_back("boxButton");
    want.push_back("boxPicture");
    EXPECT_EQ(fields, want);
    ASSERT_NE(t->field("boxButton"), nullptr);
    // The smallest list a scene may give: one entry per dial here, one per value for boxPicture
    // below. The LockScenes tests check that loading enforces both.
    EXPECT_EQ(t->field("boxButton")->minItems, static_cast<std::size_t>(r.dials));
    EXPECT_EQ(t->field("boxButton")->needs, platform::Needs::Image);
    ASSERT_NE(t->field("boxPicture"), nullptr);
    EXPECT_EQ(t->field("boxPicture")->minItems, static_cast<std::size_t>(r.values));

    // Public: the dial buttons, the answer, and what the table makes public.
    auto isPublic = [&](const std::string& op) {
      const platform::OpInfo* o = t->op(op);
      return o && o->isPublic;
    };
    auto isPrivate = [&](const std::string& op) {
      const platform::OpInfo* o = t->op(op);
      return o && !o->isPublic;
    };
    for (int d = 1; d <= r.dials; ++d) EXPECT_TRUE(isPublic("PushBotton" + std::to_string(d))) << d;
    // One number past the last dial must not exist: a lock of three dials has no PushBotton4.
    EXPECT_EQ(t->op("PushBotton" + std::to_string(r.dials + 1)), nullptr);
    EXPECT_TRUE(isPublic("AnswerButton"));
    const std::string step = r.dialStepL ? "ChangeButtonNumberL" : "ChangeButtonNumber";
    const std::string other = r.dialStepL ? "ChangeButtonNumber" : "ChangeButtonNumberL";
    EXPECT_TRUE(isPrivate(step)) << step;
    EXPECT_EQ(t->op(other), nullptr) << other;
    // The checks above record a failure and go on, so a missing operation must not be dereferenced
    // here.
    if (t->op(step)) {
      EXPECT_EQ(t->op(step)->arg, platform::ArgKind::Int);
    }

    switch (r.result.kind) {
      case Goes::View:
        EXPECT_EQ(isPublic(core::viewSetterName(r.result.view)), r.publicResult);
        // isPublic is false both for a private operation and for a missing one. This line tells
        // them apart when the row expects a private one.
        EXPECT_NE(t->op(core::viewSetterName(r.result.view)), nullptr);
        break;
      case Goes::Page: EXPECT_TRUE(isPrivate("ITEM7_3")); break;
      case Goes::None: break;
      case Goes::Safe:
        EXPECT_TRUE(isPublic("Amime2"));
        EXPECT_TRUE(isPublic(core::viewSetterName(r.result.view)));
        EXPECT_TRUE(isPublic(core::viewSetterName(r.result.after)));
        for (int m = 1; m <= 5; ++m) EXPECT_TRUE(isPrivate("mo" + std::to_string(m))) << m;
        break;
    }
    // Nothing else: the dial buttons, the dial step, the answer, the result and the safe's.
    std::size_t ops = static_cast<std::size_t>(r.dials) + 2;
    if (r.result.kind == Goes::View || r.result.kind == Goes::Page) ops += 1;
    // Amime2, the two view setters and the five timed steps. A safe with three dials comes to 3 +
    // 2 + 8 = 13.
    if (r.result.kind == Goes::Safe) ops += 1 + 1 + 1 + 5;
    // The checks by name cannot see an operation that nobody asked about; the total can.
    EXPECT_EQ(t->ops.size(), ops);
  }
}

// ---- the lock check, as at registration

TEST(LockCheck, FindsNothingWrongInAnyRoomsLocks) {
  for (const rooms::RoomData* room : rooms::allRooms())
    for (const puzzles::LockRow& l : room->locks) EXPECT_EQ(puzzles::check(l, room->base()), std::vector<std::string>{});
}

// One way to damage a good row, and the full list of messages it must give, in order. The room is
// the one the row is checked against.
struct Faulty {
  std::string what;
  int room;
  std::function<void(puzzles::LockRow&)> spoil;
  std::vector<std::string> faults;
};

TEST(LockCheck, NamesEachFaultOfARow) {
  using puzzles::LockRow;
  // Each change also adjusts whatever else would raise a message of its own. With no dials the
  // code is emptied, so its length still agrees, and with one value the code is all 0, since 0 is
  // below 1.
  const std::vector<Faulty> cases{
      {"a digit at V", 2, [](LockRow& l) { l.code = {8, 6, 10, 3}; },
       {"No02box1Answer: code digit 10 is not below 10"}},
      {"a digit below 0", 2, [](LockRow& l) { l.code = {8, 6, 9, -1}; },
       {"No02box1Answer: code digit -1 is not below 10"}},
      {"a digit at V of five", 2, [](LockRow& l) { l.values = 5; l.code = {2, 1, 3, 5}; },
       {"No02box1Answer: code digit 5 is not below 5"}},
      {"a code short of D", 2, [](LockRow& l) { l.code = {8, 6, 9}; },
       {"No02box1Answer: the code has 3 digits for 4 dials"}},
      {"no dials", 2, [](LockRow& l) { l.dials = 0; l.code = {}; },
       {"No02box1Answer: needs at least one dial"}},
      {"one value", 2, [](LockRow& l) { l.values = 1; l.code = {0, 0, 0, 0}; },
       {"No02box1Answer: a dial needs at least two values"}},
      {"a guard flag past the store", 2, [](LockRow& l) { l.guard = {off(core::kRoomFlags)}; },
       {"No02box1Answer: guard flag 256 is outside the room store"}},
      {"a guard flag below 0", 2, [](LockRow& l) { l.guard = {on(81), on(-1)}; },
       {"No02box1Answer: guard flag -1 is outside the room store"}},
      {"a success flag past the store", 2, [](LockRow& l) { l.flags = {300}; },
       {"No02box1Answer AnswerButton: flag 300 is outside the room store"}},
      {"a view past the room's count", 2, [](LockRow& l) { l.result = puzzles::toView(121); },
       {"No02box1Answer STAGE121: view 121 is beyond the room's 120",
        "No02box1Answer AnswerButton: view 121 is beyond the room's 120"}},
      {"view 0", 12, [](LockRow& l) { l.name = "No12box3Answer"; l.result = puzzles::toView(0); },
       {"No12box3Answer STAGE000: view 0 is beyond the room's 59",
        "No12box3Answer AnswerButton: view 0 is beyond the room's 59"}},
      {"a safe's second view past the count", 12,
       [](LockRow& l) {
         // The case is checked against room 12, so the lock needs a name from that room, or the
         // wrong-room message would join the list.
         l.name = "No12box1Answer";
         // View 4 is within the room's 59 and 60 is not. The bad view is named twice, once for its
         // setter and once for mo5, the step that goes there.
         l.result = puzzles::safe(4, 60);
         // A safe in any other order is a fault of its own, so the right order keeps this case to
         // the view alone.
         l.order = puzzles::Order::Safe;
       },
       {"No12box1Answer STAGE060: view 60 is beyond the room's 59",
        "No12box1Answer mo5: view 60 is beyond the room's 59"}},
      {"a page the layout lacks", 11,
       [](LockRow& l) {
         l.name = "No11box1Answer";
         // Page 5 of item 7 gives the name ITEM7_5, reported once for the operation and once for
         // the answer that uses it.
         l.result = puzzles::toPage(7, 5);
       },
       {"No11box1Answer ITEM7_5: page ITEM7_5 is not in the layout",
        "No11box1Answer AnswerButton: page ITEM7_5 is not in the layout"}},
      {"a sound past the clip table", 2, [](LockRow& l) { l.sounds = {4, 97}; },
       {"No02box1Answer AnswerButton: sound 97 is outside the clip table"}},
      {"no sound", 2, [](LockRow& l) { l.sounds = {}; }, {"No02box1Answer: a success plays at least one sound"}},
      {"a lock of another room", 2, [](LockRow& l) { l.name = "No03box1Answer"; },
       {"No03box1Answer: is not a lock of room 2"}},
      {"not a lock class name", 2, [](LockRow& l) { l.name = "No02box1answer"; },
       {"No02box1answer: is not a lock class name"}},
      {"a safe in the default order", 12,
       [](LockRow& l) {
         l.name = "No12box1Answer";
         // The order is left as it was, which is the fault meant here.
         l.result = puzzles::safe(4, 3);
       },
       {"No12box1Answer: a safe opens in the safe's order"}},
      {"the safe's order without a safe", 2, [](LockRow& l) { l.order = puzzles::Order::Safe; },
       {"No02box1Answer: only a safe opens in the safe's order",
        "No02box1Answer AnswerButton: timed call of mo1, which is not declared",
        "No02box1Answer AnswerButton: timed call of mo2, which is not declared",
        "No02box1Answer AnswerButton: timed call of mo3, which is not declared",
        "No02box1Answer AnswerButton: timed call of mo4, which is not declared",
        "No02box1Answer AnswerButton: timed call of mo5, which is not declared"}},
  };
  for (const Faulty& c : cases) {
    SCOPED_TRACE(c.what);
    // Built anew for each case, so no change carries over into the next. As it stands the row is a
    // valid one.
    puzzles::LockRow l{"No02box1Answer", 4, 10, {8, 6, 9, 3}, {}, {}, {4}, puzzles::toView(8)};
    c.spoil(l);
    // Compares the whole list, so a surplus message fails as well as a missing one.
    EXPECT_EQ(puzzles::check(l, rooms::roomData(c.room).base()), c.faults);
  }
}

// ---- the scene must give D dials and V pictures

class LockScenes : public PuzzleTest {
 protected:
  // The fields of a lock in room R's puzzle scene.
  static nlohmann::json& fieldsOf(nlohmann::json& scene, const std::string& lock) {
    // Walks from the Puzzles object to the child named after the lock, then to the component of
    // the same type. The result refers into the scene passed in, so editing it edits that scene,
    // which must outlive it.
    for (nlohmann::json& o : scene["objects"])
      if (o.value("name", "") == "Puzzles")
        for (nlohmann::json& c : o["children"])
          if (c.value("name", "") == lock)
            for (nlohmann::json& comp : c["components"])
              if (comp.value("type", "") == lock) return comp["fields"];
    throw std::runtime_error("no lock " + lock + " in the scene");
  }
  // Loads room R's scene with one of the lock's lists shortened by one; returns the errors.
  std::vector<std::string> loadShortened(int room, const std::string& lock, const std::string& field) {
    nlohmann::json scene = gen::puzzleScene(room);
    nlohmann::json& list = fieldsOf(scene, lock)[field];
    // Drops the last entry, leaving the list exactly one short: four dial buttons become three.
    list.erase(list.size() - 1);
    // Saved under its own name, so the scene that enterPuzzles writes is left alone.
    writeScene("broken", scene.dump(1));
    platform::LogCapture logs;
    // A short list must stop the load itself, not just leave a message in the log.
    EXPECT_FALSE(gameHost().engine().loadScene("broken"));
    return logs.errors();
  }
  // Whether one error line names the lock's field and says what is short.
  static bool mentions(const std::vector<std::string>& lines, const std::string& field, const std::string& what) {
    // Searches within each line, so other text around the message does not matter.
    for (const std::string& l : lines)
      if (l.find("field \"" + field + "\": " + what) != std::string::npos) return true;
    return false;
  }
};

TEST_F(LockScenes, RefuseABoxButtonShorterThanTheDials) {
  // The three locks cover an ordinary one, the one with the most dials, and a safe, whose list
  // stands among extra fields.
  auto errors = loadShortened(2, "No02box1Answer", "boxButton");
  EXPECT_TRUE(mentions(errors, "boxButton", "needs at least 4 entries, the scene gives 3")) << testing::PrintToString(errors);
  errors = loadShortened(5, "No05box3Answer", "boxButton");
  EXPECT_TRUE(mentions(errors, "boxButton", "needs at least 12 entries, the scene gives 11")) << testing::PrintToString(errors);
  errors = loadShortened(12, "No12box1Answer", "boxButton");
  EXPECT_TRUE(mentions(errors, "boxButton", "needs at least 3 entries, the scene gives 2")) << testing::PrintToString(errors);
}

TEST_F(LockScenes, RefuseABoxPictureShorterThanTheValues) {
  // The same three locks with ten, two and eight values, so the limit has to follow each lock's
  // own count.
  auto errors = loadShortened(2, "No02box1Answer", "boxPicture");
  EXPECT_TRUE(mentions(errors, "boxPicture", "needs at least 10 entries, the scene gives 9")) << testing::PrintToString(errors);
  errors = loadShortened(5, "No05box3Answer", "boxPicture");
  EXPECT_TRUE(mentions(errors, "boxPicture", "needs at least 2 entries, the scene gives 1")) << testing::PrintToString(errors);
  errors = loadShortened(12, "No12box1Answer", "boxPicture");
  EXPECT_TRUE(mentions(errors, "boxPicture", "needs at least 8 entries, the scene gives 7")) << testing::PrintToString(errors);
}

TEST_F(LockScenes, TakeTheGeneratedSceneOfEveryRoomAsItIs) {
  for (int room = core::kFirstRoom; room <= core::kLastRoom; ++room) {
    // Starts before the load, so errors from loading and from the first frame are both caught.
    platform::LogCapture logs;
    enterPuzzles(room);
    EXPECT_EQ(logs.errors(), std::vector<std::string>{}) << "room " << room;
    for (const Row& r : table())
      if (r.room == room) {
        EXPECT_NE(lock(r.name), nullptr) << r.name;
      }
  }
}

// ---- continue: the dials start at 0, the flags come back

class LockContinue : public LockRows {};

// The base class is used only for its helpers. This is not a parameterised test, so GetParam()
// must not be called here.
TEST_F(LockContinue, StartsEveryDialAtZeroWithTheRoomsFlagsRestored) {
  // The locks whose success sets a flag, one room after another on one host.
  for (const Row& r : table()) {
    // Without a flag set by the success there is nothing to bring back, which leaves eight rows.
    if (r.flags.empty()) continue;
    SCOPED_TRACE(r.name);
    enterPuzzles(r.room);
    holdGuard(r);
    dialIn(r.name, r.code);
    answer(r);
    for (int f : r.flags) ASSERT_TRUE(flag(f));
    // Another lock of the room with its dials moved as well.
    for (const Row& other : table())
      if (other.room == r.room && other.name != r.name) dialIn(other.name, other.code);
    // Kept apart from the store, which is cleared below before the saved flags are read back.
    const std::vector<bool> saved = allFlags();
    core::roomStore(r.room).SaveFlags();

    // Continue: a new game's store, the room scene loaded again, the saved flags read back.
    core::roomStore(r.room).ResetFlags();
    enterPuzzles(r.room);
    core::roomStore(r.room).LoadFlags();
    EXPECT_EQ(allFlags(), saved);
    for (const Row& any : table()) {
      if (any.room != r.room) continue;
      // Checks each lock of the room, including those whose dials were moved above without being
      // answered.
      EXPECT_EQ(dials(any.name), std::vector<int>(static_cast<std::size_t>(any.dials), 0)) << any.name;
      for (int d = 1; d <= any.dials; ++d) EXPECT_EQ(picture(any.name, d), "0") << any.name << " dial " << d;
    }
    sounds();
    // The restored flags act: a once-only lock stays shut for the right code.
    dialIn(r.name, r.code);
    sounds();
    if (opensOnce(r)) {
      expectRefused(r, "once-only lock after continue");
    } else {
      // Away from the lock's own view, so that the success has to move the strip to pass.
      showView(1);
      expectOpened(r, "after continue");
      // Lets the safe's timed steps run out, the last at 6 s, before the next row begins.
      if (r.result.kind == Goes::Safe) wait(7);
    }
  }
  // Nothing but flags went to the stored settings: no dial value was ever written.
  auto flagKey = [](const std::string& key) {
    // Accepts two shapes of key: "gd" with three digits, or "no", a room number of one or two
    // digits, "flag" and three digits. Each shape gets its own reader, so a failed try at the
    // first does not disturb the second.
    core::NameReader global(key), room(key);
    if (global.word("gd") && global.digits(3) && global.end()) return true;
    return room.word("no") && (room.digits(1) || room.digits(2)) && room.word("flag") && room.digits(3) && room.end();
  };
  // With no stored values the loop below would check nothing and still pass.
  EXPECT_FALSE(gameHost().settings().values().empty());
  for (const auto& [key, value] : gameHost().settings().values())
    EXPECT_TRUE(flagKey(key)) << key << " = " << value;
}

// ---- the safes on the virtual clock

class Safes : public LockRows {
 protected:
  // The virtual time of the answer, from which at() counts. It has to be set before at() is used.
  double t0_ = 0;
  // Waits until t seconds after the answer, not for t seconds: at(1.05) after at(0.95) waits 0.1
  // s. Times in a test must therefore not go backwards.
  void at(double t) { wait(t0_ + t - now()); }
  std::vector<bool> parts(const Row& r) {
    // True means the part is still showing, in the order kinko1 to kinko4.
    std::vector<bool> out;
    for (int k = 1; k <= 4; ++k) out.push_back(shown(r.name + "/kinko" + std::to_string(k)));
    return out;
  }
  // Dials the code and answers; the clock's zero is the answer.
  void open(const Row& r) {
    // Sets no guard flag, because the guards of both safes only need a flag to be clear: 112 in
    // room 12 and 86 in room 13.
    enterPuzzles(r.room);
    dialIn(r.name, r.code);
    sounds();
    // Taken after the dialling, right before the answer, so time spent earlier does not shift the
    // steps.
    t0_ = now();
    answer(r);
  }
};

TEST_F(Safes, RoomTwelveHidesAPartASecondAndShowsViewThreeAtSixSecondsWhereverTheStripStands) {
  const Row& r = row("No12box1Answer");
  open(r);
  EXPECT_TRUE(flag(112));
  EXPECT_EQ(view(), 4);
  EXPECT_EQ(sounds(), (std::vector<std::string>{"se04", "se51"}));
  const float closeUp = closeUpX();
  using P = std::vector<bool>;
  // Samples are taken 0.05 s to either side of a step, which pins its moment without relying on
  // what happens exactly on the second.
  at(0.95);
  EXPECT_EQ(parts(r), (P{true, true, true, true}));
  at(1.05);
  EXPECT_EQ(parts(r), (P{false, true, true, true}));
  at(1.95);
  EXPECT_EQ(parts(r), (P{false, true, true, true}));
  at(2.05);
  EXPECT_EQ(parts(r), (P{false, false, true, true}));
  at(3.05);
  EXPECT_EQ(parts(r), (P{false, false, false, true}));
  at(3.95);
  EXPECT_EQ(parts(r), (P{false, false, false, true}));
  at(4.05);
  EXPECT_EQ(parts(r), (P{false, false, false, false}));
  // The player moves on; the strip still goes to view 3 at 6 s.
  at(5);
  // Neither 4 nor 3, so the strip can be seen to stay where the player put it at 5.95 s and to be
  // moved by the last step at 6.05 s.
  showView(17);
  at(5.95);
  EXPECT_EQ(view(), 17);
  at(6.05);
  EXPECT_EQ(view(), 3);
  EXPECT_EQ(closeUpX(), closeUp);
  EXPECT_EQ(pending(), 0u);
  EXPECT_EQ(sounds(), std::vector<std::string>{});
  // Nothing shows the parts again, and nothing moves the strip later.
  showView(9);
  // More than twice the length of the sequence, so a step that queued itself again would have
  // shown by now.
  at(13);
  EXPECT_EQ(view(), 9);
  EXPECT_EQ(parts(r), (P{false, false, false, false}));
}

TEST_F(Safes, RoomTwelveRefusesTheRepeatedAnswerWhileItsSequenceRunsOn) {
  const Row& r = row("No12box1Answer");
  open(r);
  sounds();
  // The first two steps have run and three still wait when the answer is repeated.
  at(2.05);
  showView(30);
  // The first answer set flag 112, which the guard needs clear, so the right code is refused even
  // in the middle of the sequence.
  answer(r);
  EXPECT_EQ(sounds(), std::vector<std::string>{"se05"});
  EXPECT_EQ(view(), 30);
  EXPECT_EQ(pending(), 3u);  // mo3, mo4, mo5 of the first run only
  // The refused answer neither cancels nor delays the first run: its third step still comes at 3
  // s.
  at(2.95);
  EXPECT_TRUE(shown(r.name + "/kinko3"));
  at(3.05);
  EXPECT_FALSE(shown(r.name + "/kinko3"));
  at(6.05);
  EXPECT_EQ(view(), 3);
  // After the sequence too.
  answer(r);
  EXPECT_EQ(sounds(), std::vector<std::string>{"se05"});
  EXPECT_EQ(pending(), 0u);
}

// Success sets 106, while the guard looks only at 86, so the right code opens this safe as often
// as it is answered.
TEST_F(Safes, RoomThirteenOpensASecondSetFromItsSecondCorrectAnswer) {
  const Row& r = row("No13box4Answer");
  open(r);
  EXPECT_TRUE(flag(106));
  EXPECT_EQ(view(), 62);
  EXPECT_EQ(sounds(), (std::vector<std::string>{"se04", "se51"}));
  at(3);
  showView(10);
  // Read rather than assumed, since 3 s is the very moment of the first run's third step.
  const std::size_t calls = pending();
  const double second = now();
  answer(r);  // a second run from 3 s, beside the first run's pending steps
  EXPECT_EQ(view(), 62);
  EXPECT_EQ(sounds(), (std::vector<std::string>{"se04", "se51"}));
  EXPECT_EQ(pending(), calls + 5);
  at(4.05);
  // The first run alone has hidden all four parts by 4 s. The second run is then only 1 s old.
  EXPECT_EQ(parts(r), (std::vector<bool>{false, false, false, false}));
  at(5);
  showView(40);  // the player moves away
  at(5.95);
  EXPECT_EQ(view(), 40);
  // The first run ends here and pulls the strip from 40 to 63, though the second run is still
  // going.
  at(6.05);
  EXPECT_EQ(view(), 63);
  at(7);
  showView(12);
  // The second run began at 3 s, so its last step falls at 9 s: the checks stand at 8.95 s and
  // 9.05 s. It moves the strip once more, from 12 to 63.
  wait(second + 5.95 - now());
  EXPECT_EQ(view(), 12);
  wait(second + 6.05 - now());
  EXPECT_EQ(view(), 63);
  EXPECT_EQ(pending(), 0u);
  EXPECT_EQ(sounds(), std::vector<std::string>{});
  EXPECT_TRUE(flag(106));
}

TEST_F(Safes, RoomThirteenRefusesOnceItemNineIsTakenAndNothingHides) {
  const Row& r = row("No13box4Answer");
  enterPuzzles(13);
  // Breaks the guard, which needs 86 clear. The code dialled below is right, so the flag alone
  // causes the refusal.
  setFlag(86);
  dialIn(r.name, r.code);
  sounds();
  answer(r);
  EXPECT_EQ(sounds(), std::vector<std::string>{"se05"});
  EXPECT_FALSE(flag(106));
  EXPECT_EQ(view(), 1);
  EXPECT_EQ(pending(), 0u);
  // Longer than a whole sequence, so timed steps started by mistake would have hidden parts or
  // moved the strip by now.
  wait(7);
  EXPECT_EQ(parts(r), (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(view(), 1);
}

TEST_F(Safes, AMissingPartEndsOnlyItsOwnStep) {
  for (const char* name : {"No12box1Answer", "No13box4Answer"}) {
    SCOPED_TRACE(name);
    const Row& r = row(name);
    enterPuzzles(r.room);
    core::roomStore(r.room).ResetFlags();
    // Only mo2 hides this part, so it is the only step that should fail.
    platform::Obj::find("Puzzles/" + r.name + "/kinko2").destroy();
    dialIn(r.name, r.code);
    sounds();
    platform::LogCapture logs;
    t0_ = now();
    answer(r);
    // The answer queues the steps without touching the parts, so nothing is logged yet, and mo1
    // adds nothing at 1.5 s.
    EXPECT_EQ(logs.errors(), std::vector<std::string>{});
    EXPECT_EQ(view(), r.result.view);
    at(1.5);
    EXPECT_EQ(logs.errors(), std::vector<std::string>{});
    at(2.5);
    // Must be exactly one error, since the next line reads the first entry.
    ASSERT_EQ(logs.errors().size(), 1u);
    EXPECT_NE(logs.errors()[0].find(r.name + ".mo2"), std::string::npos) << logs.errors()[0];
    at(6.5);
    // Still the same single error: the steps are separate timed calls, so mo3, mo4 and mo5 run
    // although mo2 failed.
    EXPECT_EQ(logs.errors().size(), 1u);
    EXPECT_FALSE(shown(r.name + "/kinko1"));
    EXPECT_FALSE(shown(r.name + "/kinko3"));
    EXPECT_FALSE(shown(r.name + "/kinko4"));
    EXPECT_EQ(view(), r.result.after);
  }
}

// Calling Amime2 directly skips the code, the guard, the flag, the sounds and the first view
// change, leaving only the five queued steps.
TEST_F(Safes, Amime2AloneRunsOnlyTheTimedSteps) {
  for (const char* name : {"No12box1Answer", "No13box4Answer"}) {
    SCOPED_TRACE(name);
    const Row& r = row(name);
    enterPuzzles(r.room);
    core::roomStore(r.room).ResetFlags();
    t0_ = now();
    ASSERT_TRUE(call(r.name, "Amime2"));
    EXPECT_EQ(sounds(), std::vector<std::string>{});
    EXPECT_EQ(allFlags(), std::vector<bool>(core::kRoomFlags, false));
    // The view at success is set by the answer, not by Amime2, so the strip has not moved yet. It
    // moves only with the last step.
    EXPECT_EQ(view(), 1);
    EXPECT_EQ(pending(), 5u);
    at(6.05);
    EXPECT_EQ(parts(r), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(view(), r.result.after);
    EXPECT_EQ(sounds(), std::vector<std::string>{});
    // The two view operations are public too.
    ASSERT_TRUE(call(r.name, core::viewSetterName(r.result.view)));
    EXPECT_EQ(view(), r.result.view);
    ASSERT_TRUE(call(r.name, core::viewSetterName(r.result.after)));
    EXPECT_EQ(view(), r.result.after);
  }
}

}  // namespace
