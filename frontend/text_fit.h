#pragma once
// Texts fitted to their boxes with the fonts the painter draws them in. Lines break where the
// Unicode line-breaking rules (ICU) allow: between words, and between the characters of
// Japanese, Korean and Chinese, never before closing or after opening punctuation; a run of
// digits with single blanks between them (a code: "3 8 2 2") is never broken. A text too
// large for its box shrinks a pixel at a time down to its floor; only there is it cut short
// with an ellipsis. Each text, box and size is fitted once and kept.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/layout.h"

typedef struct _TTF_Font TTF_Font;

namespace frontend {

// Japanese, Korean and Chinese: a collection of one face per region, in this order (the
// regions of platform::languages::Language::hanShapes).
inline constexpr const char* kCjkFontFile = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
inline constexpr std::string_view kCjkFaces[] = {"JP", "KR", "SC", "TC"};
// The face of kCjkFontFile whose glyph shapes readers of the language expect.
long cjkFace(std::string_view language);

// The fonts found of DejaVu Sans (Latin and the like) and kCjkFontFile. A text is drawn in
// the first that has all its characters, else in the first.
std::vector<std::filesystem::path> defaultFontFiles();

// How far a text shrinks before it is cut: 60% of its size, but not under 26 canvas units
// (10 dp on a phone) unless it was asked smaller than that. In window pixels.
inline constexpr float kShrinkFloor = 0.6f;
inline constexpr float kReadableUnits = 26;
float floorPixels(float fontPixels, float canvasScale);

inline constexpr std::string_view kEllipsis = "\u2026";

// The code point starting at a byte of a UTF-8 text, or ending just before it; -1 off its ends.
std::int32_t codePointAt(std::string_view s, std::size_t byte);
std::int32_t codePointBefore(std::string_view s, std::size_t byte);

struct FittedText {
  std::vector<std::string> lines;  // top to bottom, each drawn centred
  int pixels = 0;                  // the size they are drawn at
  std::size_t font = 0;            // which font file
  int lineSkip = 0;                // from one line's top to the next one's
  int width = 0, height = 0;       // of the whole block
  bool cut = false;                // did not fit at the floor: the last line ends in kEllipsis
  std::uint64_t serial = 0;        // tells fittings apart for as long as the fitter lives
};

class TextFitter {
 public:
  // The language picks the regional face of the CJK font and the line-breaking rules' locale.
  TextFitter(std::vector<std::filesystem::path> fontFiles, std::string_view language);
  ~TextFitter();
  TextFitter(const TextFitter&) = delete;
  TextFitter& operator=(const TextFitter&) = delete;

  bool hasFonts() const { return !files_.empty(); }

  // The text in a box of the given pixels, at fontPixels or smaller down to floorPixels
  // (a box side of 0 or less: no limit that way). Kept until the fitter has more than
  // kKeptFittings; a reference lives until the next call.
  // An object given, its last fitting is tried first: a frame's texts are mostly last frame's.
  const FittedText& fit(std::string_view text, float boxWidth, float boxHeight, float fontPixels,
                        float floorPixels, platform::ObjectId object = {});
  static constexpr std::size_t kKeptFittings = 4096;

  TTF_Font* font(std::size_t file, int pixels);
  // The width of one line as drawn.
  int measure(std::size_t file, int pixels, std::string_view line);
  std::size_t fittings() const { return kept_.size(); }

  // Where lines may break: byte offsets into the text (after its last byte included), and
  // which of them must (a line feed).
  struct Breaks {
    std::vector<std::size_t> at;
    std::vector<bool> hard;
  };
  Breaks breaks(std::string_view text);

 private:
  struct Key {
    std::string text;
    int width, height, pixels, floor;
  };
  struct KeyView {
    std::string_view text;
    int width, height, pixels, floor;
  };
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(const KeyView& k) const;
    std::size_t operator()(const Key& k) const { return (*this)(view(k)); }
  };
  struct Equal {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return view(a).text == view(b).text && view(a).width == view(b).width &&
             view(a).height == view(b).height && view(a).pixels == view(b).pixels &&
             view(a).floor == view(b).floor;
    }
  };
  static KeyView view(const Key& k) { return {k.text, k.width, k.height, k.pixels, k.floor}; }
  static KeyView view(const KeyView& k) { return k; }

  FittedText compute(std::string_view text, int width, int height, int pixels, int floor);
  std::size_t fontFor(std::string_view text, int pixels);

  std::vector<std::filesystem::path> files_;
  long cjkFace_ = 0;
  std::map<std::pair<std::size_t, int>, TTF_Font*> fonts_;
  struct LineBreaker;  // ICU's, kept from text to text
  std::unique_ptr<LineBreaker> lines_;
  std::unordered_map<Key, FittedText, Hash, Equal> kept_;
  struct Last {
    std::uint32_t generation = 0;
    const Key* key = nullptr;  // in kept_
    const FittedText* fitted = nullptr;
  };
  std::vector<Last> last_;  // by object index
  std::uint64_t serials_ = 0;
  bool ttf_ = false;
};

// A text in a quad of a draw list, as the painter draws it (upright, the quad turns it).
const FittedText& fitInQuad(TextFitter& fitter, std::string_view text, const engine::Quad& quad,
                            float fontPixels, float canvasScale, platform::ObjectId object = {});
inline const FittedText& fitItem(TextFitter& fitter, const engine::DrawItem& item, float canvasScale) {
  return fitInQuad(fitter, item.text, item.quad, item.fontPixels, canvasScale, item.object);
}

}  // namespace frontend
