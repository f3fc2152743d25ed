/*
 * Runs the game in an SDL window: start() brings up the display, builds the services around it and
 * hands them to an engine::Assembly, and run() calls frame() until the window closes or the engine
 * asks to quit. A frame takes the queued events, advances the ads, steps the engine unless paused,
 * then lays out, paints and presents. Pointer events are tested against shown_, the list last
 * presented, so a press lands on what the player saw. Being away and an ad's card both feed one
 * pause state, which updatePause() passes to the sound and the engine. The services call back into
 * the host through hooks, which makes construction and destruction order matter.
 */
#include "frontend/desktop_host.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/log.h"

namespace frontend {

namespace log = platform::log;

// The match is a substring search because the setting may list several drivers: asked "x11,Dummy"
// contains "dummy", so that driver is accepted, while an empty setting makes it count as
// invisible.
bool invisibleVideoDriver(std::string_view driver, std::string_view asked) {
  if (driver != "offscreen" && driver != "dummy") return false;
  std::string want(asked);
  std::transform(want.begin(), want.end(), want.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return want.find(driver) == std::string::npos;
}

// The environment's locale settings decide; without them, the first of the library's
// preferred locales.
std::string systemLanguage() {
  // An empty result from both sources is fine: languageName("", "") finds no subtags and falls
  // back to English.
  if (std::string chosen = environmentLanguage(); !chosen.empty()) return chosen;
  std::string lang, country;
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    if (locales[0].language) lang = locales[0].language;
    if (locales[0].language && locales[0].country) country = locales[0].country;
    SDL_free(locales);
  }
  return languageName(lang, country);
}

// SDL's process-wide state, up for as long as the host lives.
struct DesktopHost::Sdl {
  // A flag is set once its library has started, so a start() that fails halfway shuts down just
  // what came up, SDL itself last.
  bool video = false, ttf = false, image = false;
  ~Sdl() {
    if (image) IMG_Quit();
    if (ttf) TTF_Quit();
    if (video) SDL_Quit();
  }
};

namespace {

// 9:16, nine tenths of the usable height of the main display.
void defaultWindowSize(int& w, int& h) {
  // These values stand when the display cannot be measured or the computed size falls below 180 by
  // 320.
  w = 540;
  h = 960;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0) return;
  // Integer arithmetic, rounding down: a usable height of 1080 gives 972, and a width of 546.
  int height = usable.h * 9 / 10;
  int width = height * 9 / 16;
  // A narrow display is limited by its width instead. For 500 by 1000 the first try is 506 by 900;
  // 506 exceeds 450, so the window becomes 450 by 800.
  if (width > usable.w * 9 / 10) {
    width = usable.w * 9 / 10;
    height = width * 16 / 9;
  }
  if (width >= 180 && height >= 320) {
    w = width;
    h = height;
  }
}

}  // namespace

// Keeps the options and nothing more; whatever can fail is in start(), which can report a reason.
DesktopHost::DesktopHost(DesktopOptions options) : options_(std::move(options)) {}

// A host whose start() fails is destroyed here, so the destructor has to cope with one that is
// partly built.
std::unique_ptr<DesktopHost> DesktopHost::open(DesktopOptions options, std::string* why) {
  std::unique_ptr<DesktopHost> host(new DesktopHost(std::move(options)));
  std::string reason;
  if (!host->start(&reason)) {
    if (why) *why = reason;
    return nullptr;
  }
  return host;
}

