#pragma once
// Draws a draw list with an SDL renderer: plain and turned rectangles, sprites from
// content/sprites/NAME.png (a labelled rectangle in the image's colour while a sprite has no
// file), and texts in Debian's fonts, fitted to their boxes (text_fit.h). Textures of texts
// are kept while they are being drawn.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/layout.h"
#include "frontend/text_fit.h"
#include "platform/services.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace frontend {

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

  std::filesystem::path spriteFile(const std::string& sprite) const;
  // Texts are fitted in the device's language, which is there by the first frame drawn and
  // kept for the painter's life.
  TextFitter& fitter();
  // How tall the text's lines are at its full size in a box that wide (for boxes that grow).
  float textHeight(const std::string& text, float widthPixels, float fontPixels);

 private:
  struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    std::uint64_t lastUsed = 0;
  };
  void fill(const Quad& q, platform::Color c);
  void sprite(const DrawItem& item);
  void text(std::string_view s, const Quad& q, platform::Color c, float fontPixels, float scale,
            platform::ObjectId object = {});
  SDL_Texture* texture(const FittedText& fitted, platform::Color c);
  SDL_Texture* spriteTexture(const std::string& sprite);

  SDL_Renderer* renderer_;
  std::vector<std::filesystem::path> contentDirs_;
  std::vector<std::filesystem::path> fontFiles_;
  std::map<std::string, SDL_Texture*> sprites_;  // null: no file, drawn as a placeholder
  std::unique_ptr<TextFitter> fitter_;
  // By the fitting's serial and the colour.
  std::map<std::pair<std::uint64_t, std::uint32_t>, TextTexture> texts_;
  std::uint64_t draws_ = 0;
  bool warnedNoFont_ = false;
};

}  // namespace frontend
