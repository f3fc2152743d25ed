/*
 * Turns JSON text into one flat array in which a container is followed directly by everything
 * inside it, and reports a refusal by place, path and reason. parse() hands the tree to a
 * JsonParser, whose run() reads one value at a time and keeps the open containers on its own
 * stack. A container's span, set when it closes, is what lets find() and the iterators hop from
 * entry to entry. A refusal is thrown as a Failure and caught in parse(), which builds the path
 * from the frames still on the stack.
 */
#include "engine/json_tree.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace engine {

// Linear in the number of direct members: the iterator skips a member's whole span, so a key
// deeper inside is never matched.
const JsonValue* JsonValue::find(std::string_view key) const {
  if (kind_ != Kind::Object) return nullptr;
  for (const JsonValue& m : *this)
    if (m.key() == key) return &m;
  return nullptr;
}

namespace {

struct Failure {
  std::size_t offset;
  std::string reason;
};

// Whether a key can stand bare in an error path. Others are quoted, the empty key among them, so
// no step is an empty string, which joinPath() needs when it looks at a step's first character.
bool plainKey(std::string_view k) {
  if (k.empty() || k.size() > 40) return false;
  for (char c : k)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
  return true;
}

// Puts the high bits in a lead byte and six more in each following byte: U+20AC becomes E2 82 AC.
// Surrogates must be combined or refused before the call, as string() does.
void appendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

class JsonParser {
 public:
  JsonParser(JsonTree& tree, std::size_t maxDepth)
      : t_(tree), s_(tree.text_), maxDepth_(maxDepth) {}

