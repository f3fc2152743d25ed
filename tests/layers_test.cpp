// The scan that keeps game code off the engine, the desktop, files, clocks and threads, each
// game layer off the layers above and beside it, and the engine off the window and, outside
// its system files, the operating system.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "layers.h"

namespace {

using layers::Layer;

// A folder of the test's own under the system's temporary one, removed however the test ends.
struct ScratchRoot {
  // The name carries a number from std::random_device, so two runs sharing the temporary directory
  // are unlikely to use the same folder. It is set before the constructor's body runs, which
  // relies on it.
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("layer_scan_" + std::to_string(std::random_device{}()));
  // Clears what an earlier run may have left under the same name; remove_all on a missing path
  // does nothing. The folder is not created here: each test makes its own with create_directories
  // before writing, as an ofstream creates no folders and would fail silently.
  ScratchRoot() { std::filesystem::remove_all(path); }
  // An ASSERT_ that fails returns from the test body, so this still runs and the folder goes.
  ~ScratchRoot() { std::filesystem::remove_all(path); }
};

// "LINE WHAT" for each finding, in order.
std::vector<std::string> found(const std::string& text, Layer layer = Layer::Game, const std::string& file = "x.cpp") {
  // Keeps only the line and what was found, dropping why, route and who, so the tables below do
  // not depend on the wording of messages; the tests that call describe() check that. The default
  // x.cpp lies in no game folder, and the next test shows it may include core/names.h, so cases
  // that use it exercise the rules of the whole layer, not the graph between game folders.
  std::vector<std::string> out;
  for (const layers::Finding& f : layers::scanSource(file, text, layer))
    out.push_back(std::to_string(f.line) + " " + f.what);
  return out;
}

TEST(LayerScan, RefusesEachWayOutOfGameCode) {
  // The text is scanned as one source; the findings are the full expected list, so an extra one
  // fails the case as much as a missing one.
  struct Case {
    const char* text;
    std::vector<std::string> findings;
  };
  // The expected strings fix how a finding is spelled. Spacing is normalised: "  #  include
  // <fstream>" gives "#include <fstream>" and "::clock ()" gives "::clock(". A qualifier written
  // in the source is kept, as in "std::fprintf(" beside "fopen(", and chrono:: after using
  // namespace std is reported as std::chrono. One line may give two findings, left to right: FILE,
  // then fopen(. In "std::time_t now = std::time(nullptr)" the call alone counts, not the type.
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
  // EXPECT_ lets the remaining cases run after a failure, and the source text in the message tells
  // which one failed.
  for (const Case& c : cases) EXPECT_EQ(found(c.text), c.findings) << c.text;
}

TEST(LayerScan, LeavesWhatOnlyLooksLikeItAlone) {
  // Near misses, one kind to a line: comments, strings, a quote inside a character literal, member
  // calls named time, and longer words holding a refused one (lifetime, FILE_SIZE). In 1'000'000 +
  // 0x1F'FF the three apostrophes separate digits; paired up as character literals, one would be
  // left open. <cstdio> passes where <stdio.h> is refused, since snprintf only formats into
  // memory. The inner raw string needs its delimiter x, because a bare parenthesis and quote would
  // end the outer one.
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
  // One comparison covers the whole text, so a false hit shows up in the failure with its line
  // number.
  EXPECT_EQ(found(text), std::vector<std::string>{});
}

TEST(LayerScan, PlatformMayUseThreadsButNotIncludeTheLayersAboveIt) {
  const char* text = "#include <mutex>\n#include \"engine/engine.h\"\n#include \"frontend/device.h\"\n"
                     "#include <SDL.h>\nstd::mutex m;\nstd::fprintf(stderr, \"x\");";
  EXPECT_EQ(found(text, Layer::Platform),
            (std::vector<std::string>{"2 #include \"engine/engine.h\"", "3 #include \"frontend/device.h\"",
                                      "4 #include <SDL.h>"}));
}

TEST(LayerScan, TheEngineReachesTheSystemOnlyInItsSystemFiles) {
  // The same calls are judged more finely than in game code. There std::filesystem is refused as a
  // whole; here the finding names the function, as in std::filesystem::exists, because the engine
  // may handle paths as values. The prefix fs:: is read as std::filesystem even though this text
  // declares no such alias.
  const char* system = R"(#include <unistd.h>
#include <fstream>
#include <sys/stat.h>
#include <stdio.h>
std::ifstream in(path);
const char* home = std::getenv("HOME");
fs::create_directories(dir); bool there = std::filesystem::exists(p);
for (const auto& e : std::filesystem::directory_iterator(dir)) {}
FILE* f = fopen(p, "r"); std::system("ls");
)";
  const std::vector<std::string> refused = {
      "1 #include <unistd.h>", "2 #include <fstream>", "3 #include <sys/stat.h>", "4 #include <stdio.h>",
      "5 std::ifstream", "6 std::getenv(", "7 std::filesystem::create_directories", "7 std::filesystem::exists",
      "8 std::filesystem::directory_iterator", "9 FILE", "9 fopen(", "9 std::system("};
  // Nothing but the file name differs between these two calls: settings_store.cpp is refused on
  // each line, while durable_file.cpp, one of systemFiles(), may hold them all.
  EXPECT_EQ(found(system, Layer::Engine, "engine/settings_store.cpp"), refused);
  EXPECT_EQ(found(system, Layer::Engine, "engine/durable_file.cpp"), std::vector<std::string>{});

