/*
 * Paints one frame at a time from a draw list and keeps the textures it needs between frames.
 * draw() clears the target, clips to the canvas and sends each item to text(), sprite() or fill(),
 * in list order, so later items cover earlier ones. Sprite textures stay until the painter is
 * destroyed, while text textures go once draw() finds them unused for a whole frame. The
 * destructor frees both kinds through SDL, so the renderer must outlive the painter.
 */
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

namespace {

// Clamped before scaling, since a value outside 0..1 would not fit the byte; 0.5 gives 127.5,
// which rounds to 128.
Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

SDL_Color sdlColor(platform::Color c) {
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// Whole turns count as upright too, so 0, 360 and -360 all take the plain rectangle path in
// fill().
bool upright(float angle) { return std::fmod(angle, 360.0f) == 0; }

}  // namespace

Painter::Painter(SDL_Renderer* renderer, std::vector<std::filesystem::path> contentDirs,
                 std::vector<std::filesystem::path> fontFiles)
    : renderer_(renderer), contentDirs_(std::move(contentDirs)), fontFiles_(std::move(fontFiles)) {
  // Applies to rectangles and geometry without a texture; textures carry a blend mode of their
  // own, set where they are made.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

Painter::~Painter() {
  for (auto& [name, t] : sprites_)
    if (t) SDL_DestroyTexture(t);
  for (auto& [key, t] : texts_) SDL_DestroyTexture(t.texture);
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
  // A null is stored as well, so a missing or unreadable sprite is looked for, and warned about,
  // just once.
  sprites_[sprite] = t;
  return t;
}

TextFitter& Painter::fitter() {
  if (!fitter_) {
    // The language is read when the fitter is first needed, not in the constructor; later changes
    // do not reach it.
    const platform::IDevice* device = platform::services().device;
    fitter_ = std::make_unique<TextFitter>(fontFiles_, device ? device->language() : std::string());
  }
  return *fitter_;
}

float Painter::textHeight(const std::string& text, float widthPixels, float fontPixels) {
  return static_cast<float>(fitter().fit(text, widthPixels, 0, fontPixels, fontPixels).height);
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
  // Two triangles sharing the diagonal from corner 0 to corner 2, which relies on corners() going
  // round the quad in order.
  static const int kIndices[] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, nullptr, v, 4, kIndices, 6);
}

void Painter::sprite(const DrawItem& item) {
  // draw() comes here only after spriteTexture() gave a texture, so this lookup hits the cache and
  // is not null.
  SDL_Texture* t = spriteTexture(item.sprite);
  int w = 0, h = 0;
  SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
  SDL_Color col = sdlColor(item.color);
  // The tint and alpha stay set on the cached texture, which several items may share, so both are
  // set again for each draw.
  SDL_SetTextureColorMod(t, col.r, col.g, col.b);
  SDL_SetTextureAlphaMod(t, col.a);
  // Takes the left part of the picture: a width of 200 at a fraction of 0.25 gives 50 pixels. At
  // least one column is kept, and the part is stretched over the whole quad.
  SDL_Rect src{0, 0, std::max(1, static_cast<int>(std::lround(static_cast<float>(w) * item.sourceFraction))), h};
  const Quad& q = item.quad;
  SDL_FRect dst{q.centre.x - q.width / 2, q.centre.y - q.height / 2, q.width, q.height};
  SDL_RenderCopyExF(renderer_, t, &src, &dst, q.angle, nullptr, SDL_FLIP_NONE);
}

// The fitted lines in one texture, each centred, in opaque ink (alpha is set per draw).
SDL_Texture* Painter::texture(const FittedText& fitted, platform::Color c) {
  const SDL_Color col = sdlColor(c);
  // Red 255, green 128, blue 0 packs to 0xFF8000. Alpha is left out, so a fading text keeps using
  // one texture.
  const auto key = std::pair{fitted.serial, (std::uint32_t{col.r} << 16) | (std::uint32_t{col.g} << 8) | col.b};
  auto it = texts_.find(key);
  if (it != texts_.end()) {
    it->second.lastUsed = draws_;
    return it->second.texture;
  }
  TTF_Font* f = fitter().font(fitted.font, fitted.pixels);
  if (!f || fitted.width <= 0 || fitted.height <= 0) return nullptr;
  SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, fitted.width, fitted.height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!block) return nullptr;
  // The empty background has the ink's colour at zero alpha, so smoothing at glyph edges, as on
  // turned text, does not mix in another colour.
  SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, col.r, col.g, col.b, 0));
  const SDL_Color opaque{col.r, col.g, col.b, 255};
  int y = 0;
  for (const std::string& line : fitted.lines) {
    if (!line.empty()) {
      if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, line.c_str(), opaque)) {
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);  // copies the glyphs' alpha
        SDL_Rect to{(fitted.width - s->w) / 2, y, s->w, s->h};
        SDL_BlitSurface(s, nullptr, block, &to);
        SDL_FreeSurface(s);
      }
    }
    y += fitted.lineSkip;
  }
  TextTexture made;
  made.texture = SDL_CreateTextureFromSurface(renderer_, block);
  made.width = block->w;
  made.height = block->h;
  made.lastUsed = draws_;
  SDL_FreeSurface(block);
  if (!made.texture) return nullptr;
  SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
  // From here the map owns the texture; callers only borrow the pointer. Failures above store
  // nothing and are tried again at the next draw.
  texts_.emplace(key, made);
  return made.texture;
}

