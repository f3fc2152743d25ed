#include "engine/sound_captions.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/json_file.h"
#include "platform/log.h"

namespace engine {

namespace {

// The table holds a few hundred short entries.
constexpr std::size_t kMaxDepth = 8;
constexpr std::uintmax_t kMaxBytes = 1 << 20;

std::uint64_t sourceKey(platform::ObjectId id) { return (std::uint64_t{id.generation} << 32) | id.index; }

}  // namespace

SoundCaptions SoundCaptions::read(const std::vector<std::filesystem::path>& contentDirs, std::string_view language) {
  SoundCaptions out;
  for (const std::filesystem::path& dir : contentDirs) {
    const std::filesystem::path file = dir / kSoundCaptionsFile;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) continue;
    JsonFile source;
    std::string fault;
    if (!source.read(file, kMaxDepth, kMaxBytes))
      fault = source.problem();
    else if (out.take(source.root(), Texts::forPlayer(contentDirs, language), language, &fault))
      return out;
    platform::log::warning(file.string(), ": ", fault, "; the sounds show no captions");
    return {};
  }
  return out;
}

bool SoundCaptions::parse(std::string_view text, const Texts& texts, std::string_view language, std::string* fault) {
  JsonTree tree;
  if (tree.parse(text, kMaxDepth)) return take(tree.root(), texts, language, fault);
  if (fault) *fault = tree.errorText();
  shared_ = {};
  scenes_.clear();
  return false;
}

bool SoundCaptions::take(const JsonValue& root, const Texts& texts, std::string_view language, std::string* fault) {
  shared_ = {};
  scenes_.clear();
  std::string why;
  // A table of captions by clip.
  auto table = [&](const JsonValue* v, Table& into, const std::string& where) {
    if (!v || !why.empty()) return;
    if (!v->isObject()) {
      why = where + ": must be an object of captions by clip";
      return;
    }
    for (const JsonValue& clip : *v) {
      if (!clip.isString() || clip.string().empty()) {
        why = where + " \"" + std::string(clip.key()) + "\": must be a caption";
        return;
      }
      into[std::string(clip.key())] = texts.translate(clip.string(), language);
    }
  };
  if (!root.isObject()) {
    if (fault) *fault = "must hold one object";
    return false;
  }
  table(root.find("clips"), shared_.starts, "clips");
  table(root.find("stops"), shared_.stops, "stops");
  if (const JsonValue* scenes = root.find("scenes"); scenes && why.empty()) {
    if (!scenes->isObject()) why = "\"scenes\" must be an object of scenes";
    for (const JsonValue& scene : *scenes) {
      if (!why.empty()) break;
      const std::string where = "scenes \"" + std::string(scene.key()) + "\"";
      if (!scene.isObject()) {
        why = where + ": must be an object of \"clips\" and \"stops\"";
        break;
      }
      Captions& c = scenes_[std::string(scene.key())];
      table(scene.find("clips"), c.starts, where + " clips");
      table(scene.find("stops"), c.stops, where + " stops");
    }
  }
  if (why.empty()) return true;
  if (fault) *fault = why;
  shared_ = {};
  scenes_.clear();
  return false;
}

std::string SoundCaptions::lookUp(const std::map<std::string, Captions, std::less<>>& scenes, const Captions& shared,
                                  std::string_view scene, std::string_view clip, bool stop) {
  if (auto s = scenes.find(scene); s != scenes.end()) {
    const Table& own = stop ? s->second.stops : s->second.starts;
    if (auto c = own.find(clip); c != own.end()) return c->second;
  }
  const Table& all = stop ? shared.stops : shared.starts;
  auto c = all.find(clip);
  return c == all.end() ? std::string() : c->second;
}

std::string SoundCaptions::started(std::string_view scene, std::string_view clip) const {
  return lookUp(scenes_, shared_, scene, clip, false);
}

std::string SoundCaptions::stopped(std::string_view scene, std::string_view clip) const {
  return lookUp(scenes_, shared_, scene, clip, true);
}

void CaptionStrip::show(std::string text, double now) {
  if (text.empty()) return;
  text_ = std::move(text);
  until_ = now + kSeconds;
}

std::string CaptionStrip::at(double now) const { return now < until_ ? text_ : std::string(); }

