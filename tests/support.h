#pragma once
// Shared fixtures: a temporary content folder and a probe component that records what the
// engine does to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "engine/headless.h"
#include "engine/layout.h"
#include "engine/scene_source.h"
#include "platform/reflect.h"
#include "platform/log.h"
#include "platform/services.h"
#include "screens/widgets.h"

namespace testing_support {

// The build's content and after it the tests' own scenes (tests/fixtures/scenes), which the
// game does not ship.
inline std::vector<std::filesystem::path> contentWithFixtures() {
  std::vector<std::filesystem::path> dirs = engine::defaultContentDirs();
  dirs.emplace_back(ESCAPE_TEST_CONTENT_DIR);
  return dirs;
}

// The same folders ':'-separated, as the executable reads them from ESCAPE_PACK_CONTENT.
inline std::string contentWithFixturesList() {
  std::string list;
  for (const std::filesystem::path& d : contentWithFixtures()) list += (list.empty() ? "" : ":") + d.string();
  return list;
}

// The inventory bar's slots, their icons and their selection frames.
inline std::string barSlot(int n) { return "Inventory/Slot" + std::to_string(n); }
inline std::string barIcon(int n) { return barSlot(n) + "/Item" + std::to_string(n); }
inline std::string barFrame(int n) { return barSlot(n) + "/Waku" + std::to_string(n); }
// An item's look button: part of its frame, so on the screen only while the item is selected.
inline std::string barLook(int n) { return barFrame(n) + "/OpenItem" + std::to_string(n); }

class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "escape-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A room scene's loading cover has lifted this long after the scene loaded: it takes every
// press until then.
inline constexpr double kCoverLifted = screens::kLoadingCoverSeconds + 0.1;
inline bool loadingCoverUp() {
  platform::Obj cover = platform::Obj::find("NowLoading");
  return cover.alive() && cover.activeSelf();
}

// The buttons and sliders a tap would reach now, from one layout of the screen: each on the
// screen and topmost at its centre, once, in drawing order.
inline std::vector<engine::HitArea> reachableNow(engine::HeadlessHost& host) {
  const platform::Vec2 screen = host.device().screenSize();
  const engine::DrawList list = engine::layout(host.engine(), {host.engine().roots(), 0, {}, true},
                                               static_cast<int>(screen.x), static_cast<int>(screen.y));
  std::vector<engine::HitArea> out;
  for (const engine::HitArea& h : list.hits) {
    if (h.target.generation == 0 || !list.view.showsWindowPoint(h.targetQuad.centre)) continue;
    if (engine::hitTest(list, h.targetQuad.centre).target != h.target) continue;
    if (std::none_of(out.begin(), out.end(), [&](const engine::HitArea& o) { return o.target == h.target; }))
      out.push_back(h);
  }
  return out;
}

// Takes the '@' out of a file's text, where a test marks the place a refusal must name, and
// returns that place as the refusal writes it: "line 2, column 7". Empty without a mark.
inline std::string takeMark(std::string& text) {
  const std::size_t at = text.find('@');
  if (at == std::string::npos) return "";
  text.erase(at, 1);
  const std::string_view before = std::string_view(text).substr(0, at);
  const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
  const std::size_t nl = before.rfind('\n');
  const std::size_t column = nl == std::string_view::npos ? at + 1 : at - nl;
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// JSON arrays for scene fields: the 97 effect clips se00.., a store of false flags.
inline std::string jsonClips(int n) {
  std::string s = "[";
  for (int i = 0; i < n; ++i) s += std::string(i ? ", " : "") + "\"se" + (i < 10 ? "0" : "") + std::to_string(i) + "\"";
  return s + "]";
}
inline std::string jsonFalses(int n) {
  std::string s = "[";
  for (int i = 0; i < n; ++i) s += i ? ", false" : "false";
  return s + "]";
}

// The effects (one-shots) played since the last call with the same cursor.
inline std::vector<std::string> effectsSince(const engine::HeadlessAudio& audio, std::size_t& seen) {
  std::vector<std::string> out;
  const auto& events = audio.events();
  for (std::size_t i = seen; i < events.size(); ++i)
    if (events[i].kind == engine::AudioEvent::Kind::OneShot) out.push_back(events[i].clip);
  seen = events.size();
  return out;
}

// What probes saw, in order: "Awake a", "Start a", "Update a", "Ping a", ...
inline std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

class Probe : public platform::Component {
 public:
  int value = 0;
  float ratio = 0;
  float percent = 0;  // declared 0..100
  std::string label;
  platform::Obj target;
  std::vector<bool> flags;
  platform::Ref<Probe> peer;
  bool logUpdates = false;
  bool failUpdates = false;
  std::string readSetting;  // read into value at creation

  void note(const std::string& what) { journal().push_back(what + " " + label); }
  void Awake() override {
    note("Awake");
    if (!readSetting.empty()) value = platform::settings().get(readSetting);
  }
  void Start() override { note("Start"); }
  void Update() override {
    if (failUpdates) platform::fail("bad frame");
    if (logUpdates) note("Update");
  }
  void OnApplicationPause(bool paused) override { note(paused ? "Pause" : "Resume"); }
  void Ping() { note("Ping"); }
  void Add(int n) {
    value += n;
    note("Add" + std::to_string(n));
  }
  void Scale(float f) { note("Scale" + std::to_string(static_cast<int>(f * 100))); }
  void Say(const std::string& s) { note("Say:" + s); }
  void Later() { note("Later"); }
  void Explode() {
    value = 99;  // stands: what ran before the fault is not undone
    platform::fail("boom");
  }
  void OutOfRange() { (void)flags.at(1000); }
  void RemoveMe() {
    removeSelf();
    value = 7;  // still safe: the memory is reclaimed at the end of the frame
    note("after remove");
  }
  void DestroyMyObject() {
    gameObject().destroy();
    value = 8;
    note("after destroy");
  }

  static void registerType(platform::TypeRegistry& r, const std::string& name = "Probe") {
    platform::TypeBuilder<Probe>(name)
        .field("value", &Probe::value)
        .field("ratio", &Probe::ratio)
        .field("percent", &Probe::percent)
        .range(0, 100)
        .field("label", &Probe::label)
        .field("target", &Probe::target)
        .optional()
        .field("flags", &Probe::flags)
        .field("peer", &Probe::peer)
        .field("logUpdates", &Probe::logUpdates)
        .field("failUpdates", &Probe::failUpdates)
        .field("readSetting", &Probe::readSetting)
        .op("Ping", &Probe::Ping)
        .op("Add", &Probe::Add)
        .op("Scale", &Probe::Scale)
        .op("Say", &Probe::Say)
        .op("Explode", &Probe::Explode)
        .op("OutOfRange", &Probe::OutOfRange)
        .op("RemoveMe", &Probe::RemoveMe)
        .op("DestroyMyObject", &Probe::DestroyMyObject)
        .privateOp("Later", &Probe::Later)
        .registerIn(r);
  }
};

// Another type, for find-by-type and "every other component on the object".
class Keeper : public platform::Component {
 public:
  std::string label;
  int state = 0;
  // The keep-alive rule of surviving singletons: the first keeps its object, later copies
  // destroy their whole object.
  void Awake() override {
    if (platform::world().findLive("Keeper") == this)
      gameObject().keepAlive();
    else
      gameObject().destroy();
  }
  static void registerType(platform::TypeRegistry& r) {
    platform::TypeBuilder<Keeper>("Keeper")
        .field("label", &Keeper::label)
        .field("state", &Keeper::state)
        .registerIn(r);
  }
};

// A component with a creation and a start but no per-frame work.
class Starter : public platform::Component {
 public:
  std::string label;
  void Start() override { journal().push_back("Start " + label); }
  static void registerType(platform::TypeRegistry& r) {
    platform::TypeBuilder<Starter>("Starter").field("label", &Starter::label).registerIn(r);
  }
};

inline platform::TypeRegistry& testTypes() {
  static platform::TypeRegistry r = [] {
    platform::TypeRegistry reg;
    engine::registerEngineTypes(reg);
    Probe::registerType(reg);
    Probe::registerType(reg, "OtherProbe");
    Keeper::registerType(reg);
    Starter::registerType(reg);
    return reg;
  }();
  return r;
}

// A headless host over a temporary content folder whose scenes a test writes.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    journal().clear();
    std::filesystem::create_directories(dir_.path() / "scenes");
  }