// Expects a non-null why, which open() supplies. The steps build on one another: window, renderer,
// painter, then the services, and the assembly last because it takes pointers to them.
bool DesktopHost::start(std::string* why) {
  sdl_ = std::make_unique<Sdl>();
  // Touches arrive as finger events only, so one tap is never taken twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    *why = std::string("no display: ") + SDL_GetError();
    return false;
  }
  sdl_->video = true;
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  // A null driver is passed as "", which the check answers with false, so the message below builds
  // its string from a real name.
  if (invisibleVideoDriver(driver ? driver : "", asked ? asked : "")) {
    *why = "no display: only the invisible \"" + std::string(driver) +
           "\" video driver is available";
    return false;
  }
  // Missing font or image support is not fatal: a warning is logged and the game runs without
  // texts or sprites.
  sdl_->ttf = TTF_Init() == 0;
  if (!sdl_->ttf) log::warning("texts are not drawn: ", TTF_GetError());
  sdl_->image = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
  if (!sdl_->image) log::warning("sprites are not drawn: ", IMG_GetError());

  int w = options_.windowWidth, h = options_.windowHeight;
  if (w <= 0 || h <= 0) defaultWindowSize(w, h);
  // With high DPI allowed, the renderer's output can have more pixels than the window has screen
  // units, which is why toPixels() exists.
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    *why = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 90, 160);
  if (!options_.softwareRenderer)
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  // Reached when the software renderer was asked for and also when the accelerated one could not
  // be made.
  if (!renderer_) {
    // Drawn by the CPU into the window's own surface, without loading a graphics driver.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer_) {
    *why = std::string("cannot draw in the window: ") + SDL_GetError();
    return false;
  }
  // Creating the window shows (and on some drivers hides and reshows) it: that is not the
  // player leaving, so it must not reach the game as a pause.
  SDL_PumpEvents();
  SDL_FlushEvent(SDL_WINDOWEVENT);
  painter_ = std::make_unique<Painter>(renderer_, options_.contentDirs,
                                       sdl_->ttf ? defaultFontFiles()
                                                 : std::vector<std::filesystem::path>{});

  audio_ = std::make_unique<DesktopAudio>(options_.contentDirs);
  auto sdlOpen = [](const std::string& a) { return SDL_OpenURL(a.c_str()) == 0; };
  DesktopDevice::Hooks hooks;
  hooks.openUrl = options_.openUrl;
  // The opener can learn of a failure after it has accepted a link; frame() collects those from
  // failures() and tells the player.
  if (!hooks.openUrl) hooks.openUrl = [this](const std::string& a) { return opener_.open(a); };
  // The notify hooks reach the engine through assembly_, which is null until the end of start()
  // and again once the destructor has begun, so no service may call them in those phases.
  hooks.notify = [this](std::string text) { engine().notify(std::move(text)); };
  hooks.capture = [this] { return captureGame(); };
  hooks.screenSize = [this] {
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    return platform::Vec2{static_cast<float>(pw), static_cast<float>(ph)};
  };
  hooks.interfaces = options_.interfaces;
  notices_ = std::make_unique<engine::Notices>(options_.contentDirs);
  // The language is settled once here; the share service, house ads and captions below read it
  // back from the device, so they agree with one another.
  device_ = std::make_unique<DesktopDevice>(systemLanguage(), options_.offline, std::move(hooks), *notices_);

  DesktopShare::Hooks shareHooks;
  shareHooks.openFile = options_.openFile ? options_.openFile : sdlOpen;
  shareHooks.setClipboard = options_.setClipboard ? options_.setClipboard : [](const std::string& t) {
    return SDL_SetClipboardText(t.c_str()) == 0;
  };
  shareHooks.notify = [this](std::string text) { engine().notify(std::move(text)); };
  share_ = std::make_unique<DesktopShare>(options_.cacheDir, device_->language(),
                                         std::move(shareHooks), *notices_);

  DesktopAds::Options adOptions;
  adOptions.loadSeconds = options_.adLoadSeconds;
  adOptions.videoSeconds = options_.videoAdSeconds;
  // Asked through the device at each call, so a network that comes or goes while the game runs is
  // noticed.
  adOptions.online = [this] {
    return device_->reachability() != platform::Reachability::NotReachable;
  };
  adOptions.canvasScale = [this] {
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    return Viewport::fit(pw, ph).scale;
  };
  ads_ = std::make_unique<DesktopAds>(std::move(adOptions));
  house_ = readHouseAds(options_.contentDirs, device_->language());

  // The sounds' captions hear what the game asks of the audio service, played or not.
  captions_ = engine::SoundCaptions::read(options_.contentDirs, device_->language());
  heard_ = std::make_unique<engine::CaptionedAudio>(*audio_, [this](const std::string& clip, bool stopped) {
    // assembly_ is still null while the Assembly is being constructed, so a clip started then gets
    // no caption.
    if (!assembly_) return;
    const std::string scene = engine().activeScene();
    strip_.show(stopped ? captions_.stopped(scene, clip) : captions_.started(scene, clip), engine().time());
  });

  // The game gets the captioning wrapper, not audio_ itself; otherwise its sounds would bypass the
  // captions.
  assembly_ = std::make_unique<engine::Assembly>(
      options_,
      engine::HostServices{heard_.get(), device_.get(), share_.get(), ads_.get(), notices_.get()});
  return true;
}

