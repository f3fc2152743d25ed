#include "frontend/painter.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "frontend/audio.h"
#include "platform/log.h"

namespace frontend {

namespace log = platform::log;

std::vector<std::filesystem::path> defaultFontFiles() {
  static const char* const kCandidates[] = {
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
      kCjkFontFile,
  };
  std::vector<std::filesystem::path> out;
  for (const char* c : kCandidates) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(c, ec)) out.emplace_back(c);
  }
  return out;
}

long cjkFace(std::string_view language) {
  namespace languages = platform::languages;
  if (language == languages::kKorean) return 1;
  if (language == languages::kChineseSimplified || language == languages::kChinese) return 2;
  if (language == languages::kChineseTraditional) return 3;
  return 0;
}

namespace {

Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

SDL_Color sdlColor(platform::Color c) {
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

bool upright(float angle) { return std::fmod(angle, 360.0f) == 0; }

// Code points of a UTF-8 string; a broken sequence reads as one U+FFFD.
std::vector<Uint32> codePoints(const std::string& s) {
  std::vector<Uint32> out;
  for (std::size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (extra < 0 || (extra > 0 && i + static_cast<std::size_t>(extra) >= s.size())) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    Uint32 cp = extra == 0 ? b : (b & (0x3Fu >> extra));
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

}  // namespace

Painter::Painter(SDL_Renderer* renderer, std::vector<std::filesystem::path> contentDirs,
                 std::vector<std::filesystem::path> fontFiles)
    : renderer_(renderer), contentDirs_(std::move(contentDirs)), fontFiles_(std::move(fontFiles)) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

Painter::~Painter() {
  for (auto& [name, t] : sprites_)
    if (t) SDL_DestroyTexture(t);
  for (auto& [key, t] : texts_) SDL_DestroyTexture(t.texture);
  for (auto& [key, f] : fonts_)
    if (f) TTF_CloseFont(f);
}

std::filesystem::path Painter::spriteFile(const std::string& sprite) const {
  return findAsset(contentDirs_, "sprites", sprite, ".png");
}

SDL_Texture* Painter::spriteTexture(const std::string& sprite) {
  auto it = sprites_.find(sprite);
  if (it != sprites_.end()) return it->second;
  SDL_Texture* t = nullptr;
  if (std::filesystem::path file = spriteFile(sprite); !file.empty()) {
    t = IMG_LoadTexture(renderer_, file.c_str());
    if (t)
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    else
      log::warning("sprite ", file.string(), ": ", IMG_GetError());
  }
  sprites_[sprite] = t;
  return t;
}

TTF_Font* Painter::font(std::size_t file, int pixels) {
  auto key = std::pair{file, pixels};
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  long face = 0;
  if (fontFiles_[file] == kCjkFontFile) {
    // The device is there by the first frame drawn; it keeps its language for its life.
    if (cjkFace_ < 0 && platform::services().device)
      cjkFace_ = cjkFace(platform::services().device->language());
    face = std::max(0L, cjkFace_);
  }
  TTF_Font* f = TTF_OpenFontIndex(fontFiles_[file].c_str(), pixels, face);
  if (f)
    TTF_SetFontWrappedAlign(f, TTF_WRAPPED_ALIGN_CENTER);
  else
    log::warning("font ", fontFiles_[file].string(), ": ", TTF_GetError());
  fonts_[key] = f;
  return f;
}

std::size_t Painter::fontFor(const std::string& s, int pixels) {
  std::vector<Uint32> cps = codePoints(s);
  for (std::size_t i = 0; i < fontFiles_.size(); ++i) {
    TTF_Font* f = font(i, pixels);
    if (f && std::all_of(cps.begin(), cps.end(), [f](Uint32 cp) {
          return cp <= 0x20 || TTF_GlyphIsProvided32(f, cp);
        }))
      return i;
  }
  return 0;
}

void Painter::fill(const Quad& q, platform::Color c) {
  if (c.a <= 0 || q.width <= 0 || q.height <= 0) return;
  SDL_Color col = sdlColor(c);
  if (upright(q.angle)) {
    SDL_FRect r{q.centre.x - q.width / 2, q.centre.y - q.height / 2, q.width, q.height};
    SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
    SDL_RenderFillRectF(renderer_, &r);
    return;
  }
  std::vector<Point> corners = q.corners();
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = {{corners[i].x, corners[i].y}, col, {0, 0}};
  static const int kIndices[] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, nullptr, v, 4, kIndices, 6);
}

void Painter::sprite(const DrawItem& item) {
  SDL_Texture* t = spriteTexture(item.sprite);
  int w = 0, h = 0;
  SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
  SDL_Color col = sdlColor(item.color);
  SDL_SetTextureColorMod(t, col.r, col.g, col.b);
  SDL_SetTextureAlphaMod(t, col.a);
  SDL_Rect src{0, 0, std::max(1, static_cast<int>(std::lround(static_cast<float>(w) * item.sourceFraction))), h};
  const Quad& q = item.quad;
  SDL_FRect dst{q.centre.x - q.width / 2, q.centre.y - q.height / 2, q.width, q.height};
  SDL_RenderCopyExF(renderer_, t, &src, &dst, q.angle, nullptr, SDL_FLIP_NONE);
}

void Painter::text(const std::string& s, const Quad& q, platform::Color c, float fontPixels,
                   float wrapPixels) {
  if (fontFiles_.empty()) {
    if (!warnedNoFont_) log::warning("no font found: texts are not drawn");
    warnedNoFont_ = true;
    return;
  }
  int pixels = static_cast<int>(std::lround(fontPixels));
  if (pixels < 4 || c.a <= 0) return;  // too small to read at this window size
  auto wrap = static_cast<Uint32>(std::max(0.0f, std::floor(wrapPixels)));
  SDL_Color col = sdlColor(c);
  std::string key = s + '\x1f' + std::to_string(pixels) + ' ' + std::to_string(wrap) + ' ' +
                    std::to_string(col.r) + ' ' + std::to_string(col.g) + ' ' + std::to_string(col.b);
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    TextTexture made;
    if (TTF_Font* f = font(fontFor(s, pixels), pixels)) {
      SDL_Color opaque{col.r, col.g, col.b, 255};
      if (SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), opaque, wrap)) {
        made.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        made.width = surface->w;
        made.height = surface->h;
        SDL_FreeSurface(surface);
      }
    }
    if (!made.texture) return;
    SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
    it = texts_.emplace(key, made).first;
  }
  it->second.lastUsed = draws_;
  SDL_SetTextureAlphaMod(it->second.texture, col.a);
  auto w = static_cast<float>(it->second.width), h = static_cast<float>(it->second.height);
  SDL_FRect dst{q.centre.x - w / 2, q.centre.y - h / 2, w, h};
  SDL_RenderCopyExF(renderer_, it->second.texture, nullptr, &dst, q.angle, nullptr, SDL_FLIP_NONE);
}

