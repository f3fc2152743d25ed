// Damaged copies of the generated scenes: each one is refused with the file, the line and
// column and a reason, or loads and plays a frame; none crashes or hangs.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/game_types.h"
#include "engine/headless.h"
#include "mutation.h"
#include "platform/log.h"
#include "support.h"

namespace {

using testing_support::Mutator;

std::string generatedScene(const std::string& name) {
  const engine::SceneSource shipped(engine::defaultContentDirs());
  std::ifstream in(shipped.fileFor(name), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(SceneMutations, EveryDamagedSceneIsRefusedWithItsPlaceOrLoadsSound) {
  game::registerAllTypes();
  // The small screens most of the time; a room scene (the loader's largest kind of input)
  // one round in sixteen, as it takes ten times as long under the sanitizers.
  const std::vector<std::string> small = {"no02title", "no02ending1", "game", "splash", "gdpr"};
  const std::string room = "no02room1";
  std::vector<std::pair<std::string, std::string>> sources;
  for (const std::string& name : small) sources.emplace_back(name, generatedScene(name));
  const std::string roomText = generatedScene(room);
  for (const auto& [name, text] : sources) ASSERT_FALSE(text.empty()) << name;
  ASSERT_FALSE(roomText.empty());

  testing_support::TempDir dir;
  std::filesystem::create_directories(dir.path() / "scenes");
  const std::string file = (dir.path() / "scenes" / "mutant.json").string();
  engine::HeadlessOptions options;
  options.contentDirs = {dir.path()};
  options.playerTaps = false;

  const testing_support::MutationRun run = testing_support::mutationRun(1500);
  int refused = 0, loaded = 0, syntax = 0;
  std::unique_ptr<engine::HeadlessHost> host;
  for (std::uint64_t r = 0; r < run.rounds; ++r) {
    const std::uint64_t seed = run.firstSeed + r;
    Mutator m(seed);
    const std::pair<std::string, std::string>* source = nullptr;
    const bool useRoom = m.below(16) == 0;
    if (!useRoom) source = &sources[m.below(sources.size())];
    std::string what;
    const std::string mutant = m.mutate(useRoom ? roomText : source->second, what);
    const std::string hint = testing_support::replayHint(seed) + ", " + (useRoom ? room : source->first) + ":" + what;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << mutant;

    // A refusal leaves the engine as it was, so only a load needs a fresh host after it.
    if (!host) host = std::make_unique<engine::HeadlessHost>(options);
    platform::LogCapture logs;
    if (host->engine().loadScene("mutant")) {
      ++loaded;
      host->frames(2);
      host.reset();
      continue;
    }
    ++refused;
    const std::vector<std::string> errors = logs.errors();
    ASSERT_EQ(errors.size(), 1u) << hint;
    const std::string& e = errors[0];
    EXPECT_EQ(e.rfind("scene refused: " + file + ": line ", 0), 0u) << hint << "\n" << e;
    EXPECT_NE(e.find(", column "), std::string::npos) << hint << "\n" << e;
    EXPECT_LT(e.size(), 2000u) << hint << "\n" << e;
    syntax += e.find(": not valid JSON: ") != std::string::npos;
    if (testing::Test::HasFailure()) break;
  }
  // Both outcomes occur, so the damage neither always breaks the syntax nor never does.
  EXPECT_GT(refused, 0);
  EXPECT_GT(loaded, 0);
  std::cout << run.rounds << " mutants from seed " << run.firstSeed << ": " << refused << " refused (" << syntax << " as not JSON), " << loaded
            << " loaded\n";
}

}  // namespace
