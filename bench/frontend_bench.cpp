// What the window does every frame before SDL draws: lay out the scene graph, fit its texts
// to their boxes (worked out once, then looked up), and hit-test the pointer against it. A
// room has a few hundred objects on screen.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/headless.h"
#include "frontend/layout.h"
#include "frontend/pointer.h"
#include "frontend/text_fit.h"

namespace {

// A canvas of `panels` panels, each with `perPanel` buttons that carry a label.
std::string sceneJson(int panels, int perPanel) {
  // Sizes and positions are fixed here, so the two counts alone decide how heavy the scene is.
  std::string s = R"({"objects": [{"name": "Canvas", "size": [1080, 1920], "image": {}, "children": [)";
  for (int p = 0; p < panels; ++p) {
    if (p) s += ",";
    // Each panel sits 10 units from the one before (-100, -90, ...) and is 1800 tall, so the
    // panels overlap almost wholly.
    s += R"({"name": "P)" + std::to_string(p) + R"(", "position": [0, )" +
         std::to_string(p * 10 - 100) + R"(], "size": [1000, 1800], "image": {}, "children": [)";
    for (int b = 0; b < perPanel; ++b) {
      if (b) s += ",";
      // Five buttons to a row, 200 apart across and 150 between rows: button 7 is in column 2 of
      // row 1, at (0, -650).
      s += R"({"name": "B)" + std::to_string(b) + R"(", "position": [)" +
           std::to_string((b % 5) * 200 - 400) + ", " + std::to_string((b / 5) * 150 - 800) +
           R"(], "size": [180, 120], "image": {"sprite": "icon"}, "button": {},)" +
           R"( "text": {"text": "label"}})";
    }
    s += "]}";
  }
  return s + "]}]}";
}

// Owns a scene folder, a type registry and a headless host running that scene. A reference from
// engine() is good only while the Room lives.
class Room {
 public:
  Room(int panels, int perPanel) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "escape-bench-XXXXXX").string();
    // mkdtemp writes the unique name over the X's in place, hence the writable string; runs side
    // by side get separate folders.
    if (!mkdtemp(tmpl.data())) std::abort();
    dir_ = tmpl;
    std::filesystem::create_directories(dir_ / "scenes");
    std::ofstream(dir_ / "scenes" / "room.json") << sceneJson(panels, perPanel);
    registry_ = std::make_unique<platform::TypeRegistry>();
    engine::registerEngineTypes(*registry_);
    engine::HeadlessOptions o;
    o.contentDirs = {dir_};
    o.types = registry_.get();
    host_ = std::make_unique<engine::HeadlessHost>(o);
    if (!host_->engine().loadScene("room")) std::abort();
  }
  // The host goes first, while its content folder and registry still exist.
  ~Room() {
    host_.reset();
    std::filesystem::remove_all(dir_);
  }
  engine::Engine& engine() { return host_->engine(); }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<platform::TypeRegistry> registry_;
  // Declared after the registry it points to, so it is also destroyed first when the constructor
  // throws.
  std::unique_ptr<engine::HeadlessHost> host_;
};

void BM_LayoutFrame(benchmark::State& state) {
  Room room(static_cast<int>(state.range(0)), 40);
  // Kept outside the loop so that fits worked out in the first frame are there for the later ones.
  frontend::TextFitter fitter(frontend::defaultFontFiles(), "English");
  // No return is needed: after an error the loop below runs zero times.
  if (!fitter.hasFonts()) state.SkipWithError("no fonts: scripts/setup installs them");
  for (auto _ : state) {
    frontend::DrawList list =
        frontend::layout(room.engine(), {room.engine().roots(), 0, {}}, 1080, 1920);
    for (const frontend::DrawItem& item : list.items)
      if (item.kind == frontend::DrawItem::Kind::Text)
        benchmark::DoNotOptimize(frontend::fitItem(fitter, item, list.view.scale).lines.data());
    benchmark::DoNotOptimize(list.items.data());
  }
  // Counts buttons only, 40 to a panel: an argument of 10 gives 400 items per frame.
  state.SetItemsProcessed(state.iterations() * state.range(0) * 40);
}
BENCHMARK(BM_LayoutFrame)->Arg(1)->Arg(10);

void BM_HitTest(benchmark::State& state) {
  Room room(10, 40);
  // Laid out once, before the loop, so that only the hit test is timed.
  frontend::DrawList list =
      frontend::layout(room.engine(), {room.engine().roots(), 0, {}}, 1080, 1920);
  float y = 0;
  for (auto _ : state) {
    // The pointer goes down the middle of the canvas in steps of 7, from 7 to 1904, then back to
    // 0, so it stays within the height of 1920 and meets both buttons and gaps.
    y = y > 1900 ? 0 : y + 7;
    benchmark::DoNotOptimize(frontend::hitTest(list, {540, y}));
  }
}
BENCHMARK(BM_HitTest);

}  // namespace
