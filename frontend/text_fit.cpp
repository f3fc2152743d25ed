/*
 * Lays a text out in a box as lines, a pixel size and a font file. fit() turns a request into
 * whole pixels and looks for an earlier answer; failing that, compute() picks the font by
 * fontFor(), takes the offsets from breaks() once, and measures candidate lines size by size.
 * Opened fonts, the ICU iterator and finished fittings stay in the TextFitter between calls. Text
 * offsets are UTF-8 bytes throughout.
 */
#include "frontend/text_fit.h"

#include <SDL_ttf.h>
#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

#include "platform/log.h"
#include "platform/services.h"

namespace frontend {

namespace log = platform::log;
namespace languages = platform::languages;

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

// A language whose shapes are not listed gets face 0. The index goes to TTF_OpenFontIndex as it
// is, so kCjkFaces has to keep the collection's own order: "SC" gives 2.
long cjkFace(std::string_view language) {
  const auto* face = std::find(std::begin(kCjkFaces), std::end(kCjkFaces), languages::of(language).hanShapes);
  return face == std::end(kCjkFaces) ? 0 : face - std::begin(kCjkFaces);
}

std::int32_t codePointAt(std::string_view s, std::size_t byte) {
  if (byte >= s.size()) return -1;
  UChar32 c = 0;
  auto k = static_cast<int32_t>(byte);
  U8_NEXT(reinterpret_cast<const uint8_t*>(s.data()), k, static_cast<int32_t>(s.size()), c);
  return c;
}

std::int32_t codePointBefore(std::string_view s, std::size_t byte) {
  if (byte == 0 || byte > s.size()) return -1;
  UChar32 c = 0;
  auto k = static_cast<int32_t>(byte);
  U8_PREV(reinterpret_cast<const uint8_t*>(s.data()), 0, k, c);
  return c;
}

// At scale 1, 100 pixels may shrink to 60, 30 only to 26 (not 18), and 20 not at all: the inner
// min keeps the floor from rising above the asked size.
float floorPixels(float fontPixels, float canvasScale) {
  return std::max(fontPixels * kShrinkFloor, std::min(fontPixels, kReadableUnits * canvasScale));
}

namespace {

icu::Locale breakLocale(std::string_view language) {
  return icu::Locale(std::string(languages::of(language).breakLocale).c_str());
}

UChar32 at(std::string_view s, std::size_t i) { return codePointAt(s, i); }
UChar32 before(std::string_view s, std::size_t i) { return codePointBefore(s, i); }
std::size_t stepBack(std::string_view s, std::size_t i) {
  auto k = static_cast<int32_t>(i);
  U8_BACK_1(reinterpret_cast<const uint8_t*>(s.data()), 0, k);
  return static_cast<std::size_t>(k);
}

bool blank(UChar32 c) { return c == '\n' || c == '\r' || u_isWhitespace(c); }

// The text between two offsets without the blanks and line feeds it ends in.
std::string_view trimmed(std::string_view s, std::size_t from, std::size_t to) {
  while (to > from && blank(before(s, to))) to = stepBack(s, to);
  return s.substr(from, to - from);
}

}  // namespace

struct TextFitter::LineBreaker {
  std::unique_ptr<icu::BreakIterator> iterator;
  UText* text = nullptr;
  ~LineBreaker() {
    if (text) utext_close(text);
  }
};

// Takes in the same five fields as Equal. A Key is hashed through its view, so fit() can look up a
// KeyView without first copying the text into a string.
std::size_t TextFitter::Hash::operator()(const KeyView& k) const {
  std::size_t h = std::hash<std::string_view>{}(k.text);
  for (int v : {k.width, k.height, k.pixels, k.floor})
    h ^= static_cast<std::size_t>(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}

TextFitter::TextFitter(std::vector<std::filesystem::path> fontFiles, std::string_view language)
    : files_(std::move(fontFiles)), cjkFace_(cjkFace(language)) {
  // SDL_ttf counts its users: the window's host may hold it too.
  ttf_ = TTF_Init() == 0;
  // With no files left, font() returns null for any index and compute() stops early with no lines.
  if (!ttf_) {
    log::warning("texts are not measured or drawn: ", TTF_GetError());
    files_.clear();
  }
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createLineInstance(breakLocale(language), status));
  if (U_FAILURE(status) || !it)
    log::warning("line breaking rules unavailable (", u_errorName(status), "): texts stay on one line");
  else
    lines_.reset(new LineBreaker{std::move(it)});
}

TextFitter::~TextFitter() {
  for (auto& [key, f] : fonts_)
    if (f) TTF_CloseFont(f);
  if (ttf_) TTF_Quit();
}

// Failures are stored as null too, so a file that cannot be opened at a size is tried and logged
// once. The fitter owns the fonts and closes them in its destructor; callers must not.
TTF_Font* TextFitter::font(std::size_t file, int pixels) {
  if (file >= files_.size()) return nullptr;
  auto key = std::pair{file, pixels};
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  const long face = files_[file] == kCjkFontFile ? cjkFace_ : 0;
  TTF_Font* f = TTF_OpenFontIndex(files_[file].c_str(), pixels, face);
  if (!f) log::warning("font ", files_[file].string(), ": ", TTF_GetError());
  fonts_[key] = f;
  return f;
}

int TextFitter::measure(std::size_t file, int pixels, std::string_view line) {
  TTF_Font* f = font(file, pixels);
  if (!f || line.empty()) return 0;
  std::string s(line);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
  return w;
}

std::size_t TextFitter::fontFor(std::string_view text, int pixels) {
  for (std::size_t i = 0; i < files_.size(); ++i) {
    TTF_Font* f = font(i, pixels);
    if (!f) continue;
    bool all = true;
    for (std::size_t k = 0; k < text.size() && all;) {
      UChar32 c = at(text, k);
      k += static_cast<std::size_t>(U8_LENGTH(c < 0 ? 0xFFFD : c));
      if (c < 0) k = std::min(text.size(), k);
      all = c <= 0x20 || TTF_GlyphIsProvided32(f, static_cast<Uint32>(c));
    }
    if (all) return i;
  }
  return 0;
}

// The offsets rise and, for a text that is not empty, end with its size; compute() relies on that
// to close the last line. Without ICU's rules the whole text is one piece, line feeds included.
TextFitter::Breaks TextFitter::breaks(std::string_view text) {
  Breaks out;
  if (!lines_ || text.empty()) {
    if (!text.empty()) {
      out.at.push_back(text.size());
      out.hard.push_back(false);
    }
    return out;
  }
  UErrorCode status = U_ZERO_ERROR;
  // The UText refers to the caller's bytes without copying them and makes the iterator count in
  // UTF-8 bytes, so its positions serve directly as offsets into text.
  lines_->text = utext_openUTF8(lines_->text, text.data(), static_cast<int64_t>(text.size()), &status);
  icu::BreakIterator& lines = *lines_->iterator;
  lines.setText(lines_->text, status);
  if (U_FAILURE(status)) {
    out.at.push_back(text.size());
    out.hard.push_back(false);
    return out;
  }
  for (int32_t p = lines.next(); p != icu::BreakIterator::DONE; p = lines.next()) {
    const auto i = static_cast<std::size_t>(p);
    const int32_t rule = lines.getRuleStatus();
    const bool hard = rule >= UBRK_LINE_HARD && rule < UBRK_LINE_HARD_LIMIT;
    // A code's digits stay on one line: no break between "3 " and "8".
    if (!hard && i < text.size() && i >= 2 && text[i - 1] == ' ' && u_isdigit(before(text, i - 1)) &&
        u_isdigit(at(text, i)))
      continue;
    out.at.push_back(i);
    out.hard.push_back(hard);
  }
  return out;
}

const FittedText& TextFitter::fit(std::string_view text, float boxWidth, float boxHeight,
                                  float fontPixels, float floorPx, platform::ObjectId object) {
  const int pixels = std::max(1, static_cast<int>(std::lround(fontPixels)));
  // Sides are rounded down so that lines do not outgrow the real box, and negative ones become 0,
  // no limit. The floor is held between 1 and the asked size, which compute() needs for its
  // search.
  const KeyView key{text, static_cast<int>(std::floor(std::max(boxWidth, 0.0f))),
                    static_cast<int>(std::floor(std::max(boxHeight, 0.0f))), pixels,
                    std::clamp(static_cast<int>(std::lround(floorPx)), 1, pixels)};
  Last* last = nullptr;
  if (object.generation != 0) {
    if (object.index >= last_.size()) last_.resize(std::size_t{object.index} + 1);
    last = &last_[object.index];
    // An index may pass to another object, hence the generation; the key is compared too, because
    // the same object's text or box may have changed.
    if (last->generation == object.generation && last->key && Equal{}(*last->key, key)) return *last->fitted;
  }
  auto it = kept_.find(key);
  if (it == kept_.end()) {
    // last_ points into kept_, so both are emptied together. The assign keeps the size, so last
    // itself stays valid.
    if (kept_.size() >= kKeptFittings) {  // texts that change every frame
      kept_.clear();
      last_.assign(last_.size(), Last{});
    }
    FittedText made = compute(text, key.width, key.height, key.pixels, key.floor);
    made.serial = ++serials_;
    it = kept_.emplace(Key{std::string(text), key.width, key.height, key.pixels, key.floor}, std::move(made)).first;
  }
  // Elements of an unordered_map stay in place when it rehashes, so these pointers hold until
  // kept_ is cleared.
  if (last) *last = {object.generation, &it->first, &it->second};
  return it->second;
}

FittedText TextFitter::compute(std::string_view text, int width, int height, int pixels, int floor) {
  FittedText none;
  none.pixels = pixels;
  if (files_.empty() || text.empty()) return none;
  const std::size_t file = fontFor(text, pixels);
  const Breaks br = breaks(text);
  const int maxWidth = width > 0 ? width : INT_MAX;

  // The lines at one size, or nothing when they do not fit; cutting, they always fit.
  auto layoutAt = [&](int size, bool cutting) -> std::optional<FittedText> {
    TTF_Font* f = font(file, size);
    if (!f) return std::nullopt;
    FittedText out;
    out.pixels = size;
    out.font = file;
    out.lineSkip = TTF_FontLineSkip(f);
    const int lineHeight = TTF_FontHeight(f);
    int maxLines = INT_MAX;
    // The first line takes its full height and each further one a line skip: at height 50, line
    // height 20 and skip 22, that is 1 + 30 / 22 = 2 lines.
    if (height > 0) maxLines = height < lineHeight ? 0 : 1 + (height - lineHeight) / std::max(1, out.lineSkip);
    if (cutting) maxLines = std::max(maxLines, 1);
    auto widthOf = [&](std::string_view line) { return measure(file, size, line); };
    // Ends the text with this line cut short of the box, an ellipsis after it.
    auto cutAfter = [&](std::string_view line) {
      std::string_view keep = line;
      // Drops one code point at a time. If the ellipsis alone is too wide, keep runs empty and the
      // ellipsis is used all the same.
      while (!keep.empty() && widthOf(std::string(trimmed(keep, 0, keep.size())) + std::string(kEllipsis)) > maxWidth)
        keep = keep.substr(0, stepBack(keep, keep.size()));
      out.lines.push_back(std::string(trimmed(keep, 0, keep.size())) + std::string(kEllipsis));
      out.cut = true;
    };

    std::size_t start = 0, end = 0;  // the line being filled, up to its last break
    bool done = false;
    for (std::size_t b = 0; b < br.at.size() && !done;) {
      const std::size_t p = br.at[b];
      const std::string_view candidate = trimmed(text, start, p);
      if (widthOf(candidate) <= maxWidth) {
        end = p;
      } else if (end == start) {
        // One piece wider than the box.
        if (!cutting) return std::nullopt;
        cutAfter(candidate);
        done = true;
        break;
      } else {
        // The line closes at the last break that fitted, and b stays put. For "aaa bbb ccc" with
        // room for two words, "aaa bbb" is closed at 8 and "ccc" is measured again from there. If
        // that is still too wide, start equals end and the branch above ends the loop.
        out.lines.emplace_back(trimmed(text, start, end));
        start = end;
        continue;  // the same piece, on the next line
      }
      // Two line feeds in a row give an empty line here, since the piece between them trims to
      // nothing and measures 0.
      if (br.hard[b] || b + 1 == br.at.size()) {
        out.lines.emplace_back(trimmed(text, start, end));
        start = end;
      }
      ++b;
    }
    if (static_cast<int>(out.lines.size()) > maxLines) {
      if (!cutting) return std::nullopt;
      out.lines.resize(static_cast<std::size_t>(maxLines));
      if (!out.lines.back().ends_with(kEllipsis)) {
        const std::string last = out.lines.back();
        out.lines.pop_back();
        cutAfter(last);
      }
    }
    for (const std::string& l : out.lines) out.width = std::max(out.width, widthOf(l));
    const auto n = static_cast<int>(out.lines.size());
    out.height = n > 0 ? (n - 1) * out.lineSkip + lineHeight : 0;
    return out;
  };

  if (auto whole = layoutAt(pixels, false)) return *whole;
  // The largest size between the floor and the asked one that fits.
  std::optional<FittedText> best;
  // Bisects on the premise that when a size fits, smaller ones do too. From 12 to 19 it tries 15,
  // then 17 if that fits or 13 if not. A floor equal to the asked size leaves the range empty and
  // leads straight to cutting.
  int low = floor, high = pixels - 1;
  while (low <= high) {
    const int mid = (low + high) / 2;
    if (auto f = layoutAt(mid, false)) {
      best = std::move(f);
      low = mid + 1;
    } else {
      high = mid - 1;
    }
  }
  if (best) return *best;
  if (auto cut = layoutAt(floor, true)) return *cut;
  return none;
}

// The quad's own width and height make the box; canvasScale affects only how far the text may
// shrink.
const FittedText& fitInQuad(TextFitter& fitter, std::string_view text, const engine::Quad& quad,
                            float fontPixels, float canvasScale, platform::ObjectId object) {
  return fitter.fit(text, quad.width, quad.height, fontPixels, floorPixels(fontPixels, canvasScale), object);
}

}  // namespace frontend
