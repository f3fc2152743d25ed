#pragma once
// A room scene from the generated content on a headless host, driven through its buttons.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/game_types.h"
#include "core/flag_store.h"
#include "engine/headless.h"
#include "rooms/room.h"
#include "screens/common.h"
#include "support.h"

namespace testing_support {

class RoomTest : public ::testing::Test {
 protected:
  void SetUp() override { game::registerAllTypes(); }

  engine::HeadlessHost& host() {
    if (!host_) {
      engine::HeadlessOptions o;
      o.settingsFile = data_.path() / "settings.txt";
      host_ = std::make_unique<engine::HeadlessHost>(o);
    }
    return *host_;
  }

  void enter(int room) {
    room_ = room;
    std::string name = screens::roomScene(room);
    ASSERT_TRUE(host().engine().loadScene(name)) << name;
    host().frames(1);
    closeFirstVisitWindows();
  }

  // A first visit opens the story and how-to-play windows over the room; close them as a
  // player does.
  void closeFirstVisitWindows() {
    bool any = false;
    for (const char* w : {"Windows/Story", "Windows/Howto"})
      if (platform::Obj::find(w).alive() && platform::Obj::find(w).localPosition() == platform::Vec3{}) {
        tap(std::string(w) + "/Close");
        any = true;
      }
    if (any) host().wait(0.9);
  }

  // Calls an operation of the room's controller, as a hotspot bound to it would.
  void op(const std::string& name) {
    auto* moves = platform::Obj::find("Controller").component("MovesNo" + std::to_string(room_));
    ASSERT_NE(moves, nullptr);
    ASSERT_TRUE(host().engine().call(*moves, name, {})) << name;
    host().frames(1);
  }
  void tap(const std::string& path) {
    std::string why;
    ASSERT_TRUE(host().tap(path, &why)) << why;
  }

  // Puts the view strip at a view without a tap, to set a case up.
  void showView(int view) {
    auto* moves = platform::Obj::find("Controller").component("MovesNo" + std::to_string(room_));
    ASSERT_NE(moves, nullptr);
    char name[16];
    std::snprintf(name, sizeof name, "STAGE%03d", view);
    host().engine().call(*moves, name, {});
  }

  bool flag(int i) { return core::roomFlag(room_, i); }
  void setFlag(int i, bool v = true) { core::setRoomFlag(room_, i, v); }

  // The view shown, from the strip's position.
  int view() {
    float x = platform::Obj::find("Rooms/PanelRooms").localPosition().x;
    return static_cast<int>(-x / core::kStripStep) + 1;
  }
  float closeUpX() { return platform::Obj::find("Items/PanelItems").localPosition().x; }

  // Effects played since the last call.
  std::vector<std::string> sounds() { return effectsSince(host().audio(), seen_); }

  TempDir data_;
  std::unique_ptr<engine::HeadlessHost> host_;
  int room_ = 2;
  std::size_t seen_ = 0;
};

}  // namespace testing_support
