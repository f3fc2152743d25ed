#pragma once
// Draws a draw list with an SDL renderer: plain and turned rectangles, sprites from
// content/sprites/NAME.png (a labelled rectangle in the image's colour while a sprite has no
// file), and texts in Debian's fonts. Textures of texts are kept while they are being drawn.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/layout.h"
#include "platform/services.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace frontend {

// Japanese, Korean and Chinese: a collection of one face per region.
inline constexpr const char* kCjkFontFile = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
// The face of kCjkFontFile whose glyph shapes readers of the device's language expect.
long cjkFace(std::string_view language);

// The fonts found of DejaVu Sans (Latin and the like) and kCjkFontFile. A text is drawn in
// the first that has all its characters, else in the first.
std::vector<std::filesystem::path> defaultFontFiles();

class Painter {
 public:
  Painter(SDL_Renderer* renderer, std::vector<std::filesystem::path> contentDirs,
          std::vector<std::filesystem::path> fontFiles = defaultFontFiles());
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // Clears to black and draws; presenting is the caller's.
  void draw(const DrawList& list);
  // What is drawn now, rows from the top, RGBA.
  platform::ScreenImage read() const;

  bool hasFont() const { return !fontFiles_.empty(); }
  std::filesystem::path spriteFile(const std::string& sprite) const;
  std::size_t cachedTexts() const { return texts_.size(); }

 private:
  struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    std::uint64_t lastUsed = 0;
  };
  void fill(const Quad& q, platform::Color c);
  void sprite(const DrawItem& item);
  void text(const std::string& s, const Quad& q, platform::Color c, float fontPixels,
            float wrapPixels);
  SDL_Texture* spriteTexture(const std::string& sprite);
  TTF_Font* font(std::size_t file, int pixels);
  std::size_t fontFor(const std::string& s, int pixels);

  SDL_Renderer* renderer_;
  std::vector<std::filesystem::path> contentDirs_;
  std::vector<std::filesystem::path> fontFiles_;
  std::map<std::string, SDL_Texture*> sprites_;  // null: no file, drawn as a placeholder
  std::map<std::pair<std::size_t, int>, TTF_Font*> fonts_;
  std::map<std::string, TextTexture> texts_;
  std::uint64_t draws_ = 0;
  bool warnedNoFont_ = false;
  long cjkFace_ = -1;  // not chosen yet
};

}  // namespace frontend