// Users go before what they use: the assembly holds pointers to the services, heard_ wraps
// *audio_, and the painter draws with the renderer. The window and renderer are raw pointers,
// freed by hand before SDL shuts down. notices_ outlasts this body, as the device and share
// service refer to it.
DesktopHost::~DesktopHost() {
  assembly_.reset();
  heard_.reset();
  ads_.reset();
  share_.reset();
  device_.reset();
  audio_.reset();
  painter_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  sdl_.reset();
}

std::uint32_t DesktopHost::windowId() const { return window_ ? SDL_GetWindowID(window_) : 0; }

bool DesktopHost::closing() const {
  return closed_ || (assembly_ && assembly_->engine().quitRequested());
}

// On a 540 by 960 window with 1080 by 1920 output, (100, 200) becomes (200, 400). A window without
// a size leaves the position unscaled rather than dividing by zero.
Point DesktopHost::toPixels(float x, float y) const {
  int ww = 0, wh = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &pw, &ph);
  if (ww <= 0 || wh <= 0) return {x, y};
  return {x * static_cast<float>(pw) / static_cast<float>(ww),
          y * static_cast<float>(ph) / static_cast<float>(wh)};
}

// Updates the pause at once, because frame() returns early while away and would not get to it.
void DesktopHost::setAway(bool away) {
  away_ = away;
  updatePause();
}

// Acts on a change of state alone, so it may be called as often as needed. Both pausing and
// resuming drop the press in progress; its later release then finds nothing held and triggers
// nothing.
void DesktopHost::updatePause() {
  const bool paused = away_ || ads_->card() != DesktopAds::Card::None;
  if (paused == paused_) return;
  paused_ = paused;
  pointer_.cancel();
  // Forgetting the finger lets a new touch take over; the old touch's remaining events no longer
  // match and are ignored.
  finger_ = -1;
  cardPressed_ = false;
  audio_->setPaused(paused);
  engine().setPaused(paused);
}

void DesktopHost::apply(const std::optional<PointerAction>& action) {
  if (!action) return;
  if (action->kind == PointerAction::Kind::Press) {
    engine().press(action->target);
    return;
  }
  // The object is looked up by id at the time of the action, since it may be gone or have no
  // slider by then.
  platform::ObjectRecord* r = engine().object(action->target);
  if (!r || !r->slider) return;
  const platform::Slider& s = *r->slider;
  // The fraction runs along the slider's own range: 0.25 between -80 and 0 gives -60.
  engine().moveSlider(action->target, s.minValue + (s.maxValue - s.minValue) * action->fraction);
}

// An ad's card takes the pointer before the scene: only its close button does anything.
void DesktopHost::pointerDown(Point p) {
  if (ads_->card() != DesktopAds::Card::None) {
    // Records whether the press began on the close button. The card goes away only if the release
    // is on it too, so sliding off cancels.
    cardPressed_ = cardClose_ && cardClose_->contains(p);
    return;
  }
  apply(pointer_.down(shown_, p));
}

void DesktopHost::pointerMove(Point p) {
  if (ads_->card() == DesktopAds::Card::None) apply(pointer_.move(shown_, p));
}

void DesktopHost::pointerUp(Point p) {
  if (ads_->card() != DesktopAds::Card::None) {
    // cardClose_ is empty for a card without a button, such as a video's, so such a card cannot be
    // dismissed here.
    if (cardPressed_ && cardClose_ && cardClose_->contains(p)) ads_->closeCard();
    cardPressed_ = false;
    return;
  }
  apply(pointer_.up(shown_, p));
}

