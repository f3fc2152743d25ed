/*
 * Runs the link opener as a child process and judges it by its exit status without waiting. open()
 * looks the program up anew on each call, spawns it and records its pid and target; failures()
 * polls those children, drops the ended ones and returns the targets that went wrong. Children
 * leave the list only through failures(), so running() stays true until a call to it has noticed
 * the end.
 */
#include "frontend/opener.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "engine/durable_file.h"
#include "platform/log.h"

extern char** environ;

namespace frontend {

namespace log = platform::log;

namespace {

// The folders a program is looked for in: PATH, else the system's default list.
std::string searchPath() {
  if (const char* path = std::getenv("PATH")) return path;
  // With no buffer, confstr only returns the size needed, terminating zero included, or 0 when
  // there is no value.
  std::string fallback(::confstr(_CS_PATH, nullptr, 0), '\0');
  if (!fallback.empty()) {
    ::confstr(_CS_PATH, fallback.data(), fallback.size());
    fallback.pop_back();  // the terminating zero
  }
  return fallback;
}

}  // namespace

std::filesystem::path DesktopOpener::find(std::string_view program, std::string_view folders) {
  while (true) {
    // "/a::/b" tries /a, skips the empty entry and then tries /b; without a further colon the
    // folder just tried was the last.
    const std::size_t colon = folders.find(':');
    const std::string_view folder = folders.substr(0, colon);
    if (!folder.empty()) {
      std::filesystem::path candidate = std::filesystem::path(folder) / program;
      struct stat st {};
      if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
          ::access(candidate.c_str(), X_OK) == 0)
        return candidate;
    }
    if (colon == std::string_view::npos) return {};
    folders.remove_prefix(colon + 1);
  }
}

bool DesktopOpener::open(const std::string& target) {
  const std::filesystem::path program = find(program_, searchPath());
  if (program.empty()) {
    log::warning("opener: no ", program_, " on PATH to open ", target);
    return false;
  }
  // The argument array takes writable char pointers, hence the local copies.
  std::string name = program.string(), argument = target;
  char* argv[] = {name.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // posix_spawn returns its error number, so errno is not consulted here.
  if (int error = ::posix_spawn(&pid, name.c_str(), nullptr, nullptr, argv, environ); error != 0) {
    log::warning("opener: cannot start ", name, ": ", engine::errnoText(error));
    return false;
  }
  children_.push_back({pid, target});
  return true;
}

std::vector<std::string> DesktopOpener::failures() {
  std::vector<std::string> failed;
  std::erase_if(children_, [&](const Child& c) {
    int status = 0;
    const pid_t done = ::waitpid(c.pid, &status, WNOHANG);
    // Zero means still running; an interrupted call keeps the child for the next poll.
    if (done == 0 || (done < 0 && errno == EINTR)) return false;
    if (done < 0) return true;  // reaped elsewhere: nothing more to learn
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    if (WIFEXITED(status))
      log::warning("opener: ", program_, " could not open ", c.target, " (exit status ",
                   WEXITSTATUS(status), ")");
    else
      log::warning("opener: ", program_, " ended by signal ", WTERMSIG(status), " opening ",
                   c.target);
    failed.push_back(c.target);
    return true;
  });
  return failed;
}

// An opener still running is left to finish; the system reaps it once the game has gone.
DesktopOpener::~DesktopOpener() { failures(); }

}  // namespace frontend
