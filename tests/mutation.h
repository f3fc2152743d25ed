#pragma once
// Seeded damage for content files: flipped bytes, cuts, repeated and dropped spans, numbers
// swapped for extreme ones, deep nesting spliced in. Every round has its own seed, so a
// failing round replays alone with ESCAPE_MUTATION_SEED=SEED ESCAPE_MUTATION_ROUNDS=1;
// ESCAPE_MUTATION_ROUNDS=N runs a longer search.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "environment.h"

namespace testing_support {

struct MutationRun {
  std::uint64_t firstSeed;
  std::uint64_t rounds;
};

// Round r of a run has the seed firstSeed + r.
inline MutationRun mutationRun(std::uint64_t ciRounds, std::uint64_t defaultSeed = 20240611) {
  return {environmentNumber("ESCAPE_MUTATION_SEED", defaultSeed), environmentNumber("ESCAPE_MUTATION_ROUNDS", ciRounds)};
}

inline std::string replayHint(std::uint64_t seed) {
  return "seed " + std::to_string(seed) + " (replay: ESCAPE_MUTATION_SEED=" + std::to_string(seed) +
         " ESCAPE_MUTATION_ROUNDS=1)";
}

class Mutator {
 public:
  explicit Mutator(std::uint64_t seed) : state_(seed) {}

  // splitmix64: the same numbers on every platform, unlike the standard distributions.
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  std::size_t below(std::size_t n) { return n ? static_cast<std::size_t>(next() % n) : 0; }

  // One to three kinds of damage; `what` says which, for the failure message.
  std::string mutate(std::string text, std::string& what) {
    const std::size_t count = 1 + below(3);
    for (std::size_t i = 0; i < count; ++i) damage(text, what);
    return text;
  }

 private:
  void damage(std::string& t, std::string& what) {
    const std::size_t at = below(t.size() + 1);
    switch (below(7)) {
      case 0: {
        static constexpr std::string_view kBytes = "{}[],:\"\\ 0123456789-+.eEtfn/\x01\x7F\xC3\xFF";
        if (t.empty()) return;
        const std::size_t p = below(t.size());
        t[p] = below(2) ? kBytes[below(kBytes.size())] : static_cast<char>(next() & 0xFF);
        what += " flip@" + std::to_string(p);
        return;
      }
      case 1:
        t.resize(at);
        what += " cut@" + std::to_string(at);
        return;
      case 2: {
        const std::size_t len = span(t, at);
        const std::string copy = t.substr(at, len);
        const std::size_t to = below(t.size() + 1);
        t.insert(to, copy);
        what += " repeat@" + std::to_string(at) + "+" + std::to_string(len) + "->" + std::to_string(to);
        return;
      }
      case 3: {
        const std::size_t len = span(t, at);
        t.erase(at, len);
        what += " drop@" + std::to_string(at) + "+" + std::to_string(len);
        return;
      }
      case 4:
      case 5: return extremeNumber(t, what);
      default: return deepNesting(t, what);
    }
  }

  // Mostly short spans, now and then a long one.
  std::size_t span(const std::string& t, std::size_t at) {
    const std::size_t room = t.size() - std::min(at, t.size());
    const std::size_t most = below(8) ? 64 : 8192;
    return std::min(room, 1 + below(most));
  }

  // Where numbers start: a digit or '-' just after ':', '[', ',' or a blank.
  std::vector<std::size_t> numberStarts(const std::string& t) const {
    std::vector<std::size_t> out;
    for (std::size_t i = 1; i < t.size(); ++i) {
      const char c = t[i], b = t[i - 1];
      if ((c == '-' || (c >= '0' && c <= '9')) && (b == ':' || b == '[' || b == ',' || b == ' ')) out.push_back(i);
    }
    return out;
  }

  void extremeNumber(std::string& t, std::string& what) {
    static const char* const kExtremes[] = {
        "1e400", "-1e400", "1e39", "-1e39", "1e308", "-3", "1e-400", "4.9e-324", "2147483648",
        "-2147483649", "9223372036854775808", "-9223372036854775809", "99999999999999999999999",
        "0", "-0", "1000001", "-1000001", "0.5", "1.5", "361", "100001", "1e6", "-1"};
    const std::vector<std::size_t> starts = numberStarts(t);
    if (starts.empty()) return;
    const std::size_t p = starts[below(starts.size())];
    std::size_t end = p + 1;
    while (end < t.size() && std::string_view("0123456789+-.eE").find(t[end]) != std::string_view::npos) ++end;
    const char* x = kExtremes[below(std::size(kExtremes))];
    t.replace(p, end - p, x);
    what += std::string(" number@") + std::to_string(p) + "=" + x;
  }

  void deepNesting(std::string& t, std::string& what) {
    static const std::size_t kDepths[] = {8, 31, 32, 33, 63, 64, 65, 66, 255, 256, 257, 300, 5000, 20000};
    const std::size_t depth = kDepths[below(std::size(kDepths))];
    std::string deep;
    std::size_t after;
    switch (below(3)) {
      case 0: {  // arrays as a new first entry of some array
        deep = std::string(depth, '[') + std::string(depth, ']') + ",";
        after = t.find('[', below(t.size() + 1));
        what += " arrays";
        break;
      }
      case 1: {  // objects inside objects as a new first member
        for (std::size_t i = 0; i < depth; ++i) deep += "{\"d\":";
        deep += "1" + std::string(depth, '}');
        deep = "\"deep\":" + deep + ",";
        after = t.find('{', below(t.size() + 1));
        what += " objects";
        break;
      }
      default: {  // a chain of children as a new first child
        for (std::size_t i = 0; i < depth; ++i) deep += std::string(i ? ",\"children\":[" : "") + "{\"name\":\"d\"";
        for (std::size_t i = 0; i < depth; ++i) deep += i + 1 < depth ? "}]" : "}";
        deep += ",";
        after = t.find("\"children\":[", below(t.size() + 1));
        if (after != std::string::npos) after += 11;
        what += " children";
      }
    }
    if (after == std::string::npos) after = t.find('[');
    if (after == std::string::npos) return;
    t.insert(after + 1, deep);
    what += "x" + std::to_string(depth) + "@" + std::to_string(after + 1);
  }

  std::uint64_t state_;
};

}  // namespace testing_support
