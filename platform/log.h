#pragma once
// Thread-safe log with levels. Goes to stderr, from Info up, unless a test captures it.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Debug, Info, Warning, Error };

const char* levelName(LogLevel level);

struct LogLine {
  LogLevel level;
  std::string text;
};

namespace log {

void write(LogLevel level, std::string_view text);

// Joins any streamable values into one line.
template <class... Parts>
std::string cat(const Parts&... parts) {
  std::ostringstream out;
  (out << ... << parts);
  return out.str();
}

template <class... Parts> void debug(const Parts&... p) { write(LogLevel::Debug, cat(p...)); }
template <class... Parts> void info(const Parts&... p) { write(LogLevel::Info, cat(p...)); }
template <class... Parts> void warning(const Parts&... p) { write(LogLevel::Warning, cat(p...)); }
template <class... Parts> void error(const Parts&... p) { write(LogLevel::Error, cat(p...)); }

// Number of error lines written since start (the replay runner's --strict reads it).
std::size_t errorCount();

}  // namespace log

// While alive, every line goes into this object instead of stderr (nesting: innermost wins).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> lines() const;
  std::vector<std::string> errors() const;
  bool contains(std::string_view fragment) const;
  void clear();

 private:
  friend void log::write(LogLevel, std::string_view);
  void add(LogLine line);
  LogCapture* previous_;
  mutable std::vector<LogLine> lines_;
};

}  // namespace platform
