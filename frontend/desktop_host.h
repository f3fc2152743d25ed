#pragma once
// The game in a desktop window: an engine with SDL-backed services, drawn every frame from
// the scene graph. One host at a time per process (SDL is process-wide).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assembly.h"
#include "engine/share.h"
#include "engine/sound_captions.h"
#include "frontend/ads.h"
#include "frontend/audio.h"
#include "frontend/device.h"
#include "frontend/house_ads.h"
#include "frontend/layout.h"
#include "frontend/opener.h"
#include "frontend/painter.h"
#include "frontend/pointer.h"
#include "frontend/share.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace frontend {

struct DesktopOptions : engine::AssemblyOptions {
  std::filesystem::path cacheDir = engine::defaultCacheDir();  // where shared screenshots go
  int windowWidth = 0;  // 0: as large as the display comfortably takes, at 9:16
  int windowHeight = 0;
  bool offline = false;           // the network reads as unreachable
  bool softwareRenderer = false;  // no graphics driver needed
  double maxFrameStep = 0.1;      // longest step the real-time loop hands the engine
  double adLoadSeconds = 0.8;     // how long the ad placeholders take to arrive
  double videoAdSeconds = 5;      // the video card's countdown
  std::string title = "escape-pack";
  // Defaults: the desktop's opener for a link (told when it fails), the system's viewer for
  // a file, its clipboard.
  std::function<bool(const std::string&)> openUrl;
  std::function<bool(const std::string&)> openFile;
  std::function<bool(const std::string&)> setClipboard;
  std::function<std::vector<NetworkInterface>()> interfaces = machineInterfaces;
};

class DesktopHost {
 public:
  // Null, with the reason, when no window can be opened here. The offscreen and dummy
  // video drivers count only when SDL_VIDEODRIVER asks for them: they show nothing.
  static std::unique_ptr<DesktopHost> open(DesktopOptions options, std::string* why = nullptr);
  ~DesktopHost();
  DesktopHost(const DesktopHost&) = delete;
  DesktopHost& operator=(const DesktopHost&) = delete;

  engine::Engine& engine() { return assembly_->engine(); }
  DesktopAudio& audio() { return *audio_; }
  DesktopDevice& device() { return *device_; }
  DesktopShare& share() { return *share_; }
  DesktopAds& ads() { return *ads_; }
  DesktopOpener& opener() { return opener_; }
  engine::StoredSettings& settings() { return assembly_->settings(); }

  // One frame: window and input events, a step of dt (not while paused), sound upkeep,
  // drawing, presenting. While an ad's card is up the game is in the background, as on a
  // phone: it is drawn under the card but not stepped, and only the card takes the pointer.
  void frame(double dt);
  // Frames in real time until the window closes or the game quits; settings are then on disk.
  int run();

  bool closing() const;
  bool paused() const { return paused_; }  // the window is away, or an ad's card is up
  const DrawList& shown() const { return shown_; }  // the last frame presented
  // Draws the scene graph as it is now and reads it back without presenting: all the window
  // would show, or the game alone, as the device's captures give it (no notice, no ads).
  platform::ScreenImage capture();
  platform::ScreenImage captureGame();
  SDL_Window* window() const { return window_; }
  std::uint32_t windowId() const;
  // A window position in screen coordinates (mouse events) to drawing pixels.
  Point toPixels(float x, float y) const;

 private:
  struct Sdl;
  explicit DesktopHost(DesktopOptions options);
  bool start(std::string* why);
  void handle(const SDL_Event& e);
  void pointerDown(Point p);
  void pointerMove(Point p);
  void pointerUp(Point p);
  void apply(const std::optional<PointerAction>& action);
  void setAway(bool away);
  void updatePause();
  DrawList current();  // the game with the host's sound caption, notice and ads over it
  DrawList game();

  DesktopOptions options_;
  std::unique_ptr<Sdl> sdl_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<Painter> painter_;
  std::unique_ptr<DesktopAudio> audio_;
  std::unique_ptr<engine::Notices> notices_;  // the device's, the share's and the assembly's
  std::unique_ptr<DesktopDevice> device_;
  std::unique_ptr<DesktopShare> share_;
  std::unique_ptr<DesktopAds> ads_;
  HouseAds house_;
  engine::SoundCaptions captions_;
  engine::CaptionStrip strip_;
  std::unique_ptr<engine::CaptionedAudio> heard_;  // the audio service the game is given
  DesktopOpener opener_;
  std::unique_ptr<engine::Assembly> assembly_;
  Pointer pointer_;
  std::int64_t finger_ = -1;  // the touch that drives the pointer, -1 for none
  DrawList shown_;
  std::optional<Quad> cardClose_;  // the close button of the card last drawn
  bool cardPressed_ = false;       // the pointer went down on it
  bool away_ = false;              // minimised or hidden
  bool paused_ = false;
  bool closed_ = false;
};

// The system's preferred language as the game names it.
std::string systemLanguage();

// True for a video driver that shows nothing (offscreen, dummy) unless SDL_VIDEODRIVER
// (given as asked) names it: on a machine without a display SDL falls back to one of them.
bool invisibleVideoDriver(std::string_view driver, std::string_view asked);

}  // namespace frontend
