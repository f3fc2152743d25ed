#pragma once
// Shared by the front end's tests: a scratch content folder, a component that records what
// the host tells the game, and the screen helpers the window tests read pictures with.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/headless.h"
#include "platform/component.h"
#include "platform/reflect.h"
#include "platform/services.h"
#include "tests/support.h"

namespace frontend_test {

// Windows and sound on drivers that need no display or sound card, on every machine, so
// no test pops up a window or makes a noise.
inline const bool kInvisibleDrivers = [] {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  return true;
}();

using testing_support::TempDir;

// A content folder whose scenes the test writes.
class ContentDir : public TempDir {
 public:
  ContentDir() { std::filesystem::create_directories(path() / "scenes"); }
  void scene(const std::string& name, const std::string& json) const {
    std::ofstream(path() / "scenes" / (name + ".json")) << json;
  }
};

// Sets an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_.c_str(), old_->c_str(), 1);
    else
      unsetenv(name_.c_str());
  }

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// An xdg-open for a test's PATH: it writes the number of its arguments and its first one,
// a line each, into RECORD and exits with STATUS.
inline void writeOpener(const std::filesystem::path& folder, const std::filesystem::path& record,
                        int status) {
  std::ofstream(folder / "xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '"
                                     << record.string() << "'\nexit " << status << "\n";
  std::filesystem::permissions(folder / "xdg-open", std::filesystem::perms::owner_all);
}

// The two lines an opener of writeOpener wrote.
inline std::pair<std::string, std::string> openerRecord(const std::filesystem::path& record) {
  std::ifstream in(record);
  std::string count, argument;
  std::getline(in, count);
  std::getline(in, argument);
  return {count, argument};
}

// Records, per frame, what the game would see of the host.
class InputProbe : public platform::Component {
 public:
  std::vector<bool> backByFrame;
  std::vector<bool> pauses;
  std::vector<float> slid;
  int clicks = 0;

  void Update() override { backByFrame.push_back(platform::device().backKeyDown()); }
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
  void Clicked() { ++clicks; }
  void Slid(float v) { slid.push_back(v); }
};

inline platform::TypeRegistry& testTypes() {
  static platform::TypeRegistry r = [] {
    platform::TypeRegistry reg;
    engine::registerEngineTypes(reg);
    platform::TypeBuilder<InputProbe>("InputProbe")
        .op("Clicked", &InputProbe::Clicked)
        .op("Slid", &InputProbe::Slid)
        .registerIn(reg);
    return reg;
  }();
  return r;
}

inline InputProbe* probeAt(const std::string& path) {
  platform::Obj o = platform::Obj::find(path);
  return o.alive() ? dynamic_cast<InputProbe*>(o.component("InputProbe")) : nullptr;
}

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

inline Rgb pixel(const platform::ScreenImage& img, int x, int y) {
  auto i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width) + static_cast<std::size_t>(x)) * 4;
  return {img.rgba.at(i), img.rgba.at(i + 1), img.rgba.at(i + 2)};
}

// A scene colour as the renderer writes it.
inline Rgb rgb(float r, float g, float b) {
  auto c = [](float v) { return static_cast<int>(std::lround(v * 255)); };
  return {c(r), c(g), c(b)};
}

inline bool near(const Rgb& a, const Rgb& b, int tolerance = 2) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

}  // namespace frontend_test
