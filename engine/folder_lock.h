#pragma once
// One copy of the game per data folder. Two copies saving into one folder would each replace
// or cut what the other saved, so a copy holds an advisory lock on a file beside the
// settings for as long as it runs; the lock goes with the process, however it ends.
#include <filesystem>
#include <string>

namespace engine {

class DataFolderLock {
 public:
  enum class State {
    Held,      // this copy may save here
    InUse,     // another copy holds the folder
    Unlocked,  // no lock could be taken (a read-only folder, a file system without locks)
  };

  // Locks the folder of `settingsFile`, making the folder when it is missing. Never blocks.
  static DataFolderLock take(const std::filesystem::path& settingsFile);

  DataFolderLock(DataFolderLock&& other) noexcept;
  DataFolderLock& operator=(DataFolderLock&&) = delete;
  DataFolderLock(const DataFolderLock&) = delete;
  ~DataFolderLock();

  State state() const { return state_; }
  // Unless held: one line that says why, naming the folder.
  const std::string& why() const { return why_; }

  // The lock file beside the settings file.
  static std::filesystem::path lockFile(const std::filesystem::path& settingsFile);

 private:
  DataFolderLock(State state, int fd, std::string why) : state_(state), fd_(fd), why_(std::move(why)) {}
  State state_;
  int fd_;
  std::string why_;
};

}  // namespace engine
