#include "content/generator/texts.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace gen {

namespace {

const char* const kLanguages[] = {"ja", "ko", "zh-Hant"};

[[noreturn]] void fault(const std::filesystem::path& file, const std::string& what) {
  throw std::runtime_error(file.string() + ": " + what);
}

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

// nlohmann keeps the last of two equal keys without a word; here a repeat is refused.
json parseWithoutRepeats(const std::filesystem::path& file, const std::string& contents) {
  std::vector<std::set<std::string>> open;  // keys seen, per object being read
  std::string entry;                        // the English text being read
  auto check = [&](int, json::parse_event_t event, json& parsed) {
    if (event == json::parse_event_t::object_start) open.emplace_back();
    if (event == json::parse_event_t::object_end) open.pop_back();
    if (event == json::parse_event_t::key) {
      const std::string key = parsed.get<std::string>();
      if (open.size() == 1) entry = key;
      if (!open.back().insert(key).second)
        fault(file, open.size() == 1 ? inQuotes(key) + " is given twice"
                                     : inQuotes(entry) + ": " + inQuotes(key) + " is given twice");
    }
    return true;
  };
  try {
    return json::parse(contents, check);
  } catch (const json::parse_error& e) {
    fault(file, std::string("is not JSON: ") + e.what());
  }
}

Translation translation(const std::filesystem::path& file, const std::string& english,
                        const json& value) {
  const std::string where = inQuotes(english) + ": ";
  if (!value.is_object())
    fault(file, where + "must be an object of \"ja\", \"ko\" and \"zh-Hant\"");
  for (const auto& [key, text] : value.items()) {
    if (std::find(std::begin(kLanguages), std::end(kLanguages), key) == std::end(kLanguages))
      fault(file, where + "unknown language " + inQuotes(key) + " (only ja, ko and zh-Hant)");
    if (!text.is_string()) fault(file, where + inQuotes(key) + " must be a string");
  }
  for (const char* language : kLanguages)
    if (!value.contains(language)) fault(file, where + "has no " + inQuotes(language));
  return {value["ja"].get<std::string>(), value["ko"].get<std::string>(),
          value["zh-Hant"].get<std::string>(), file.filename().string()};
}

// ---- how much room a text takes, estimated

// Advances in ems: CJK characters are square, Latin letters about 0.6 em (DejaVu Sans and
// Noto Sans CJK alike), a blank a third. Lines are 1.17 em in DejaVu Sans and 1.45 em in
// Noto Sans CJK, which draws every text with a CJK character in it.
constexpr float kNarrow = 0.6f, kBlank = 0.33f;
constexpr float kLatinLine = 1.17f, kCjkLine = 1.45f;
// An estimate this much over the room still counts as fitting.
constexpr float kSlack = 1.1f;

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
  int lines = 1;
  float x = 0, word = 0;
  Block b;
  auto place = [&](float w) {
    b.widest = std::max(b.widest, w);
    if (x > 0 && x + w > width) {
      ++lines;
      x = 0;
    }
    x += w;
  };
  for (char32_t c : cps) {
    if (wide(c) || c == ' ' || c == '\n') {
      if (word > 0) place(word);
      word = 0;
      if (wide(c)) place(size);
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
  b.height = static_cast<float>(lines) * (cjk ? kCjkLine : kLatinLine) * size;
  return b;
}

void localiseObject(json& o, const std::string& parent, const std::string& scene,
                    const TextTable& texts, std::vector<std::string>& missing) {
  const std::string path = parent.empty() ? o["name"].get<std::string>()
                                          : parent + "/" + o["name"].get<std::string>();
  const std::string english = o.contains("text") ? o["text"]["text"].get<std::string>() : "";
  if (needsTranslation(english)) {
    auto it = texts.find(english);
    if (it == texts.end()) {
      missing.push_back("scene " + scene + ", object " + path + ": " + inQuotes(english));
    } else {
      const int size = o["text"]["fontSize"];
      float w = 0, h = 0;
      if (o.contains("size")) {
        w = o["size"][0];
        h = o["size"][1];
      }
      auto fontSize = [&](const std::string& t) {
        return translationFontSize(english, t, size, w, h);
      };
      const Translation& t = it->second;
      component(o, "TextLocalizer",
                {{"koreanText", t.ko},
                 {"koreanFontSize", fontSize(t.ko)},
                 {"ChineseText", t.zhHant},
                 {"ChineseFontSize", fontSize(t.zhHant)},
                 {"JapaneseText", t.ja},
                 {"JapaneseFontSize", fontSize(t.ja)}});
    }
  }
  if (o.contains("children"))
    for (json& c : o["children"]) localiseObject(c, path, scene, texts, missing);
}

}  // namespace

TextTable readTexts(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  if (ec) fault(dir, "cannot be read: " + ec.message());
  std::sort(files.begin(), files.end());

  TextTable table;
  for (const std::filesystem::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    if (!in) fault(file, "cannot be read");
    json j = parseWithoutRepeats(file, contents.str());
    if (!j.is_object()) fault(file, "must hold one object, of texts by their English");
    for (const auto& [english, value] : j.items()) {
      Translation t = translation(file, english, value);
      if (auto other = table.find(english); other != table.end())
        fault(file, inQuotes(english) + " is also given in " + other->second.file);
      table.emplace(english, std::move(t));
    }
  }
  return table;
}

bool needsTranslation(const std::string& text) {
  return std::any_of(text.begin(), text.end(),
                     [](unsigned char c) { return std::isalpha(c) != 0; });
}

int translationFontSize(const std::string& english, const std::string& translation,
                        int fontSize, float boxWidth, float boxHeight) {
  if (translation.empty() || boxWidth <= 0 || boxHeight <= 0) return 0;
  const auto sceneSize = static_cast<float>(fontSize);
  const Block scene = block(english, sceneSize, boxWidth);
  const float height = std::max(boxHeight, scene.height) * kSlack;
  const float width = std::max(boxWidth, scene.widest) * kSlack;
  const int smallest = std::max(1, fontSize / 2);
  int size = fontSize;
  for (; size > smallest; --size) {
    Block b = block(translation, static_cast<float>(size), boxWidth);
    if (b.height <= height && b.widest <= width) break;
  }
  return size == fontSize ? 0 : size;
}

void localise(Sink& sink, const TextTable& texts) {
  std::vector<std::string> missing;
  for (auto& [name, scene] : sink.scenes())
    for (json& o : scene["objects"]) localiseObject(o, "", name, texts, missing);
  if (missing.empty()) return;
  std::string message = std::to_string(missing.size()) +
                        " texts have no entry in content/texts (a new text needs its "
                        "translations there):";
  for (const std::string& m : missing) message += "\n  " + m;
  throw std::runtime_error(message);
}

}  // namespace gen