void CaptionedAudio::play(platform::ObjectId source, const std::string& clip, bool loop, float volume) {
  inner_.play(source, clip, loop, volume);
  if (loop)
    looping_[sourceKey(source)] = clip;
  else
    looping_.erase(sourceKey(source));
  heard_(clip, false);
}

void CaptionedAudio::stop(platform::ObjectId source) {
  inner_.stop(source);
  // Only a loop this ear heard start has something to stop.
  auto it = looping_.find(sourceKey(source));
  if (it == looping_.end()) return;
  const std::string clip = std::move(it->second);
  looping_.erase(it);
  heard_(clip, true);
}

void CaptionedAudio::playOneShot(platform::ObjectId source, const std::string& clip, float volume) {
  inner_.playOneShot(source, clip, volume);
  heard_(clip, false);
}

namespace {

// The height nearest `preferred` (canvas units, y up) at which a strip of this size covers no
// button a tap reaches, or `preferred` where every height covers one. Buttons are found by
// tapping a grid over the strip finer than the least pressable, so one that only reaches into
// its edge counts too.
float clearOfButtons(const DrawList& list, float width, float height, float preferred) {
  constexpr float kRow = 16;
  constexpr int kColumns = 8;
  // Only the areas across the strip's columns on the canvas can be under it; the other views
  // of a room wait off the canvas.
  DrawList near;
  near.view = list.view;
  const float left = list.view.toWindow({-width / 2, 0}).x, right = list.view.toWindow({width / 2, 0}).x;
  for (const HitArea& h : list.hits) {
    float lo = INFINITY, hi = -INFINITY, top = INFINITY, bottom = -INFINITY;
    for (const Point& c : h.quad.corners()) {
      lo = std::min(lo, c.x);
      hi = std::max(hi, c.x);
      top = std::min(top, c.y);
      bottom = std::max(bottom, c.y);
    }
    if (hi >= left && lo <= right && bottom >= list.view.top && top <= list.view.top + list.view.height())
      near.hits.push_back(h);
  }
  std::map<int, bool> rows;  // whether a tap on the row `m` rows above `preferred` reaches a button
  auto rowBlocked = [&](int m) {
    auto [it, fresh] = rows.try_emplace(m, false);
    if (fresh)
      for (int i = 0; i <= kColumns && !it->second; ++i) {
        const float x = -width / 2 + width * static_cast<float>(i) / kColumns;
        it->second = static_cast<bool>(hitTest(near, near.view.toWindow({x, preferred + static_cast<float>(m) * kRow})));
      }
    return it->second;
  };
  const int reach = static_cast<int>(height / 2 / kRow);
  auto clear = [&](int k) {
    for (int m = k - reach; m <= k + reach; ++m)
      if (rowBlocked(m)) return false;
    return true;
  };
  const float lowest = -kCanvasHeight / 2 + height / 2, highest = kCanvasHeight / 2 - height / 2;
  for (int d = 0;; ++d) {
    bool inside = false;
    for (int k : {d, -d}) {
      const float y = preferred + static_cast<float>(k) * kRow;
      if (y < lowest || y > highest) continue;
      inside = true;
      if (clear(k)) return y;
    }
    if (!inside) return preferred;
  }
}

}  // namespace

// Low on the room's picture, above the step-back button, so the picture's words and spots stay
// readable around it; well above the notice at the canvas's foot. Where buttons lie there (a
// close-up card's, a window's) it moves to the nearest height clear of them: it takes no
// presses, but it must not hide what a player may press next.
void addCaption(DrawList& out, const std::string& text) {
  constexpr float kWidth = 560, kHeight = 64, kLowY = -420, kFont = 34, kPadX = 30;
  if (text.empty()) return;
  const float s = out.view.scale;
  DrawItem strip;
  strip.quad = {out.view.toWindow({0, clearOfButtons(out, kWidth, kHeight, kLowY)}), kWidth * s, kHeight * s, 0};
  strip.color = {0.05f, 0.05f, 0.08f, 0.8f};
  out.items.push_back(strip);
  DrawItem words;
  words.kind = DrawItem::Kind::Text;
  words.quad = {strip.quad.centre, (kWidth - kPadX) * s, kHeight * s, 0};
  words.color = {1, 1, 1, 1};
  words.text = text;
  words.fontPixels = kFont * s;
  out.items.push_back(std::move(words));
}

}  // namespace engine
