/*
 * Routes each line to the innermost live LogCapture, or to stderr when there is none, under one
 * mutex that also guards the captured lines. Captures form a stack through previous_, so they must
 * be destroyed in reverse order of creation. Errors are counted apart from this routing.
 */
#include "platform/log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace platform {
namespace {
std::mutex& logMutex() {
  static std::mutex m;
  return m;
}
LogCapture* currentCapture = nullptr;
std::atomic<std::size_t> errors{0};
}  // namespace

const char* levelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

namespace log {
void write(LogLevel level, std::string_view text) {
  // Counted before the routing, so captured errors count too; being atomic, it needs no lock.
  if (level == LogLevel::Error) ++errors;
  std::lock_guard lock(logMutex());
  if (currentCapture) {
    currentCapture->add({level, std::string(text)});
    return;
  }
  if (level < LogLevel::Info) return;  // debug lines only for a test that captures them
  // A string_view need not end in a null character, so the precision bounds what is printed.
  std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(text.size()), text.data());
}
std::size_t errorCount() { return errors.load(); }
}  // namespace log

LogCapture::LogCapture() {
  std::lock_guard lock(logMutex());
  previous_ = currentCapture;
  currentCapture = this;
}

LogCapture::~LogCapture() {
  std::lock_guard lock(logMutex());
  currentCapture = previous_;
}

// Takes no lock: write calls it with the mutex held, and locking that again would deadlock.
void LogCapture::add(LogLine line) { lines_.push_back(std::move(line)); }

std::vector<LogLine> LogCapture::lines() const {
  std::lock_guard lock(logMutex());
  return lines_;
}

std::vector<std::string> LogCapture::errors() const {
  std::lock_guard lock(logMutex());
  std::vector<std::string> out;
  for (const auto& l : lines_)
    if (l.level == LogLevel::Error) out.push_back(l.text);
  return out;
}

bool LogCapture::contains(std::string_view fragment) const {
  std::lock_guard lock(logMutex());
  for (const auto& l : lines_)
    if (l.text.find(fragment) != std::string::npos) return true;
  return false;
}

void LogCapture::clear() {
  std::lock_guard lock(logMutex());
  lines_.clear();
}

}  // namespace platform
