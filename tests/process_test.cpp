// The executable on a real data folder, run as a player runs it: a start past the splash
// keeps what is on disk, and a second copy on the same folder is turned away without writing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/flag_store.h"
#include "engine/folder_lock.h"
#include "engine/settings_store.h"
#include "support.h"

using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

fs::path replay(const std::string& name) { return fs::path(ESCAPE_REPLAY_DIR) / name; }

std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The game started with these arguments, its output going to files in `logs`.
class Game {
 public:
  Game(const fs::path& logs, const std::vector<std::string>& args) : out_(logs / "out"), err_(logs / "err") {
    std::vector<char*> argv{const_cast<char*>(ESCAPE_PACK_EXE)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // No display: a copy that got as far as its window would say so and exit with status 3.
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
      if (std::string_view(*e).rfind("DISPLAY=", 0) != 0 && std::string_view(*e).rfind("WAYLAND_DISPLAY=", 0) != 0)
        env.push_back(*e);
    env.push_back(nullptr);
    if (posix_spawn(&pid_, ESCAPE_PACK_EXE, &files, nullptr, argv.data(), env.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&files);
  }
  ~Game() {
    if (pid_ > 0) stop();
  }

  // Waits for the end; its exit status, -1 when it did not exit by itself. One still running
  // after a minute is killed: every run here ends in moments, unless something is wrong.
  int wait() {
    if (pid_ <= 0) return -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    pid_t done = 0;
    while ((done = ::waitpid(pid_, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (done == 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
    }
    pid_ = -1;
    return done == 0 || !WIFEXITED(status) ? -1 : WEXITSTATUS(status);
  }
  // Asks it to quit, as closing it would, and waits.
  int stop() {
    if (pid_ > 0) ::kill(pid_, SIGTERM);
    return wait();
  }
  bool started() const { return pid_ > 0; }
  std::string out() const { return readAll(out_); }
  std::string err() const { return readAll(err_); }

 private:
  fs::path out_, err_;
  pid_t pid_ = -1;
};

// Runs the game to its end.
struct Ran {
  int status;
  std::string out, err;
};
Ran run(const fs::path& logs, const std::vector<std::string>& args) {
  Game game(logs, args);
  const int status = game.wait();
  return {status, game.out(), game.err()};
}

std::map<std::string, std::int32_t> onDisk(const fs::path& data) {
  return engine::SettingsFile(data / "settings.txt").load().values;
}

// Room 2's play-through from its button on the game-select screen on.
std::string room2FromGameSelect() {
  const std::string whole = readAll(replay("room02.replay"));
  const std::size_t from = whole.find("tap Home/RoomButtons/Room02\n");
  return from == std::string::npos ? "" : whole.substr(from);
}

// The splash is where the global store used to be read, so a start anywhere else left it
// empty and the next global save wrote that over the player's marks.
TEST(StartScene, AStartPastTheSplashShowsAndKeepsWhatIsOnDisk) {
  TempDir dir;
  const fs::path data = dir.path() / "data";
  const std::string key0 = core::globalSaveKey(core::ConsentDoneFlag);
  const std::string key2 = core::globalSaveKey(core::roomClearedFlag(2));
  const std::string key3 = core::globalSaveKey(core::roomClearedFlag(3));
  Ran first = run(dir.path(), {"--data-dir", data.string(), "--scene", "splash", "--replay",
                               replay("room02.replay").string(), "--replay", replay("room03.replay").string()});
  ASSERT_EQ(first.status, 0) << first.out << first.err;
  auto before = onDisk(data);
  ASSERT_EQ(before[key0], 1);
  ASSERT_EQ(before[key2], 1);
  ASSERT_EQ(before[key3], 1);

  const std::string body = room2FromGameSelect();
  ASSERT_FALSE(body.empty());
  std::ofstream(dir.path() / "again.replay") << "expect scene game\n"
                                                "expect active Home/RoomButtons/Room02/Clear true\n"
                                                "expect active Home/RoomButtons/Room03/Clear true\n"
                                             << body;
  Ran again = run(dir.path(), {"--data-dir", data.string(), "--scene", "game", "--strict", "--replay",
                               (dir.path() / "again.replay").string()});
  EXPECT_EQ(again.status, 0) << again.out << again.err;
  auto after = onDisk(data);
  EXPECT_EQ(after[key0], 1) << "the consent";
  EXPECT_EQ(after[key2], 1);
  EXPECT_EQ(after[key3], 1) << "room 3's mark";
}

// Every entry of the folder: its kind, bytes and modification time.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
  std::map<std::string, std::string> out;
  for (const auto& entry : fs::directory_iterator(folder)) {
    struct stat st {};
    ::lstat(entry.path().c_str(), &st);
    out[entry.path().filename().string()] = std::to_string(st.st_mode) + " " + std::to_string(st.st_mtim.tv_sec) +
                                            "." + std::to_string(st.st_mtim.tv_nsec) + " " + readAll(entry.path());
  }
  return out;
}

// Whether some process holds the folder's lock now.
bool lockHeld(const fs::path& settingsFile) {
  const int fd = ::open(engine::DataFolderLock::lockFile(settingsFile).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  return held;
}

TEST(DataFolder, ASecondCopyIsToldInOneLineAndWritesNothing) {
  TempDir dir;
  const fs::path data = dir.path() / "data";
  const fs::path logs = dir.path() / "logs";
  fs::create_directories(logs / "first");
  Ran played = run(logs, {"--data-dir", data.string(), "--scene", "splash", "--replay", replay("room02.replay").string()});
  ASSERT_EQ(played.status, 0) << played.out << played.err;
  // Folded now, so the first copy's start has nothing to write.
  engine::StoredSettings(data / "settings.txt");

  Game first(logs / "first", {"--data-dir", data.string(), "--scene", "game", "--headless"});
  ASSERT_TRUE(first.started());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!lockHeld(data / "settings.txt") && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(lockHeld(data / "settings.txt")) << first.err();
  const auto before = snapshot(data);

  // Room 3 is not cleared yet: its escape would save.
  const std::vector<std::string> seconds[] = {
      {"--data-dir", data.string(), "--scene", "game", "--replay", replay("room03.replay").string()},
      {"--data-dir", data.string(), "--scene", "game", "--headless"},
      {"--data-dir", data.string(), "--scene", "game"},
  };
  for (const auto& args : seconds) {
    SCOPED_TRACE(args.back());
    const Ran second = run(logs, args);
    EXPECT_EQ(second.status, 4);
    EXPECT_EQ(second.out, "");
    EXPECT_EQ(second.err, "escape-pack: the data folder " + data.string() +
                              " is in use by another copy of the game; close that one first, or give this one "
                              "another --data-dir\n");
    EXPECT_EQ(snapshot(data), before);
  }

  EXPECT_EQ(first.stop(), 0) << first.err();
  const Ran after = run(logs, seconds[0]);
  EXPECT_EQ(after.status, 0) << "the folder is free once the first copy has gone\n" << after.out << after.err;
  EXPECT_EQ(onDisk(data)[core::globalSaveKey(core::roomClearedFlag(3))], 1);
}

}  // namespace
