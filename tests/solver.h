#pragma once
// A search over what a player can do in a room, driving the real game code on a headless
// host: an escape from a new game as short as it finds, and soft-lock searches (a soft-lock:
// a state from which the goal cannot be reached) over every state a new game reaches, or
// over seeded random play where those are too many.
//
// A move ends at rest (no timed call, tween or fade pending: the search waits them out) and
// is one of:
//   - walk to a view the walking buttons (View<N>/Left, Right, Back) reach from here, then
//     press a button of that view: a hotspot or a lock's answer;
//   - walk there, then press a lock's dials until they show its code (other values only
//     refuse, so the code is the one setting worth trying), once the player has seen the
//     code: a view or close-up page the room's map marks as showing it has been on screen;
//   - press a button of the bar or of the open close-up where one stands: a slot of an item
//     in hand, the look button of the item selected, a page's hotspot or its close button.
// The menu windows and the music controls are left alone: they save, leave the room or
// change the music only. Every press is checked as a player's would be (on the screen, not
// covered), from one layout per arrangement of what the screen shows.
//
// A state is what a restore puts back on the loaded scene: the room and global stores, every
// object's active state and position, the locks' dials, and which codes the player has seen.
// Two states are the same when they agree on all of it except the dials, where only whether
// each lock shows its code counts. The search of every state also takes for one state those
// that differ only in the view shown, the item selected and the card (open or not, and at
// which page) and reach each other by presses that change nothing else (solver.cpp says why
// that is sound).
// Components are taken to keep nothing else of their own (the locks' dials aside): what
// they show is read from the stores and the objects. After the goal (the escape removes the
// room's controller and starts the fade) the scene is loaded anew on a new host.
//
// The engine is process-wide: while a Solver lives, no other host may run.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class TypeRegistry;
}
namespace rooms {
struct RoomData;
}

namespace solver {

struct Step {
  enum class Kind { Tap, Wait };
  Kind kind = Kind::Tap;
  std::string path;  // the button a tap presses
  int frames = 0;    // a wait's frames of HeadlessHost::kFrame
};

// Steps from the room at rest, its loading cover lifted and its first-visit windows closed.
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
  Path reach;          // the play that strands the player
  std::string state;   // what the stranded state holds, in words
  bool proven = false;  // every state reachable from it was searched; else the search gave up
};

struct SoftLockReport {
  std::string goal;
  // Every state reachable from a new game was searched (searchAll), not a sample of them.
  bool everyState = false;
  int samples = 0;             // states sampled along random play
  std::size_t distinct = 0;    // distinct states among them
  std::size_t explored = 0;    // states the search reached for the first time
  std::size_t stranded = 0;    // searchAll: reachable states from which the goal is out of reach
  double seconds = 0;
  // Random play: each the first stranded state of its run. searchAll: the few first states
  // stranded in the fewest moves, each reached from one that was not.
  std::vector<SoftLock> softLocks;
  bool ok() const { return softLocks.empty(); }
  std::string summary() const;
};

struct Options {
  // States a proof may list the moves of before it gives up on a state it cannot escape from
  // (reported as a soft-lock not proven).
  int proofBudget = 3000;
  // A room built otherwise than shipped, for tests that plant a fault; each left empty is the
  // game's own. The room's data the scene's types were made from, the registry holding those
  // types, content folders searched before the build's own (a scene generated from a changed
  // map), and the map the scene was generated from.
  const rooms::RoomData* data = nullptr;
  const platform::TypeRegistry* types = nullptr;
  std::vector<std::filesystem::path> contentDirs = {};
  std::filesystem::path mapFile = {};
};

class Solver {
 public:
  explicit Solver(int room);
  Solver(int room, Goal goal, Options options = {});
  ~Solver();
  Solver(const Solver&) = delete;
  Solver& operator=(const Solver&) = delete;

  // An escape from a new game, as short as the search finds: a best-first search (the most
  // progress first) finds one, then its presses are dropped and moved while it still escapes,
  // the walking between them always the fewest presses. Each try is played on the game. The
  // result is locally shortest: no single press or dial setting can be dropped or moved to
  // shorten it.
  // Nothing when no escape is found.
  std::optional<Path> shortestEscape();

  // Random play, seeded: runs of a few hundred presses that change something, each a press of
  // a button a player could press or a lock's dials set to its code, half of them from a new
  // game and half from a state along a known escape. Every state reached is a sample whose
  // goal must still be reachable. A run's moves are edges of the search, so proving its last
  // state proves them all: first by following a known escape's plan, else by a best-first
  // search. States proven winnable (and every state that can move to one) are remembered
  // across samples and calls.
  SoftLockReport search(int samples, unsigned seed);

  // Every state a player can reach from a new game, each proven to have a way to the goal: a
  // search over all of them, then a pass back from the goal over the moves found. States are
  // merged only where that cannot change the answer (see solver.cpp). Stranded states are
  // looked for as it goes: once some are proven (every play from them listed, none reaching
  // the goal) it stops, and reports the fewest moves it found to the first few. Beyond
  // `maxStates` it gives up: the report says so (everyState false) and proves nothing.
  SoftLockReport searchAll(std::size_t maxStates);

  // A replay script from the room scene: waiting for its loading cover, closing the
  // first-visit windows, then the path, then (when it reaches the goal) the goal's tail.
  std::string asReplay(const Path& path) const;

  const std::string& goalName() const;
  // Distinct states reached so far (those searchAll listed among them), and presses played
  // on the game to reach them: the measures of the search's work.
  std::size_t statesExplored() const;
  std::size_t pressesPlayed() const;
  // Engine errors logged while the search pressed buttons; a sound room logs none.
  std::vector<std::string> errors() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace solver