  void writeScene(const std::string& name, const std::string& json) {
    std::ofstream(dir_.path() / "scenes" / (name + ".json")) << json;
  }

  engine::HeadlessHost& host() {
    if (!host_) {
      engine::HeadlessOptions o;
      o.contentDirs = {dir_.path()};
      o.types = &testTypes();
      o.settingsFile = settingsFile_;
      o.playerTaps = false;
      host_ = std::make_unique<engine::HeadlessHost>(o);
    }
    return *host_;
  }
  engine::Engine& eng() { return host().engine(); }

  template <class T = Probe>
  T* probe(const std::string& path, const std::string& type = "Probe") {
    platform::Obj o = platform::Obj::find(path);
    return o.alive() ? dynamic_cast<T*>(o.component(type)) : nullptr;
  }

  TempDir dir_;
  std::filesystem::path settingsFile_;
  std::unique_ptr<engine::HeadlessHost> host_;
};

// Scenes a test writes, loaded against the game's own registered types.
class GameSceneTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    game::registerAllTypes();
  }
  engine::HeadlessHost& gameHost() {
    if (!host_) {
      engine::HeadlessOptions o;
      o.contentDirs = {dir_.path()};
      o.settingsFile = settingsFile_;
      o.playerTaps = false;
      host_ = std::make_unique<engine::HeadlessHost>(o);
    }
    return *host_;
  }
};

}  // namespace testing_support