void Painter::draw(const DrawList& list) {
  ++draws_;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const Viewport& v = list.view;
  SDL_Rect canvas{static_cast<int>(std::floor(v.left)), static_cast<int>(std::floor(v.top)),
                  static_cast<int>(std::ceil(v.width())), static_cast<int>(std::ceil(v.height()))};
  SDL_RenderSetClipRect(renderer_, &canvas);
  for (const DrawItem& item : list.items) {
    if (item.kind == DrawItem::Kind::Text) {
      text(item.text, item.quad, item.color, item.fontPixels, item.wrapPixels);
    } else if (!item.sprite.empty() && spriteTexture(item.sprite)) {
      sprite(item);
    } else {
      fill(item.quad, item.color);
      if (!item.sprite.empty()) {
        // The stand-in says which picture belongs here.
        const platform::Color& c = item.color;
        float light = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
        platform::Color ink = light > 0.5f ? platform::Color{0, 0, 0, c.a} : platform::Color{1, 1, 1, c.a};
        // As large as the picture allows, so a dial's digit reads at a glance.
        const float fits = std::min(item.quad.height * 0.6f,
                                    item.quad.width / (0.6f * static_cast<float>(item.sprite.size())));
        text(item.sprite, item.quad, ink, std::clamp(fits, 22 * v.scale, 120 * v.scale), item.quad.width);
      }
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  // Texts not drawn in this frame or the one before are let go.
  std::erase_if(texts_, [this](auto& entry) {
    if (entry.second.lastUsed + 1 >= draws_) return false;
    SDL_DestroyTexture(entry.second.texture);
    return true;
  });
}

platform::ScreenImage Painter::read() const {
  platform::ScreenImage img;
  if (SDL_GetRendererOutputSize(renderer_, &img.width, &img.height) != 0) return {};
  img.rgba.resize(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(),
                           img.width * 4) != 0) {
    log::warning("screen capture failed: ", SDL_GetError());
    return {};
  }
  return img;
}

}  // namespace frontend
