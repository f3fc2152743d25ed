/*
 * Walks the generated scenes' object trees and attaches to each text that has letters its
 * translations, with a smaller font size where one would outgrow its place. The size comes from
 * estimating how the English and the translation wrap in the same box, then stepping down until
 * the translation fits. Texts without an entry are gathered during the walk and thrown together at
 * the end, so one run names them all. The notices get a similar check for entries, with no scene
 * involved.
 */
#include "content/generator/texts.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <vector>

#include "engine/notices.h"
#include "screens/localizer.h"

namespace gen {

namespace {

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

// ---- how much room a text takes, estimated

// Advances in ems: CJK characters are square, Latin letters about 0.6 em (DejaVu Sans and
// Noto Sans CJK alike), a blank a third. Lines are 1.17 em in DejaVu Sans and 1.45 em in
// Noto Sans CJK, which draws every text with a CJK character in it.
constexpr float kNarrow = 0.6f, kBlank = 0.33f;
constexpr float kLatinLine = 1.17f, kCjkLine = 1.45f;
// An estimate this much over the room still counts as fitting.
constexpr float kSlack = 1.1f;

// Decodes UTF-8 without validating it: a lead byte keeps its payload bits, and each continuation
// byte shifts six more in. E3 81 82 goes 0x3, 0xC1, 0x3042. The unsigned loop variable matters,
// since a signed char would make bytes from 0x80 up negative and break the comparisons.
std::u32string codePoints(const std::string& utf8) {
  std::u32string out;
  for (unsigned char b : utf8) {
    if ((b & 0xC0) == 0x80 && !out.empty())
      out.back() = (out.back() << 6) | (b & 0x3Fu);
    else
      out.push_back(b < 0x80 ? b : b < 0xE0 ? b & 0x1Fu : b < 0xF0 ? b & 0x0Fu : b & 0x07u);
  }
  return out;
}

// Hangul, kana, CJK ideographs and symbols, full-width forms.
bool wide(char32_t c) {
  return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60);
}

struct Block {
  float height = 0;
  float widest = 0;  // the longest stretch the wrapping cannot break
};

// The text wrapped at the width as the painter does: at line breaks, between words, and
// between any two CJK characters.
Block block(const std::string& text, float size, float width) {
  std::u32string cps = codePoints(text);
  bool cjk = std::any_of(cps.begin(), cps.end(), wide);
  // Starts at one, so even an empty text takes the height of a line.
  int lines = 1;
  float x = 0, word = 0;
  Block b;
  auto place = [&](float w) {
    b.widest = std::max(b.widest, w);
    // Nothing breaks at the start of a line, so a word longer than the width stays whole and shows
    // up only in `widest`. At size 20 and width 100, six letters (72) and a blank (6.6) leave no
    // room for three more letters (36), which go to line two.
    if (x > 0 && x + w > width) {
      ++lines;
      x = 0;
    }
    x += w;
  };
  for (char32_t c : cps) {
    if (wide(c) || c == ' ' || c == '\n') {
      // The pending word must be placed before the character that ended it, or the two would be
      // measured in the wrong order.
      if (word > 0) place(word);
      word = 0;
      if (wide(c)) place(size);
      // A blank moves the position but is not placed, so it neither starts a line nor counts
      // towards `widest`.
      if (c == ' ') x += kBlank * size;
      if (c == '\n') {
        ++lines;
        x = 0;
      }
    } else {
      word += kNarrow * size;
    }
  }
  if (word > 0) place(word);
  // A single CJK character gives all lines the taller height.
  b.height = static_cast<float>(lines) * (cjk ? kCjkLine : kLatinLine) * size;
  return b;
}

void localiseObject(json& o, const std::string& parent, const std::string& scene,
                    const engine::Texts& texts, std::vector<std::string>& missing) {
  const std::string path = parent.empty() ? o["name"].get<std::string>()
                                          : parent + "/" + o["name"].get<std::string>();
  const std::string english = o.contains("text") ? o["text"]["text"].get<std::string>() : "";
  if (needsTranslation(english)) {
    const engine::Texts::Entry* entry = texts.find(english);
    if (!entry) {
      missing.push_back("scene " + scene + ", object " + path + ": " + inQuotes(english));
    } else {
      const int size = o["text"]["fontSize"];
      // An object without a size keeps zeros here, for which translationFontSize returns 0,
      // leaving the scene's size in force.
      float w = 0, h = 0;
      if (o.contains("size")) {
        w = o["size"][0];
        h = o["size"][1];
      }
      auto fontSize = [&](const std::string& t) {
        return translationFontSize(english, t, size, w, h);
      };
      json fields = json::object();
      for (const screens::LocalizedFields& f : screens::kLocalizedFields) {
        const std::string& translation = entry->in(platform::languages::textKey(f.language));
        fields[f.text] = translation;
        fields[f.fontSize] = fontSize(translation);
      }
      component(o, "TextLocalizer", std::move(fields));
    }
  }
  // Children are visited even when this object has no text or its text lacks an entry.
  if (o.contains("children"))
    for (json& c : o["children"]) localiseObject(c, path, scene, texts, missing);
}

}  // namespace

bool needsTranslation(const std::string& text) {
  return std::any_of(text.begin(), text.end(),
                     [](unsigned char c) { return std::isalpha(c) != 0; });
}

int translationFontSize(const std::string& english, const std::string& translation,
                        int fontSize, float boxWidth, float boxHeight) {
  if (translation.empty() || boxWidth <= 0 || boxHeight <= 0) return 0;
  const auto sceneSize = static_cast<float>(fontSize);
  const Block scene = block(english, sceneSize, boxWidth);
  // English that already overflows the box widens the limit for the translation. Wrapping below
  // still uses the plain box width; the slack applies only to the comparison.
  const float height = std::max(boxHeight, scene.height) * kSlack;
  const float width = std::max(boxWidth, scene.widest) * kSlack;
  const int smallest = std::max(1, fontSize / 2);
  int size = fontSize;
  // With size 40, a 200 by 50 box and "Open" as the English, the limits are 220 and 55. A
  // ten-letter word is 240 wide at 40 and 222 at 37, so 36 is returned, at 216. The loop ends at
  // `smallest` without measuring it, so a text that never fits gets half the size.
  for (; size > smallest; --size) {
    Block b = block(translation, static_cast<float>(size), boxWidth);
    if (b.height <= height && b.widest <= width) break;
  }
  return size == fontSize ? 0 : size;
}

void localise(Sink& sink, const engine::Texts& texts) {
  std::vector<std::string> missing;
  for (auto& [name, scene] : sink.scenes())
    for (json& o : scene["objects"]) localiseObject(o, "", name, texts, missing);
  // By now the scenes have been changed in place, so after a throw they are only partly localised.
  if (missing.empty()) return;
  std::string message = std::to_string(missing.size()) +
                        " texts have no entry in content/texts (a new text needs its "
                        "translations there):";
  for (const std::string& m : missing) message += "\n  " + m;
  throw std::runtime_error(message);
}

void requireNoticeTexts(const engine::Texts& texts) {
  std::string missing;
  std::size_t count = 0;
  for (std::string_view english : engine::Notices::english()) {
    // Only the presence of an entry is tested, not what its translations hold.
    if (texts.find(english)) continue;
    missing += "\n  notice: " + inQuotes(std::string(english));
    ++count;
  }
  if (count)
    throw std::runtime_error(std::to_string(count) +
                             " notice texts have no entry in content/texts (a new notice needs its "
                             "translations there):" + missing);
}

}  // namespace gen