  void run() {
    // Offsets, sizes and spans are stored in 32 bits, so a longer text could not be addressed.
    if (s_.size() >= std::numeric_limits<std::uint32_t>::max()) fail(0, "the file is too large");
    // A generated scene has about one value for every 25 bytes; a little more room spares
    // regrowing the array.
    t_.values_.reserve(s_.size() / 16 + 4);
    if (s_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
    value();
    // Containers are walked with a stack of our own, never by recursion.
    while (!stack_.empty()) {
      skipSpace();
      if (pos_ >= s_.size()) fail(pos_, syntax("the file ends inside an array or object"));
      Frame& f = stack_.back();
      const char c = s_[pos_];
      // The closing bracket is looked for before a comma is taken, so in [1,] the ] reaches
      // value() and is refused there.
      if (c == (f.object ? '}' : ']')) {
        ++pos_;
        closeContainer();
        continue;
      }
      if (f.fresh) {
        f.fresh = false;
      } else {
        if (c != ',') fail(pos_, syntax(f.object ? "expected ',' or '}'" : "expected ',' or ']'"));
        ++pos_;
      }
      // size_ has not yet counted the coming entry, so it is that entry's index from zero: 2 when
      // the third is about to be read.
      f.entry = t_.values_[f.index].size_;
      f.reading = true;
      if (f.object) key();
      value();
    }
    skipSpace();
    if (pos_ != s_.size()) fail(pos_, syntax("text after the end of the top-level value"));
  }

  // The path to the value being read, outermost step first. It stops at a frame whose key is not
  // complete or which has begun no entry.
  std::vector<std::string> steps() const {
    std::vector<std::string> out;
    for (const Frame& f : stack_) {
      if (f.object) {
        if (!f.hasKey) break;
        out.push_back(plainKey(f.key) ? std::string(f.key) : "\"" + std::string(f.key.substr(0, 40)) + "\"");
      } else {
        if (!f.reading) break;
        out.push_back("[" + std::to_string(f.entry) + "]");
      }
    }
    return out;
  }

 private:
  struct Frame {
    // An index and not a pointer, because values_ may move when it grows.
    std::uint32_t index;
    bool object;
    bool fresh = true;  // no entry read yet
    bool hasKey = false;
    std::string_view key;
    bool reading = false;     // an entry has begun
    std::uint32_t entry = 0;  // the entry being read
  };

  [[noreturn]] void fail(std::size_t at, std::string reason) { throw Failure{at, std::move(reason)}; }
  static std::string syntax(const char* what) { return std::string("not valid JSON: ") + what; }

  void skipSpace() {
    while (pos_ < s_.size()) {
      const char c = s_[pos_];
      if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return;
      ++pos_;
    }
  }

  // Appends a value at pos_, so pos_ must still be at its first byte, and counts it in the
  // innermost open container, giving it the current key if that is an object.
  JsonValue& add(JsonValue::Kind kind) {
    JsonValue& v = t_.values_.emplace_back();
    v.kind_ = kind;
    v.offset_ = static_cast<std::uint32_t>(pos_);
    if (!stack_.empty()) {
      Frame& f = stack_.back();
      ++t_.values_[f.index].size_;
      if (f.object) {
        v.key_ = f.key.data();
        v.keySize_ = static_cast<std::uint32_t>(f.key.size());
      }
    }
    return v;
  }

  void key() {
    skipSpace();
    if (pos_ >= s_.size() || s_[pos_] != '"') fail(pos_, syntax("expected a key in double quotes"));
    Frame& f = stack_.back();
    // Cleared while a key is read, so a bad second key is not reported under the name of the
    // first.
    f.hasKey = false;
    f.key = string();
    f.hasKey = true;
    skipSpace();
    if (pos_ >= s_.size() || s_[pos_] != ':') fail(pos_, syntax("expected ':' after the key"));
    ++pos_;
  }

  void value() {
    skipSpace();
    if (pos_ >= s_.size()) fail(pos_, syntax("the file ends where a value should be"));
    const char c = s_[pos_];
    switch (c) {
      case '{':
      case '[': {
        // With maxDepth 2, [[[ is refused at the third bracket; with 0 a lone scalar still parses.
        if (stack_.size() >= maxDepth_)
          fail(pos_, "arrays and objects nest deeper than " + std::to_string(maxDepth_) + " levels");
        const bool object = c == '{';
        const auto index = static_cast<std::uint32_t>(t_.values_.size());
        // Added before its frame is pushed, so that it is counted in its parent and not in itself.
        add(object ? JsonValue::Kind::Object : JsonValue::Kind::Array);
        stack_.push_back({index, object, true, false, {}, false, 0});
        ++pos_;
        return;
      }
      case '"': {
        const std::size_t index = t_.values_.size();
        // Added before string() moves pos_, so the offset is that of the opening quote.
        add(JsonValue::Kind::String);
        const std::string_view text = string();
        t_.values_[index].text_ = text.data();
        t_.values_[index].size_ = static_cast<std::uint32_t>(text.size());
        return;
      }
      case 't': literal("true", JsonValue::Kind::Bool, true); return;
      case 'f': literal("false", JsonValue::Kind::Bool, false); return;
      case 'n': literal("null", JsonValue::Kind::Null, false); return;
      default:
        if (c == '-' || (c >= '0' && c <= '9')) return number();
        fail(pos_, syntax("expected a value"));
    }
  }

  void closeContainer() {
    Frame& f = stack_.back();
    JsonValue& c = t_.values_[f.index];
    // The span must be set before uniqueKeys(), whose loops over the object end where it says. For
    // [1,[2]] the inner array has span 2 and the outer 4.
    c.span_ = static_cast<std::uint32_t>(t_.values_.size() - f.index);
    if (f.object) uniqueKeys(c, f);
    stack_.pop_back();
  }

  void uniqueKeys(const JsonValue& object, Frame& f) {
    const std::size_t n = object.size_;
    if (n < 2) return;
    const JsonValue* again = nullptr;  // the earliest second use of a key
    // Up to 12 members are compared pairwise without an allocation; as they are taken in document
    // order, the first match is the earliest repeat.
    if (n <= 12) {
      const JsonValue* members[12];
      std::size_t i = 0;
      for (const JsonValue& m : object) members[i++] = &m;
      for (std::size_t a = 1; a < n && !again; ++a)
        for (std::size_t b = 0; b < a; ++b)
          if (members[a]->key() == members[b]->key()) again = members[a];
    } else {
      std::vector<const JsonValue*> members;
      members.reserve(n);
      for (const JsonValue& m : object) members.push_back(&m);
      // Stable sorting keeps equal keys in document order, so of two equal neighbours the right
      // one is the later use; the lowest offset among those is the earliest repeat.
      std::stable_sort(members.begin(), members.end(),
                       [](const JsonValue* a, const JsonValue* b) { return a->key() < b->key(); });
      for (std::size_t i = 1; i < n; ++i)
        if (members[i]->key() == members[i - 1]->key() && (!again || members[i]->offset_ < again->offset_))
          again = members[i];
    }
    if (!again) return;
    // The last key read is replaced by the repeated one so that the path ends with it.
    f.key = again->key();
    f.hasKey = true;
    fail(again->offset_, "the key \"" + std::string(again->key().substr(0, 40)) + "\" is given twice");
  }

  void literal(std::string_view word, JsonValue::Kind kind, bool b) {
    if (s_.substr(pos_, word.size()) != word) fail(pos_, syntax("expected a value"));
    JsonValue& v = add(kind);
    v.boolean_ = b;
    pos_ += word.size();
  }

  void digits() {
    while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') ++pos_;
  }
  bool digitAt() const { return pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9'; }

  void number() {
    const std::size_t start = pos_;
    bool integral = true;
    if (s_[pos_] == '-') ++pos_;
    if (!digitAt()) fail(start, syntax("a number needs a digit after '-'"));
    // A leading zero stands alone: in 012 the number ends after 0 and run() refuses the 1 that
    // follows.
    if (s_[pos_] == '0') {
      ++pos_;
    } else {
      digits();
    }
    if (pos_ < s_.size() && s_[pos_] == '.') {
      ++pos_;
      if (!digitAt()) fail(pos_, syntax("a number needs a digit after '.'"));
      digits();
      integral = false;
    }
    if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
      ++pos_;
      if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
      if (!digitAt()) fail(pos_, syntax("a number needs a digit in its exponent"));
      digits();
      integral = false;
    }
    const char* first = s_.data() + start;
    const char* last = s_.data() + pos_;
    const std::size_t end = pos_;
    pos_ = start;  // the value's offset
    if (integral) {
      std::int64_t i = 0;
      // An integer past 64 bits fails here and falls through to a double: 9223372036854775808
      // becomes a Real, while 9223372036854775807 stays an Integer.
      auto [p, ec] = std::from_chars(first, last, i);
      if (ec == std::errc() && p == last) {
        JsonValue& v = add(JsonValue::Kind::Integer);
        v.integer_ = i;
        pos_ = end;
        return;
      }
    }
    double d = 0;
    auto [p, ec] = std::from_chars(first, last, d);
    if (ec == std::errc::result_out_of_range) {
      // Too small rounds to zero as strtod has it; too large has no value.
      d = std::strtod(std::string(first, last).c_str(), nullptr);
      if (!std::isfinite(d))
        fail(start, "the number " + std::string(first, std::min<std::size_t>(40, end - start)) +
                        " is beyond the range of numbers");
    } else if (ec != std::errc() || p != last) {
      fail(start, syntax("not a number"));
    }
    JsonValue& v = add(JsonValue::Kind::Real);
    v.real_ = d;
    pos_ = end;
  }

  // The bytes of a well-formed UTF-8 sequence starting at pos_, or 0.
  std::size_t utf8Length() const {
    // Past the end reads as 0, which no continuation range accepts, so a cut-off sequence is
    // refused.
    auto at = [&](std::size_t k) -> unsigned {
      return pos_ + k < s_.size() ? static_cast<unsigned char>(s_[pos_ + k]) : 0u;
    };
    const unsigned b = at(0);
    auto cont = [&](std::size_t k, unsigned lo = 0x80, unsigned hi = 0xBF) {
      const unsigned x = at(k);
      return x >= lo && x <= hi;
    };
    // The narrowed second-byte ranges exclude overlong forms (after E0 and F0), surrogates (after
    // ED) and code points above U+10FFFF (after F4); the lead bytes C0, C1 and F5 upwards match no
    // line.
    if (b >= 0xC2 && b <= 0xDF) return cont(1) ? 2 : 0;
    if (b == 0xE0) return cont(1, 0xA0) && cont(2) ? 3 : 0;
    if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF) return cont(1) && cont(2) ? 3 : 0;
    if (b == 0xED) return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
    if (b == 0xF0) return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
    if (b >= 0xF1 && b <= 0xF3) return cont(1) && cont(2) && cont(3) ? 4 : 0;
    if (b == 0xF4) return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
    return 0;
  }