void Painter::text(std::string_view s, const Quad& q, platform::Color c, float fontPixels, float scale,
                   platform::ObjectId object) {
  if (!fitter().hasFonts()) {
    if (!warnedNoFont_) log::warning("no font found: texts are not drawn");
    warnedNoFont_ = true;
    return;
  }
  // The size is rounded first: 3.4 is skipped, 3.5 counts as 4 and is drawn.
  if (std::lround(fontPixels) < 4 || c.a <= 0) return;  // too small to read at this window size
  const FittedText& fitted = fitInQuad(fitter(), s, q, fontPixels, scale, object);
  SDL_Texture* t = texture(fitted, c);
  if (!t) return;
  SDL_SetTextureAlphaMod(t, sdlColor(c).a);
  auto w = static_cast<float>(fitted.width), h = static_cast<float>(fitted.height);
  SDL_FRect dst{q.centre.x - w / 2, q.centre.y - h / 2, w, h};
  SDL_RenderCopyExF(renderer_, t, nullptr, &dst, q.angle, nullptr, SDL_FLIP_NONE);
}

void Painter::draw(const DrawList& list) {
  // Counted before any text is drawn, so textures used below are stamped with this frame's number.
  ++draws_;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const Viewport& v = list.view;
  SDL_Rect canvas{static_cast<int>(std::floor(v.left)), static_cast<int>(std::floor(v.top)),
                  static_cast<int>(std::ceil(v.width())), static_cast<int>(std::ceil(v.height()))};
  // Items reaching past the canvas are cut off, which keeps the margins around it black.
  SDL_RenderSetClipRect(renderer_, &canvas);
  for (const DrawItem& item : list.items) {
    if (item.kind == DrawItem::Kind::Text) {
      text(item.text, item.quad, item.color, item.fontPixels, v.scale, item.object);
    } else if (!item.sprite.empty() && spriteTexture(item.sprite)) {
      sprite(item);
    } else {
      fill(item.quad, item.color);
      if (!item.sprite.empty()) {
        // The stand-in says which picture belongs here.
        const platform::Color& c = item.color;
        // Perceived brightness picks the ink: yellow (1, 1, 0) gives 0.886 and black letters, a
        // grey of 0.2 gives white ones.
        float light = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
        platform::Color ink = light > 0.5f ? platform::Color{0, 0, 0, c.a} : platform::Color{1, 1, 1, c.a};
        // As large as the picture allows, so a dial's digit reads at a glance.
        const float fits = std::min(item.quad.height * 0.6f,
                                    item.quad.width / (0.6f * static_cast<float>(item.sprite.size())));
        // A 10-byte name on a 300 by 100 quad gets min(60, 300 / 6) = 50, within the limits of 22
        // and 120 at scale 1.
        text(item.sprite, item.quad, ink, std::clamp(fits, 22 * v.scale, 120 * v.scale), v.scale);
      }
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  // Texts not drawn in this frame or the one before are let go.
  std::erase_if(texts_, [this](auto& entry) {
    // A texture last used in draw 7 survives draw 8 and is destroyed at the end of draw 9.
    if (entry.second.lastUsed + 1 >= draws_) return false;
    SDL_DestroyTexture(entry.second.texture);
    return true;
  });
}

platform::ScreenImage Painter::read() const {
  platform::ScreenImage img;
  if (SDL_GetRendererOutputSize(renderer_, &img.width, &img.height) != 0) return {};
  img.rgba.resize(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4);
  // RGBA32 means the bytes lie in R, G, B, A order on any machine; the pitch of width * 4 leaves
  // no padding between rows. A failed read returns an empty image, not a half-filled one.
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(),
                           img.width * 4) != 0) {
    log::warning("screen capture failed: ", SDL_GetError());
    return {};
  }
  return img;
}

}  // namespace frontend
