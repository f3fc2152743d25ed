// What the player sees while a room moves: every safe's and animation's parts go on the view
// that shows as they go, a prop laid over a spot or a view's caption speaks for it while
// it shows, the spot's own words taking over once its rule hides it, and a look says what a
// press changed once the room is in the state the press sets.
#include <algorithm>
#include <array>

#include "content/generator/map.h"
#include "core/rules.h"
#include "engine/layout.h"
#include "room_support.h"
#include "rooms/data/room.h"

using namespace testing_support;
using platform::Obj;

namespace {

// The view a part lies on, from its path under the view strip; 0 for none.
int viewOf(Obj o) {
  const std::string path = o.path(), strip = "Rooms/PanelRooms/View";
  if (path.rfind(strip, 0) != 0) return 0;
  return std::stoi(path.substr(strip.size()));
}

class RoomSight : public RoomTest {
 protected:
  void enterRoom(int room) {
    enterAt(room, 1);
    map_ = gen::readMap(gen::mapFile(ESCAPE_MAPS_DIR, room));
  }
  const rooms::RoomData& data() { return rooms::roomData(room_); }
  const gen::RoomMap& map() const { return map_; }
  gen::RoomMap map_;

  // A fresh store where these conditions hold.
  void startWhere(const std::vector<core::Cond>& when) {
    std::vector<int> flags;
    for (const core::Cond& c : when)
      if (c.set) flags.push_back(c.flag);
    start(flags);
  }
  std::string piecePath(const std::string& piece) {
    for (const gen::MapView& v : map().views)
      for (const gen::PiecePlace& p : v.pieces)
        if (p.piece == piece) return "Rooms/PanelRooms/View" + std::to_string(v.view) + "/" + piece;
    return "";
  }
  Obj field(const std::string& piece, const std::string& name) {
    auto* scripted = dynamic_cast<core::Scripted*>(Obj::find(piecePath(piece)).component(piece));
    return scripted ? scripted->object(name) : Obj();
  }

  // Sets a lock's dials from a new lock's to the code, press by press.
  void dialIn(const std::string& lock, const std::vector<int>& code) {
    for (std::size_t d = 0; d < code.size(); ++d)
      for (int n = 0; n < code[d]; ++n) tap(lock + "/Dial" + std::to_string(d + 1));
  }

  // Each part, in the order its first step goes, is shown until then and hidden after it,
  // and the view on the screen as it goes is the one it lies on.
  void expectPartsGoInSight(const std::string& piece, std::vector<std::pair<float, std::string>> goes) {
    std::stable_sort(goes.begin(), goes.end());
    double waited = 0;
    for (const auto& [at, name] : goes) {
      SCOPED_TRACE(piece + "/" + name);
      Obj part = field(piece, name);
      ASSERT_TRUE(part.alive());
      host().wait(at - 0.05 - waited);
      EXPECT_TRUE(part.activeInHierarchy()) << "before its step";
      host().wait(0.1);
      waited = at + 0.05;
      EXPECT_FALSE(part.activeInHierarchy()) << "after its step";
      EXPECT_EQ(view(), viewOf(part)) << "it went out of sight";
    }
  }

  // What a prop or a look lies over, and the words it has of its own.
  static std::string overPath(const gen::MapView& v, const std::string& over) {
    return "Rooms/PanelRooms/View" + std::to_string(v.view) + "/" + (over == gen::kOverCaption ? "Caption" : over);
  }
  static std::string ownWords(const gen::MapView& v, const std::string& over) {
    for (const gen::Hotspot& h : v.hotspots)
      if (h.operation == over) return h.caption;
    return v.caption;
  }

