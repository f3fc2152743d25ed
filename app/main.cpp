// escape-pack: the game's executable: a desktop window, or headless on a virtual or real clock.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "app/game_types.h"
#include "app/user_folders.h"
#include "engine/folder_lock.h"
#include "engine/headless.h"
#include "engine/replay.h"
#include "frontend/desktop_host.h"
#include "platform/log.h"

namespace {

constexpr const char* kFirstScene = "splash";
constexpr double kMaxFrameStep = 0.1;  // a stall must not fire every pending call at once

std::atomic<bool> stopRequested{false};

void onSignal(int) { stopRequested = true; }

struct Options {
  std::filesystem::path dataDir;
  std::string scene;
  std::vector<std::string> replays;  // played one after another on one game
  bool strict = false;
  bool headless = false;
  bool offline = false;
};

// Exit status when no window can be opened here; scripts/play then runs the play-through.
constexpr int kNoDisplay = 3;
// Exit status when another copy of the game runs on the same data folder.
constexpr int kDataFolderInUse = 4;

// Taken before anything is read or written in the data folder. A second copy is told so in
// one line and goes; where no lock can be taken at all, the game plays on without it.
bool lockDataFolder(const engine::DataFolderLock& lock) {
  switch (lock.state()) {
    case engine::DataFolderLock::State::Held:
      return true;
    case engine::DataFolderLock::State::InUse:
      std::cerr << "escape-pack: " << lock.why() << "; close that one first, or give this one another --data-dir\n";
      return false;
    case engine::DataFolderLock::State::Unlocked:
      platform::log::warning(lock.why(), "; playing on without the lock");
      return true;
  }
  return true;
}

void usage(std::ostream& out) {
  out << "usage: escape-pack [--data-dir DIR] [--scene NAME] [--headless] [--replay FILE]... [--strict]\n"
         "                   [--offline]\n"
         "  --data-dir DIR  where saves live (default: $XDG_DATA_HOME/escape-pack or\n"
         "                  ~/.local/share/escape-pack); one copy at a time: a second\n"
         "                  on the same folder exits with status 4\n"
         "  --scene NAME    start in this scene instead of the splash\n"
         "  --headless      run without a window; without it the game opens one, or\n"
         "                  exits with status 3 where it cannot\n"
         "  --replay FILE   play a script of taps and expectations headless, print a\n"
         "                  transcript, exit 1 when an expectation fails; several are\n"
         "                  played in order on one game, stopping at the first that fails;\n"
         "                  exit 2 when one cannot be read or has a line not understood\n"
         "  --strict        with --replay, also fail on any logged engine error\n"
         "  --offline       act as if there were no network\n"
         "  --help, --version\n";
}

int runRealTime(engine::HeadlessHost& host) {
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  while (!stopRequested && !host.engine().quitRequested()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
    auto now = Clock::now();
    double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    host.frames(1, std::min(dt, kMaxFrameStep));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // A line at a time, also into a file: a transcript and the log written to one file keep
  // each line beside the log lines it caused.
  std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::cerr << "escape-pack: " << a << " needs a value\n";
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--help" || a == "-h") {
      usage(std::cout);
      return 0;
    } else if (a == "--version") {
      std::cout << "escape-pack " << ESCAPE_VERSION << "\n";
      return 0;
    } else if (a == "--data-dir") {
      options.dataDir = value();
    } else if (a == "--scene") {
      options.scene = value();
    } else if (a == "--replay") {
      options.replays.push_back(value());
    } else if (a == "--strict") {
      options.strict = true;
    } else if (a == "--headless") {
      options.headless = true;
    } else if (a == "--offline") {
      options.offline = true;
    } else {
      std::cerr << "escape-pack: unknown option " << a << "\n";
      usage(std::cerr);
      return 2;
    }
  }

  game::registerAllTypes();
  const app::UserFolders folders = app::userFolders(options.dataDir);
  const std::filesystem::path settingsFile = folders.data / "settings.txt";
  std::string first = options.scene.empty() ? kFirstScene : options.scene;
  const std::vector<std::filesystem::path> content = app::contentFolders();
  const engine::SceneSource scenes(content);
  if (!scenes.exists(first)) {
    std::cerr << "escape-pack: no scene named \"" << first << "\"; the scenes are:";
    for (const std::string& name : scenes.names()) std::cerr << " " << name;
    std::cerr << "\n";
    return 2;
  }

  if (!options.headless && options.replays.empty()) {
    const engine::DataFolderLock lock = engine::DataFolderLock::take(settingsFile);
    if (!lockDataFolder(lock)) return kDataFolderInUse;
    frontend::DesktopOptions wo;
    wo.contentDirs = content;
    wo.settingsFile = settingsFile;
    wo.cacheDir = folders.cache;
    wo.offline = options.offline;
    wo.maxFrameStep = kMaxFrameStep;
    std::string why;
    auto window = frontend::DesktopHost::open(wo, &why);
    if (!window) {
      std::cerr << "escape-pack: " << why << "; --headless runs without a window\n";
      return kNoDisplay;
    }
    if (!window->engine().loadScene(first)) return 2;
    return window->run();
  }

  // Every script is read whole before any plays: a mistake in the last one shows at once.
  std::vector<engine::ReplayScript> scripts;
  bool refused = false;
  for (const std::string& file : options.replays) {
    scripts.push_back(engine::readReplay(file));
    for (const std::string& e : scripts.back().errors) std::cerr << "escape-pack: " << e << "\n";
    refused = refused || !scripts.back().ok();
  }
  if (refused) return 2;

  const engine::DataFolderLock lock = engine::DataFolderLock::take(settingsFile);
  if (!lockDataFolder(lock)) return kDataFolderInUse;

  engine::HeadlessOptions ho;
  ho.contentDirs = content;
  ho.settingsFile = settingsFile;
  // A replay's shares stay in memory; a real-time run shares like the window.
  if (options.replays.empty()) ho.cacheDir = folders.cache;
  engine::HeadlessHost host(ho);
  if (options.offline) host.device().setReachability(platform::Reachability::NotReachable);
  if (!host.engine().loadScene(first)) return 2;

  if (options.replays.empty()) return runRealTime(host);

  const auto started = std::chrono::steady_clock::now();
  const double gameStart = host.engine().time();
  for (const engine::ReplayScript& script : scripts) {
    if (scripts.size() > 1) std::cout << "== " << script.name << "\n";
    if (!engine::runReplay(host, script, std::cout, options.strict).ok()) return 1;
  }
  const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const double played = host.engine().time() - gameStart;
  std::printf("played %.1f s of game time in %.2f s of real time (%.0fx)\n", played, real,
              played / std::max(real, 1e-6));
  return 0;
}
