// Room 2 played through its scene's buttons, from a new game to the escape.
#include <algorithm>

#include "engine/fader.h"
#include "engine/layout.h"
#include "platform/audio_source.h"
#include "platform/world.h"
#include "room_support.h"
#include "rooms/data/room.h"

using namespace testing_support;
using platform::Obj;

namespace {

class Room02Play : public RoomTest {
 protected:
  void newGame() {
    enter(2);
    core::roomStore(2).ResetFlags();
    enter(2);
    sounds();
  }
  bool shown(const std::string& path) { return Obj::find(path).activeInHierarchy(); }
};

TEST_F(Room02Play, FromANewGameToTheEscape) {
  newGame();
  for (int n = 1; n <= 10; ++n) {
    EXPECT_FALSE(shown(icon(n))) << n;
    EXPECT_FALSE(shown(frame(n))) << n;
  }

  // Item 2: find it, take it, select it, place it.
  op("Idou01no02");
  EXPECT_EQ(view(), 7);
  op("Item2get1no02");
  EXPECT_EQ(view(), 9);
  EXPECT_TRUE(shown(icon(2)));
  tap(slot(2));
  EXPECT_TRUE(flag(12));
  EXPECT_TRUE(shown(frame(2)));
  op("Idou06no02");  // the spot before item 8 is taken
  EXPECT_EQ(view(), 29);
  op("Item8get1no02");
  EXPECT_EQ(view(), 30);
  op("Item2use1no02");
  EXPECT_EQ(view(), 31);
  EXPECT_FALSE(shown(frame(2)));
  EXPECT_FALSE(shown(icon(2)));
  EXPECT_EQ(sounds(), (std::vector<std::string>{"se01", "se08", "se16", "se01", "se17"}));

  // Item 4 and item 8 on the same spot, then the press.
  op("Item4get1no02");
  tap(slot(4));
  op("Item4use1no02");
  EXPECT_EQ(view(), 32);
  tap(slot(8));
  op("Item8use1no02");
  EXPECT_EQ(view(), 33);
  EXPECT_TRUE(shown(icon(8))) << "item 8 stays";
  EXPECT_TRUE(shown(frame(8)));
  op("Idou06no02");
  EXPECT_EQ(view(), 33);
  op("Idou07no02");
  op("Idou06no02");
  EXPECT_EQ(view(), 34);
  op("Idou10no02");
  EXPECT_EQ(view(), 13);
  EXPECT_TRUE(Obj::find("Controller/Taki_BGM").audio().isPlaying());

  // Item 3 turns on its close-up; closing the close-up drops the selection.
  op("Item3get1no02");
  tap(slot(3));
  EXPECT_FALSE(flag(18)) << "selecting item 3 dropped item 8";
  EXPECT_FALSE(shown(frame(8)));
  op("Item3use1no02");
  EXPECT_TRUE(flag(105));
  EXPECT_EQ(closeUpX(), rooms::roomData(2).closeUp.position(3, 2).x);
  tap("Items/PanelItems/Page3_2/Close");
  EXPECT_EQ(closeUpX(), core::kClosedCloseUp.x);
  EXPECT_FALSE(flag(13));

  // The escape.
  op("Save");
  host().frames(1);
  int savedRoomKey = host().settings().get("no2flag105");
  EXPECT_EQ(savedRoomKey, 1);
  op("Item5get1no02");  // after the save: must not reach the stored room keys
  sounds();
  op("GameEnding1");
  auto* fader = dynamic_cast<engine::SceneFader*>(platform::world().findLive("SceneFader"));
  ASSERT_NE(fader, nullptr);
  EXPECT_EQ(fader->target(), "no02ending1");
  EXPECT_EQ(fader->interval(), 3);
  EXPECT_EQ(sounds(), std::vector<std::string>{"se09"});
  EXPECT_EQ(host().settings().get("gd011"), 1);
  EXPECT_EQ(engine::SettingsFile(data_.path() / "settings.txt").load().values["gd011"], 1)
      << "on disk before the fade has darkened the screen";
  EXPECT_EQ(host().settings().get("no2flag082"), 0) << "the room store is not saved";
  EXPECT_EQ(Obj::find("Controller").component("MovesNo2"), nullptr);

  std::string why;
  Obj::find("Rooms/PanelRooms").setLocalPosition(core::viewPosition(13));
  Obj::find("Items/PanelItems").setLocalPosition(core::kClosedCloseUp);  // item 5's card off the view
  EXPECT_TRUE(host().tap("Rooms/PanelRooms/View13/GameEnding1", &why)) << why;
  EXPECT_TRUE(host().tap("Rooms/PanelRooms/View13/Back", &why)) << why;
  EXPECT_EQ(view(), 13) << "a tap after the escape does nothing";
  EXPECT_TRUE(sounds().empty());
  host().wait(3.5);
  EXPECT_EQ(host().engine().activeScene(), "no02ending1");
}

}  // namespace

