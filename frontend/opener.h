#pragma once
// Links handed to the desktop's opener program (xdg-open). It is looked for on PATH before
// anything starts, so a missing one is known at once; a running one is watched without
// waiting for it, and its exit status says whether it could open the link.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace frontend {

class DesktopOpener {
 public:
  explicit DesktopOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
  ~DesktopOpener();
  DesktopOpener(const DesktopOpener&) = delete;
  DesktopOpener& operator=(const DesktopOpener&) = delete;

  // The first executable file named PROGRAM in the ':'-separated folders, or empty.
  static std::filesystem::path find(std::string_view program, std::string_view folders);

  // Starts the opener on TARGET, which it gets as its one argument (no shell sees it).
  // False when there is no opener on PATH or it cannot be started.
  bool open(const std::string& target);
  // The targets whose opener has ended without opening them since the last call. Never waits.
  std::vector<std::string> failures();
  bool running() const { return !children_.empty(); }

 private:
  struct Child {
    pid_t pid;
    std::string target;
  };
  std::string program_;
  std::vector<Child> children_;
};

}  // namespace frontend
