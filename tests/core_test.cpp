// Flag stores, their stored settings, the singleton rule, sound effects and room music.
#include <random>

#include "app/game_types.h"
#include "core/flag_store.h"
#include "core/sound.h"
#include "support.h"

using namespace testing_support;
using platform::Obj;

namespace {

// The singletons every scene carries, plus what a test adds.
std::string scene(const std::string& extra = "", int globalFlags = 25, int clipCount = 97,
                  const std::string& storeExtra = "") {
  // Both extras are pasted in as raw JSON behind an existing element, so each must be empty or
  // begin with a comma: extra adds objects to the scene, storeExtra adds components to GameData.
  // The default 25 flags and 97 clips are the least a scene may give; one fewer of either is
  // refused at load.
  return R"({"objects": [
    {"name": "Fader", "components": [{"type": "SceneFader"}]},
    {"name": "GameData", "components": [{"type": "GdManager", "fields": {"flags": )" +
         jsonFalses(globalFlags) + R"(}})" + storeExtra + R"(]},
    {"name": "Room2", "components": [{"type": "no02FlagManager"}]},
    {"name": "Room10", "components": [{"type": "no10FlagManager"}]},
    {"name": "Sound", "audio": {}, "components": [{"type": "AudioManager", "fields": {
       "AudioSource_SE": "Sound", "clip": )" +
         jsonClips(clipCount) + R"(}}]})" + extra + "]}";
}

// An extra for scene(), hence the leading comma. The slider says 1 while the source says 0.6, so a
// test can tell which of the two the music manager follows. The window is parked at x -4500 and
// has to come back there when closed.
const char* kMusic = R"(,
    {"name": "Music", "audio": {"clip": "bgm02", "loop": true, "volume": 0.6}},
    {"name": "BgmWindow", "position": [-4500, 0, 0], "children": [
      {"name": "Volume", "slider": {"min": 0, "max": 1, "value": 1,
        "onChange": [{"target": "Manager", "component": "BgmManagerNo2", "operation": "click_slider"}]}},
      {"name": "Play", "button": {"onClick": [{"target": "Manager", "component": "BgmManagerNo2", "operation": "BgmPlay"}]}},
      {"name": "Stop", "button": {"onClick": [{"target": "Manager", "component": "BgmManagerNo2", "operation": "BgmStop"}]}},
      {"name": "Close", "button": {"onClick": [{"target": "Manager", "component": "BgmManagerNo2", "operation": "CloseBgmWindow"}]}}]},
    {"name": "Open", "button": {"onClick": [{"target": "Manager", "component": "BgmManagerNo2", "operation": "OpenBgmWindow"}]}},
    {"name": "Manager", "components": [{"type": "BgmManagerNo2", "fields": {
       "BgmWindow": "BgmWindow", "AudioSource_BGM": "Music", "slider3": "BgmWindow/Volume"}}]})";

class Core : public GameSceneTest {
 protected:
  // A failed ASSERT leaves only this helper, not the test that called it, so a test goes on after
  // a failed load and reports further failures of its own.
  void load(const std::string& json, const std::string& name = "s") {
    writeScene(name, json);
    ASSERT_TRUE(gameHost().engine().loadScene(name));
  }
  core::FlagStore& room2() { return core::roomStore(2); }
  // Every effect since the scene was entered.
  std::vector<std::string> oneShots() {
    // Starts at 0 on each call, so no call carries on from where an earlier one stopped.
    std::size_t from = 0;
    return effectsSince(gameHost().audio(), from);
  }
};

// ---- flag stores and their keys

TEST_F(Core, EveryRoomFlagSurvivesSaveResetLoadIncludingUnusedIndices) {
  load(scene());
  // The fixed seed gives the same pattern in every run, so a failure can be repeated.
  std::mt19937 rng(7);
  std::vector<bool> pattern(256);
  for (int i = 0; i < 256; ++i) pattern[i] = rng() % 2;
  for (int i = 0; i < 256; ++i) core::setRoomFlag(2, i, pattern[i]);
  room2().SaveFlags();
  // Without the reset the load could do nothing and the last comparison would still pass on what
  // memory held. The check after it proves that all 256 flags really were cleared.
  room2().ResetFlags();
  EXPECT_EQ(room2().flags, std::vector<bool>(256, false));
  room2().LoadFlags();
  EXPECT_EQ(room2().flags, pattern);
  // Reads a few keys straight from the settings, the first and last index among them, so that a
  // save and a load that are wrong in the same way cannot hide each other.
  for (int i : {0, 31, 77, 150, 255})
    EXPECT_EQ(gameHost().settings().get(core::roomSaveKey(2, i)), pattern[i] ? 1 : 0) << i;
}

TEST_F(Core, KeysFollowTheStoreFormat) {
  struct Case { int room, index; const char* key; };
  // The index is padded to three digits but the room is not: room 2, index 0 gives no2flag000, and
  // room 10, index 7 gives no10flag007. The type name differs in that it pads the room to two
  // digits, as in no02FlagManager.
  for (Case c : {Case{2, 0, "no2flag000"}, Case{2, 255, "no2flag255"}, Case{10, 7, "no10flag007"},
                 Case{15, 149, "no15flag149"}})
    EXPECT_EQ(core::roomSaveKey(c.room, c.index), c.key);
  EXPECT_EQ(core::globalSaveKey(24), "gd024");
  EXPECT_EQ(core::roomStoreTypeName(2), "no02FlagManager");
}

TEST_F(Core, ARoomSaveWritesItsOwn256KeysAndNothingElse) {
  load(scene());
  auto& s = gameHost().settings();
  // Two of these keys belong to stores that are not saved here and must keep their 1. The third
  // belongs to room 10, whose save must overwrite it.
  s.set("no3flag005", 1);
  s.set("gd000", 1);
  s.set("no10flag001", 1);
  room2().SaveFlags();
  core::roomStore(10).SaveFlags();
  int room2Keys = 0, room10Keys = 0;
  for (const auto& [key, value] : s.values()) {
    // The comparison adds 1 for a key that begins with the prefix. Room 10's keys begin with
    // no10flag, so they are not counted for room 2.
    room2Keys += key.rfind("no2flag", 0) == 0;
    room10Keys += key.rfind("no10flag", 0) == 0;
  }
  EXPECT_EQ(room2Keys, 256);
  EXPECT_EQ(room10Keys, 256);
  EXPECT_EQ(s.get("no3flag005"), 1);
  EXPECT_EQ(s.get("gd000"), 1);
  EXPECT_EQ(s.get("no10flag001"), 0) << "room 10's save wrote its in-memory false";
  // The two besides the rooms' own keys are no3flag005 and gd000; no10flag001 is already among
  // room 10's 256.
  EXPECT_EQ(s.values().size(), 256u + 256u + 2u);
}

TEST_F(Core, AGlobalSaveWritesOnlyTheScenesLengthAndLoadReadsNoFurther) {
  load(scene());
  auto& s = gameHost().settings();
  // With 25 flags the last index is 24, so gd025 is the first key past the store, while gd011 lies
  // inside it and must be loaded.
  s.set("gd025", 1);
  s.set("gd011", 1);
  core::globalStore().LoadFlags();
  EXPECT_TRUE(core::globalFlag(11));
  EXPECT_EQ(core::globalStore().size(), 25);
  core::setGlobalFlag(3, true);
  core::globalStore().SaveFlags();
  // Flags that are false get a key too, not just the two that are true.
  for (int i = 0; i < 25; ++i) EXPECT_TRUE(s.has(core::globalSaveKey(i))) << i;
  EXPECT_EQ(s.get("gd003"), 1);
  EXPECT_EQ(s.get("gd025"), 1) << "beyond the length: neither written nor deleted";
}

TEST_F(Core, AnyNonZeroValueReadsTrueAndIsWrittenBackAsOne) {
  load(scene());
  auto& s = gameHost().settings();
  s.set("no2flag007", 5);
  s.set("no2flag008", -1);
  // Set in memory only, with no key behind it, so that the load has something to overwrite.
  room2().set(9, true);
  room2().LoadFlags();
  EXPECT_TRUE(room2().get(7));
  EXPECT_TRUE(room2().get(8));
  EXPECT_FALSE(room2().get(9)) << "a never-saved key reads false and overwrites memory";
  room2().SaveFlags();
  EXPECT_EQ(s.get("no2flag007"), 1);
  EXPECT_EQ(s.get("no2flag008"), 1);
}

TEST_F(Core, AnIndexOutsideAStoreEndsTheCallWithTheEngineError) {
  load(scene());
  // A room store runs from 0 to 255 and this scene's global store from 0 to 24, so 256 and 25 are
  // each the first index past the end.
  EXPECT_THROW(room2().get(256), platform::EngineError);
  EXPECT_THROW(core::globalStore().set(25, true), platform::EngineError);
  EXPECT_THROW(core::roomStore(16), platform::EngineError);
}

TEST_F(Core, ASaveReachesTheDiskWholeAtTheEndOfItsFrame) {
  // Set ahead of load, which makes this test's first call to gameHost().
  settingsFile_ = dir_.path() / "data" / "settings.txt";
  load(scene());
  core::setRoomFlag(2, 79, true);
  room2().SaveFlags();
  // A second reader on the same path sees only what is on disk, whatever the game holds in memory.
  engine::SettingsFile file(settingsFile_);
  EXPECT_TRUE(file.load().values.empty()) << "nothing is on disk in the middle of the frame";
  gameHost().frames(1);
  auto onDisk = file.load().values;
  // The save writes the whole store, so the one true flag comes with 255 false ones.
  EXPECT_EQ(onDisk.size(), 256u);
  EXPECT_EQ(onDisk["no2flag079"], 1);
}

TEST_F(Core, AGlobalStoreShorterThan25OrAClipTableShorterThan97IsRefused) {
  // Each of the first two scenes is one short of its limit, 24 for 25 and 96 for 97, and the third
  // leaves the field out altogether. The rest of each scene is valid, so the single error expected
  // below can only come from that.
  writeScene("short", scene("", 24));
  writeScene("few", scene("", 25, 96));
  writeScene("nostore", R"({"objects": [{"name": "G", "components": [{"type": "GdManager"}]}]})");
  struct Case { const char* scene; const char* message; };
  for (Case c : {Case{"short", "the global store needs at least 25 flags, the scene gives 24"},
                 Case{"few", "the clip table needs at least 97 entries, the scene gives 96"},
                 Case{"nostore", "field \"flags\" must be given"}}) {
    SCOPED_TRACE(c.scene);
    platform::LogCapture logs;
    EXPECT_FALSE(gameHost().engine().loadScene(c.scene));
    // Must be an ASSERT, since the next line reads the first entry.
    ASSERT_EQ(logs.errors().size(), 1u);
    EXPECT_NE(logs.errors()[0].find(c.message), std::string::npos) << logs.errors()[0];
  }
}

// ---- singletons

TEST_F(Core, WithNoCopyInstanceIsNothingAndLogsEveryCall) {
  load(R"({"objects": []})");
  platform::LogCapture logs;
  EXPECT_FALSE(core::GdManager::Instance());
  EXPECT_FALSE(core::GdManager::Instance());
  // One entry for each of the two calls, so a missing store is reported anew each time and not
  // just once. The type name runs into the text without a space, and the comparison is exact.
  EXPECT_EQ(logs.errors(), (std::vector<std::string>{"GdManageris nothing", "GdManageris nothing"}));
  EXPECT_THROW(core::globalFlag(0), platform::EngineError) << "the caller's access ends its call";
  logs.clear();
  EXPECT_THROW(core::roomFlag(3, 1), platform::EngineError);
  EXPECT_EQ(logs.errors().front(), "no03FlagManageris nothing");
}

TEST_F(Core, TheFirstStoreSurvivesSceneLoadsAndALaterCopyGoesWithItsObject) {
  load(scene());
  core::setRoomFlag(2, 100, true);
  // Kept as a bare address to compare with after the next load: the same address and the flags set
  // here show that the old store lived on and was not rebuilt from the new scene.
  auto* first = core::GdManager::Instance().get();
  core::setGlobalFlag(12, true);
  // The next scene's global store object also carries a probe: both go.
  load(scene("", 25, 97, R"(, {"type": "Se_go", "fields": {"noSE": 1}})"), "next");
  EXPECT_EQ(core::GdManager::Instance().get(), first);
  EXPECT_TRUE(core::globalFlag(12));
  EXPECT_TRUE(core::roomFlag(2, 100));
  EXPECT_EQ(platform::world().findLive("Se_go"), nullptr) << "the rider went with the copy";
  int stores = 0;
  // The comparison adds 1 for each root of that name. A copy that had lost only its component
  // would still be counted here.
  for (auto r : gameHost().engine().roots()) stores += Obj(r).name() == "GameData";
  EXPECT_EQ(stores, 1);
}

TEST_F(Core, TwoCopiesInOneSceneLeaveOneAndItIsTheOneInstanceReturns) {
  // The two stores differ in length, 25 and 30, so the size read at the end tells which of them
  // answers.
  load(R"({"objects": [
    {"name": "G1", "components": [{"type": "GdManager", "fields": {"flags": )" + jsonFalses(25) + R"(}}]},
    {"name": "G2", "components": [{"type": "GdManager", "fields": {"flags": )" + jsonFalses(30) + R"(}}]}]})");
  EXPECT_TRUE(Obj::find("G1").alive());
  EXPECT_FALSE(Obj::find("G2").alive());
  EXPECT_EQ(core::globalStore().size(), 25);
}

TEST_F(Core, ADestroyedCachedCopyIsLookedUpAgain) {
  load(scene());
  // Makes sure the store has been looked up once before its object goes, so that the next call
  // starts from a remembered copy that is no longer alive.
  EXPECT_TRUE(core::GdManager::Instance());
  Obj::find("GameData").destroy();
  platform::LogCapture logs;
  EXPECT_FALSE(core::GdManager::Instance());
  EXPECT_EQ(logs.errors(), std::vector<std::string>{"GdManageris nothing"});
  load(scene(), "again");
  EXPECT_TRUE(core::GdManager::Instance());
  EXPECT_EQ(core::GdManager::Instance().get(), Obj::find("GameData").component("GdManager"));
}

// ---- sound effects

TEST_F(Core, EffectsOverlapAndTriggersPlayTheirNumber) {
  // The number comes from the noSE field and not from the type's name: Se_goNo7 with noSE 8 must
  // play se08.
  load(scene(R"(,
    {"name": "Click", "components": [{"type": "Se_goNo7", "fields": {"noSE": 8}}],
     "button": {"onClick": [{"target": "Click", "component": "Se_goNo7", "operation": "Sego"}]}},
    {"name": "Click2", "components": [{"type": "Se_go2", "fields": {"noSE": 51}}],
     "button": {"onClick": [{"target": "Click2", "component": "Se_go2", "operation": "Sego2"}]}})"));
  core::playSE(4);
  core::playSE(51);
  ASSERT_TRUE(gameHost().tap("Click"));
  ASSERT_TRUE(gameHost().tap("Click2"));
  // All four are started without a frame between them and all are kept, se51 even twice, so a new
  // effect neither replaces nor swallows one before it. Clip names pad the number to two digits,
  // as 4 gives se04.
  EXPECT_EQ(oneShots(), (std::vector<std::string>{"se04", "se51", "se08", "se51"}));
  EXPECT_EQ(core::segoTypeNames().size() + core::sego2TypeNames().size(), 23u);
}

TEST_F(Core, WithTheSwitchOffNothingSoundsAndNothingElseChanges) {
  load(scene(R"(,
    {"name": "Click", "components": [{"type": "Se_go", "fields": {"noSE": 8}}],
     "button": {"onClick": [{"target": "Click", "component": "Se_go", "operation": "Sego"}]}})"));
  // The switch has to hold on both ways to a sound, the direct playSE call and a trigger behind a
  // button, so both are tried.
  core::AudioManager::Instance()->se = false;
  core::playSE(1);
  ASSERT_TRUE(gameHost().tap("Click"));
  core::setRoomFlag(2, 79, true);
  EXPECT_TRUE(oneShots().empty());
  EXPECT_TRUE(core::roomFlag(2, 79));
}

TEST_F(Core, ASoundNumberOutsideTheTableEndsTheCall) {
  load(scene());
  // The table has 97 entries, numbered 0 to 96, so 97 is the first number past its end and -1 the
  // first before its start.
  EXPECT_THROW(core::playSE(97), platform::EngineError);
  EXPECT_THROW(core::playSE(-1), platform::EngineError);
  EXPECT_TRUE(oneShots().empty());
}

TEST_F(Core, TheWaterSoundRestartsOnPlayAndStops) {
  load(scene(R"(,
    {"name": "Water", "audio": {"clip": "water02", "loop": true}},
    {"name": "Mizu", "components": [{"type": "SEmizu", "fields": {"Taki_BGM": "Water"}}]})"));
  auto* mizu = dynamic_cast<core::SEmizu*>(Obj::find("Mizu").component("SEmizu"));
  mizu->BgmPlay();
  mizu->BgmPlay();
  EXPECT_TRUE(Obj::find("Water").audio().isPlaying());
  mizu->BgmStop();
  mizu->BgmStop();
  EXPECT_FALSE(Obj::find("Water").audio().isPlaying());
  using K = engine::AudioEvent::Kind;
  std::vector<K> kinds;
  for (const auto& e : gameHost().audio().events()) kinds.push_back(e.kind);
  // Each call reaches the source, even the second Play while it is already playing and the second
  // Stop while it is already silent. That is how a repeated play restarts the water.
  EXPECT_EQ(kinds, (std::vector<K>{K::Play, K::Play, K::Stop, K::Stop}));
  EXPECT_FALSE(core::roomFlag(2, core::BgmOffFlag)) << "the water sound keeps no flag";
}

// ---- room music

TEST_F(Core, MusicStartsByTheRoomsFlagAndTheSliderShowsTheScenesVolume) {
  load(scene());
  // The flag must stand before the music scene loads, because the manager decides at its start
  // whether to play. The plain scene loaded above supplies the store, which outlives the next
  // load.
  core::setRoomFlag(2, core::BgmOffFlag, true);
  load(scene(kMusic), "off");
  EXPECT_FALSE(Obj::find("Music").audio().isPlaying());
  // The scene file gives the slider 1 and the source 0.6, so 0.6 here means the slider was set
  // from the source, and that happens even when the music stays off.
  EXPECT_FLOAT_EQ(Obj::find("BgmWindow/Volume").slider().value, 0.6f);
  room2().ResetFlags();  // a new game
  load(scene(kMusic), "on");
  EXPECT_TRUE(Obj::find("Music").audio().isPlaying());
}

TEST_F(Core, StopSavedComesBackSilentStopUnsavedComesBackWithMusic) {
  load(scene(kMusic));
  ASSERT_TRUE(gameHost().tap("BgmWindow/Stop"));
  EXPECT_TRUE(core::roomFlag(2, core::BgmOffFlag));
  EXPECT_FALSE(gameHost().settings().has("no2flag149")) << "stopping writes nothing";
  room2().SaveFlags();
  // Leave and continue: reset, then load the saved keys, then the room starts.
  room2().ResetFlags();
  room2().LoadFlags();
  load(scene(kMusic), "continued");
  EXPECT_FALSE(Obj::find("Music").audio().isPlaying());

  // Play clears the flag and that is saved; the Stop after it sets the flag in memory only. Reset
  // and load then bring back the saved false, so the next start of the room plays music again.
  ASSERT_TRUE(gameHost().tap("BgmWindow/Play"));
  EXPECT_FALSE(core::roomFlag(2, core::BgmOffFlag));
  room2().SaveFlags();
  ASSERT_TRUE(gameHost().tap("BgmWindow/Stop"));  // not saved
  room2().ResetFlags();
  room2().LoadFlags();
  load(scene(kMusic), "again");
  EXPECT_TRUE(Obj::find("Music").audio().isPlaying());
}

TEST_F(Core, VolumeReachesTheSourceClampedAndNaNIsIgnored) {
  load(scene(kMusic));
  auto* bgm = dynamic_cast<core::BgmManager*>(Obj::find("Manager").component("BgmManagerNo2"));
  platform::AudioSource music = Obj::find("Music").audio();
  struct Case { float in, out; };
  // The order of the rows matters. NaN must leave the volume as it was, and its expected 0 is what
  // the row before it left behind by clamping -2. Moved elsewhere, it would need another expected
  // value.
  for (Case c : {Case{0.25f, 0.25f}, Case{1.5f, 1}, Case{-2, 0}, Case{std::nanf(""), 0}}) {
    bgm->SetVolume(c.in);
    EXPECT_FLOAT_EQ(music.volume(), c.out) << c.in;
  }
  gameHost().engine().moveSlider(Obj::find("BgmWindow/Volume").id(), 0.4f);
  gameHost().frames(1);
  EXPECT_FLOAT_EQ(music.volume(), 0.4f);
  // Called directly, the handler takes the slider's present value again, so the volume stays at
  // 0.4.
  bgm->click_slider();
  EXPECT_FLOAT_EQ(music.volume(), 0.4f);
}

TEST_F(Core, TheMusicWindowSlidesInAndOutWithAClickEachTime) {
  load(scene(kMusic));
  ASSERT_TRUE(gameHost().tap("Open"));
  // The second tap must not push the window further: it still ends at 0, though both taps make
  // their click.
  ASSERT_TRUE(gameHost().tap("Open"));
  // Lets the slide run out, because the position is compared exactly below and a window still on
  // its way would fail.
  gameHost().wait(0.8);
  EXPECT_EQ(Obj::find("BgmWindow").localPosition(), (platform::Vec3{0, 0, 0}));
  EXPECT_EQ(oneShots(), (std::vector<std::string>{"se08", "se08"}));
  ASSERT_TRUE(gameHost().tap("BgmWindow/Close"));
  gameHost().wait(0.8);
  EXPECT_EQ(Obj::find("BgmWindow").localPosition(), (platform::Vec3{-4500, 0, 0}));
}

// ---- a room's looks

// Three looks over two things: over the first, A waits on flag 100 and B on 100 and 101; over
// the second, C waits on 102.
std::string looks(const std::string& flags = "[100, 100, 101, 102]", const std::string& counts = "[1, 2, 1]",
                  const std::string& groups = "[2, 1]") {
  // The lists are flat and are cut up by the counts. With the defaults, flagCounts 1, 2, 1 cuts
  // the flags into 100 for A, 100 and 101 for B, and 102 for C; groupSizes 2, 1 puts A and B in
  // one group and C in another.
  return R"(,
    {"name": "A"}, {"name": "B"}, {"name": "C"},
    {"name": "Looks", "components": [{"type": "RoomLooks", "fields": {"room": 2, "looks": ["A", "B", "C"],
       "flags": )" + flags + R"(, "flagCounts": )" + counts + R"(, "groupSizes": )" + groups + "}}]}";
}

TEST_F(Core, OfTheLooksOverOneThingTheLastWhoseFlagsAllHoldShowsAndNoneWhileNoneHolds) {
  load(scene(looks()));
  struct Case {
    std::vector<int> flags;
    bool a, b, c;
  };
  // With 101 alone B still lacks 100, so nothing shows. With 100 and 101 both A and B hold, and B
  // wins as the later of its group. C is in a group of its own and is not touched by either.
  const Case cases[] = {
      {{}, false, false, false},        {{100}, true, false, false},   {{101}, false, false, false},
      {{100, 101}, false, true, false}, {{102}, false, false, true},   {{100, 101, 102}, false, true, true},
      {{}, false, false, false},
  };
  for (const Case& c : cases) {
    // Clears the row before, so that each row starts with no flags; the looks follow the flags at
    // the next frame.
    room2().ResetFlags();
    for (int f : c.flags) core::setRoomFlag(2, f, true);
    gameHost().frames(1);
    SCOPED_TRACE(::testing::PrintToString(c.flags));
    EXPECT_EQ(Obj::find("A").activeSelf(), c.a);
    EXPECT_EQ(Obj::find("B").activeSelf(), c.b);
    EXPECT_EQ(Obj::find("C").activeSelf(), c.c);
  }
}

TEST_F(Core, LooksWhoseCountsDoNotAddUpDriveNothingAndSayWhy) {
  struct Case {
    std::string fields;
    const char* message;
  };
  // Each row breaks one sum: 2 counts for 3 looks, 1+2+1 = 4 flags where 3 are given, 2+2 = 4
  // looks where there are 3. In the first row the counts also add up to 3 against 4 flags, yet
  // only the wrong number of counts is reported.
  const Case cases[] = {
      {looks("[100, 100, 101, 102]", "[1, 2]"), "flagCounts gives 2 counts for 3 looks"},
      {looks("[100, 100, 101]"), "flagCounts count 4 flags, flags gives 3"},
      {looks("[100, 100, 101, 102]", "[1, 2, 1]", "[2, 2]"), "groupSizes count 4 looks, looks gives 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    platform::LogCapture logs;
    load(scene(c.fields));
    room2().ResetFlags();
    // No flag is set, so looks that worked would hide A by now. Two frames with a single error
    // show that the message is not repeated each frame.
    gameHost().frames(2);
    ASSERT_EQ(logs.errors().size(), 1u);
    EXPECT_NE(logs.errors()[0].find(c.message), std::string::npos) << logs.errors()[0];
    EXPECT_TRUE(Obj::find("A").activeSelf()) << "left as the scene has it";
  }
  platform::LogCapture logs;
  writeScene("beyond", scene(looks("[100, 100, 256, 102]")));
  // Room stores end at 255, so 256 is out of range. Unlike counts that do not add up, this refuses
  // the whole scene.
  EXPECT_FALSE(gameHost().engine().loadScene("beyond")) << "a flag beyond the store";
}

}  // namespace
