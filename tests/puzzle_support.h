#pragma once
// A room's puzzles alone (the generator's puzzle scene: the strips, the survivors, every lock,
// animation and prop of the room under "Puzzles") on a headless host with a virtual clock.
#include <gtest/gtest.h>

#include <fstream>

#include "content/generator/gen.h"
#include "core/flag_store.h"
#include "core/strips.h"
#include "puzzles/lock.h"
#include "support.h"

namespace testing_support {

class PuzzleTest : public GameSceneTest {
 protected:
  // Loads room R's puzzle scene and runs its first frame.
  void enterPuzzles(int room) {
    room_ = room;
    writeScene("puzzles", gen::puzzleScene(room).dump(1));
    ASSERT_TRUE(gameHost().engine().loadScene("puzzles"));
    gameHost().frames(1);
    sounds();
  }

  // The component of a lock or animation class, on its own object.
  platform::Component* piece(const std::string& type) {
    platform::Obj o = platform::Obj::find("Puzzles/" + type);
    return o.alive() ? o.component(type) : nullptr;
  }
  puzzles::NumberLock* lock(const std::string& type) { return dynamic_cast<puzzles::NumberLock*>(piece(type)); }

  // Calls a public operation of a class in the scene, as its button would.
  bool call(const std::string& type, const std::string& op) {
    platform::Component* c = piece(type);
    if (!c) c = platform::Obj::find("Refresher").component(type);
    return c && gameHost().engine().call(*c, op, {});
  }
  // Presses each dial up to the code's value, dial 1 first (from dials at 0).
  void dialIn(const std::string& type, const std::vector<int>& code) {
    for (std::size_t d = 0; d < code.size(); ++d)
      for (int i = 0; i < code[d]; ++i) ASSERT_TRUE(call(type, "PushBotton" + std::to_string(d + 1)));
  }
  std::vector<int> dials(const std::string& type) { return lock(type)->dials(); }
  std::string picture(const std::string& type, int dial) {
    return platform::Obj::find("Puzzles/" + type + "/Dial" + std::to_string(dial)).image().sprite;
  }

  bool flag(int i) { return core::roomFlag(room_, i); }
  void setFlag(int i, bool v = true) { core::setRoomFlag(room_, i, v); }
  bool globalFlag(int i) { return core::globalFlag(i); }

  // The view the strip shows, and the close-up strip's x.
  int view() {
    float x = platform::Obj::find("Rooms/PanelRooms").localPosition().x;
    return static_cast<int>(-x / core::kStripStep) + 1;
  }
  void showView(int v) { platform::Obj::find("Rooms/PanelRooms").setLocalPosition(core::viewPosition(v)); }
  float closeUpX() { return platform::Obj::find("Items/PanelItems").localPosition().x; }

  // Whether an object of the scene is active in itself; a prop under a piece is "TYPE/NAME".
  bool shown(const std::string& path) { return platform::Obj::find("Puzzles/" + path).activeSelf(); }

  // Effects played since the last call.
  std::vector<std::string> sounds() { return effectsSince(gameHost().audio(), seen_); }

  void wait(double seconds) { gameHost().wait(seconds); }
  double now() { return platform::world().time(); }

  int room_ = 2;
  std::size_t seen_ = 0;
};

}  // namespace testing_support