  // Its own: paths as values, numbers formatted, the console, the clock and threads.
  const char* own = R"(#include <filesystem>
#include <cstdio>
#include <iostream>
#include <chrono>
#include <thread>
#include "engine/engine.h"
std::filesystem::path p = fs::path("a") / "b"; fs::file_type k = fs::file_type::regular;
bool sub = p.parent_path().empty() || p.is_absolute();
std::snprintf(buf, sizeof buf, "%d", 1); std::cout << 1;
auto t = std::chrono::steady_clock::now(); std::thread worker(run); double now = engine.time();
)";
  // The line between the two texts is whether the disk is asked: parent_path(), is_absolute() and
  // a file_type constant work on values already in memory, while exists() and directory_iterator
  // above read the system.
  EXPECT_EQ(found(own, Layer::Engine, "engine/engine.cpp"), std::vector<std::string>{});

  // The window and the layers built on the engine, not even in a system file.
  const char* above = R"(#include <SDL.h>
#include "frontend/device.h"
#include "app/user_folders.h"
#include "content/generator/map.h"
SDL_Delay(5);)";
  // Both files must give the same five findings: a place on the list lifts the ban on the
  // operating system and no other.
  for (const char* file : {"engine/engine.cpp", "engine/durable_file.cpp"})
    EXPECT_EQ(found(above, Layer::Engine, file),
              (std::vector<std::string>{"1 #include <SDL.h>", "2 #include \"frontend/device.h\"",
                                        "3 #include \"app/user_folders.h\"",
                                        "4 #include \"content/generator/map.h\"", "5 SDL_Delay"}))
        << file;
}