  // pos_ at the opening quote; leaves pos_ past the closing one.
  std::string_view string() {
    ++pos_;
    const std::size_t start = pos_;
    while (true) {
      if (pos_ >= s_.size()) fail(pos_, syntax("the file ends inside a string"));
      const auto c = static_cast<unsigned char>(s_[pos_]);
      if (c == '"') {
        ++pos_;
        return s_.substr(start, pos_ - 1 - start);
      }
      if (c == '\\') break;
      step(c);
    }
    // Escapes: decode into the tree's buffer, sized once so earlier views stay valid.
    std::string& out = t_.decoded_;
    if (out.capacity() < s_.size()) out.reserve(s_.size());
    const std::size_t from = out.size();
    out.append(s_.substr(start, pos_ - start));
    while (true) {
      if (pos_ >= s_.size()) fail(pos_, syntax("the file ends inside a string"));
      const auto c = static_cast<unsigned char>(s_[pos_]);
      if (c == '"') {
        ++pos_;
        return std::string_view(out).substr(from);
      }
      if (c != '\\') {
        const std::size_t at = pos_;
        step(c);
        out.append(s_.substr(at, pos_ - at));
        continue;
      }
      const std::size_t at = pos_;
      ++pos_;
      if (pos_ >= s_.size()) fail(pos_, syntax("the file ends inside a string"));
      const char e = s_[pos_++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          std::uint32_t cp = hex4(at);
          if (cp >= 0xDC00 && cp <= 0xDFFF) fail(at, syntax("a \\u escape holds a lone low surrogate"));
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (s_.substr(pos_, 2) != "\\u") fail(at, syntax("a high surrogate must be followed by a low one"));
            pos_ += 2;
            const std::uint32_t low = hex4(at);
            if (low < 0xDC00 || low > 0xDFFF) fail(at, syntax("a high surrogate must be followed by a low one"));
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          appendUtf8(out, cp);
          break;
        }
        default: fail(at, syntax("unknown escape in a string"));
      }
    }
  }