namespace {

std::vector<std::string> buttonsUnder(const std::string& path) {
  std::vector<std::string> out;
  for (Obj c : Obj::find(path).children())
    if (c.record().button) out.push_back(c.path());
  return out;
}

// Whether what is drawn over the object's centre after it lets it show through.
bool seenThrough(engine::HeadlessHost& host, const std::string& path) {
  const engine::DrawList list = engine::layout(host.engine(), {host.engine().roots(), 0, {}}, 1080, 1920);
  const platform::ObjectId id = Obj::find(path).id();
  auto own = std::find_if(list.items.begin(), list.items.end(), [&](const engine::DrawItem& d) { return d.object == id; });
  if (own == list.items.end()) return false;
  for (auto over = own + 1; over != list.items.end(); ++over)
    if (over->kind == engine::DrawItem::Kind::Image && over->quad.contains(own->quad.centre) && over->color.a >= 1)
      return false;
  return true;
}

// The greybox must let a player reach every rule: nothing covers a control at rest; an
// item's look button shows while it is selected; an open close-up leaves its own close button
// and the bar in reach and the view in sight, shaded, taking no presses until it closes.
TEST_F(Room02Play, EveryControlCanBePressedWhereItRests) {
  newGame();
  std::vector<std::string> controls;
  for (const char* group : {"Rooms/PanelRooms/View1", "Inventory"})
    for (const auto& p : buttonsUnder(group)) controls.push_back(p);
  controls.push_back("Windows/MenuButton");
  controls.push_back("Controls/MusicButton");
  ASSERT_GT(controls.size(), 14u);
  for (const auto& p : controls) {
    std::string why;
    EXPECT_TRUE(host().reachable(p, &why)) << why;
  }
  std::string why;
  for (int n = 1; n <= 10; ++n) EXPECT_FALSE(host().reachable(barLook(n))) << "nothing selected, no look button";
  setFlags({core::heldFlag(9)});
  tap(slot(9));
  EXPECT_TRUE(host().reachable(barLook(9), &why)) << why;
  for (int n = 1; n <= 8; ++n) EXPECT_FALSE(host().reachable(barLook(n))) << "one look button";
  tap(slot(9));
  EXPECT_FALSE(host().reachable(barLook(9))) << "deselected";

  op("ITEM9_2");
  EXPECT_TRUE(host().reachable("Items/PanelItems/Page9_2/Close", &why)) << why;
  EXPECT_FALSE(host().reachable("Rooms/PanelRooms/View1/Idou01no02")) << "the open page shades the view";
  EXPECT_TRUE(seenThrough(host(), "Rooms/PanelRooms/View1/Caption")) << "the view stays in sight";
  for (int n = 1; n <= 10; ++n) EXPECT_TRUE(host().reachable(slot(n), &why)) << why;

  host().device().setReachability(platform::Reachability::NotReachable);
  host().frames(1);
  EXPECT_TRUE(host().reachable("Windows/MenuButton", &why)) << "offline too: " << why;
}

}  // namespace