TEST(LayerScan, EachGameLayerIncludesOnlyTheLayersBeneathIt) {
  // Here the file name matters as much as the text, since it decides which layer the source
  // belongs to.
  struct Case {
    const char* file;
    const char* text;
    std::vector<std::string> findings;
  };
  const std::vector<Case> cases = {
      // The tables: core/ alone, not the rooms' data written in them, nor the components.
      {"inventory/data/tables.h",
       "#include \"core/object_rules.h\"\n#include \"inventory/data/more.h\"\n#include \"inventory/icons.h\"\n"
       "#include \"rooms/data/room.h\"\n#include \"puzzles/data/tables.h\"",
       {"3 #include \"inventory/icons.h\"", "4 #include \"rooms/data/room.h\"", "5 #include \"puzzles/data/tables.h\""}},
      {"puzzles/data/tables.cpp", "#include \"puzzles/data/tables.h\"\n#include \"puzzles/lock.h\"",
       {"2 #include \"puzzles/lock.h\""}},
      // core/: none of the folders built on it.
      {"core/rules.cpp",
       "#include \"core/rules.h\"\n#include \"platform/log.h\"\n#include \"rooms/data/room.h\"\n"
       "#include \"inventory/data/tables.h\"\n#include \"puzzles/puzzles.h\"\n#include \"screens/common.h\"",
       {"3 #include \"rooms/data/room.h\"", "4 #include \"inventory/data/tables.h\"", "5 #include \"puzzles/puzzles.h\"",
        "6 #include \"screens/common.h\""}},
      // The rooms' data: the tables and core/, no component.
      {"rooms/data/room05.cpp",
       "#include \"rooms/data/room.h\"\n#include \"inventory/data/tables.h\"\n#include \"puzzles/data/tables.h\"\n"
       "#include \"core/sound.h\"\n#include \"rooms/controller.h\"\n#include \"inventory/icons.h\"\n"
       "#include \"puzzles/lock.h\"\n#include \"screens/common.h\"",
       {"5 #include \"rooms/controller.h\"", "6 #include \"inventory/icons.h\"", "7 #include \"puzzles/lock.h\"",
        "8 #include \"screens/common.h\""}},
      // A component: every data layer, directly or through the rooms' data, and no other component.
      {"inventory/selection.cpp",
       "#include \"inventory/selection.h\"\n#include \"rooms/data/room.h\"\n#include \"puzzles/data/tables.h\"\n"
       "#include \"core/names.h\"\n#include \"puzzles/lock.h\"\n#include \"rooms/controller.h\"\n"
       "#include \"screens/widgets.h\"",
       {"5 #include \"puzzles/lock.h\"", "6 #include \"rooms/controller.h\"", "7 #include \"screens/widgets.h\""}},
      {"rooms/controller.cpp", "#include \"rooms/controller.h\"\n#include \"rooms/data/room.h\"\n#include \"inventory/inventory.h\"",
       {"3 #include \"inventory/inventory.h\""}},
      // The screens: core/ alone.
      {"screens/title.cpp", "#include \"core/flag_store.h\"\n#include \"rooms/data/room.h\"\n#include \"inventory/data/tables.h\"",
       {"2 #include \"rooms/data/room.h\"", "3 #include \"inventory/data/tables.h\""}},
  };
  for (const Case& c : cases) EXPECT_EQ(found(c.text, Layer::Game, c.file), c.findings) << c.file;

  // The table compares only line and include; this takes one refusal through to its full message.
  const std::vector<layers::Finding> f =
      layers::scanSource("rooms/data/room05.cpp", "#include \"puzzles/lock.h\"\n", Layer::Game);
  // Stops the test here if the count is wrong, as f[0] on an empty vector would be undefined.
  ASSERT_EQ(f.size(), 1u);
  // The refusal speaks of "rooms/data/" and not of "game code", because this finding has its who
  // field set. The route spells out what that layer sits on and why, so rewording the layer's
  // entry means changing this text too.
  EXPECT_EQ(layers::describe(f[0], Layer::Game),
            "rooms/data/room05.cpp:1: #include \"puzzles/lock.h\" reaches the puzzles' components (puzzles/), which "
            "rooms/data/ may not; the route: rooms/data/ sits on puzzles/data/, inventory/data/, core/ and platform/: "
            "the components above read it; it holds none of their behaviour");

  // Beneath the game folders, none of them.
  const char* game = "#include \"core/flag_store.h\"\n#include \"rooms/data/room.h\"";
  // Each file name is chosen to lie in the folder of the layer under test, and both layers must
  // refuse core/ as well as rooms/data/.
  for (Layer layer : {Layer::Platform, Layer::Engine})
    EXPECT_EQ(found(game, layer, layer == Layer::Platform ? "platform/world.cpp" : "engine/engine.cpp"),
              (std::vector<std::string>{"1 #include \"core/flag_store.h\"", "2 #include \"rooms/data/room.h\""}));
}

// The graph is the one the CMake targets link, and covers every game folder scanned.
TEST(LayerScan, AGameFoldersTargetsLinkAsItsLayersSitAndEveryFolderHasALayer) {
  const ScratchRoot scratch;
  const std::filesystem::path& root = scratch.path;
  // All three folders have to exist before the scan, which throws for a missing one.
  for (const char* folder : {"rooms", "screens", "presentation"}) std::filesystem::create_directories(root / folder);
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // scanned. The commented link must not count, and the real one runs over two lines. For
  // room_data the links found are core, inventory_data, puzzle_data and rooms; its layer has the
  // first three, so rooms is the mismatch. The target rooms agrees with its layer and adds no
  // finding.
  std::ofstream(root / "rooms" / "CMakeLists.txt")
      << "# target_link_libraries(rooms PUBLIC screens) in a comment\n"
         "add_library(room_data data/room.cpp)\n"
         "target_link_libraries(room_data PUBLIC core inventory_data\n  puzzle_data rooms)\n"
         "add_library(rooms controller.cpp)\ntarget_link_libraries(rooms PUBLIC room_data core platform)\n";
  // Links that agree with the layer, so this folder adds nothing to the list.
  std::ofstream(root / "screens" / "CMakeLists.txt") << "target_link_libraries(screens PUBLIC core platform)\n";
  // The include itself is harmless; the finding comes from the folder having no layer.
  std::ofstream(root / "presentation" / "cards.cpp") << "#include \"core/names.h\"\n";
  std::vector<std::string> described;
  for (const char* folder : {"rooms", "screens", "presentation"})
    for (const layers::Finding& f : layers::scanFolder(root, folder, Layer::Game))
      described.push_back(layers::describe(f, Layer::Game));
  // Both faults concern the list and not a line of source, so their messages carry no line number
  // and no "reaches ..., which ... may not".
  EXPECT_EQ(described,
            (std::vector<std::string>{
                "rooms/CMakeLists.txt: room_data links core, inventory_data, puzzle_data and rooms of the game's "
                "targets, where tests/layers.cpp sets rooms/data/ on core/, inventory/data/ and puzzles/data/; make "
                "the two say the same",
                "presentation/: is in none of the game's layers in tests/layers.cpp; add it there with the layers it "
                "sits on"}));
}

