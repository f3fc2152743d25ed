// One frame with a few hundred per-frame components polling state, as a room scene does.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "engine/headless.h"
#include "platform/reflect.h"

namespace {

class Poller : public platform::Component {
 public:
  platform::Obj target;
  int counter = 0;
  // The counter goes up before the test, so calls 1 to 59 show the target, 60 to 119 hide it and
  // 120 shows it again; the calls between those changes write the value already there.
  void Update() override {
    // Redraw from state: set what it already is, most frames.
    target.setActive((++counter / 60) % 2 == 0);
  }
};

void BM_FrameWithPollers(benchmark::State& state) {
  // A registry of its own keeps Poller out of the global one; it is declared before the host,
  // which is given a pointer to it, and so outlives it.
  platform::TypeRegistry types;
  engine::registerEngineTypes(types);
  platform::TypeBuilder<Poller>("Poller").field("target", &Poller::target).registerIn(types);

  auto dir = std::filesystem::temp_directory_path() / "escape-bench-frame";
  std::filesystem::create_directories(dir / "scenes");
  std::ostringstream scene;
  scene << R"({"objects": [)";
  for (int i = 0; i < state.range(0); ++i) {
    if (i) scene << ",";
    // Object 7 gets the target "P7/Icon", its own child, so no two pollers write to the same
    // object.
    scene << R"({"name": "P)" << i << R"(", "components": [{"type": "Poller", "fields": {"target": "P)"
          << i << R"(/Icon"}}], "children": [{"name": "Icon", "image": {}}]})";
  }
  scene << "]}";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // scene is loaded.
  std::ofstream(dir / "scenes" / "bench.json") << scene.str();

  engine::HeadlessOptions o;
  o.contentDirs = {dir};
  o.types = &types;
  engine::HeadlessHost host(o);
  host.engine().loadScene("bench");
  for (auto _ : state) host.engine().step(1.0 / 60);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FrameWithPollers)->Arg(100)->Arg(300);

}  // namespace