void DesktopHost::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      setAway(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      setAway(false);
      break;
    case SDL_WINDOWEVENT:
      // Window events carry the id of their window; those of another window must not close or
      // pause this one.
      if (e.window.windowID != windowId()) break;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          closed_ = true;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          setAway(true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
          setAway(false);
          break;
        // The release may go to another window, so the press is dropped. Losing focus does not
        // pause the game.
        case SDL_WINDOWEVENT_FOCUS_LOST:
          pointer_.cancel();
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
      // Holding the key sends repeats; skipping them makes one long press count as one back.
      if (!e.key.repeat &&
          (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
        device_->pressBack();
      break;
    case SDL_MOUSEBUTTONDOWN:
      // Mouse events synthesised from touches are skipped here as well, since the finger cases
      // below handle the touch itself.
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        pointerDown(toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID && pointer_.holding())
        pointerMove(toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        pointerUp(toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions are fractions of the window.
      int pw = 0, ph = 0;
      SDL_GetRendererOutputSize(renderer_, &pw, &ph);
      Point p{e.tfinger.x * static_cast<float>(pw), e.tfinger.y * static_cast<float>(ph)};
      auto id = static_cast<std::int64_t>(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        if (finger_ >= 0) break;  // a second finger does not steal the first one's press
        finger_ = id;
        pointerDown(p);
      } else if (id == finger_) {
        if (e.type == SDL_FINGERMOTION) {
          pointerMove(p);
        } else {
          finger_ = -1;
          pointerUp(p);
        }
      }
      break;
    }
    default:
      break;
  }
}

// The scene alone, laid out for the current output size; the pressed object is passed in so that
// layout can take it into account.
DrawList DesktopHost::game() {
  int pw = 0, ph = 0;
  SDL_GetRendererOutputSize(renderer_, &pw, &ph);
  LayoutInput in{engine().roots(), engine().fadeAlpha(), pointer_.pressed()};
  return layout(engine(), in, pw, ph);
}

// The order of additions is the stacking order: banners, caption, notice, then the card over
// everything. It also refreshes cardClose_, so a capture() updates the button's place too.
DrawList DesktopHost::current() {
  DrawList list = game();
  // A served banner would go with the network; so do ours, and the scene's own word on it
  // (the no-connection band at the top) is never hidden.
  if (device_->reachability() != platform::Reachability::NotReachable)
    addBanners(list, *ads_, house_);
  engine::addCaption(list, strip_.at(engine().time()));
  if (std::string notice = engine().notice(); !notice.empty())
    engine::addNotice(list, notice, [this](const std::string& t, float w, float px) {
      return painter_->textHeight(t, w, px);
    });
  cardClose_ = addCard(list, *ads_, house_);
  return list;
}

// Paints over the renderer's target without presenting and leaves shown_ alone, so hit tests still
// follow the last presented frame.
platform::ScreenImage DesktopHost::capture() {
  painter_->draw(current());
  return painter_->read();
}

platform::ScreenImage DesktopHost::captureGame() {
  painter_->draw(game());
  return painter_->read();
}

void DesktopHost::frame(double dt) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
  for (const std::string& address : opener_.failures()) device_->cannotOpen(address);
  // While away, neither the ads nor the engine advance, so a video's countdown waits for the
  // player. Failed links were already reported above.
  if (closing() || away_) return;
  ads_->advance(dt);
  // Advancing the ads may put up or end a card, so the pause is settled before deciding whether to
  // step.
  updatePause();
  // Remembered because the step itself may raise a card and set paused_; the engine is still told
  // below that the frame of this step was drawn.
  const bool step = !paused_;
  if (step) {
    engine().step(dt);
    audio_->update();
    updatePause();  // a card the step put up
  }
  shown_ = current();
  painter_->draw(shown_);
  SDL_RenderPresent(renderer_);
  if (step) engine().frameDrawn();
}

int DesktopHost::run() {
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  constexpr double kFrameSeconds = 1.0 / 60;
  Uint64 last = SDL_GetPerformanceCounter();
  while (!closing()) {
    Uint64 begin = SDL_GetPerformanceCounter();
    double dt = static_cast<double>(begin - last) / frequency;
    last = begin;
    // A long gap, such as a stall of two seconds, reaches the game as maxFrameStep, 0.1 by
    // default, rather than as one huge step.
    frame(std::min(dt, options_.maxFrameStep));
    if (away_) {
      // Sleeps until an event comes or 200 ms pass. The null argument leaves the event queued for
      // the next frame() to handle.
      SDL_WaitEventTimeout(nullptr, 200);
      continue;
    }
    // Without vsync the loop would spin: keep to about sixty frames a second.
    double spent = static_cast<double>(SDL_GetPerformanceCounter() - begin) / frequency;
    // Rounded down to whole milliseconds: after 5 ms of work about 11.67 remain, so the delay is
    // 11.
    if (spent < kFrameSeconds)
      SDL_Delay(static_cast<Uint32>(std::floor((kFrameSeconds - spent) * 1000)));
  }
  // Done here and not in frame(), so a caller that drives frame() itself has to shut the engine
  // down.
  engine().shutdown();
  return 0;
}

}  // namespace frontend