  // The words a player reads at the centre of an object: the topmost text drawn there.
  std::string wordsAt(const std::string& path) {
    const platform::Vec2 screen = host().device().screenSize();
    const engine::DrawList list = engine::layout(host().engine(), {host().engine().roots(), 0, {}},
                                                 static_cast<int>(screen.x), static_cast<int>(screen.y));
    const platform::ObjectId id = Obj::find(path).id();
    std::optional<engine::Point> centre;
    for (const engine::DrawItem& d : list.items)
      if (d.object == id) centre = d.quad.centre;
    if (!centre) return "(not drawn)";
    std::string words = "(no words)";
    for (const engine::DrawItem& d : list.items)
      if (d.kind == engine::DrawItem::Kind::Text && d.quad.contains(*centre)) words = d.text;
    return words;
  }
};

TEST_F(RoomSight, EveryAnimationsPropsGoOnTheViewShowingAsTheyGo) {
  int played = 0;
  for (int room : rooms::playableRooms()) {
    SCOPED_TRACE("room " + std::to_string(room));
    enterRoom(room);
    for (const puzzles::Timeline& t : data().timelines) {
      for (const puzzles::Cue& cue : t.cues) {
        if (!cue.requestsSteps || t.props.empty()) continue;
        SCOPED_TRACE(t.name);
        startWhere(cue.when);
        const std::string trigger = piecePath(t.name);
        showView(viewOf(Obj::find(trigger)));
        tap(trigger + "/Trigger");
        // Each prop's first effect, by its step's time.
        std::vector<std::pair<float, std::string>> goes;
        for (const std::string& p : t.props) {
          float first = -1;
          for (const puzzles::Timed& s : t.steps)
            for (const core::Step& e : s.effects)
              if (const auto* h = std::get_if<core::steps::Hide>(&e.what); h && h->field == p && first < 0) first = s.at;
          if (first >= 0) goes.emplace_back(first, p);
        }
        expectPartsGoInSight(t.name, goes);
        host().wait(t.steps.back().at);  // the run ends before the next one starts
        ++played;
      }
    }
  }
  EXPECT_GE(played, 11) << "every animation of rooms 7 to 15";
}

TEST_F(RoomSight, EverySafesPartsGoOnItsOpeningView) {
  int opened = 0;
  for (int room : rooms::playableRooms()) {
    SCOPED_TRACE("room " + std::to_string(room));
    enterRoom(room);
    for (const puzzles::LockRow& l : data().locks) {
      if (l.result.kind != puzzles::Result::Kind::Safe) continue;
      SCOPED_TRACE(l.name);
      startWhere(l.guard);
      const std::string lock = piecePath(l.name);
      showView(viewOf(Obj::find(lock)));
      dialIn(lock, l.code);
      tap(lock + "/Answer");
      EXPECT_EQ(view(), l.result.a);
      std::vector<std::pair<float, std::string>> goes;
      for (int k = 1; k <= puzzles::kSafeObjects; ++k) goes.emplace_back(static_cast<float>(k), "kinko" + std::to_string(k));
      expectPartsGoInSight(l.name, goes);
      host().wait(puzzles::kSafeSecondView);
      ++opened;
    }
  }
  EXPECT_EQ(opened, 2) << "the safes of rooms 12 and 13";
}

TEST_F(RoomSight, APropLaidOverASpotOrCaptionSpeaksForItUntilItsRuleHidesIt) {
  int laid = 0;
  for (int room : rooms::playableRooms()) {
    SCOPED_TRACE("room " + std::to_string(room));
    enterRoom(room);
    for (const gen::MapView& v : map().views)
      for (const gen::PropPlace& p : v.props) {
        if (p.over.empty()) continue;
        SCOPED_TRACE(p.prop);
        const std::string under = overPath(v, p.over), own = ownWords(v, p.over);
        showView(v.view);
        Obj prop = Obj::find(under + "/" + p.prop);
        ASSERT_TRUE(prop.alive());
        prop.setActive(true);
        EXPECT_EQ(wordsAt(under), p.caption);
        if (p.over != gen::kOverCaption) {
          std::string why;
          EXPECT_TRUE(host().reachable(under, &why)) << "a press through the prop reaches the spot: " << why;
        }
        prop.setActive(false);
        EXPECT_EQ(wordsAt(under), own);
        ++laid;
      }
  }
  EXPECT_GE(laid, 4) << "rooms 9 and 12 lay props over spots and a caption";
}

TEST_F(RoomSight, ALookSpeaksForItsSpotOrCaptionWhileItsPressesStateHolds) {
  int looks = 0;
  for (int room : rooms::playableRooms()) {
    SCOPED_TRACE("room " + std::to_string(room));
    enterRoom(room);
    for (const gen::MapView& v : map().views)
      for (const gen::LookPlace& l : v.looks) {
        SCOPED_TRACE("view " + std::to_string(v.view) + ", after " + l.after);
        const std::string under = overPath(v, l.over), own = ownWords(v, l.over);
        auto wordsIn = [&](const std::vector<int>& flags) {
          start(flags);
          showView(v.view);
          host().frames(1);
          return wordsAt(under);
        };
        EXPECT_EQ(wordsIn({}), own) << "before the press";
        // Each state on top of the ones before, as presses of one spot set them in turn.
        std::vector<int> flags;
        for (std::size_t k = 0; k < l.states.size(); ++k) {
          flags.insert(flags.end(), l.states[k].begin(), l.states[k].end());
          EXPECT_EQ(wordsIn(flags), l.captions[k]) << "state " << k + 1;
          if (l.over != gen::kOverCaption) {
            std::string why;
            EXPECT_TRUE(host().reachable(under, &why)) << "a press through the look reaches the spot: " << why;
          }
        }
        EXPECT_EQ(wordsIn({}), own) << "a new game";
        ++looks;
      }
  }
  EXPECT_GE(looks, 9) << "rooms 4, 9 and 11 to 15 lay looks over their spots and a caption";
}

// The key turns in the door on the view the player looks at; the door says so at once, and
// the next press opens it.
TEST_F(RoomSight, RoomFoursKeyTurnsAndTheDoorSaysItIsUnlockedOnTheSameView) {
  enterRoom(4);
  constexpr int kItem2Got = 79;
  start({core::heldFlag(2), kItem2Got});
  showView(1);
  const std::string door = "Rooms/PanelRooms/View1/Item2use1no04";
  EXPECT_EQ(wordsAt(door), "the heavy door");
  tap(slot(2));
  tap(door);
  EXPECT_EQ(view(), 1) << "the view did not move";
  EXPECT_EQ(wordsAt(door), "the heavy door, unlocked");
  tap(door);
  EXPECT_EQ(view(), 47) << "the door opens";
  showView(1);
  EXPECT_EQ(wordsAt(door), "the heavy door, unlocked");
}

// A press whose change the player meets later, on another view: the words there follow it.
struct WordsFollow {
  const char* what;
  int room;
  int item;                 // selected and used where the press is
  std::vector<int> flags;   // beside the item held
  int at;                   // the view pressed on
  std::string press;        // a spot on it
  int seen;                 // the view read before and after
  std::vector<std::array<std::string, 3>> words;  // a spot (or Caption) on it, before, after
};

TEST_F(RoomSight, WordsOnAnotherViewFollowWhatAPressChanged) {
  const WordsFollow cases[] = {
      {"room 9: the strongbox has power once the fuse is in", 9, 7, {85}, 3, "Item7use1no09", 74,
       {{"Caption",
         "A metal strongbox with a four-dial lock, its lamp dark: no power comes through the wire from the fuse box.",
         "A metal strongbox with a four-dial lock, its lamp lit: power comes through the wire from the fuse box."}}},
      {"room 9: the door's lock plate is off", 9, 2, {79}, 52, "Item2use2no09", 1,
       {{"Idou16no09", "the door's lock plate", "the door's lock plate, off: a socket behind it"}}},
      {"room 12: the key at OPEN draws the exit door's bolts", 12, 8, {85, 107}, 55, "Item8use1no12", 1,
       {{"GameEnding1", "the exit door", "the exit door, its bolts drawn back"}}},
      {"room 14: the fountain's drain is plugged", 14, 9, {87}, 58, "Item9use1no14", 57,
       {{"Caption", "The stone fountain: a dry basin under a brass tap; its drain stands open.",
         "The stone fountain: a dry basin under a brass tap; its drain is plugged."},
        {"Idou19no14", "the drain", "the drain, plugged"}}},
  };
  for (const WordsFollow& c : cases) {
    SCOPED_TRACE(c.what);
    enterRoom(c.room);
    std::vector<int> flags = c.flags;
    flags.push_back(core::heldFlag(c.item));
    start(flags);
    const std::string seen = "Rooms/PanelRooms/View" + std::to_string(c.seen) + "/";
    showView(c.seen);
    for (const auto& [spot, before, after] : c.words) EXPECT_EQ(wordsAt(seen + spot), before) << "before the press";
    showView(c.at);
    tap(slot(c.item));
    tap("Rooms/PanelRooms/View" + std::to_string(c.at) + "/" + c.press);
    showView(c.seen);
    host().frames(1);
    for (const auto& [spot, before, after] : c.words) EXPECT_EQ(wordsAt(seen + spot), after) << "after the press";
  }
}

// The presses whose effect changes no view, played through: the words on the picture change.
class Room09Sight : public RoomTest {};

TEST_F(Room09Sight, TheRedButtonSwingsThePaintingAsideOnTheSameView) {
  enterAt(9, 1);
  start({});
  showView(1);
  const std::string painting = "Rooms/PanelRooms/View1/Idou06no09";
  tap("Rooms/PanelRooms/View1/Idou08no09");
  EXPECT_EQ(view(), 1);
  EXPECT_FALSE(Obj::find(painting + "/Kesi2").activeInHierarchy());
  tap(painting);
  EXPECT_EQ(view(), 20) << "the painting stands aside";
}

class Room12Sight : public RoomSight {};

TEST_F(Room12Sight, TheOpenedPadlockSaysSoOnItsViewAndOnTheHatch) {
  enterAt(12, 1);
  constexpr int kItem8Got = 85;
  start({kItem8Got});
  showView(50);
  const std::string lock = "Rooms/PanelRooms/View50/No12box2Answer";
  dialIn(lock, {4, 8, 5});
  EXPECT_TRUE(Obj::find("Rooms/PanelRooms/View50/Caption/Kesi5").activeInHierarchy());
  tap(lock + "/Answer");
  EXPECT_EQ(view(), 50) << "the padlock opens where it is";
  EXPECT_FALSE(Obj::find("Rooms/PanelRooms/View50/Caption/Kesi5").activeInHierarchy());
  EXPECT_FALSE(Obj::find("Rooms/PanelRooms/View54/STAGE050/Kesi4").activeInHierarchy());
}

TEST_F(Room12Sight, TheOpeningSafesShelfCanBeLookedAtAtOnce) {
  enterAt(12, 1);
  start({});
  showView(2);
  const std::string lock = "Rooms/PanelRooms/View2/No12box1Answer";
  dialIn(lock, {4, 2, 7});
  tap(lock + "/Answer");
  ASSERT_EQ(view(), 4);
  tap("Rooms/PanelRooms/View4/Idou06no12");
  EXPECT_EQ(view(), 8) << "the shelf, with the crank handle on it";
}

}  // namespace
