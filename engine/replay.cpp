#include "engine/replay.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

#include "platform/log.h"

namespace engine {
namespace {

std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

std::string restAfter(const std::string& line, std::size_t wordsToSkip) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < wordsToSkip; ++i) {
    at = line.find_first_not_of(" \t", at);
    at = line.find_first_of(" \t", at);
    if (at == std::string::npos) return "";
  }
  at = line.find_first_not_of(" \t", at);
  return at == std::string::npos ? "" : line.substr(at);
}

bool toDouble(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end && *end == '\0' && !s.empty() && std::isfinite(out);
}

platform::Arg parseArg(const std::string& s) {
  int i = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), i);
  if (ec == std::errc() && p == s.data() + s.size()) return i;
  double d;
  if (toDouble(s, d)) return static_cast<float>(d);
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
  return s;
}

class Runner {
 public:
  Runner(HeadlessHost& host) : host_(host) {}

  // Returns "" on success, else the reason.
  std::string run(const std::string& line, bool& isExpectation) {
    std::vector<std::string> w = words(line);
    const std::string& cmd = w[0];
    isExpectation = cmd == "expect";
    auto need = [&](std::size_t n) {
      if (w.size() < n) throw std::runtime_error("too few words");
    };
    if (cmd == "tap") {
      need(2);
      std::string why;
      return host_.tap(w[1], &why) ? "" : why;
    }
    if (cmd == "call") {
      need(3);
      platform::Obj o = host_.find(w[1]);
      if (!o.alive()) return "no object " + w[1];
      std::size_t dot = w[2].find('.');
      if (dot == std::string::npos) return "write Type.Operation";
      platform::Component* c = o.component(w[2].substr(0, dot));
      if (!c) return w[1] + " has no component " + w[2].substr(0, dot);
      platform::Arg arg;
      if (w.size() > 3) arg = parseArg(restAfter(line, 3));
      return host_.engine().call(*c, w[2].substr(dot + 1), arg) ? "" : "no such operation";
    }
    if (cmd == "slider") {
      need(3);
      platform::Obj o = host_.find(w[1]);
      double v;
      if (!o.alive() || !o.record().slider) return "no slider " + w[1];
      if (!toDouble(w[2], v)) return "not a number: " + w[2];
      host_.engine().moveSlider(o.id(), static_cast<float>(v));
      host_.frames(1);
      return "";
    }
    if (cmd == "back") {
      host_.device().pressBack();
      host_.frames(1);
      return "";
    }
    if (cmd == "wait") {
      need(2);
      double s;
      if (!toDouble(w[1], s) || s < 0) return "not a duration: " + w[1];
      host_.wait(s);
      return "";
    }
    if (cmd == "frames") {
      need(2);
      double n;
      if (!toDouble(w[1], n) || n < 0) return "not a count: " + w[1];
      host_.frames(static_cast<int>(n));
      return "";
    }
    if (cmd == "scene") {
      need(2);
      return host_.engine().loadScene(w[1]) ? "" : "scene " + w[1] + " did not load";
    }
    if (cmd == "expect") return expect(line, w);
    return "unknown command " + cmd;
  }

 private:
  std::string expect(const std::string& line, const std::vector<std::string>& w) {
    if (w.size() < 2) return "expect what?";
    const std::string& what = w[1];
    auto need = [&](std::size_t n) {
      if (w.size() < n) throw std::runtime_error("too few words");
    };
    if (what == "scene") {
      need(3);
      std::string have = host_.engine().activeScene();
      return have == w[2] ? "" : "scene is " + have;
    }
    if (what == "setting") {
      need(4);
      int want = std::stoi(w[3]);
      int have = host_.settings().get(w[2]);
      return have == want ? "" : w[2] + " is " + std::to_string(have);
    }
    if (what == "missing") {
      need(3);
      return host_.find(w[2]).alive() ? w[2] + " exists" : "";
    }
    platform::Obj o;
    if (what == "active" || what == "position" || what == "text") {
      need(3);
      o = host_.find(w[2]);
      if (!o.alive()) return "no object " + w[2];
    }
    if (what == "active") {
      need(4);
      bool want = w[3] == "true";
      bool have = o.activeInHierarchy();
      return have == want ? "" : w[2] + " is " + (have ? "active" : "inactive");
    }
    if (what == "position") {
      need(5);
      double x, y, z = 0;
      if (!toDouble(w[3], x) || !toDouble(w[4], y) || (w.size() > 5 && !toDouble(w[5], z)))
        return "not a position";
      platform::Vec3 p = o.localPosition();
      bool same = std::abs(p.x - x) < 0.01 && std::abs(p.y - y) < 0.01 && std::abs(p.z - z) < 0.01;
      std::ostringstream s;
      s << w[2] << " is at " << p.x << " " << p.y << " " << p.z;
      return same ? "" : s.str();
    }
    if (what == "text") {
      std::string want = restAfter(line, 3);
      if (want.size() >= 2 && want.front() == '"' && want.back() == '"') want = want.substr(1, want.size() - 2);
      std::string have = o.text().text;
      return have == want ? "" : w[2] + " reads \"" + have + "\"";
    }
    if (what == "sounds") {
      std::vector<std::string> want(w.begin() + 2, w.end());
      std::vector<std::string> all = host_.audio().played();
      if (all.size() < want.size()) return "only " + std::to_string(all.size()) + " sounds played";
      std::vector<std::string> have(all.end() - static_cast<long>(want.size()), all.end());
      if (have == want) return "";
      std::string s = "last sounds:";
      for (const auto& h : have) s += " " + h;
      return s;
    }
    if (what == "opened") {
      need(3);
      const auto& urls = host_.device().openedUrls();
      if (urls.empty()) return "no link opened";
      return urls.back() == w[2] ? "" : "last link " + urls.back();
    }
    return "unknown expectation " + what;
  }

  HeadlessHost& host_;
};

}  // namespace

ReplayResult runReplay(HeadlessHost& host, std::istream& script, std::ostream& transcript,
                       bool strict) {
  ReplayResult result;
  Runner runner(host);
  std::string line;
  int number = 0;
  while (std::getline(script, line)) {
    ++number;
    if (std::size_t hash = line.find('#'); hash != std::string::npos && line.find('"') == std::string::npos)
      line.resize(hash);
    if (words(line).empty()) continue;
    std::size_t errorsBefore = platform::log::errorCount();
    bool isExpectation = false;
    std::string why;
    try {
      why = runner.run(line, isExpectation);
    } catch (const std::exception& e) {
      why = std::string("cannot read this line: ") + e.what();
    }
    if (why.empty() && strict && platform::log::errorCount() != errorsBefore)
      why = "an engine error was logged";
    std::string shown = line.substr(line.find_first_not_of(" \t"));
    transcript << "[" << number << "] " << shown;
    if (why.empty()) {
      transcript << (isExpectation ? "  ok" : "") << "\n";
      if (isExpectation) ++result.passed;
    } else {
      transcript << "  FAILED: " << why << "\n";
      ++result.failed;
    }
  }
  transcript << result.passed << " passed, " << result.failed << " failed\n";
  return result;
}

}  // namespace engine
