// The scan that keeps game code off the engine, the desktop, files, clocks and threads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "layers.h"

namespace {

using layers::Layer;

// "LINE WHAT" for each finding, in order.
std::vector<std::string> found(const std::string& text, Layer layer = Layer::Game) {
  std::vector<std::string> out;
  for (const layers::Finding& f : layers::scanSource("x.cpp", text, layer))
    out.push_back(std::to_string(f.line) + " " + f.what);
  return out;
}

TEST(LayerScan, RefusesEachWayOutOfGameCode) {
  struct Case {
    const char* text;
    std::vector<std::string> findings;
  };
  const std::vector<Case> cases = {
      {"#include \"engine/engine.h\"", {"1 #include \"engine/engine.h\""}},
      {"#include \"frontend/audio.h\"", {"1 #include \"frontend/audio.h\""}},
      {"#include \"app/game_types.h\"", {"1 #include \"app/game_types.h\""}},
      {"#include \"content/generator/map.h\"", {"1 #include \"content/generator/map.h\""}},
      {"#include <SDL2/SDL.h>\n#include <SDL_mixer.h>", {"1 #include <SDL2/SDL.h>", "2 #include <SDL_mixer.h>"}},
      {"  #  include <fstream>\n#include <filesystem>", {"1 #include <fstream>", "2 #include <filesystem>"}},
      {"#include <chrono>\n#include <ctime>\n#include <time.h>",
       {"1 #include <chrono>", "2 #include <ctime>", "3 #include <time.h>"}},
      {"#include <thread>\n#include <mutex>\n#include <atomic>\n#include <future>\n#include <condition_variable>",
       {"1 #include <thread>", "2 #include <mutex>", "3 #include <atomic>", "4 #include <future>",
        "5 #include <condition_variable>"}},
      {"#include <unistd.h>\n#include <fcntl.h>\n#include <sys/stat.h>\n#include <stdio.h>",
       {"1 #include <unistd.h>", "2 #include <fcntl.h>", "3 #include <sys/stat.h>", "4 #include <stdio.h>"}},
      {"auto t = std::chrono::steady_clock::now();\nnamespace fs = std::filesystem;",
       {"1 std::chrono", "2 std::filesystem"}},
      {"std::thread t(run);\nstd::lock_guard g(m);\nstd::atomic<int> n;\nstd::this_thread::yield();",
       {"1 std::thread", "2 std::lock_guard", "3 std::atomic", "4 std::this_thread"}},
      {"std::ifstream in(path);\nFILE* f = fopen(p, \"r\");\nstd::fprintf(stderr, \"x\");",
       {"1 std::ifstream", "2 FILE", "2 fopen(", "3 std::fprintf(", "3 stderr"}},
      {"const char* home = getenv(\"HOME\");\nstd::time_t now = std::time(nullptr);\nlong c = ::clock ();",
       {"1 getenv(", "2 std::time(", "3 ::clock("}},
      {"using namespace std;\nchrono::seconds s(1);", {"2 std::chrono"}},
      {"std::cout << 1;\nprintf(\"%d\", 1);\nsystem(\"ls\");\nSDL_Delay(5);",
       {"1 std::cout", "2 printf(", "3 system(", "4 SDL_Delay"}},
  };
  for (const Case& c : cases) EXPECT_EQ(found(c.text), c.findings) << c.text;
}

TEST(LayerScan, LeavesWhatOnlyLooksLikeItAlone) {
  const char* text = R"(#include <cstdio>
#include <functional>
#include <string>
#include "platform/world.h"
#include "core/names.h"
// std::thread and fopen() in a comment, std::chrono too
/* #include <mutex>
   getenv("HOME") */
const char* a = "std::chrono getenv( fopen(";
const char* b = R"x(time( "clock(" std::thread)x";
char q = '"';
int big = 1'000'000 + 0x1F'FF;
double now = platform::world().time() + world->time() + engine.clock();
int lifetime(int); int timeout = lifetime(3); bool clockwise = true;
std::string time_text = std::to_string(std::snprintf(nullptr, 0, "%d", 1));
std::function<void()> f; int file_count = 0; double FILE_SIZE = 0;
)";
  EXPECT_EQ(found(text), std::vector<std::string>{});
}

TEST(LayerScan, PlatformMayUseThreadsButNotIncludeTheLayersAboveIt) {
  const char* text = "#include <mutex>\n#include \"engine/engine.h\"\n#include \"frontend/device.h\"\n"
                     "#include <SDL.h>\nstd::mutex m;\nstd::fprintf(stderr, \"x\");";
  EXPECT_EQ(found(text, Layer::Platform),
            (std::vector<std::string>{"2 #include \"engine/engine.h\"", "3 #include \"frontend/device.h\"",
                                      "4 #include <SDL.h>"}));
}

TEST(LayerScan, AFolderIsReadWholeAndEachFaultNamesFileLineAndRoute) {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("layer_scan_" + std::to_string(std::random_device{}()));
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "rooms" / "deep");
  std::ofstream(root / "rooms" / "fine.cpp") << "#include \"platform/log.h\"\n";
  std::ofstream(root / "rooms" / "deep" / "bad.h") << "#pragma once\n\n#include <thread>\n";
  std::ofstream(root / "rooms" / "notes.txt") << "#include <thread>\n";
  const std::vector<layers::Finding> faults = layers::scanFolder(root, "rooms", Layer::Game);
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(layers::describe(faults[0], Layer::Game),
            "rooms/deep/bad.h:3: #include <thread> reaches threads, which game code may not; the route: the "
            "frame loop: Component::Invoke for later work, Component::frameLoop() (platform::FrameLoopHandle) for "
            "events from other threads");
  EXPECT_THROW(layers::scanFolder(root, "screens", Layer::Game), std::runtime_error);
  std::filesystem::remove_all(root);
}

}  // namespace
