// The screens around the rooms, driven through the generated scenes' buttons: start-up and
// consent, game select and its quit dialog, room titles, the in-room windows and their
// save, endings, the network check and the links.
#include <fstream>
#include <map>
#include <optional>
#include <set>

#include "app/game_types.h"
#include "content/generator/gen.h"
#include "core/flag_store.h"
#include "engine/settings_store.h"
#include "platform/audio_source.h"
#include "screens/common.h"
#include "screens/ending.h"
#include "screens/room_windows.h"
#include "screens/start.h"
#include "screens/title.h"
#include "support.h"

using namespace testing_support;
using platform::Obj;
using platform::Vec3;
namespace fs = std::filesystem;

namespace {

// The place the tests expect of an open window. Menu windows and the quit dialog are compared with
// it when open, and with their own closed or parked place otherwise.
constexpr Vec3 kOrigin{0, 0, 0};

// Scenes of our own, next to the generated ones: a room scene (the singletons and the menu
// windows) for every room the generated content does not have yet, and an ending whose
// music is set to start by itself.
const fs::path& testContent() {
  // Both statics are set up once per process, on the first call, and shared by the tests after
  // that. Their order matters: the initialiser of written writes into dir, so dir has to be
  // constructed before it. The lambda returns true just so that a static has something to hold.
  static TempDir dir;
  static const bool written = [] {
    fs::create_directories(dir.path() / "scenes");
    auto write = [](const std::string& name, const gen::json& scene) {
      std::ofstream(dir.path() / "scenes" / (name + ".json")) << scene.dump(1);
    };
    engine::SceneSource generated(engine::defaultContentDirs());
    for (int room = core::kFirstRoom; room <= core::kLastRoom; ++room) {
      if (generated.exists(screens::roomScene(room))) continue;
      gen::json objects = gen::json::array();
      gen::addSingletons(objects);
      gen::addRoomWindows(objects, room);
      write(screens::roomScene(room), gen::scene(objects));
    }
    // The copy starts from the generated room 2 ending and changes one setting, so when the music
    // test compares the two scenes, playOnLoad is the difference between them. The names Ending
    // and Music must match the generator's, or the copy is written without the change.
    gen::json ending = gen::json::parse(generated.read("no02ending1").value());
    for (auto& root : ending["objects"])
      if (root["name"] == "Ending")
        for (auto& c : root["children"])
          if (c["name"] == "Music") c["audio"]["playOnLoad"] = true;
    write("autoplay-ending02", ending);
    return true;
  }();
  (void)written;
  return dir.path();
}

// Fixture that runs the app against a data folder of its own. A test first calls store() to lay
// down what an earlier run left, then the first use of host() starts the app on it, and restart()
// or fresh() ends that run. A restart keeps data_, so the next host reads the same settings file.
class Screens : public ::testing::Test {
 protected:
  // The types are registered before a scene is loaded. testContent() is called here for its effect
  // of writing the extra scenes; the path it returns is used later, in host().
  void SetUp() override {
    game::registerAllTypes();
    testContent();
  }

  // Starts the app on first use instead of in SetUp, which leaves a test time to put settings on
  // disk. Nearly every helper goes through here, so calling load() or tap() before store() already
  // starts the host and makes store() fail.
  engine::HeadlessHost& host() {
    if (!host_) {
      engine::HeadlessOptions o;
      o.contentDirs = engine::defaultContentDirs();
      // The order of the folders does not matter for the room scenes, since testContent() skips a
      // room whose scene the default folders already hold.
      o.contentDirs.push_back(testContent());
      o.settingsFile = settingsPath();
      host_ = std::make_unique<engine::HeadlessHost>(o);
      // seen_ counts into one host's audio record. A new host begins a new record, so an old count
      // would make sounds() pass over its first effects.
      seen_ = 0;
    }
    return *host_;
  }
  // The next host() is a new start of the app on the same data.
  void restart() { host_.reset(); }
  // A new player: a new start on an empty data folder.
  void fresh() {
    // The host goes first because its settings file lies in the folder that the next line
    // replaces.
    host_.reset();
    data_ = std::make_unique<TempDir>();
  }

  fs::path settingsPath() const { return data_->path() / "settings.txt"; }
  // What earlier runs left on disk; call before the host starts.
  void store(const std::map<std::string, std::int32_t>& values) {
    // A fatal assertion ends this helper but not the test that called it, so the test runs on and
    // may report further failures after this one.
    ASSERT_FALSE(host_) << "the host has already read the settings";
    ASSERT_TRUE(engine::SettingsFile(settingsPath()).commit(values));
  }
  // Reads the file through a SettingsFile of its own and not through the running host, so it shows
  // what was really committed and not what is merely in memory. Tests count on an empty map when
  // nothing has been saved.
  std::map<std::string, std::int32_t> onDisk() {
    return engine::SettingsFile(settingsPath()).load().values;
  }

  void load(const std::string& scene) { ASSERT_TRUE(host().engine().loadScene(scene)) << scene; }
  // As a player: wait for a room's loading cover to lift and sliding windows to come to rest,
  // then press.
  void tap(const std::string& path) {
    // Waits 120 frames at most and then presses regardless, so something that keeps moving ends in
    // a failed tap with its reason and not in a hang. The wait also lets time pass in the app; a
    // test that must press during a slide calls host().tap directly.
    for (int i = 0; i < 120 && (host().engine().moving() || loadingCoverUp()); ++i) host().frames(1);
    std::string why;
    ASSERT_TRUE(host().tap(path, &why)) << why;
  }
  std::string activeScene() { return host().engine().activeScene(); }
  // A path that matches nothing counts as a failure and not just as hidden. Otherwise a mistyped
  // path would satisfy every EXPECT_FALSE(shown(...)). An object under an inactive parent counts
  // as not shown, even if it is active itself.
  bool shown(const std::string& path) {
    Obj o = Obj::find(path);
    if (!o.alive()) {
      ADD_FAILURE() << "no object " << path;
      return false;
    }
    return o.activeInHierarchy();
  }
  // A missing object records a failure before the empty position is returned, so that value cannot
  // pass unnoticed for a window at rest.
  Vec3 at(const std::string& path) {
    Obj o = Obj::find(path);
    if (!o.alive()) {
      ADD_FAILURE() << "no object " << path;
      return {};
    }
    return o.localPosition();
  }
  // Effects played since the last call.
  std::vector<std::string> sounds() { return effectsSince(host().audio(), seen_); }
  // The list covers the host's whole life and reading it does not empty it, unlike sounds(). Tests
  // that need an exact list therefore begin with fresh().
  std::vector<std::string> opened() { return host().device().openedUrls(); }

  // The change lands once its fade-out has run, not before.
  void expectChange(const std::string& to, double seconds) {
    // With seconds = 2 the old scene must still be active at 1.9 s and the new one must be there
    // at 2.1 s. Time that has already passed since the tap has to be taken off by the caller, and
    // the target must differ from the current scene, or the first check proves nothing.
    std::string from = activeScene();
    host().wait(seconds - 0.1);
    EXPECT_EQ(activeScene(), from) << "the change to " << to << " came early";
    host().wait(0.2);
    EXPECT_EQ(activeScene(), to);
  }
  // The app's start: the splash and where it leads 4 s later.
  void boot() {
    load("splash");
    host().wait(4.1);
  }

  // The consent scene's picker: leafs to the country's page and taps it.
  void choose(const std::string& country) {
    // Looks for the page that holds the country instead of naming it, so moving a country to
    // another page in the generated scene does not break the tests. The country given is the row's
    // object name, without the leading space that its label carries.
    Obj list = Obj::find("Consent/Countries");
    ASSERT_TRUE(list.alive());
    std::string page;
    for (Obj c : list.children())
      if (c.name().rfind("Page", 0) == 0 && c.name() != "PageNumber" && c.child(country).alive())
        page = "Consent/Countries/" + c.name();
    ASSERT_FALSE(page.empty()) << country << " is not in the list";
    // Next goes round from the last page to the first, so the page is found from wherever the list
    // stands. The limit of ten presses keeps a page that does not turn up from looping for ever;
    // the tap on the row then fails instead.
    for (int i = 0; i < 10 && !shown(page); ++i) tap("Consent/Countries/Next");
    tap(page + "/" + country);
  }