// The list of system files says what is true: each is there and reaches the system.
TEST(LayerScan, TheEngineFolderIsCheckedAgainstItsListOfSystemFiles) {
  const ScratchRoot scratch;
  const std::filesystem::path& root = scratch.path;
  std::filesystem::create_directories(root / "engine");
  std::ofstream(root / "engine" / "durable_file.cpp") << "#include <unistd.h>\n";
  std::ofstream(root / "engine" / "folder_lock.cpp") << "#include <string>\n";
  std::ofstream(root / "engine" / "share.cpp") << "#include <string>\n\nconst char* h = getenv(\"HOME\");\n";
  std::vector<std::string> described;
  for (const layers::Finding& f : layers::scanFolder(root, "engine", Layer::Engine))
    described.push_back(layers::describe(f, Layer::Engine));
  // Order counts in the comparison: the faults of files present come first, by path, then the
  // listed files that are missing.
  std::vector<std::string> expected = {
      "engine/folder_lock.cpp: is on the list of system files in tests/layers.cpp but reaches no part of the "
      "operating system; take it off the list",
      "engine/share.cpp:3: getenv( reaches the environment, which engine code may not; the route: "
      "engine/durable_file.h for the files the engine keeps, in folders the host decides (app/user_folders.h) and "
      "passes in; a file that must reach the system itself goes on the list of system files in tests/layers.cpp, "
      "with its reason"};
  // The rest of the list is read from systemFiles() itself, so a new entry under engine/ needs no
  // change here. The scratch folder holds just two of the listed files, so each other entry must
  // be reported as not there, in the list's own order.
  for (const layers::SystemFile& s : layers::systemFiles())
    if (s.file != "engine/durable_file.cpp" && s.file != "engine/folder_lock.cpp")
      expected.push_back(std::string(s.file) + ": is on the list of system files in tests/layers.cpp but is not there");
  EXPECT_EQ(described, expected);
}

TEST(LayerScan, AFolderIsReadWholeAndEachFaultNamesFileLineAndRoute) {
  const ScratchRoot scratch;
  const std::filesystem::path& root = scratch.path;
  // Makes rooms and the folder within it in one call; bad.h lies a level down, so finding it shows
  // that the scan descends.
  std::filesystem::create_directories(root / "rooms" / "deep");
  std::ofstream(root / "rooms" / "fine.cpp") << "#include \"platform/log.h\"\n";
  std::ofstream(root / "rooms" / "deep" / "bad.h") << "#pragma once\n\n#include <thread>\n";
  // The same include as in bad.h, but in a file that is not C++ source; the count of one below
  // depends on its being skipped.
  std::ofstream(root / "rooms" / "notes.txt") << "#include <thread>\n";
  const std::vector<layers::Finding> faults = layers::scanFolder(root, "rooms", Layer::Game);
  ASSERT_EQ(faults.size(), 1u);
  // The path starts at the scanned folder, not at the temporary root, so messages do not vary with
  // where the tree lies.
  EXPECT_EQ(layers::describe(faults[0], Layer::Game),
            "rooms/deep/bad.h:3: #include <thread> reaches threads, which game code may not; the route: the "
            "frame loop: Component::Invoke for later work, Component::frameLoop() (platform::FrameLoopHandle) for "
            "events from other threads");
  // The scratch root has no screens folder, and a misspelt or moved folder must not pass as one
  // without faults.
  EXPECT_THROW(layers::scanFolder(root, "screens", Layer::Game), std::runtime_error);
}

}  // namespace
