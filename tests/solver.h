#pragma once
// A search over what a player can do in a room, driving the real game code on a headless
// host: the shortest escape from a new game, and a check that seeded random play never
// strands the player (a soft-lock: a state from which the goal cannot be reached).
//
// A move ends at rest (no timed call, tween or fade pending: the search waits them out) and
// is one of:
//   - walk to a view the walking buttons (View<N>/Left, Right, Back) reach from here, then
//     press a button of that view: a hotspot or a lock's answer;
//   - walk there, then press a lock's dials until they show its code (other values only
//     refuse, so the code is the one setting worth trying);
//   - press a button of the bar or of the open close-up where one stands: a slot, a look
//     button, a page's hotspot or its close button.
// The menu windows and the music controls are left alone: they save, leave the room or
// change the music only. Every press is checked as a player's would be (on the screen, not
// covered), from one layout per state and view.
//
// A state is what a restore puts back on the loaded scene: the room and global stores, every
// object's active state and position, the locks' dials. Two states are the same when they
// agree on all of it except the dials, where only whether each lock shows its code counts.
// Components are taken to keep nothing else of their own (the locks' dials aside): what
// they show is read from the stores and the objects.
//
// The engine is process-wide: while a Solver lives, no other host may run.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace solver {

struct Step {
  enum class Kind { Tap, Wait };
  Kind kind = Kind::Tap;
  std::string path;  // the button a tap presses
  int frames = 0;    // a wait's frames of HeadlessHost::kFrame
};

// Steps from the room at rest, its first-visit windows closed.
struct Path {
  std::vector<Step> steps;
  bool reachesGoal = false;
  int presses() const;
};

struct Goal {
  std::string name;
  std::function<bool()> reached;  // read after every press and at rest
  // Replay lines after a path that reaches the goal: what a player sees it did.
  std::vector<std::string> replayTail;
};

// The room's escape: its cleared flag in the global store, saved, and the fade to its ending.
Goal escapeGoal(int room);

struct SoftLock {
  Path reach;         // the random play that strands the player
  std::string state;  // what the stranded state holds, in words
};

struct SoftLockReport {
  std::string goal;
  int samples = 0;             // states sampled along random play
  std::size_t distinct = 0;    // distinct states among them
  std::size_t explored = 0;    // states whose moves the proofs listed
  double seconds = 0;
  std::vector<SoftLock> softLocks;  // each the first stranded state of its run of play
  bool ok() const { return softLocks.empty(); }
  std::string summary() const;
};

class Solver {
 public:
  explicit Solver(int room);
  Solver(int room, Goal goal);
  ~Solver();
  Solver(const Solver&) = delete;
  Solver& operator=(const Solver&) = delete;

  // Fewest presses from a new game to the goal (Dijkstra over states; a move costs its
  // presses, walking included). Nothing when the goal cannot be reached.
  std::optional<Path> shortestEscape();

  // Random play from a new game, seeded: a run takes up to a few hundred moves, each a press
  // of a button a player could press or a lock's dials set to its code, and ends early at the
  // goal or at the first soft-lock. Every state reached is a sample whose goal must still be
  // reachable; states already proven winnable (and every state that can move to one) are
  // remembered across samples and across calls.
  SoftLockReport search(int samples, unsigned seed);

  // A replay script from the room scene: closing the first-visit windows, then the path,
  // then (when it reaches the goal) the goal's tail.
  std::string asReplay(const Path& path) const;

  const std::string& goalName() const;
  // States whose moves were listed so far: the measure of the search's work.
  std::size_t statesExplored() const;
  // Engine errors logged while the search pressed buttons; a sound room logs none.
  std::vector<std::string> errors() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace solver