  // Title, then new game or continue, then the room scene's first frame.
  void enterRoom(int room, bool continued) {
    load(screens::titleScene(room));
    tap(continued ? "Title/Continue" : "Title/NewGame");
    host().wait(1.2);
    ASSERT_EQ(activeScene(), screens::roomScene(room));
    host().wait(1);  // the fade back in
    // Throws away the effects heard on the way in, so a test's first sounds() holds just what it
    // caused in the room.
    sounds();
  }
  // An operation of the room's menu windows called directly, for states no tap can reach.
  void windowsOp(const std::string& operation) {
    // The component is looked up by room 2's type name, so the test has to be in room 2. The call
    // goes straight to the component and works even where another window covers the button.
    platform::Component* w = Obj::find("Windows").component(screens::movesWindowTypeName(2));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(host().engine().call(*w, operation, {}));
  }

  void closeFirstVisitWindows() {
    tap("Windows/Story/Close");
    tap("Windows/Howto/Close");
    // Outlasts the how-to's 0.8 s glide, so the window is at rest afterwards. The sounds() that
    // follows drops the clicks of the two close buttons.
    host().wait(0.9);
    sounds();
  }

  // Declared before host_ on purpose: members are destroyed in reverse order, so at the end of a
  // test the host is gone before the folder with its settings file.
  std::unique_ptr<TempDir> data_ = std::make_unique<TempDir>();
  std::unique_ptr<engine::HeadlessHost> host_;
  std::size_t seen_ = 0;
};

// ---- start-up

TEST_F(Screens, TheSplashLoadsTheGlobalStoreAndGoesOnFourSecondsLaterWithoutAFade) {
  struct Case {
    const char* what;
    std::optional<int> gd000;
    const char* next;
  };
  for (Case c : {Case{"first start", std::nullopt, "gdpr"}, Case{"stored 0", 0, "gdpr"},
                 Case{"consent done", 1, "game"}, Case{"any non-zero value", 2, "game"}}) {
    SCOPED_TRACE(c.what);
    fresh();
    // Two more stored flags show how values are read: 1 and 7 both have to come out as set, while
    // gd012 is left out and has to come out as unset.
    std::map<std::string, std::int32_t> before{{"gd011", 1}, {"gd024", 7}};
    // No value leaves the key out of the file altogether, which is a different case from a stored
    // 0. Both must lead to the consent scene.
    if (c.gd000) before["gd000"] = *c.gd000;
    store(before);
    load("splash");
    host().wait(3.95);
    EXPECT_EQ(activeScene(), "splash");
    host().frames(6);  // interval 0: the scene is there within a few frames of the timer
    EXPECT_EQ(activeScene(), c.next);
    EXPECT_TRUE(core::globalFlag(11));
    EXPECT_TRUE(core::globalFlag(24));
    EXPECT_FALSE(core::globalFlag(12));
  }
}

// ---- consent

struct ConsentCase {
  const char* what;
  std::vector<std::pair<std::string, std::string>> steps;  // country NAME, label TEXT, tap PATH
  const char* sceneAfter;                                  // 3.2 s after the last step
  // The state straight after the last step, before the wait that leads to sceneAfter.
  bool consentPanel, quitPanel, thanks, quits;
  std::map<std::string, std::int32_t> saved;  // empty: nothing stored beyond what was there
  const char* nextStart;
};

TEST_F(Screens, TheConsentStepStoresOnlyWhatItCompletes) {
  // These two keys tell a save from no save. gd002 turns from 1 to 0 when the step is completed
  // and keeps its 1 on disk when it is abandoned. gd005 belongs to neither answer and must come
  // through a save unchanged.
  const std::map<std::string, std::int32_t> before{{"gd002", 1}, {"gd005", 1}};
  const std::map<std::string, std::int32_t> accepted{
      {"gd000", 1}, {"gd001", 1}, {"gd002", 0}, {"gd005", 1}};
  // Differs from accepted in gd001 alone: 1 after a yes, 0 when the chosen country is not listed
  // and no question was asked.
  const std::map<std::string, std::int32_t> passed{
      {"gd000", 1}, {"gd001", 0}, {"gd002", 0}, {"gd005", 1}};
  // clang-format off
  const std::vector<ConsentCase> cases = {
      {"listed country", {{"country", "Germany"}, {"tap", "Select"}},
       "gdpr", true, false, false, false, {}, "gdpr"},
      {"listed, yes", {{"country", "Germany"}, {"tap", "Select"}, {"tap", "GDAD/Yes"}},
       "game", true, false, true, false, accepted, "game"},
      {"listed, yes pressed again during the fade",
       {{"country", "Iceland"}, {"tap", "Select"}, {"tap", "GDAD/Yes"}, {"tap", "GDAD/Yes"}},
       "game", true, false, true, false, accepted, "game"},
      {"not listed", {{"country", "Japan"}, {"tap", "Select"}},
       "game", false, false, true, false, passed, "game"},
      {"not listed, near a listed one", {{"country", "Switzerland"}, {"tap", "Select"}},
       "game", false, false, true, false, passed, "game"},
      {"empty label", {{"tap", "Select"}},
       "game", false, false, true, false, passed, "game"},
      {"no leading space", {{"label", "Germany"}, {"tap", "Select"}},
       "game", false, false, true, false, passed, "game"},
      {"other case", {{"label", " germany"}, {"tap", "Select"}},
       "game", false, false, true, false, passed, "game"},
      {"two leading spaces", {{"label", "  Germany"}, {"tap", "Select"}},
       "game", false, false, true, false, passed, "game"},
      {"listed, no, then quit",
       {{"country", "France"}, {"tap", "Select"}, {"tap", "GDAD/No"}, {"tap", "APPEND/Yes"}},
       "gdpr", true, true, false, true, {}, "gdpr"},
      {"listed, no, then back",
       {{"country", "France"}, {"tap", "Select"}, {"tap", "GDAD/No"}, {"tap", "APPEND/No"}},
       "gdpr", true, false, false, false, {}, "gdpr"},
      {"listed, no, back, then yes",
       {{"country", "France"}, {"tap", "Select"}, {"tap", "GDAD/No"}, {"tap", "APPEND/No"},
        {"tap", "GDAD/Yes"}},
       "game", true, false, true, false, accepted, "game"},
  };
  // clang-format on
  for (const ConsentCase& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    store(before);
    boot();
    ASSERT_EQ(activeScene(), "gdpr");
    EXPECT_FALSE(core::globalFlag(core::VideoAdFlag)) << "cleared when the consent scene starts";
    for (const auto& [kind, value] : c.steps) {
      if (kind == "country") choose(value);
      // Writes the label directly, past the picker, to try spellings the list cannot produce. The
      // comparison is exact: the listed label is Germany with one space in front, so no space, two
      // spaces or a small g all count as not listed.
      if (kind == "label") Obj::find("Consent/KUNI").text().text = value;
      if (kind == "tap") tap("Consent/" + value);
    }
    EXPECT_TRUE(core::globalFlag(core::ConsentDoneFlag)) << "set in memory either way";
    EXPECT_EQ(shown("Consent/GDAD"), c.consentPanel);
    EXPECT_EQ(shown("Consent/APPEND"), c.quitPanel);
    EXPECT_EQ(shown("Consent/TANK"), c.thanks);
    EXPECT_EQ(host().engine().quitRequested(), c.quits);
    // expectChange needs two different scenes, so it serves the cases that leave for game select.
    // The others have to stay on the consent scene, and for them the time just passes.
    if (std::string(c.sceneAfter) == "game")
      expectChange("game", 3);
    else
      host().wait(3.2);
    EXPECT_EQ(activeScene(), c.sceneAfter);

    restart();  // quitting, or leaving the app, ends here
    auto disk = onDisk();
    // An abandoned step leaves the file as it was although the consent flag is already set in
    // memory. That is why the next start asks for consent again.
    if (c.saved.empty()) {
      EXPECT_EQ(disk, before);
    } else {
      // A completed step writes the whole global store, gd000 to gd024, and not just the flags it
      // changed; flags that were never set get a key too.
      for (int i = 0; i < 25; ++i) EXPECT_TRUE(disk.count(core::globalSaveKey(i))) << i;
      EXPECT_FALSE(disk.count("gd025")) << "the store is 25 flags long";
      for (const auto& [key, value] : c.saved) EXPECT_EQ(disk[key], value) << key;
    }
    boot();
    EXPECT_EQ(activeScene(), c.nextStart) << "the next start";
  }
}

TEST_F(Screens, TheCountryListWritesEveryConsentLabelExactlyAndHoldsOtherCountries) {
  for (std::string_view label : screens::kConsentCountries) {
    SCOPED_TRACE(std::string(label));
    fresh();
    load("gdpr");
    // Drops the leading space of the label to get the row's name. Choosing that row must then
    // write the label back with the space, because the Select button compares it exactly.
    choose(std::string(label.substr(1)));
    EXPECT_EQ(Obj::find("Consent/KUNI").text().text, label);
    tap("Consent/Select");
    EXPECT_TRUE(shown("Consent/GDAD"));
    EXPECT_FALSE(shown("Consent/TANK"));
  }
  fresh();
  load("gdpr");
  int countries = 0;
  // PageNumber begins with Page as well, so it is left out by name; the children of the real pages
  // are counted as rows.
  for (Obj page : Obj::find("Consent/Countries").children())
    if (page.name() != "PageNumber" && page.name().rfind("Page", 0) == 0)
      countries += static_cast<int>(page.children().size());
  EXPECT_GE(countries, 31 + 20);
}

TEST_F(Screens, OnlyTheChosenCountrysRowIsHighlighted) {
  load("gdpr");
  auto colourOf = [](const std::string& path) { return Obj::find(path).image().color; };
  Obj first = Obj::find("Consent/Countries/Page1").children().at(0);
  Obj second = Obj::find("Consent/Countries/Page1").children().at(1);
  // Taken before anything is chosen, so the later check compares the first row with its own colour
  // and not with one assumed for all rows.
  const platform::Color plain = first.image().color;
  choose(first.name());
  EXPECT_EQ(colourOf(first.path()), screens::kChosenRowColour);
  choose(second.name());
  EXPECT_EQ(colourOf(first.path()), plain) << "the earlier row gets its own colour back";
  EXPECT_EQ(colourOf(second.path()), screens::kChosenRowColour);
}

TEST_F(Screens, TheCountryListPagesRoundInBothDirections) {
  load("gdpr");
  std::vector<std::string> pages;
  for (Obj c : Obj::find("Consent/Countries").children())
    if (c.name() != "PageNumber" && c.name().rfind("Page", 0) == 0)
      pages.push_back("Consent/Countries/" + c.name());
  ASSERT_GE(pages.size(), 2u);
  // Checks the whole state of the list for one page: page i is shown, the others are hidden, and
  // the label counts from one. With four pages, only(0) expects 1 / 4.
  auto only = [&](std::size_t i) {
    for (std::size_t j = 0; j < pages.size(); ++j) EXPECT_EQ(shown(pages[j]), i == j) << pages[j];
    EXPECT_EQ(Obj::find("Consent/Countries/PageNumber").text().text,
              std::to_string(i + 1) + " / " + std::to_string(pages.size()));
  };
  only(0);
  // Covers both ends: back from the first page leads to the last, and forward from the last leads
  // to the first. The third press is an ordinary step forward.
  tap("Consent/Countries/Previous");
  only(pages.size() - 1);
  tap("Consent/Countries/Next");
  only(0);
  tap("Consent/Countries/Next");
  only(1);
  EXPECT_TRUE(sounds().empty());
}

TEST_F(Screens, ThePrivacyPolicyFollowsTheDeviceLanguage) {
  struct Case {
    const char* scene;
    std::vector<std::string> before;
    const char* button;
  };
  for (const Case& s :
       {Case{"gdpr", {}, "Consent/Privacy"},
        Case{"gdpr", {"Consent/Countries/Page1/Austria", "Consent/Select"}, "Consent/GDAD/Privacy"},
        Case{"game", {}, "Home/Privacy"}}) {
    // Japanese is the one language here with an address of its own; the others, the three Chinese
    // settings and German included, get the English page.
    for (const char* language : {"Japanese", "English", "Korean", "ChineseTraditional",
                                 "ChineseSimplified", "Chinese", "German"}) {
      SCOPED_TRACE(std::string(s.button) + " " + language);
      fresh();
      load(s.scene);
      for (const auto& t : s.before) tap(t);
      // Set after the scene has loaded, so the button has to ask for the language when it is
      // pressed and not when the scene starts.
      host().device().setLanguage(language);
      tap(s.button);
      ASSERT_EQ(opened().size(), 1u);
      EXPECT_EQ(opened().back(), host().config().text(std::string(language) == "Japanese"
                                                          ? "privacyPolicyJapaneseUrl"
                                                          : "privacyPolicyEnglishUrl"));
      EXPECT_TRUE(sounds().empty());
    }
  }
}

// ---- game select

TEST_F(Screens, GameSelectShowsTheClearedMarksAndTheAllClearPanelFromTheStore) {
  struct Case {
    const char* what;
    std::map<int, int> cleared;
    bool allClear;
  };
  // The two maps differ in room 15 alone, so the all-clear panel is tested at its very edge:
  // thirteen rooms must not bring it up, fourteen must.
  std::map<int, int> thirteen, fourteen;
  for (int room = 2; room <= 15; ++room) {
    if (room < 15) thirteen[room] = 1;
    fourteen[room] = 1;
  }
  const std::vector<Case> cases = {
      {"none", {}, false},
      {"rooms 2 to 14", thirteen, false},
      {"all fourteen", fourteen, true},
      {"two, one stored as 2", {{5, 1}, {15, 2}}, false},
      {"stored 0 is not cleared", {{3, 0}, {9, 1}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    // With gd000 set, the splash goes on to game select and not to the consent scene.
    std::map<std::string, std::int32_t> before{{"gd000", 1}};
    for (auto [room, value] : c.cleared)
      before[core::globalSaveKey(core::roomClearedFlag(room))] = value;
    store(before);
    // Starts through the splash because that is where the stored flags are read into memory; the
    // marks are then set from them when game select starts.
    boot();
    ASSERT_EQ(activeScene(), "game");
    for (int room = 2; room <= 15; ++room) {
      bool cleared = c.cleared.count(room) && c.cleared.at(room) != 0;
      char path[64];
      std::snprintf(path, sizeof path, "Home/RoomButtons/Room%02d/Clear", room);
      EXPECT_EQ(shown(path), cleared) << "room " << room;
    }
    EXPECT_EQ(shown("Home/END"), c.allClear);
  }
}

TEST_F(Screens, TheAllClearPanelClosesComesBackAndLeadsOnSilently) {
  std::map<std::string, std::int32_t> before{{"gd000", 1}};
  // The cleared flags follow the room number by nine: room 2 is flag 11, room 15 is flag 24, the
  // last one in the store.
  for (int room = 2; room <= 15; ++room) before[core::globalSaveKey(room + 9)] = 1;
  store(before);
  boot();
  ASSERT_TRUE(shown("Home/END"));
  tap("Home/END/ENDclose");
  EXPECT_FALSE(shown("Home/END"));
  load("game");
  EXPECT_TRUE(shown("Home/END")) << "back the next time the scene starts";
  sounds();
  tap("Home/END/AllEND");
  tap("Home/END/AllEND");  // the component has gone: nothing happens
  EXPECT_TRUE(sounds().empty());
  expectChange("allending", 2);
}

TEST_F(Screens, ARoomButtonClicksOnceAndASecondTapDuringTheFadeDoesNothing) {
  load("game");
  EXPECT_TRUE(shown("Home/KAKUSI"));
  tap("Home/RoomButtons/Room02");
  EXPECT_EQ(sounds(), std::vector<std::string>{"se08"});
  EXPECT_EQ(Obj::find("Home").component("GameSelect"), nullptr) << "removed after the tap";
  // The buttons can still be pressed while the screen fades. With the GameSelect component gone,
  // nothing answers, so neither another room nor the privacy page can cut in on the first choice.
  tap("Home/RoomButtons/Room03");
  tap("Home/Privacy");
  EXPECT_TRUE(sounds().empty());
  EXPECT_TRUE(opened().empty());
  expectChange("no02title", 2);
}

TEST_F(Screens, TheCoverLiftsThreeSecondsIntoGameSelect) {
  // The checks lie a tenth of a second on each side of the three-second mark.
  load("game");
  host().wait(2.9);
  EXPECT_TRUE(shown("Home/KAKUSI"));
  host().wait(0.2);
  EXPECT_FALSE(shown("Home/KAKUSI"));
}

TEST_F(Screens, EveryRoomButtonLeadsToItsOwnTitle) {
  for (int room = 2; room <= 15; ++room) {
    SCOPED_TRACE(room);
    load("game");
    char path[64];
    std::snprintf(path, sizeof path, "Home/RoomButtons/Room%02d", room);
    tap(path);
    host().wait(2.2);
    EXPECT_EQ(activeScene(), screens::titleScene(room));
  }
}

TEST_F(Screens, TheBackKeyOpensTheQuitDialogOnAndroidOnly) {
  struct Case {
    platform::PlatformKind kind;
    Vec3 afterBack;
  };
  // Android has to stay last. The steps after the loop go on with its host, whose dialog is still
  // open, and press No there; on the desktop the dialog never came up.
  for (Case c : {Case{platform::PlatformKind::Desktop, {4500, 0, 0}},
                 Case{platform::PlatformKind::Android, kOrigin}}) {
    SCOPED_TRACE(c.kind == platform::PlatformKind::Android ? "Android" : "desktop");
    fresh();
    host().device().setPlatformKind(c.kind);
    load("game");
    EXPECT_EQ(at("QuitDialog/End1"), (Vec3{4500, 0, 0})) << "parked";
    host().device().pressBack();
    host().frames(1);
    EXPECT_EQ(at("QuitDialog/End1"), c.afterBack);
    host().device().pressBack();
    host().frames(1);
    EXPECT_EQ(at("QuitDialog/End1"), c.afterBack) << "a second press changes nothing";
  }
  tap("QuitDialog/End1/No");
  EXPECT_EQ(at("QuitDialog/End1"), (Vec3{4500, 0, 0}));
  EXPECT_FALSE(host().engine().quitRequested());
  host().device().pressBack();
  host().frames(1);
  tap("QuitDialog/End1/Yes");
  EXPECT_TRUE(host().engine().quitRequested());
  EXPECT_TRUE(sounds().empty());
}

// ---- room titles

TEST_F(Screens, ContinueRestoresTheLastSaveBeforeTheRoomStartsAndNewGameClearsIt) {
  // The values show how a stored number becomes a flag: the 5 of flag 8 counts as set, the 0 of
  // flag 9 does not. Room 12's keys differ from room 2's in a single digit of the prefix and must
  // not be taken for them.
  const std::map<std::string, std::int32_t> saved{
      {"no2flag007", 1}, {"no2flag008", 5}, {"no2flag009", 0},  {"no2flag255", 1},
      {"no2flag147", 1}, {"no2flag148", 1}, {"no12flag000", 1}, {"no12flag007", 1}};
  struct Case {
    const char* what;
    const char* button;
    std::vector<int> expected;
  };
  for (Case c : {Case{"continue", "Title/Continue", {7, 8, 147, 148, 255}},
                 Case{"new game", "Title/NewGame", {}}}) {
    SCOPED_TRACE(c.what);
    fresh();
    store(saved);
    load("no02title");
    // Continue has to replace the flags in memory, not add to them. Flag 9 is stored as 0 and
    // flags 10 and 100 are not stored at all, so a mere merge would leave them set.
    for (int i : {9, 10, 100}) core::setRoomFlag(2, i, true);  // unsaved progress in memory
    tap(c.button);
    // The flags are compared while the title is still active, which proves that they are ready
    // before the room scene starts and can read them.
    EXPECT_EQ(activeScene(), "no02title") << "the fade has only begun";
    std::vector<bool> want(256, false);
    for (int i : c.expected) want[i] = true;
    EXPECT_EQ(core::roomStore(2).flags, want);
    EXPECT_EQ(core::roomStore(12).flags, std::vector<bool>(256, false))
        << "room 12's keys are not read";
    EXPECT_EQ(Obj::find("Title").component("MovesTitleNo2"), nullptr);
    EXPECT_TRUE(sounds().empty());
    expectChange("no02room1", 1);
    restart();
    EXPECT_EQ(onDisk(), saved) << "neither choice writes the stored settings";
  }
}

TEST_F(Screens, ContinueWithoutASaveIsANewGameAndOnlyTheFirstChoiceActs) {
  load("no02title");
  // Set in memory but not on disk. With no saved keys, continue has to end with all 256 flags
  // clear, the same as a new game.
  core::setRoomFlag(2, 50, true);
  tap("Title/Continue");
  EXPECT_EQ(core::roomStore(2).flags, std::vector<bool>(256, false));

  fresh();
  // The saved flag makes a late continue visible: new game clears flag 50, and a continue that
  // still acted would read it back as set.
  store({{"no2flag050", 1}});
  load("no02title");
  tap("Title/NewGame");
  tap("Title/Continue");
  EXPECT_FALSE(core::roomFlag(2, 50)) << "continue came too late";
}

TEST_F(Screens, TheTitlesBackButtonAndCover) {
  load("no02title");
  host().wait(3.9);
  EXPECT_TRUE(shown("Title/KAKUSI"));
  host().wait(0.2);
  EXPECT_FALSE(shown("Title/KAKUSI"));
  tap("Title/Back");
  EXPECT_TRUE(sounds().empty());
  expectChange("game", 1);
}

TEST_F(Screens, EachTitleReadsOnlyItsOwnRoomsKeys) {
  for (int room = 2; room <= 15; ++room) {
    SCOPED_TRACE(room);
    fresh();
    std::map<std::string, std::int32_t> before;
    // Stores flag 60 for every room, so a title that reads another room's keys gives itself away.
    for (int other = 2; other <= 15; ++other) before[core::roomSaveKey(other, 60)] = 1;
    store(before);
    load(screens::titleScene(room));
    tap("Title/Continue");
    // Earlier rounds have set this flag for other rooms in memory, so the check also depends on
    // fresh() bringing back clear room stores.
    for (int other = 2; other <= 15; ++other)
      EXPECT_EQ(core::roomFlag(other, 60), other == room) << other;
    expectChange(screens::roomScene(room), 1);
  }
}

// ---- the in-room windows

TEST_F(Screens, TheFirstVisitWindowsShowWhileTheirFlagsAreUnset) {
  struct Case {
    const char* what;
    bool continued;
    int story, howto;
  };
  for (Case c :
       {Case{"new game, both seen before", false, 1, 1}, Case{"continue, none seen", true, 0, 0},
        Case{"continue, story seen", true, 1, 0}, Case{"continue, how-to seen", true, 0, 1},
        Case{"continue, both seen", true, 1, 1}}) {
    SCOPED_TRACE(c.what);
    fresh();
    store({{"no2flag147", c.story}, {"no2flag148", c.howto}});
    enterRoom(2, c.continued);
    // A stored flag counts on continue alone. New game clears the room's flags first, so both
    // windows come up even for a player who has seen them.
    bool storySeen = c.continued && c.story, howtoSeen = c.continued && c.howto;
    EXPECT_EQ(at("Windows/Story"), storySeen ? screens::kStoryClosed : kOrigin);
    EXPECT_EQ(at("Windows/Howto"), howtoSeen ? screens::kHowtoClosed : kOrigin);
    EXPECT_FALSE(shown("Windows/NetworkWindow"));
    EXPECT_FALSE(shown("Windows/Menu/Saved"));
    for (auto [path, closed] : {std::pair{"Windows/Menu", screens::kMenuClosed},
                                {"Windows/SNS", screens::kSnsClosed},
                                {"Windows/Hint", screens::kHintClosed},
                                {"Windows/TitleBack", screens::kTitleBackClosed}})
      EXPECT_EQ(at(path), closed) << path;
  }
  // host() is still the one of the last case, in which both windows had been seen. The full event
  // list is searched because enterRoom() has already used up what sounds() would report.
  for (const auto& e : host().audio().events())
    EXPECT_NE(e.kind, engine::AudioEvent::Kind::OneShot) << "the room start is silent: " << e.clip;
}

TEST_F(Screens, ClosingTheStoryIsAtOnceAndTheHowToGlidesBothClickAndSetTheirFlag) {
  enterRoom(2, false);
  tap("Windows/Story/Close");
  EXPECT_TRUE(core::roomFlag(2, core::StorySeenFlag));
  EXPECT_FALSE(core::roomFlag(2, core::HowtoSeenFlag));
  EXPECT_EQ(sounds(), std::vector<std::string>{"se08"});
  EXPECT_EQ(at("Windows/Story"), screens::kStoryClosed);
  tap("Windows/Howto/Close");
  EXPECT_TRUE(core::roomFlag(2, core::HowtoSeenFlag));
  EXPECT_EQ(sounds(), std::vector<std::string>{"se08"});
  // One frame into the glide the window must have left the open place without having arrived, so x
  // lies between the closed place, which is negative, and 0. The story window, checked above
  // without a frame in between, has to jump there.
  host().frames(1);
  float x = at("Windows/Howto").x;
  EXPECT_LT(x, 0);
  EXPECT_GT(x, screens::kHowtoClosed.x);
  host().wait(0.8);
  EXPECT_EQ(at("Windows/Howto"), screens::kHowtoClosed);
}

TEST_F(Screens, SeenWindowsStayClosedOnContinueOnlyWhenTheSaveHadThem) {
  // Closed and saved: gone on continue; new game shows them again.
  enterRoom(2, false);
  closeFirstVisitWindows();
  tap("Windows/MenuButton");
  tap("Windows/Menu/Save");
  tap("Windows/Menu/TitleBack");
  tap("Windows/TitleBack/Yes");
  host().wait(2.2);
  ASSERT_EQ(activeScene(), "no02title");
  tap("Title/Continue");
  host().wait(1.2);
  ASSERT_EQ(activeScene(), "no02room1");
  EXPECT_EQ(at("Windows/Story"), screens::kStoryClosed);
  EXPECT_EQ(at("Windows/Howto"), screens::kHowtoClosed);

  // Saved before closing (the windows cover the menu, so the save is called directly): the
  // save has them unseen.
  fresh();
  enterRoom(2, false);
  windowsOp("Save");
  closeFirstVisitWindows();
  tap("Windows/MenuButton");
  tap("Windows/Menu/TitleBack");
  tap("Windows/TitleBack/Yes");
  host().wait(2.2);
  // Both seen flags are set in memory by now but are 0 in the save. Continue goes by the save, so
  // both windows must be open again.
  tap("Title/Continue");
  host().wait(1.2);
  EXPECT_EQ(at("Windows/Story"), kOrigin);
  EXPECT_EQ(at("Windows/Howto"), kOrigin);
}

// One window's way in and out. A duration of 0 means that the move happens at once; otherwise the
// window glides for that many seconds.
struct WindowCase {
  const char* window;
  const char* openButton;
  const char* openOperation;
  float openSeconds;
  const char* closeButton;
  Vec3 closed;
  float closeSeconds;
};

TEST_F(Screens, EveryWindowOpensAndClosesAtItsPlaceWithAClick) {
  // With both first-visit windows marked as seen, nothing covers the menu button when the room
  // starts.
  store({{"no2flag147", 1}, {"no2flag148", 1}});
  enterRoom(2, true);
  const WindowCase cases[] = {
      {"Windows/Menu", "Windows/MenuButton", "MenuOpen", 0.8f, "Windows/Menu/Close",
       screens::kMenuClosed, 0.8f},
      {"Windows/SNS", "Windows/Menu/SNS", "SNSOpen", 0.8f, "Windows/SNS/Close", screens::kSnsClosed,
       0.8f},
      {"Windows/Hint", "Windows/Menu/Hint", "HintOpen", 0.8f, "Windows/Hint/Close",
       screens::kHintClosed, 0.8f},
      {"Windows/TitleBack", "Windows/Menu/TitleBack", "TitleBackOpen", 0, "Windows/TitleBack/No",
       screens::kTitleBackClosed, 0},
      {"Windows/Howto", "Windows/Menu/Howto", "OpenHowtoplay", 0.8f, "Windows/Howto/Close",
       screens::kHowtoClosed, 0.8f},
  };
  // A gliding window must not be in place yet right after the press, which would catch a jump, and
  // must have arrived once the time is up. One that moves at once has to be there without any
  // wait.
  auto expectMove = [&](const char* window, Vec3 to, float seconds) {
    if (seconds > 0) {
      EXPECT_NE(at(window), to) << window << " glides";
      host().wait(seconds);
    }
    EXPECT_EQ(at(window), to) << window;
  };
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(c.window);
    // The other windows are opened from the menu, so the menu is brought back whenever it is away.
    // After the first case it has just been closed, for example. The click this makes is dropped
    // by the sounds() below.
    if (std::string(c.window) != "Windows/Menu" && at("Windows/Menu") != kOrigin) {
      tap("Windows/MenuButton");
      host().wait(0.8);
    }
    sounds();
    tap(c.openButton);
    EXPECT_EQ(sounds(), std::vector<std::string>{"se08"});
    expectMove(c.window, kOrigin, c.openSeconds);
    // The open window covers its own open button: asking again is only an operation call.
    windowsOp(c.openOperation);
    EXPECT_EQ(sounds(), std::vector<std::string>{"se08"}) << "an open window opens again";
    EXPECT_EQ(at(c.window), kOrigin);
    tap(c.closeButton);
    EXPECT_EQ(sounds(), std::vector<std::string>{"se08"});
    expectMove(c.window, c.closed, c.closeSeconds);
  }
  EXPECT_TRUE(core::roomFlag(2, core::HowtoSeenFlag)) << "closing the how-to sets it again";
}

TEST_F(Screens, OpeningTheHowToAgainLeavesItsFlagAlone) {
  enterRoom(2, false);
  closeFirstVisitWindows();
  ASSERT_TRUE(core::roomFlag(2, core::HowtoSeenFlag));
  tap("Windows/MenuButton");
  tap("Windows/Menu/Howto");
  EXPECT_TRUE(core::roomFlag(2, core::HowtoSeenFlag)) << "opening does not clear it";
  // The flag is cleared by hand because opening the window could otherwise set it unnoticed: it
  // was already set.
  core::setRoomFlag(2, core::HowtoSeenFlag, false);
  windowsOp("OpenHowtoplay");
  EXPECT_FALSE(core::roomFlag(2, core::HowtoSeenFlag)) << "nor set it";
}

TEST_F(Screens, TheSaveWritesAll256KeysThenClicksAndMarks) {
  enterRoom(2, false);
  closeFirstVisitWindows();
  // A spread of flags that includes the first and the last index, so a save that stops one short
  // shows up.
  for (int i : {0, 31, 79, 149, 200, 255}) core::setRoomFlag(2, i, true);
  tap("Windows/MenuButton");
  sounds();
  tap("Windows/Menu/Save");
  EXPECT_EQ(sounds(), std::vector<std::string>{"se00"});
  EXPECT_TRUE(shown("Windows/Menu/Saved"));
  auto disk = onDisk();
  // Counted before the loop below, because disk[...] adds a missing key to the map with the value
  // 0 and would bring the count up to 256 by itself.
  int roomKeys = 0;
  for (const auto& [key, value] : disk) roomKeys += key.rfind("no2flag", 0) == 0;
  EXPECT_EQ(roomKeys, 256);
  for (int i = 0; i < 256; ++i)
    EXPECT_EQ(disk[core::roomSaveKey(2, i)], core::roomFlag(2, i) ? 1 : 0) << i;
  EXPECT_FALSE(disk.count("gd000")) << "the global store is not written";

  tap("Windows/Menu/Save");
  EXPECT_EQ(sounds(), std::vector<std::string>{"se00"}) << "a second save repeats";
  tap("Windows/Menu/Hint");
  tap("Windows/Hint/Close");
  EXPECT_TRUE(shown("Windows/Menu/Saved")) << "the hint window leaves the mark";
  tap("Windows/Menu/Close");
  EXPECT_FALSE(shown("Windows/Menu/Saved"));
  tap("Windows/MenuButton");
  // Closing the menu has hidden the mark, so a new save brings it back before the link window is
  // tried.
  tap("Windows/Menu/Save");
  tap("Windows/Menu/SNS");
  tap("Windows/SNS/Close");
  EXPECT_FALSE(shown("Windows/Menu/Saved")) << "the link window hides it";
}

TEST_F(Screens, ASaveThatDoesNotReachTheDiskIsNotConfirmed) {
  enterRoom(2, false);
  closeFirstVisitWindows();
  tap("Windows/MenuButton");
  sounds();
  // No save can reach the disk while a file stands where the data folder was.
  const fs::path data = settingsPath().parent_path();
  // The folder is moved aside and not deleted, so the file saved so far can still be looked at
  // there and put back later.
  const fs::path away = data.string() + ".away";
  fs::rename(data, away);
  std::ofstream(data) << "not a folder";
  core::setRoomFlag(2, 79, true);
  {
    platform::LogCapture logs;
    tap("Windows/Menu/Save");
    EXPECT_TRUE(logs.contains("not confirmed")) << "the failure is logged";
  }
  EXPECT_TRUE(sounds().empty());
  EXPECT_FALSE(shown("Windows/Menu/Saved"));
  // Looks into the folder that was moved aside: the failed save must not have reached the earlier
  // file either.
  EXPECT_FALSE(engine::SettingsFile(away / "settings.txt").load().values.count("no2flag079"));
  EXPECT_NE(host().engine().notice().find("could not be saved"), std::string::npos)
      << "the player is told, not only the terminal";
  host().wait(engine::Engine::kNoticeSeconds + 0.1);
  EXPECT_EQ(host().engine().notice(), "") << "the notice goes";
  tap("Windows/Menu/Save");
  EXPECT_NE(host().engine().notice().find("could not be saved"), std::string::npos)
      << "each save the player asks for is answered";

  // The plain file has to go before the folder can take its name again. The next save then
  // succeeds without a restart, and flag 79, still set in memory, reaches the disk at last.
  fs::remove(data);
  fs::rename(away, data);
  tap("Windows/Menu/Save");
  EXPECT_EQ(sounds(), std::vector<std::string>{"se00"});
  EXPECT_TRUE(shown("Windows/Menu/Saved"));
  EXPECT_EQ(onDisk()["no2flag079"], 1);
}

TEST_F(Screens, ADamagedSaveFileSetAsideIsToldInTheGame) {
  std::ofstream(settingsPath()) << "escape-pack settings 1\ngd000 1\nchecksum 0000000000000000\n";
  // Left by an earlier build's killed save; it must not keep the rescue off the disk.
  fs::create_directories(settingsPath().string() + ".tmp");
  load("splash");
  // Read before a single frame has run, so the notice must be there from the start. The values
  // rescued are first in memory, reach the disk with the first frame, and by the next start there
  // is nothing left to tell.
  const std::string notice = host().engine().notice();
  EXPECT_NE(notice.find("set aside as settings.txt.damaged"), std::string::npos) << notice;
  EXPECT_EQ(host().settings().get("gd000"), 1) << "what could be read is kept";
  host().frames(1);
  EXPECT_EQ(onDisk()["gd000"], 1) << "and saved at the end of the first frame";
  restart();
  load("splash");
  EXPECT_EQ(host().engine().notice(), "") << "the saved file is sound";
  EXPECT_EQ(host().settings().get("gd000"), 1);
}

// ---- screenshot share

class Share : public Screens {
 protected:
  // Leaves each test in room 2 with the menu open and at rest, and with no effects pending. The
  // base SetUp runs first because entering the room needs the registered types.
  void SetUp() override {
    Screens::SetUp();
    enterRoom(2, false);
    closeFirstVisitWindows();
    tap("Windows/MenuButton");
    host().wait(0.9);
    sounds();
  }
  const engine::HeadlessShare& shared() { return host().share(); }
};

TEST_F(Share, TheMenuSlidesAwayAndASecondLaterTheRoomIsSavedAndSharedSilently) {
  tap("Windows/Menu/Save");
  sounds();
  tap("Windows/Menu/Share");
  host().wait(0.8);
  EXPECT_EQ(at("Windows/Menu"), screens::kMenuClosed);
  EXPECT_TRUE(shown("Windows/Menu/Saved")) << "the save mark keeps its state";
  // Brings the time since the press to 0.9 s, still short of the second. The next wait takes it to
  // 1.05 s, by which the picture has to be there.
  host().wait(0.1);
  EXPECT_TRUE(shared().saved().empty()) << "not before the second is up";
  host().wait(0.15);
  ASSERT_EQ(shared().saved().size(), 1u);
  const auto& shot = shared().saved()[0];
  EXPECT_EQ(shot.path, "shared img.png");
  EXPECT_EQ(std::make_pair(shot.width, shot.height), std::make_pair(1080, 1920))
      << "the screen's size at the capture";
  // The four bytes that open the PNG signature. The hex escape ends before the P, which is not a
  // hex digit.
  EXPECT_EQ(std::string(shot.png.begin(), shot.png.begin() + 4), "\x89PNG");
  ASSERT_EQ(shared().requests().size(), 1u);
  const platform::ShareRequest& r = shared().requests()[0];
  EXPECT_EQ(r.file, shot.path);
  EXPECT_EQ(r.subject, "Share");
  EXPECT_EQ(r.text, host().config().text("storeReviewUrl"));
  EXPECT_TRUE(sounds().empty());
}

TEST_F(Share, TwoPressesWithinASecondShareTwice) {
  tap("Windows/Menu/Share");
  host().frames(3);
  std::string why;
  // Presses through the host directly because the fixture's tap() would wait until the menu has
  // stopped, and the button is to be hit while it slides. Each press has a capture of its own, and
  // both fall within the wait below.
  ASSERT_TRUE(host().tap("Windows/Menu/Share", &why)) << "still there while it slides: " << why;
  host().wait(1.2);
  EXPECT_EQ(shared().saved().size(), 2u);
  EXPECT_EQ(shared().requests().size(), 2u);
  EXPECT_TRUE(sounds().empty());
}

TEST_F(Share, AScreenshotThatCannotBeWrittenOpensNoShare) {
  host().share().failSaves("no space left");
  platform::LogCapture logs;
  tap("Windows/Menu/Share");
  host().wait(1.2);
  EXPECT_TRUE(shared().requests().empty());
  EXPECT_TRUE(logs.contains("Share.TakeSSAndShare: the screenshot was not saved: no space left"));
}

TEST_F(Share, LeavingTheRoomBeforeTheCaptureTakesNone) {
  tap("Windows/Menu/Share");
  // Replaces the room while the capture is still due. The log is captured from here on and the
  // wait runs past the full second, so a capture that outlived its scene would show as a picture
  // or as a log line.
  load("game");
  platform::LogCapture logs;
  host().wait(1.5);
  EXPECT_TRUE(shared().saved().empty());
  EXPECT_FALSE(logs.contains("Share"));
}

TEST_F(Screens, TheReturnDialogLeadsToTheTitleAndMayBeAskedAgain) {
  store({{"no2flag147", 1}, {"no2flag148", 1}});
  enterRoom(2, true);
  // A second component on Windows that moves the same dialog as the menu's own buttons. It parks
  // the dialog at a place of its own, kTitleDialogParked, and makes no sound.
  auto* dialog = Obj::find("Windows").component("TitleDaiarogu");
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(host().engine().call(*dialog, "TitleBotton", {}));
  EXPECT_EQ(at("Windows/TitleBack"), kOrigin);
  ASSERT_TRUE(host().engine().call(*dialog, "PushNoBot", {}));
  EXPECT_EQ(at("Windows/TitleBack"), screens::kTitleDialogParked);
  EXPECT_TRUE(sounds().empty()) << "the dialog's own moves are silent";

  core::setRoomFlag(2, 100, true);  // not saved
  tap("Windows/MenuButton");
  tap("Windows/Menu/TitleBack");
  sounds();
  tap("Windows/TitleBack/Yes");
  // The second Yes comes halfway through the two-second fade. The change still lands two seconds
  // after the first press; a fade that began again would take three and miss the check below.
  host().wait(1);
  tap("Windows/TitleBack/Yes");  // the fade goes on from where it was
  EXPECT_TRUE(sounds().empty());
  expectChange("no02title", 1);
  EXPECT_TRUE(core::roomFlag(2, 100)) << "kept in memory until new game or continue";
  tap("Title/Continue");
  EXPECT_FALSE(core::roomFlag(2, 100)) << "unsaved progress is gone on continue";
}

TEST_F(Screens, EveryRoomsWindowsUseItsOwnStoreKeysHintsAndTitle) {
  for (int room = 2; room <= 15; ++room) {
    SCOPED_TRACE(room);
    fresh();
    // Loaded directly, without its title. The store of a fresh player is empty, so the first-visit
    // windows must be open in each room.
    load(screens::roomScene(room));
    host().frames(1);
    EXPECT_EQ(at("Windows/Story"), kOrigin);
    closeFirstVisitWindows();
    core::setRoomFlag(room, 60, true);
    tap("Windows/MenuButton");
    tap("Windows/Menu/Save");
    EXPECT_EQ(host().settings().get(core::roomSaveKey(room, 60)), 1);
    EXPECT_EQ(host().settings().get(core::roomSaveKey(room, 147)), 1);
    tap("Windows/Menu/Hint");
    tap("Windows/Hint/Forum");
    tap("Windows/Hint/Video");
    // Each round has a new host, so its list holds exactly these two addresses, in the order of
    // the taps.
    EXPECT_EQ(opened(),
              (std::vector<std::string>{host().config().text(screens::hintForumKey(room)),
                                        host().config().text(screens::hintVideoKey(room))}));
    tap("Windows/Hint/Close");
    tap("Windows/Menu/TitleBack");
    tap("Windows/TitleBack/Yes");
    expectChange(screens::titleScene(room), 2);
  }
}

// ---- endings

TEST_F(Screens, TheEndingMusicFollowsTheRoomsLiveBgmOffFlag) {
  struct Case {
    const char* what;
    const char* scene;
    bool off;
  };
  for (Case c : {Case{"music on", "no02ending1", false},
                 Case{"switched off, never saved", "no02ending1", true},
                 Case{"switched off, source starts by itself", "autoplay-ending02", true},
                 Case{"on, source starts by itself", "autoplay-ending02", false}}) {
    SCOPED_TRACE(c.what);
    fresh();
    load("no02title");
    // Set between two scene loads and not saved, so the ending has to go by the flag in memory. In
    // the autoplay scene the source begins by itself, and the flag must silence it all the same.
    core::setRoomFlag(2, core::BgmOffFlag, c.off);
    load(c.scene);
    host().frames(2);
    EXPECT_EQ(Obj::find("Ending/Music").audio().isPlaying(), !c.off);
    EXPECT_TRUE(onDisk().empty()) << "nothing is saved";
  }
  fresh();
  load("allending");
  host().frames(2);
  EXPECT_TRUE(host().audio().events().empty()) << "the all-clear screen has no music";
}

// Back to the title in 3 s; back to game select through the ending's interstitial, which
// without a loaded ad is a 2 s fade.
TEST_F(Screens, EndingsLeadBackSilentlyAndAreNotBlockedDuringTheFade) {
  for (int room = 2; room <= 15; ++room) {
    SCOPED_TRACE(room);
    load(screens::endingScene(room));
    tap("Ending/Title");
    host().wait(1);
    tap("Ending/Title");  // asks the fader again; the fade goes on from where it was
    // Unlike game select, which removes its component after the first tap, an ending keeps its
    // own, so the button still answers during the fade.
    EXPECT_NE(Obj::find("Ending").component(screens::moveEndTypeName(room)), nullptr);
    // One of the three seconds has passed before the second tap, so two remain if that tap did not
    // start the fade again.
    expectChange(screens::titleScene(room), 2);
    host().wait(3.1);  // the fade back in
  }
  struct Case {
    const char* scene;
    const char* button;
  };
  for (Case c :
       {Case{"no02ending1", "Ending/GameSelect"}, Case{"allending", "AllClear/GameSelect"},
        Case{"ending1", "Ending/GameSelect"}, Case{"ending2", "Ending/GameSelect"}, Case{"ending3", "Ending/GameSelect"}}) {
    SCOPED_TRACE(c.scene);
    load(c.scene);
    tap(c.button);
    expectChange("game", 2);
    host().wait(2.1);
  }
  // The test keeps one host throughout, so this single check covers the buttons of every ending
  // above.
  EXPECT_TRUE(sounds().empty());
}

// Room 13's three ways out without escaping: each says so, marks nothing and leads back.
TEST_F(Screens, TheEndingsOfLeavingRoom13MarkNothingAndLeadToItsTitle) {
  for (const char* scene : {"ending1", "ending2", "ending3"}) {
    SCOPED_TRACE(scene);
    load(scene);
    EXPECT_NE(Obj::find("Ending/Heading").text().text.find("without escaping"), std::string::npos);
    tap("Ending/Title");
    expectChange(screens::titleScene(13), 3);
    host().wait(3.1);  // the fade back in
    // Leaving this way must not count as an escape; the flag asked for here is the one that puts
    // the mark on room 13's button.
    EXPECT_FALSE(core::globalFlag(core::roomClearedFlag(13)));
  }
}

// ---- the network check

TEST_F(Screens, TheNetworkOverlayAndOfflineFlagFollowReachabilityEveryFrame) {
  struct Case {
    const char* scene;
    const char* overlay;
    // True where the overlay has to be hidden as the scene loads, even though the device is
    // already offline. For the other scenes nothing is checked until a frame has run.
    bool hiddenAtCreation;
  };
  for (Case c :
       {Case{"game", "Home/NetworkWindow", false}, Case{"no02title", "Title/NetworkWindow", true},
        Case{"no02room1", "Windows/NetworkWindow", true},
        Case{"no09room1", "Windows/NetworkWindow", true},
        Case{"no02ending1", "Ending/NetworkWindow", false},
        Case{"allending", "AllClear/NetworkWindow", false}}) {
    SCOPED_TRACE(c.scene);
    fresh();
    auto& device = host().device();
    device.setReachability(platform::Reachability::NotReachable);
    load(c.scene);
    if (c.hiddenAtCreation) {
      EXPECT_FALSE(shown(c.overlay));
    }
    host().frames(1);
    EXPECT_TRUE(shown(c.overlay));
    EXPECT_TRUE(core::globalFlag(core::OfflineFlag));
    // Cleared by hand while the device stays offline. If the check wrote the flag just when
    // reachability changes, it would now stay clear.
    core::setGlobalFlag(core::OfflineFlag, false);
    host().frames(1);
    EXPECT_TRUE(core::globalFlag(core::OfflineFlag)) << "written every frame";
    // Mobile and Local both count as online. The sequence goes online, offline and online again,
    // so the overlay has to follow in both directions.
    for (auto [reach, offline] : {std::pair{platform::Reachability::Mobile, false},
                                  {platform::Reachability::NotReachable, true},
                                  {platform::Reachability::Local, false}}) {
      device.setReachability(reach);
      host().frames(1);
      EXPECT_EQ(shown(c.overlay), offline);
      EXPECT_EQ(core::globalFlag(core::OfflineFlag), offline);
    }
    EXPECT_TRUE(onDisk().empty()) << "the check never saves";
  }
  // The counterpart: the device is offline here too, but the consent scene has nothing that writes
  // the flag, so it stays clear.
  fresh();
  host().device().setReachability(platform::Reachability::NotReachable);
  load("gdpr");
  host().frames(2);
  EXPECT_FALSE(core::globalFlag(core::OfflineFlag)) << "the consent screen runs no check";
}

// ---- links

TEST_F(Screens, OnlyAnHttpAddressWithAHostCounts) {
  // The scheme may be in capitals, and a host by itself is enough without a path.
  for (const char* good :
       {"https://example.com/a", "http://example.com", "HTTPS://example.com/x?y=1"})
    EXPECT_TRUE(platform::isWebAddress(good)) << good;
  // Reasons for a refusal covered here: no scheme, a scheme other than http or https, nothing
  // where the host belongs, and white space inside, in front or at the end.
  for (const char* bad : {"", "example.com/page", "ftp://example.com/x", "javascript:alert(1)",
                          "https://", "https:///path", "https://?q", "https://example.com/a b",
                          "https://example.com/\n", "file:///etc/passwd", " https://example.com"})
    EXPECT_FALSE(platform::isWebAddress(bad)) << bad;
}

// One link button: the scene it is in, the taps that uncover it, and the configuration setting
// whose address it has to open.
struct LinkCase {
  const char* scene;
  std::vector<std::string> before;  // taps that bring the button on screen
  const char* button;
  std::string key;
};

TEST_F(Screens, LinkButtonsOpenTheirSettingSilentlyAndRefuseAnythingElse) {
  const std::vector<std::string> toMenu{"Windows/Story/Close", "Windows/Howto/Close",
                                        "Windows/MenuButton"};
  // Works on a copy of toMenu, so each case gets its own list. The first two taps of that list are
  // needed because every case starts with a fresh player, for whom the first-visit windows still
  // cover the menu.
  auto menuThen = [&](const std::string& window) {
    std::vector<std::string> taps = toMenu;
    taps.push_back(window);
    return taps;
  };
  const std::vector<LinkCase> cases = {
      {"no02room1", menuThen("Windows/Menu/Hint"), "Windows/Hint/Forum", "hintForumUrl02"},
      {"no02room1", menuThen("Windows/Menu/Hint"), "Windows/Hint/Video", "hintVideoUrl02"},
      {"no02room1", menuThen("Windows/Menu/SNS"), "Windows/SNS/Feed", "socialFeedUrl"},
      {"no02room1", menuThen("Windows/Menu/SNS"), "Windows/SNS/Page", "socialPageUrl"},
      {"no02room1", menuThen("Windows/Menu/SNS"), "Windows/SNS/Channel", "videoChannelUrl"},
      {"no02room1", menuThen("Windows/Menu/SNS"), "Windows/SNS/MoreGames", "moreGamesUrl"},
      {"no07ending1", {}, "Ending/Follow", "socialFeedUrl"},
      {"no07ending1", {}, "Ending/Review", "storeReviewUrl"},
      {"no07ending1", {}, "Ending/MoreGames", "moreGamesUrl"},
      {"allending", {}, "AllClear/Follow", "socialFeedUrl"},
      {"allending", {}, "AllClear/Review", "storeReviewUrl"},
      {"allending", {}, "AllClear/MoreGames", "moreGamesUrl"},
      {"game", {}, "Home/Privacy", "privacyPolicyEnglishUrl"},
      {"gdpr", {}, "Consent/Privacy", "privacyPolicyEnglishUrl"},
  };
  for (const LinkCase& c : cases) {
    for (bool online : {true, false}) {
      SCOPED_TRACE(std::string(c.button) + (online ? " online" : " offline"));
      fresh();
      if (!online) host().device().setReachability(platform::Reachability::NotReachable);
      load(c.scene);
      for (const auto& t : c.before) tap(t);
      // Lets a window that was just opened finish its slide; otherwise it would still be moving
      // when the places are noted, and the later comparison would fail.
      host().wait(0.9);
      sounds();
      std::vector<bool> globalBefore = core::globalStore().flags,
                        roomBefore = core::roomStore(2).flags;
      // Gives an empty list in a scene without menu windows, so the same comparison works for the
      // endings, game select and the consent scene.
      auto windowPlaces = [] {
        std::vector<Vec3> out;
        if (Obj windows = Obj::find("Windows"))
          for (Obj w : windows.children()) out.push_back(w.localPosition());
        return out;
      };
      std::vector<Vec3> places = windowPlaces();

      std::string address = host().config().text(c.key);
      ASSERT_TRUE(platform::isWebAddress(address)) << c.key << " = " << address;
      tap(c.button);
      EXPECT_EQ(opened(), std::vector<std::string>{address});
      EXPECT_TRUE(sounds().empty());
      EXPECT_EQ(core::globalStore().flags, globalBefore);
      EXPECT_EQ(core::roomStore(2).flags, roomBefore);
      EXPECT_EQ(windowPlaces(), places) << "no window moves";

      for (const char* bad :
           {"javascript:alert(1)", "ftp://example.com/file", "example.com/page", ""}) {
        SCOPED_TRACE(bad);
        // Changes the setting in the running app, so the button must read it at each press. The
        // change ends with this host, and the next fresh() starts from the shipped address again.
        host().config().set(c.key, bad);
        platform::LogCapture logs;
        tap(c.button);
        // The one entry is the good address from before; a refused address must not be added to
        // it.
        EXPECT_EQ(opened().size(), 1u) << "nothing more is opened";
        EXPECT_TRUE(logs.contains(c.key)) << "a line names the setting";
        EXPECT_TRUE(logs.errors().empty()) << "a link setting is not an engine fault";
      }
    }
  }
}

TEST_F(Screens, EveryLinkSettingIsAWebAddressAndEachRoomHasItsOwnHints) {
  std::vector<std::string> keys{screens::kPrivacyJapaneseKey, screens::kPrivacyEnglishKey,
                                screens::kSocialFeedKey,      screens::kSocialPageKey,
                                screens::kVideoChannelKey,    screens::kMoreGamesKey,
                                screens::kStoreReviewKey};
  // Sets drop duplicates, so 14 entries for 14 rooms mean that no two rooms share an address. If
  // rooms 3 and 4 had the same forum page, the size would be 13.
  std::set<std::string> forums, videos;
  for (int room = 2; room <= 15; ++room) {
    keys.push_back(screens::hintForumKey(room));
    keys.push_back(screens::hintVideoKey(room));
    forums.insert(host().config().text(screens::hintForumKey(room)));
    videos.insert(host().config().text(screens::hintVideoKey(room)));
  }
  EXPECT_EQ(forums.size(), 14u);
  EXPECT_EQ(videos.size(), 14u);
  for (const auto& key : keys) {
    std::string address = host().config().text(key);
    EXPECT_TRUE(platform::isWebAddress(address)) << key;
  }
}

// ---- the whole road

TEST_F(Screens, AFreshPlayerConsentsPlaysRoomTwoToItsEscapeAndTheMarkSurvivesARestart) {
  // Nothing was stored beforehand, so this start must lead to the consent scene.
  boot();
  ASSERT_EQ(activeScene(), "gdpr");
  choose("Japan");
  tap("Consent/Select");
  host().wait(3.2);
  ASSERT_EQ(activeScene(), "game");
  EXPECT_FALSE(shown("Home/RoomButtons/Room02/Clear"));
  tap("Home/RoomButtons/Room02");
  host().wait(2.2);
  ASSERT_EQ(activeScene(), "no02title");
  tap("Title/NewGame");
  host().wait(1.2);
  ASSERT_EQ(activeScene(), "no02room1");
  EXPECT_EQ(at("Windows/Story"), kOrigin);
  closeFirstVisitWindows();
  // Two taps in the room itself, as a player makes them. They set flag 79, which shows that the
  // room answers once the first-visit windows are out of the way.
  tap("Rooms/PanelRooms/View1/Idou01no02");
  tap("Rooms/PanelRooms/View7/Item2get1no02");
  EXPECT_TRUE(core::roomFlag(2, 79));
  // The rest of the way out is room 2's own play-through; here the escape is called directly.
  host().engine().call(*platform::Obj::find("Controller").component("MovesNo2"), "GameEnding1", {});
  host().frames(1);
  // Just the last effect is compared, since the taps in the room before it may have made sounds of
  // their own.
  EXPECT_EQ(sounds().back(), "se09");
  host().wait(3.2);
  ASSERT_EQ(activeScene(), "no02ending1");
  tap("Ending/GameSelect");
  host().wait(3.2);
  ASSERT_EQ(activeScene(), "game");
  EXPECT_TRUE(shown("Home/RoomButtons/Room02/Clear"));
  EXPECT_FALSE(shown("Home/RoomButtons/Room03/Clear"));

  // Ends the run and its memory. The room was not saved from the menu on this way, so the mark
  // seen after the next start must come from what the escape itself stored.
  restart();
  boot();
  ASSERT_EQ(activeScene(), "game") << "consent was stored";
  EXPECT_TRUE(shown("Home/RoomButtons/Room02/Clear"));
  EXPECT_FALSE(shown("Home/END"));
}

}  // namespace
