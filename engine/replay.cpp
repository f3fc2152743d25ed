/*
 * Reads a line-based test script, plays it against a headless host and writes a transcript with a
 * verdict. Every line is parsed up front through tokens() and LineParser, so all mistakes are
 * reported together and a script with any mistake is not played. Accepted lines are stored as
 * plain text and parsed again when their step is fetched. runReplay() then passes each step to
 * Runner, which answers with an empty string for success or the reason for failure. A failed step
 * does not stop the ones after it.
 */
#include "engine/replay.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>
#include <string_view>

#include "engine/durable_file.h"
#include "platform/log.h"

namespace engine {
namespace {

using Kind = ReplayStep::Kind;

// Positions and slider values are far inside this; anything beyond is a typo.
constexpr double kMaxMagnitude = 1e9;

// Why one line is refused; thrown from deep in its parse and caught once per line.
struct Refusal {
  // Ends up after the script's name and line number, so it carries neither itself.
  std::string why;
};

bool blank(char c) { return c == ' ' || c == '\t'; }
bool control(char c) {
  // Where char is signed, bytes from 0x80 up are negative and would count as below 0x20. The cast
  // keeps UTF-8 names and texts acceptable.
  const auto u = static_cast<unsigned char>(c);
  return (u < 0x20 && c != '\t') || u == 0x7f;
}
bool digit(char c) { return c >= '0' && c <= '9'; }

// Takes an index from 0 and shows it from 1. Columns count bytes, so a character of several bytes
// moves those after it by more than one.
std::string column(std::size_t at) { return " at column " + std::to_string(at + 1); }

// A word as a message shows it: quoted, escaped, cut short when long.
std::string shown(std::string_view word) {
  // Counted in bytes before escaping, so the shown word can come out longer than this.
  constexpr std::size_t kLongest = 40;
  std::string out = "\"";
  for (char c : word.substr(0, kLongest)) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + (word.size() > kLongest ? "...\"" : "\"");
}

struct Token {
  // In the line tap "a b" the second token has the text a b, quoted set, begin 4 and end 9. The
  // quoted flag has to survive, since argument() and text() treat quoted and bare words
  // differently.
  std::string text;  // unquoted
  bool quoted = false;
  std::size_t begin = 0, end = 0;  // where it stands in the line, quotes included
};

std::vector<Token> tokens(const std::string& line) {
  // The whole line is checked first, so a control byte is reported ahead of any quoting mistake
  // and the loop below need only treat blanks as separators.
  for (std::size_t i = 0; i < line.size(); ++i)
    if (control(line[i])) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02x", static_cast<unsigned char>(line[i]));
      throw Refusal{std::string("a control character (byte ") + hex + ")" + column(i)};
    }
  std::vector<Token> out;
  std::size_t i = 0;
  for (;;) {
    while (i < line.size() && blank(line[i])) ++i;
    if (i == line.size()) return out;
    Token t;
    t.begin = i;
    if (line[i] == '"') {
      t.quoted = true;
      for (++i;; ++i) {
        if (i == line.size()) throw Refusal{"the quote" + column(t.begin) + " is not closed"};
        if (line[i] == '"') break;
        if (line[i] == '\\') {
          if (i + 1 == line.size() || (line[i + 1] != '"' && line[i + 1] != '\\'))
            throw Refusal{"a backslash" + column(i) + " inside quotes escapes only \\\" or \\\\"};
          // Steps over the backslash so that the escaped character is added as it is and an
          // escaped quote does not close the word.
          ++i;
        }
        t.text += line[i];
      }
      ++i;
      // Without this, "a"b would quietly become two words.
      if (i < line.size() && !blank(line[i]))
        throw Refusal{"a blank must follow the closing quote" + column(i - 1)};
    } else {
      for (; i < line.size() && !blank(line[i]); ++i) {
        const char c = line[i];
        if (c == '"') throw Refusal{"a quote inside a word" + column(i) + ": quote the whole word"};
        if (c == '\\')
          throw Refusal{"a backslash outside quotes" + column(i) + ": quote the word and write \\\\"};
        if (c == '#')
          throw Refusal{"'#'" + column(i) +
                        " after a command: a comment is a line of its own, and a word holding '#' is quoted"};
        t.text += c;
      }
    }
    t.end = i;
    out.push_back(std::move(t));
  }
}

// Digits, with a leading '-' when `negative`, and one '.' between digits when `fraction`.
bool decimal(std::string_view s, bool negative, bool fraction) {
  // Checks the shape before convert() sees the text, because from_chars also takes forms such as
  // 1e5, inf and nan for a double. Here 1.5 passes, while .5, 5., +5 and the empty string do not.
  std::size_t i = 0;
  auto digits = [&] {
    const std::size_t from = i;
    while (i < s.size() && digit(s[i])) ++i;
    return i > from;
  };
  if (negative && i < s.size() && s[i] == '-') ++i;
  if (!digits()) return false;
  if (fraction && i < s.size() && s[i] == '.') {
    ++i;
    if (!digits()) return false;
  }
  return i == s.size();
}

template <typename T>
bool convert(const std::string& s, T& out) {
  // Reading must use up the whole string. A value too large for T sets ec and so counts as a
  // failure rather than being cut to fit.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

// One row of the grammar; fewest and most count the words after the command. A new command needs a
// row here, a case in LineParser::parse() and one in Runner.
struct Form {
  const char* words;  // what starts the line
  Kind kind;
  const char* args;   // what follows, as the usage shows it
  std::size_t fewest, most;
};

constexpr std::size_t kAny = 1000000;
constexpr Form kForms[] = {
    {"tap", Kind::Tap, "PATH", 1, 1},
    {"call", Kind::Call, "PATH Type.Operation [ARG]", 2, 3},
    {"slider", Kind::Slider, "PATH VALUE", 2, 2},
    {"back", Kind::Back, "", 0, 0},
    {"wait", Kind::Wait, "SECONDS", 1, 1},
    {"frames", Kind::Frames, "N", 1, 1},
    {"scene", Kind::Scene, "NAME", 1, 1},
    {"expect scene", Kind::ExpectScene, "NAME", 1, 1},
    {"expect setting", Kind::ExpectSetting, "KEY VALUE", 2, 2},
    {"expect active", Kind::ExpectActive, "PATH true|false", 2, 2},
    {"expect missing", Kind::ExpectMissing, "PATH", 1, 1},
    {"expect position", Kind::ExpectPosition, "PATH X Y [Z]", 3, 4},
    {"expect text", Kind::ExpectText, "PATH TEXT...", 2, kAny},
    {"expect sounds", Kind::ExpectSounds, "CLIP...", 1, kAny},
    {"expect opened", Kind::ExpectOpened, "URL", 1, 1},
};

std::string usage(const Form& f) { return std::string(f.words) + (*f.args ? " " : "") + f.args; }

std::string known(bool expectations) {
  std::string out;
  for (const Form& f : kForms) {
    std::string_view w = f.words;
    if (w.starts_with("expect ") != expectations) continue;
    // 7 is the length of "expect ", which the list of expectations leaves out.
    if (expectations) w.remove_prefix(7);
    out += (out.empty() ? "" : ", ") + std::string(w);
  }
  return out;
}

class LineParser {
 public:
  // Only a reference to the line is kept, so the line must outlive the parser. There must be at
  // least one token, as parse() looks at the first without asking; blank lines are therefore
  // skipped by the caller.
  LineParser(const std::string& line, std::vector<Token> t) : line_(line), t_(std::move(t)) {}

  ReplayStep parse() {
    std::string head = t_[0].text;
    std::size_t used = 1;
    if (head == "expect") {
      if (t_.size() < 2) throw Refusal{"expect what? write expect " + alternatives(known(true))};
      // Joined with a single blank to match the table, however many blanks the line has between
      // the two words.
      head += " " + t_[1].text;
      used = 2;
    }
    for (const Form& f : kForms)
      if (head == f.words) {
        form_ = &f;
        break;
      }
    if (!form_) {
      if (used == 2) throw Refusal{"unknown expectation " + shown(t_[1].text) + ": there are " + known(true)};
      // "expect" is added by hand because known(false) leaves out every row that begins with it.
      throw Refusal{"unknown command " + shown(t_[0].text) + ": there are " + known(false) + ", expect"};
    }
    args_.assign(t_.begin() + static_cast<long>(used), t_.end());
    // These two checks let the cases below index args_ freely. Only the third word of call, the Z
    // of a position and the open-ended lists still depend on the count.
    if (args_.size() < form_->fewest) throw Refusal{"too few words: write " + usage(*form_)};
    if (args_.size() > form_->most) throw Refusal{"too many words: write " + usage(*form_)};

    ReplayStep s;
    s.kind = form_->kind;
    switch (s.kind) {
      case Kind::Tap:
      case Kind::Scene:
      case Kind::ExpectScene:
      case Kind::ExpectMissing:
      case Kind::ExpectOpened:
        s.words = {name(0)};
        break;
      case Kind::Call:
        s.words = {name(0), operation(1)};
        if (args_.size() == 3) s.arg = argument(2);
        break;
      case Kind::Slider:
        s.words = {name(0)};
        s.numbers = {real(1)};
        break;
      case Kind::Back:
        break;
      case Kind::Wait:
        s.numbers = {seconds(0)};
        break;
      case Kind::Frames:
        s.count = frames(0);
        break;
      case Kind::ExpectSetting:
        s.words = {name(0)};
        s.count = whole(1);
        break;
      case Kind::ExpectActive:
        s.words = {name(0)};
        s.active = truth(1);
        break;
      case Kind::ExpectPosition:
        s.words = {name(0)};
        for (std::size_t i = 1; i < args_.size(); ++i) s.numbers.push_back(real(i));
        break;
      case Kind::ExpectText:
        s.words = {name(0), text()};
        break;
      case Kind::ExpectSounds:
        for (std::size_t i = 0; i < args_.size(); ++i) s.words.push_back(name(i));
        break;
    }
    return s;
  }

 private:
  static std::string alternatives(std::string list) {
    for (std::size_t at; (at = list.find(", ")) != std::string::npos;) list.replace(at, 2, "|");
    return list;
  }

  // Uses form_, so it may be called only once the command has been recognised; the same holds for
  // name().
  [[noreturn]] void refuse(const std::string& what, std::size_t i) const {
    throw Refusal{std::string(form_->words) + " takes " + what + ", not " + shown(args_[i].text)};
  }

  std::string name(std::size_t i) const {
    if (args_[i].text.empty()) throw Refusal{"an empty word: write " + usage(*form_)};
    return args_[i].text;
  }

  std::string operation(std::size_t i) const {
    const std::string& s = args_[i].text;
    const std::size_t dot = s.find('.');
    // Exactly one dot with something on each side: Door.Open passes, Door. and A.B.C do not.
    // Runner::run() splits at the dot without checking again.
    if (dot == 0 || dot == std::string::npos || dot + 1 == s.size() || s.find('.', dot + 1) != std::string::npos)
      refuse("Type.Operation", i);
    return s;
  }

  double real(std::size_t i) const {
    double v = 0;
    // The order matters: the shape is tested first, then the conversion, and v is compared only
    // once it holds a converted value.
    if (!decimal(args_[i].text, true, true) || !convert(args_[i].text, v) || std::abs(v) > kMaxMagnitude)
      refuse("a decimal number from -1000000000 to 1000000000", i);
    return v;
  }

  double seconds(std::size_t i) const {
    double v = 0;
    // No sign is accepted, so only the upper limit needs a test.
    if (!decimal(args_[i].text, false, true) || !convert(args_[i].text, v) || v > kReplayMaxWait)
      refuse("seconds in decimal from 0 to " + std::to_string(static_cast<int>(kReplayMaxWait)), i);
    return v;
  }

  int frames(std::size_t i) const {
    int v = 0;
    if (!decimal(args_[i].text, false, false) || !convert(args_[i].text, v) || v > kReplayMaxFrames)
      refuse("a whole count from 0 to " + std::to_string(kReplayMaxFrames), i);
    return v;
  }

  int whole(std::size_t i) const {
    int v = 0;
    // No limits are tested here since from_chars already fails outside the range of int.
    if (!decimal(args_[i].text, true, false) || !convert(args_[i].text, v))
      refuse("a whole number from -2147483648 to 2147483647", i);
    return v;
  }

  bool truth(std::size_t i) const {
    if (args_[i].text == "true") return true;
    if (args_[i].text != "false") refuse("true or false", i);
    return false;
  }

  // Quoted, always a string; bare, a decimal number is an int or a float and other words are
  // strings, save ones that only look like numbers.
  platform::Arg argument(std::size_t i) const {
    const Token& t = args_[i];
    // Must come first so that "5" in quotes stays a string. Bare, 5 becomes an int, 5.0 a float,
    // and true a string.
    if (t.quoted) return t.text;
    if (decimal(t.text, true, false)) {
      int v = 0;
      // A whole number too big for an int is refused here rather than passed on to the float
      // branch, which would take it and lose digits.
      if (!convert(t.text, v)) refuse("an int from -2147483648 to 2147483647 as its ARG", i);
      return v;
    }
    if (decimal(t.text, true, true)) return static_cast<float>(real(i));
    // Catches near-numbers such as 1e3, +5 or -x, which would otherwise turn silently into
    // strings. Reading the first character is fine because a bare token holds at least one.
    if (digit(t.text[0]) || t.text[0] == '-' || t.text[0] == '+' || t.text[0] == '.')
      refuse("a decimal number as its ARG, or a quoted string", i);
    return t.text;
  }

  // One quoted word, or bare words as they stand in the line, blanks between them included.
  std::string text() const {
    if (args_.size() == 2 && args_[1].quoted) return args_[1].text;
    for (std::size_t i = 1; i < args_.size(); ++i)
      if (args_[i].quoted) throw Refusal{"expect text takes bare words or one quoted text, not both"};
    // Cut from the original line, since the tokens no longer know how many blanks stood between
    // them. For expect text Title New  game this gives New  game with both blanks, without any
    // that trail the last word.
    return line_.substr(args_[1].begin, args_.back().end - args_[1].begin);
  }

  const std::string& line_;
  std::vector<Token> t_;
  std::vector<Token> args_;
  const Form* form_ = nullptr;
};

class Runner {
 public:
  // The host is borrowed and keeps its state from step to step, so each line acts on what the
  // earlier ones left behind.
  explicit Runner(HeadlessHost& host) : host_(host) {}

  // Returns "" on success, else the reason.
  std::string run(const ReplayStep& s) {
    const std::vector<std::string>& w = s.words;
    switch (s.kind) {
      case Kind::Tap: {
        std::string why;
        return host_.tap(w[0], &why) ? "" : why;
      }
      case Kind::Call: {
        platform::Obj o = host_.find(w[0]);
        if (!o.alive()) return "no object " + w[0];
        // The dot is sure to be there: operation() refused the line otherwise.
        const std::size_t dot = w[1].find('.');
        platform::Component* c = o.component(w[1].substr(0, dot));
        if (!c) return w[0] + " has no component " + w[1].substr(0, dot);
        return host_.engine().callToEnd(*c, w[1].substr(dot + 1), s.arg);
      }
      case Kind::Slider: {
        platform::Obj o = host_.find(w[0]);
        if (!o.alive() || !o.record().slider) return "no slider " + w[0];
        host_.engine().moveSlider(o.id(), static_cast<float>(s.numbers[0]));
        // One frame is run after the input, here and for back, so that the next line sees a frame
        // that followed it.
        host_.frames(1);
        return "";
      }
      case Kind::Back:
        host_.device().pressBack();
        host_.frames(1);
        return "";
      case Kind::Wait:
        host_.wait(s.numbers[0]);
        return "";
      case Kind::Frames:
        host_.frames(s.count);
        return "";
      case Kind::Scene:
        return host_.engine().loadScene(w[0]) ? "" : "scene " + w[0] + " did not load";
      // All remaining kinds are expectations, which look at the host without running frames.
      default:
        return expect(s);
    }
  }

 private:
  std::string expect(const ReplayStep& s) {
    const std::vector<std::string>& w = s.words;
    // The kinds handled in this switch need no living object. ExpectMissing must be among them,
    // because the lookup below reports a missing object as a failure.
    switch (s.kind) {
      case Kind::ExpectScene: {
        std::string have = host_.engine().activeScene();
        return have == w[0] ? "" : "scene is " + have;
      }
      case Kind::ExpectSetting: {
        const int have = host_.settings().get(w[0]);
        return have == s.count ? "" : w[0] + " is " + std::to_string(have);
      }
      case Kind::ExpectMissing:
        return host_.find(w[0]).alive() ? w[0] + " exists" : "";
      case Kind::ExpectSounds: {
        std::vector<std::string> all = host_.audio().played();
        // Has to come before the subtraction below, which would otherwise step back past the
        // beginning of the list.
        if (all.size() < w.size()) return "only " + std::to_string(all.size()) + " sounds played";
        // Only the latest sounds are compared, in order. After x, a, b have played, expecting a b
        // passes and expecting x a fails.
        std::vector<std::string> have(all.end() - static_cast<long>(w.size()), all.end());
        if (have == w) return "";
        std::string out = "last sounds:";
        for (const auto& h : have) out += " " + h;
        return out;
      }
      case Kind::ExpectOpened: {
        const auto& urls = host_.device().openedUrls();
        if (urls.empty()) return "no link opened";
        // Looks at the last link only; earlier ones do not matter.
        return urls.back() == w[0] ? "" : "last link " + urls.back();
      }
      default:
        break;
    }
    platform::Obj o = host_.find(w[0]);
    if (!o.alive()) return "no object " + w[0];
    if (s.kind == Kind::ExpectActive) {
      const bool have = o.activeInHierarchy();
      return have == s.active ? "" : w[0] + " is " + (have ? "active" : "inactive");
    }
    if (s.kind == Kind::ExpectPosition) {
      // A position written without Z still checks z, against 0.
      const double z = s.numbers.size() > 2 ? s.numbers[2] : 0;
      platform::Vec3 p = o.localPosition();
      // Each axis may be off by less than 0.01: for an expected 10, 10.005 passes and 10.02 does
      // not. The position is the one relative to the parent.
      bool same = std::abs(p.x - s.numbers[0]) < 0.01 && std::abs(p.y - s.numbers[1]) < 0.01 &&
                  std::abs(p.z - z) < 0.01;
      std::ostringstream out;
      out << w[0] << " is at " << p.x << " " << p.y << " " << p.z;
      return same ? "" : out.str();
    }
    const std::string have = o.text().text;  // ExpectText
    // The text must match exactly, including case and blanks.
    return have == w[1] ? "" : w[0] + " reads \"" + have + "\"";
  }

  HeadlessHost& host_;
};

}  // namespace

namespace {

// The step a line makes, or the refusal it throws.
ReplayStep stepOf(const std::string& line) { return LineParser(line, tokens(line)).parse(); }

ReplayScript parse(std::istream& script, const std::string& name, std::size_t sizeHint) {
  ReplayScript out;
  out.name = name;
  out.steps.reserve(sizeHint);
  bool checks = false;
  std::string line;
  int number = 0;
  while (std::getline(script, line)) {
    // Counted before blank and comment lines are skipped, so that the numbers in messages match
    // the file.
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();  // written on Windows
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    try {
      // The parse must stand on the left of ||. The other way round, lines after the first check
      // would no longer be parsed and their mistakes would go unreported.
      checks = stepOf(line).isCheck() || checks;
      // Stored without the blanks around it, which mean nothing to the parse; what is kept is also
      // what the transcript prints.
      out.steps.add(number, std::string_view(line).substr(first, line.find_last_not_of(" \t") + 1 - first));
    } catch (const Refusal& r) {
      out.errors.push_back(name + ":" + std::to_string(number) + ": " + r.why);
    }
  }
  // getline() ends the loop for a read error as well as for the end of the file; bad() tells the
  // two apart.
  if (script.bad()) {
    out.errors.push_back(name + ": cannot be read");
  } else if (out.errors.empty() && !checks) {
    out.errors.push_back(name + ": no expect line: a replay must check something");
  }
  return out;
}

}  // namespace

// All texts share one string, and ends_ holds where each stops. Adding back and then frames 2
// gives the text backframes 2 with ends 4 and 12.
void ReplaySteps::add(int line, std::string_view written) {
  text_ += written;
  ends_.push_back(text_.size());
  lines_.push_back(line);
}

ReplayStep ReplaySteps::operator[](std::size_t i) const {
  // A step starts where the one before it ended: with ends 4 and 12, step 1 is the 8 characters
  // from 4. The index is not checked and must be below the number of steps.
  const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
  std::string written = text_.substr(begin, ends_[i] - begin);
  // Taken once already, so it is taken again: a line's parse depends on its text alone.
  ReplayStep step = stepOf(written);
  step.line = lines_[i];
  step.written = std::move(written);
  return step;
}

ReplayScript parseReplay(std::istream& script, const std::string& name) { return parse(script, name, 0); }

ReplayScript readReplay(const std::filesystem::path& file) {
  ReplayScript refused;
  refused.name = file.string();
  auto refuse = [&](const std::string& why) {
    refused.errors.push_back(refused.name + ": " + why);
    return refused;
  };
  std::error_code ec;
  const std::filesystem::file_status st = std::filesystem::status(file, ec);
  // Tested before ec because a missing file may set ec too, and this wording is plainer.
  if (st.type() == std::filesystem::file_type::not_found) return refuse("no such file");
  if (ec) return refuse("cannot be read: " + ec.message());
  if (std::filesystem::is_directory(st)) return refuse("is a folder, not a replay script");
  if (!std::filesystem::is_regular_file(st)) return refuse("is not a regular file");
  // Opened as binary, so a carriage return at the end of a line can arrive here; parse() removes
  // it.
  std::ifstream in(file, std::ios::binary);
  if (!in) return refuse("cannot be opened: " + errnoText(errno));
  // The steps' text is never longer than the file: room for it at once, not by doubling.
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  // The size is only a hint for reserving memory, so failing to get it is no reason to refuse the
  // script.
  return parse(in, refused.name, ec ? 0 : static_cast<std::size_t>(size));
}

ReplayResult runReplay(HeadlessHost& host, const ReplayScript& script, std::ostream& transcript,
                       bool strict) {
  ReplayResult result;
  if (!script.ok()) {
    for (const std::string& e : script.errors) transcript << e << "\n";
    transcript << script.name << ": refused, nothing played\n";
    // A refused script counts one failure per error, so its result cannot be mistaken for a pass.
    result.failed = static_cast<int>(script.errors.size());
  }
  Runner runner(host);
  for (const ReplayStep& step : script.steps) {
    // A refused script also reaches this loop. It leaves before any step is run, and the closing
    // line with the counts is still written.
    if (!script.ok()) break;
    // Only the growth during this step counts, so errors logged earlier are not blamed on it.
    const std::size_t errorsBefore = platform::log::errorCount();
    std::string why;
    // An exception from a step becomes that step's failure, and the replay goes on with the next
    // line.
    try {
      why = runner.run(step);
    } catch (const std::exception& e) {
      why = std::string("cannot run this line: ") + e.what();
    }
    if (why.empty() && strict && platform::log::errorCount() != errorsBefore)
      why = "an engine error was logged";
    transcript << "[" << step.line << "] " << step.written;
    if (why.empty()) {
      // Successful actions are printed without a verdict and not counted, while a failure counts
      // for any step. A tap that works followed by an expectation that holds gives 1 passed, 0
      // failed.
      transcript << (step.isCheck() ? "  ok" : "") << "\n";
      if (step.isCheck()) ++result.passed;
    } else {
      transcript << "  FAILED: " << why << "\n";
      ++result.failed;
    }
  }
  transcript << result.passed << " passed, " << result.failed << " failed\n";
  return result;
}

ReplayResult runReplay(HeadlessHost& host, std::istream& script, std::ostream& transcript,
                       bool strict, const std::string& name) {
  return runReplay(host, parseReplay(script, name), transcript, strict);
}

}  // namespace engine
