#pragma once
// A room scene from the generated content on a headless host, driven through its buttons.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/game_types.h"
#include "core/flag_store.h"
#include "core/strips.h"
#include "engine/headless.h"
#include "rooms/data/room.h"
#include "screens/common.h"
#include "support.h"

namespace testing_support {

// What the bar shows against the room store: a slot's frame exactly while its item is
// selected, its icon while the item is held and not used up, and at most one item selected.
inline testing::AssertionResult barKeepsItsInvariants(int room) {
  auto shown = [](const std::string& path) { return platform::Obj::find(path).activeInHierarchy(); };
  int selected = 0;
  for (int n = 1; n <= core::kItems; ++n) {
    const bool held = core::roomFlag(room, core::heldFlag(n)), chosen = core::roomFlag(room, core::selectedFlag(n));
    const bool used = core::roomFlag(room, core::usedFlag(n));
    selected += chosen;
    if (shown(barFrame(n)) != chosen)
      return testing::AssertionFailure() << "frame " << n << (chosen ? " hidden while selected" : " shown unselected");
    if (shown(barIcon(n)) != (held && !used))
      return testing::AssertionFailure() << "icon " << n << (held && !used ? " hidden while in hand" : " shown out of hand");
  }
  if (selected > 1) return testing::AssertionFailure() << selected << " items selected";
  return testing::AssertionSuccess();
}

struct SetterRow;
struct MoveRow;
struct UseRow;
struct RefusedRow;
struct PickUpRow;
struct PickUpOnceRow;
struct ChooserRow;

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
    host().wait(kCoverLifted);
    closeFirstVisitWindows();
  }

  // A room's case set-up: its scene entered, no sound pending, and the view and close-up page
  // start() leaves the strips on.
  void enterAt(int room, int awayView, std::pair<int, int> awayPage = {0, 0}) {
    enter(room);
    sounds();
    awayView_ = awayView;
    awayPage_ = awayPage;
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
  // Sets these flags, each selected item's frame then shown as a slot tap leaves it.
  void setFlags(const std::vector<int>& flags) {
    for (int f : flags) setFlag(f);
    for (int n = 1; n <= core::kItems; ++n) platform::Obj::find(frame(n)).setActive(flag(core::selectedFlag(n)));
  }
  std::vector<bool> store() { return core::roomStore(room_).flags; }
  std::vector<int> flagsSet() {
    std::vector<int> out;
    for (int f = 0; f < core::kRoomFlags; ++f)
      if (flag(f)) out.push_back(f);
    return out;
  }

  // A case's starting point: a fresh room store with exactly these flags and the frames to
  // match, the view strip on awayView_, the close-up on awayPage_, no sound pending.
  void start(const std::vector<int>& flags) {
    core::roomStore(room_).ResetFlags();
    setFlags(flags);
    showView(awayView_);
    platform::Obj::find("Items/PanelItems").setLocalPosition({pageX(awayPage_.first, awayPage_.second), 0, 0});
    sounds();
    startStore_ = store();
  }
  // The flags that differ from the case's start.
  std::vector<int> written() {
    std::vector<int> out;
    const std::vector<bool> now = store();
    for (std::size_t f = 0; f < now.size(); ++f)
      if (now[f] != startStore_[f]) out.push_back(static_cast<int>(f));
    return out;
  }

  std::string slot(int n) { return barSlot(n); }
  std::string icon(int n) { return barIcon(n); }
  std::string frame(int n) { return barFrame(n); }
  bool frameShown(int n) { return platform::Obj::find(frame(n)).activeSelf(); }
  // Whether the frames shown are exactly the selected items', but for item `hidden`'s.
  testing::AssertionResult framesFollowTheSelection(int hidden = 0) {
    std::string wrong;
    for (int n = 1; n <= core::kItems; ++n)
      if (frameShown(n) != (flag(core::selectedFlag(n)) && n != hidden)) wrong += " " + std::to_string(n);
    if (wrong.empty()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "frames out of step with the selection:" << wrong;
  }

  // The view shown, from the strip's position.
  int view() {
    float x = platform::Obj::find("Rooms/PanelRooms").localPosition().x;
    return static_cast<int>(-x / core::kStripStep) + 1;
  }
  float closeUpX() { return platform::Obj::find("Items/PanelItems").localPosition().x; }
  // The close-up strip's x at an item's page; closed for {0, 0}.
  float pageX(int item, int page) {
    return item ? rooms::roomData(room_).closeUp.position(item, page).x : core::kClosedCloseUp.x;
  }
  // Where a case expects the close-up: at that page, or for {0, 0} where the case started it.
  float closeUpAt(std::pair<int, int> page) {
    return page.first ? pageX(page.first, page.second) : pageX(awayPage_.first, awayPage_.second);
  }
  // Presses an item's look button where a player can: while the item is selected. Otherwise
  // the button is not on the screen, and the chooser is called as a script would, to show it
  // still opens nothing.
  void look(int item) {
    if (flag(core::selectedFlag(item))) {
      tap(barLook(item));
    } else {
      EXPECT_FALSE(host().reachable(barLook(item))) << "a look button of an item not selected";
      openItem(item);
    }
  }
  // Calls the close-up chooser, as an item's look button does.
  void openItem(int item) {
    auto* chooser = platform::Obj::find("Inventory").component("MoveAboutItemsNo" + std::to_string(room_));
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(host().engine().call(*chooser, "OpenItem" + std::to_string(item), {}));
    host().frames(1);
  }

  // Effects played since the last call.
  std::vector<std::string> sounds() { return effectsSince(host().audio(), seen_); }

  void checkSetters(const std::vector<SetterRow>& rows, const std::vector<const char*>& missing);
  // The shared runners of the room tables below: each row is one press from a fresh start.
  void checkMove(const MoveRow& r);
  void checkUse(const UseRow& r);
  void checkRefused(const RefusedRow& r);
  void checkPickUp(const PickUpRow& r);
  void checkPickUpOnce(const PickUpOnceRow& r);
  void checkChooser(const ChooserRow& r);
  void expectPress(int wantView, std::pair<int, int> wantPage, const std::vector<std::string>& wantSounds,
                   const std::vector<int>& wantWritten);

  TempDir data_;
  std::unique_ptr<engine::HeadlessHost> host_;
  int room_ = 2;
  std::size_t seen_ = 0;
  // Where start leaves the strips: a view and a page no rule of the cases shows ({0, 0}: closed).
  int awayView_ = 50;
  std::pair<int, int> awayPage_ = {0, 0};
  std::vector<bool> startStore_ = std::vector<bool>(core::kRoomFlags, false);
};

// The rows most rooms' tables share. Each room keeps its own rows; a row that needs a check of
// its own stays in its room's file.

// A setter puts its strip at this x, silently.
struct SetterRow {
  const char* op;
  const char* strip;
  float x;
};

// A move rule: from these flags the operation shows a view or a close-up page, plays these
// sounds and writes exactly these flags.
struct MoveRow {
  const char* what;
  std::vector<int> flagsSet;
  const char* op;
  int view;                  // 0: the view stays
  std::pair<int, int> page;  // {0, 0}: the close-up stays
  std::vector<std::string> sounds;
  std::vector<int> written = {};
};

// A use whose requirements hold: what it shows, plays and writes, and the frame it hides.
struct UseRow {
  const char* op;
  std::vector<int> flagsSet;  // item held, got and selected, and what the row needs
  int view;                   // 0: stays
  std::pair<int, int> page;   // {0, 0}: stays
  std::vector<std::string> sounds;
  std::vector<int> written;
  int frameHidden = 0;  // 0: none
  const char* what = "";
};

// A use missing a requirement: nothing moves or is written, and only these sounds play.
struct RefusedRow {
  const char* what;
  const char* op;
  std::vector<int> flagsSet;
  std::vector<std::string> sounds = {};
};

// A pick-up, pressed twice from nothing: each press writes the same flags and shows its
// item's first page and this view.
struct PickUpRow {
  const char* op;
  std::vector<int> written;
  int item;
  int view;  // 0: stays
};

// A pick-up that gives its item once and leaves the view where it is: the first press from
// nothing writes these flags, plays se01 and shows the item's first page; a second, with the
// held flag cleared to show whether it is written again, plays nothing and leaves the close-up.
struct PickUpOnceRow {
  const char* op;
  std::vector<int> written;
  int item;
};

// An item's look button: the page its flags describe, silently and writing nothing.
struct ChooserRow {
  const char* what;
  std::vector<int> flagsSet;
  int item;
  int page;  // 0: the close-up stays
};

// The setters come from the room's view count and close-up layout: those past them must not exist.
inline void RoomTest::checkSetters(const std::vector<SetterRow>& rows, const std::vector<const char*>& missing) {
  for (const SetterRow& r : rows) {
    SCOPED_TRACE(r.op);
    op(r.op);
    EXPECT_EQ(platform::Obj::find(r.strip).localPosition(), (platform::Vec3{r.x, 0, 0}));
  }
  auto* moves = platform::Obj::find("Controller").component("MovesNo" + std::to_string(room_));
  ASSERT_NE(moves, nullptr);
  for (const char* name : missing) EXPECT_EQ(moves->type().op(name), nullptr) << name;
  EXPECT_TRUE(sounds().empty()) << "setters are silent";
}

// What a press shows, plays and writes, against a row's expectations.
inline void RoomTest::expectPress(int wantView, std::pair<int, int> wantPage,
                                  const std::vector<std::string>& wantSounds, const std::vector<int>& wantWritten) {
  EXPECT_EQ(view(), wantView ? wantView : awayView_);
  EXPECT_EQ(closeUpX(), closeUpAt(wantPage));
  EXPECT_EQ(sounds(), wantSounds);
  EXPECT_EQ(written(), wantWritten);
}

inline void RoomTest::checkMove(const MoveRow& r) {
  SCOPED_TRACE(std::string(r.op) + ", " + r.what);
  start(r.flagsSet);
  op(r.op);
  expectPress(r.view, r.page, r.sounds, r.written);
}

inline void RoomTest::checkUse(const UseRow& r) {
  SCOPED_TRACE(std::string(r.op) + " " + r.what);
  start(r.flagsSet);
  op(r.op);
  expectPress(r.view, r.page, r.sounds, r.written);
  EXPECT_TRUE(framesFollowTheSelection(r.frameHidden));
}

inline void RoomTest::checkRefused(const RefusedRow& r) {
  SCOPED_TRACE(std::string(r.op) + ", " + r.what);
  start(r.flagsSet);
  op(r.op);
  expectPress(0, {0, 0}, r.sounds, {});
  EXPECT_TRUE(framesFollowTheSelection());
}

// Twice, because a pick-up has no guard: the second press must do the same as the first.
inline void RoomTest::checkPickUp(const PickUpRow& r) {
  SCOPED_TRACE(r.op);
  start({});
  for (int twice = 0; twice < 2; ++twice) {
    showView(awayView_);
    op(r.op);
    EXPECT_EQ(written(), r.written);
    EXPECT_EQ(sounds(), std::vector<std::string>{"se01"});
    EXPECT_EQ(closeUpX(), pageX(r.item, 1));
    EXPECT_EQ(view(), r.view ? r.view : awayView_);
  }
}

inline void RoomTest::checkPickUpOnce(const PickUpOnceRow& r) {
  SCOPED_TRACE(r.op);
  start({});
  op(r.op);
  EXPECT_EQ(written(), r.written);
  EXPECT_EQ(sounds(), std::vector<std::string>{"se01"});
  EXPECT_EQ(closeUpX(), pageX(r.item, 1));
  EXPECT_EQ(view(), awayView_);
  setFlag(r.item, false);
  platform::Obj::find("Items/PanelItems").setLocalPosition({closeUpAt({0, 0}), 0, 0});
  op(r.op);
  EXPECT_FALSE(flag(r.item));
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(closeUpX(), closeUpAt({0, 0}));
}

inline void RoomTest::checkChooser(const ChooserRow& r) {
  SCOPED_TRACE(r.what);
  start(r.flagsSet);
  openItem(r.item);
  EXPECT_EQ(closeUpX(), r.page ? pageX(r.item, r.page) : closeUpAt({0, 0}));
  EXPECT_TRUE(sounds().empty());
  EXPECT_TRUE(written().empty());
}

}  // namespace testing_support
