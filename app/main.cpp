// escape-pack: the game's executable. Until the window exists it runs headless.
#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include "app/game_types.h"
#include "engine/headless.h"
#include "engine/replay.h"
#include "platform/log.h"

namespace {

constexpr const char* kFirstScene = "splash";
constexpr double kMaxFrameStep = 0.1;  // a stall must not fire every pending call at once

std::atomic<bool> stopRequested{false};

void onSignal(int) { stopRequested = true; }

struct Options {
  std::filesystem::path dataDir;
  std::string scene;
  std::string replay;
  bool strict = false;
};

void usage(std::ostream& out) {
  out << "usage: escape-pack [--data-dir DIR] [--scene NAME] [--headless] [--replay FILE] [--strict]\n"
         "  --data-dir DIR  where saves live (default: $XDG_DATA_HOME/escape-pack or\n"
         "                  ~/.local/share/escape-pack)\n"
         "  --scene NAME    start in this scene instead of the splash\n"
         "  --headless      run without a window\n"
         "  --replay FILE   play a script of taps and expectations headless, print a\n"
         "                  transcript, exit 1 when an expectation fails\n"
         "  --strict        with --replay, also fail on any logged engine error\n"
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
    host.engine().step(std::min(dt, kMaxFrameStep));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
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
      options.replay = value();
    } else if (a == "--strict") {
      options.strict = true;
    } else if (a == "--headless") {
      // The only mode until the window exists.
    } else {
      std::cerr << "escape-pack: unknown option " << a << "\n";
      usage(std::cerr);
      return 2;
    }
  }

  game::registerAllTypes();
  engine::HeadlessOptions ho;
  ho.settingsFile = (options.dataDir.empty() ? engine::defaultDataDir() : options.dataDir) /
                    "settings.txt";
  engine::HeadlessHost host(ho);

  std::string first = options.scene.empty() ? kFirstScene : options.scene;
  if (!engine::SceneSource::validName(first) || !host.engine().sceneExists(first)) {
    std::cerr << "escape-pack: no scene named \"" << first << "\"\n";
    return 2;
  }
  if (!host.engine().loadScene(first)) return 2;

  if (options.replay.empty()) return runRealTime(host);

  std::ifstream script(options.replay);
  if (!script) {
    std::cerr << "escape-pack: cannot read " << options.replay << "\n";
    return 2;
  }
  engine::ReplayResult r = engine::runReplay(host, script, std::cout, options.strict);
  return r.ok() ? 0 : 1;
}