  // One character of a string, checked: no raw control characters, UTF-8 well formed.
  void step(unsigned c) {
    if (c < 0x20) fail(pos_, syntax("a control character in a string must be escaped"));
    if (c < 0x80) {
      ++pos_;
      return;
    }
    const std::size_t n = utf8Length();
    if (!n) fail(pos_, syntax("a string holds bytes that are not UTF-8"));
    pos_ += n;
  }

  // Reads four digits at pos_ and leaves pos_ after them; a failure is placed at the backslash
  // that began the escape, not at the bad digit.
  std::uint32_t hex4(std::size_t escape) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i, ++pos_) {
      if (pos_ >= s_.size()) fail(escape, syntax("a \\u escape needs four hex digits"));
      const char h = s_[pos_];
      v <<= 4;
      if (h >= '0' && h <= '9') v |= static_cast<std::uint32_t>(h - '0');
      else if (h >= 'a' && h <= 'f') v |= static_cast<std::uint32_t>(h - 'a' + 10);
      else if (h >= 'A' && h <= 'F') v |= static_cast<std::uint32_t>(h - 'A' + 10);
      else fail(escape, syntax("a \\u escape needs four hex digits"));
    }
    return v;
  }

  JsonTree& t_;
  std::string_view s_;
  std::size_t maxDepth_;
  std::size_t pos_ = 0;
  std::vector<Frame> stack_;
};

bool JsonTree::parse(std::string_view text, std::size_t maxDepth) {
  // Set before the parser is made, as its constructor copies this view.
  text_ = text;
  values_.clear();
  decoded_.clear();
  error_ = {};
  // Declared outside the try so that its stack is still there when the handler asks for steps().
  JsonParser p(*this, maxDepth);
  try {
    p.run();
  } catch (const Failure& f) {
    error_ = {f.offset, joinPath(p.steps()), f.reason};
    // A refusal leaves no values, so root() may be called only after parse() has returned true.
    values_.clear();
    return false;
  }
  return true;
}

JsonTree::LineColumn JsonTree::lineColumn(std::size_t offset) const {
  offset = std::min(offset, text_.size());
  const std::string_view before = text_.substr(0, offset);
  const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
  const std::size_t nl = before.rfind('\n');
  return {line, nl == std::string_view::npos ? offset + 1 : offset - nl};
}

std::string JsonTree::where(std::size_t offset, std::string_view path) const {
  const LineColumn at = lineColumn(offset);
  std::string out = "line " + std::to_string(at.line) + ", column " + std::to_string(at.column) + ": ";
  if (!path.empty()) out.append(path).append(": ");
  return out;
}

// Up to 18 steps are written in full; 19 give the first 8, the dots, the last 8 and the count.
// Steps must not be empty, as front() is read.
std::string JsonTree::joinPath(const std::vector<std::string>& steps) {
  constexpr std::size_t kEnds = 8;
  std::string out;
  auto append = [&](const std::string& s) {
    if (!out.empty() && s.front() != '[') out += '.';
    out += s;
  };
  if (steps.size() <= 2 * kEnds + 2) {
    for (const std::string& s : steps) append(s);
    return out;
  }
  for (std::size_t i = 0; i < kEnds; ++i) append(steps[i]);
  out += "...";
  for (std::size_t i = steps.size() - kEnds; i < steps.size(); ++i) append(steps[i]);
  return out + " (" + std::to_string(steps.size()) + " steps)";
}

}  // namespace engine
