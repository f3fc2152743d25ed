/*
 * Checks that saved settings survive damage, failed writes and killed processes, then covers the
 * cache folder for pictures and the notices a player reads. Tests enter at two levels:
 * SettingsFile loads and commits directly, while StoredSettings holds values in memory, turns
 * dirty on a change and writes on commit. A first save writes the whole file, later ones append to
 * a journal beside it, and a store folds that journal into the file at start or past a size. The
 * damage tests plant bytes in a TempDir, start a LogCapture before the store, since loading is
 * what logs, then compare values, log lines and bytes.
 */
#include "engine/settings_store.h"
#include "engine/notices.h"
#include "engine/share.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/game_types.h"
#include "core/flag_store.h"
#include "engine/headless.h"
#include "mutation.h"
#include "platform/log.h"

namespace {
namespace fs = std::filesystem;
using Values = std::map<std::string, std::int32_t>;
using engine::SettingsFile;
using engine::StoredSettings;

// A fresh folder that lives as long as the object. Declare it before the stores, guards and paths
// that use it, so that it is destroyed after them.
class TempDir {
 public:
  explicit TempDir(const fs::path& base = ::testing::TempDir()) {
    std::string pattern = (base / "settings-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs the writable buffer of
    // `pattern`; after the call the same string holds the real folder name.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    // The error code overload keeps a failed removal from throwing out of a destructor, which
    // would end the whole test program.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  // A copy would name the same folder, and the first of the two to be destroyed would delete it
  // under the other.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }
  fs::path operator/(const char* name) const { return path_ / name; }

 private:
  fs::path path_;
};

// Replaces whatever the file held. The ASSERT returns from this helper only: the calling test is
// marked failed but runs on.
void writeBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << path;
}

std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Lets a test count the warnings apart from the total, so that one check says there is one warning
// and another says nothing else was logged.
std::vector<std::string> linesAt(const platform::LogCapture& capture, platform::LogLevel level) {
  std::vector<std::string> out;
  for (const auto& line : capture.lines())
    if (line.level == level) out.push_back(line.text);
  return out;
}

std::string hex16(std::uint64_t v) {
  // Sixteen hex digits and the terminator. The zero padding matters: a checksum line has a fixed
  // width, so a sum of 0xab must come out as fourteen zeros and "ab".
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

// Closes a hand-made body with a matching checksum, so that a test can present contents that are
// wrong for some other reason. The sum covers the body up to and including its last line end, but
// not the checksum line itself.
std::string withChecksum(const std::string& body) {
  return body + "checksum " + hex16(engine::fnv1a64(body)) + "\n";
}

// Replaces the first occurrence. A missing `from` is reported as a failure, because a damage case
// that changed nothing would otherwise pass for the wrong reason. It is an EXPECT because gtest's
// ASSERT macros cannot be used in a function that returns a value.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Searching backwards from position 0 can match at position 0 alone, which makes rfind a
// starts-with test. Folders and links count as well as files, since the entry type is not looked
// at.
std::vector<fs::path> filesStartingWith(const fs::path& dir, const std::string& prefix) {
  std::vector<fs::path> out;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().rfind(prefix, 0) == 0) out.push_back(entry.path());
  return out;
}

// Temporary files of saves that are still lying about, beside `path`.
std::vector<fs::path> leftoverTemps(const fs::path& path) {
  std::vector<fs::path> out;
  // Takes the prefix from SettingsFile, so the check follows the names that saves really use.
  // Folders are left out because a save does not remove them; a link to a folder still counts, as
  // symlink_status looks at the link itself.
  for (const fs::path& p : filesStartingWith(path.parent_path(), SettingsFile(path).tempPrefix()))
    if (!fs::is_directory(fs::symlink_status(p))) out.push_back(p);
  return out;
}

// Pins the checksum to known FNV-1a results. If the function changed, files written earlier would
// stop matching their own checksum and be set aside as damaged.
TEST(SettingsChecksum, MatchesPublishedFnv1a64Vectors) {
  EXPECT_EQ(engine::fnv1a64(""), 0xcbf29ce484222325ull);
  EXPECT_EQ(engine::fnv1a64("a"), 0xaf63dc4c8601ec8cull);
  EXPECT_EQ(engine::fnv1a64("foobar"), 0x85944171f73967e8ull);
}

// The order is that of std::map on the raw bytes: "a" comes before "a.c" because it is a prefix,
// and "b" follows both although it was given first. An empty map still gives a header and a
// checksum, so an empty save is told apart from an empty file.
TEST(SettingsFormat, IsSortedReadableTextWithTrailingChecksum) {
  const std::string text = engine::formatSettings({{"b", -2}, {"a", 1}, {"a.c", 30}});
  const std::string body = "escape-pack settings 1\na 1\na.c 30\nb -2\n";
  EXPECT_EQ(text, body + "checksum " + hex16(engine::fnv1a64(body)) + "\n");
  EXPECT_EQ(engine::formatSettings({}), withChecksum("escape-pack settings 1\n"));
}

// A key ends at the blank and a line at the line end, so neither may stand inside a key. The
// length limit is tested on both sides, 200 accepted and 201 refused, and the two bytes of a UTF-8
// letter show that non-ASCII is refused too.
TEST(SettingsKeys, AcceptsOnlySafeCharactersAndLengths) {
  EXPECT_TRUE(engine::isValidSettingsKey("a"));
  EXPECT_TRUE(engine::isValidSettingsKey("Audio.music-volume_2"));
  EXPECT_TRUE(engine::isValidSettingsKey(std::string(200, 'k')));
  // The key with a NUL is built with an explicit length; from a plain literal it would stop at the
  // NUL and become the valid key "nul".
  const std::vector<std::string> bad = {
      "", std::string(201, 'k'), "has space", "line\nbreak", "tab\tkey", "eq=sign", "slash/key",
      "u\xc3\xbc", std::string("nul\0x", 5), "cr\r",
  };
  for (const auto& key : bad) EXPECT_FALSE(engine::isValidSettingsKey(key)) << key;
}

TEST(SettingsStore, RoundTripsEveryValueThroughTheFile) {
  TempDir dir;
  const fs::path path = dir / "settings.txt";
  // The edges of the format: both ends of the 32-bit range, a zero that must be stored and not
  // dropped, a key of the full 200 characters, and a key named "checksum", whose line "checksum 5"
  // must not be taken for the closing line.
  const Values expected = {
      {"audio.music", 7},        {"best-time_1", -1},   {"checksum", 5}, {"max", INT32_MAX},
      {"min", INT32_MIN},        {"zero", 0},           {std::string(200, 'k'), 42},
  };
  {
    // The inner scope ends the first store and its capture before the file is read back, so the
    // second half depends on the disk and not on memory.
    platform::LogCapture capture;
    StoredSettings s(path);
    EXPECT_TRUE(s.values().empty());
    for (const auto& [key, value] : expected) s.set(key, value);
    EXPECT_TRUE(s.dirty());
    EXPECT_TRUE(s.commitIfDirty());
    EXPECT_FALSE(s.dirty());
    EXPECT_TRUE(capture.lines().empty());
  }
  EXPECT_EQ(readBytes(path), engine::formatSettings(expected));
  // Besides leftovers of the save this rules out a journal: a first save into an empty folder goes
  // to the file itself.
  EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(dir.path()), {}), std::vector<fs::path>{path})
      << "nothing but the file is left";
  // The process mask can be read only by setting it, so it is set to 0 and put back at once. With
  // a mask of 022 the file must come out as 0644, with 077 as 0600.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(fs::status(path).permissions(), static_cast<fs::perms>(0644 & ~mask));

  platform::LogCapture capture;
  StoredSettings again(path);
  EXPECT_EQ(again.values(), expected);
  EXPECT_FALSE(again.dirty());
  EXPECT_FALSE(again.setAside().has_value());
  for (const auto& [key, value] : expected) {
    EXPECT_TRUE(again.has(key)) << key;
    EXPECT_EQ(again.get(key), value) << key;
  }
  EXPECT_TRUE(capture.lines().empty());
}

// Reading must not create the key: after get() the key is still absent, both in an empty store and
// in one that holds something else. has() is what tells a stored 0 from a missing key.
TEST(SettingsStore, MissingKeyReadsZero) {
  StoredSettings s;
  EXPECT_EQ(s.get("never.set"), 0);
  EXPECT_FALSE(s.has("never.set"));
  s.set("other", 3);
  EXPECT_EQ(s.get("never.set"), 0);
  EXPECT_FALSE(s.has("never.set"));
}

// A first start is not a fault: no warning, nothing set aside, and nothing created in the folder
// until something is saved.
TEST(SettingsStore, MissingFileIsEmptyAndSilent) {
  TempDir dir;
  platform::LogCapture capture;
  SettingsFile file(dir / "settings.txt");
  SettingsFile::Loaded loaded = file.load();
  EXPECT_TRUE(loaded.values.empty());
  EXPECT_FALSE(loaded.setAside.has_value());
  EXPECT_EQ(loaded.problem, "");
  StoredSettings s(dir / "settings.txt");
  EXPECT_FALSE(s.dirty());
  EXPECT_TRUE(capture.lines().empty());
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(SettingsStore, WritingTheSameValueDoesNotMakeItDirty) {
  TempDir dir;
  const fs::path path = dir / "settings.txt";
  ASSERT_TRUE(SettingsFile(path).commit({{"volume", 3}}));
  StoredSettings s(path);
  // With the file gone, any write by the commit below would be visible.
  fs::remove(path);
  s.set("volume", 3);
  EXPECT_FALSE(s.dirty());
  // With nothing to write a commit counts as a success. Callers can therefore ask on each frame
  // and treat false as a real failure.
  EXPECT_TRUE(s.commitIfDirty());
  EXPECT_FALSE(fs::exists(path));

  s.set("volume", 4);
  EXPECT_TRUE(s.dirty());
  EXPECT_TRUE(s.commitIfDirty());
  EXPECT_FALSE(s.dirty());
  s.set("volume", 4);
  EXPECT_FALSE(s.dirty());
  EXPECT_EQ(SettingsFile(path).load().values, (Values{{"volume", 4}}));

  s.set("fresh", 0);  // a new key is a change even when it equals the missing-key default
  EXPECT_TRUE(s.dirty());
}

// A store without a path keeps the same contract as one with a file: a change makes it dirty, and
// a commit succeeds and clears that. Code above it needs no special case. A default-made store and
// one given an empty path must behave alike.
TEST(SettingsStore, MemoryOnlyNeverTouchesDisk) {
  StoredSettings byDefault;
  StoredSettings byEmptyPath{fs::path()};
  for (StoredSettings* s : {&byDefault, &byEmptyPath}) {
    s->set("volume", 5);
    EXPECT_TRUE(s->dirty());
    EXPECT_TRUE(s->commitIfDirty());
    EXPECT_FALSE(s->dirty());
    EXPECT_EQ(s->get("volume"), 5);
    EXPECT_FALSE(s->setAside().has_value());
  }
}

// Keys are checked at both levels. The store drops the key with one error and stays unchanged and
// not dirty; the file layer turns down the whole commit, so the valid change of volume from 3 to 4
// in the same map is not written either.
TEST(SettingsStore, RefusesKeysThatCouldBreakTheFile) {
  TempDir dir;
  const fs::path path = dir / "settings.txt";
  ASSERT_TRUE(SettingsFile(path).commit({{"volume", 3}}));
  const std::string before = readBytes(path);
  // The third kind is the dangerous one: written as it stands, "line\nbreak 5\nchecksum 0" would
  // add lines of its own to the file, among them a false checksum line.
  const std::vector<std::string> bad = {
      "", std::string(201, 'k'), "two words", "line\nbreak 5\nchecksum 0", "eq=sign", std::string("n\0ul", 4),
  };
  for (const auto& key : bad) {
    SCOPED_TRACE(key);
    platform::LogCapture capture;
    StoredSettings s(path);
    s.set(key, 9);
    EXPECT_FALSE(s.has(key));
    EXPECT_FALSE(s.dirty());
    EXPECT_EQ(s.values(), (Values{{"volume", 3}}));
    EXPECT_EQ(capture.errors().size(), 1u);

    // Drops the error logged by set(), so that the count below covers the commit alone.
    capture.clear();
    EXPECT_FALSE(SettingsFile(path).commit({{"volume", 4}, {key, 1}}));
    ASSERT_EQ(capture.errors().size(), 1u);
    EXPECT_NE(capture.errors()[0].find(path.string()), std::string::npos);
    EXPECT_EQ(readBytes(path), before);
  }
}

TEST(SettingsStore, CommitCreatesMissingFolders) {
  TempDir dir;
  const fs::path path = dir.path() / "a" / "b" / "settings.txt";
  StoredSettings s(path);
  s.set("volume", 2);
  EXPECT_TRUE(s.commitIfDirty());
  EXPECT_EQ(SettingsFile(path).load().values, (Values{{"volume", 2}}));
}

// One way to spoil a good file, and what must come of it. `damage` gets the good bytes and returns
// the bad ones; `kept` is what can still be read from them.
struct DamageCase {
  const char* name;
  std::function<std::string(const std::string& good)> damage;
  Values kept;
  const char* problem;  // fragment of the reason given
};

// Formats to 75 bytes: 23 for the header line, 8, 8 and 10 for the three values, and 26 for the
// checksum line. The cases below find their places by searching this text, so a change of keys or
// values must be carried into them.
const Values kGood = {{"alpha", 1}, {"beta", -2}, {"gamma", 345}};

std::vector<DamageCase> damageCases() {
  const Values all = kGood;
  return {
      {"truncated mid-number",
       [](const std::string& g) { return g.substr(0, g.find("gamma 34") + 8); },
       {{"alpha", 1}, {"beta", -2}}, "truncated"},
      {"truncated before the checksum",
       [](const std::string& g) { return g.substr(0, g.find("checksum")); }, all, "no checksum"},
      {"truncated inside the checksum",
       [](const std::string& g) { return g.substr(0, g.size() - 5); }, all, "truncated"},
      {"wrong checksum",
       [](const std::string& g) {
         std::string d = g;
         // The last byte is the line end, so size() - 2 is the last hex digit. A '0' becomes '1'
         // and everything else becomes '0', which guarantees a different digit whatever the
         // checksum is.
         d[d.size() - 2] = d[d.size() - 2] == '0' ? '1' : '0';
         return d;
       },
       all, "checksum does not match"},
      {"value edited by hand",
       [](const std::string& g) { return replaced(g, "beta -2\n", "beta 7\n"); },
       {{"alpha", 1}, {"beta", 7}, {"gamma", 345}}, "checksum does not match"},
      {"key added by hand",
       [](const std::string& g) { return replaced(g, "gamma 345\n", "gamma 345\nzeta 9\n"); },
       {{"alpha", 1}, {"beta", -2}, {"gamma", 345}, {"zeta", 9}}, "checksum does not match"},
      {"newer version header",
       [](const std::string& g) {
         // Cuts off the old checksum and computes a new one over the changed body. The version is
         // then the one thing wrong with the file, and the reason given has to be the header, not
         // the checksum.
         return withChecksum(replaced(g.substr(0, g.find("checksum")), "settings 1", "settings 2"));
       },
       all, "unsupported header"},
      {"header deleted",
       [](const std::string& g) { return g.substr(g.find('\n') + 1); }, all, "not the settings header"},
      {"garbage bytes",
       [](const std::string&) { return std::string("\x7f" "ELF\x02\x01\x00\x00\xff\xfe garbage\n\x13\x37", 20); },
       {}, "not the settings header"},
      {"garbage line in the middle",
       [](const std::string& g) { return replaced(g, "beta -2\n", std::string("be\0ta\xff -2\n", 10)); },
       {{"alpha", 1}, {"gamma", 345}}, "line 3 is not 'key value'"},
      {"number out of range",
       [](const std::string& g) { return replaced(g, "beta -2\n", "beta 2147483648\n"); },
       {{"alpha", 1}, {"gamma", 345}}, "line 3 is not 'key value'"},
      {"empty file", [](const std::string&) { return std::string(); }, {}, "empty"},
      {"text after the checksum",
       [](const std::string& g) { return g + "delta 4\n"; },
       {{"alpha", 1}, {"beta", -2}, {"delta", 4}, {"gamma", 345}}, "after the checksum"},
      {"saved with CRLF line ends",
       [](const std::string& g) {
         std::string d;
         // Each "\n" becomes "\r\n", as an editor might save it. The values are expected to
         // survive, so the extra CR must not spoil the numbers, although the file as a whole is
         // refused for its header.
         for (char c : g) d += c == '\n' ? std::string("\r\n") : std::string(1, c);
         return d;
       },
       all, "header"},
      {"repeated key under a valid checksum",
       [](const std::string&) { return withChecksum("escape-pack settings 1\nalpha 1\nalpha 5\n"); },
       {{"alpha", 5}}, "out of order or repeated"},
  };
}

// Runs each case twice against one folder, first through SettingsFile and then through
// StoredSettings. The first copy is left in place on purpose, so the second round also proves that
// two copies get different names.
TEST(SettingsStore, DamagedFilesAreSetAsideKeepingReadableLines) {
  const std::string good = engine::formatSettings(kGood);
  for (const DamageCase& c : damageCases()) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path path = dir / "settings.txt";
    const std::string damaged = c.damage(good);
    // Guards the table: if an edit to kGood made a case change nothing, the file would load as
    // good and the checks below would fail in a confusing way.
    ASSERT_NE(damaged, good);

    // Straight through the file layer: the reason, the new name, and one warning.
    writeBytes(path, damaged);
    {
      platform::LogCapture capture;
      SettingsFile::Loaded loaded = SettingsFile(path).load();
      EXPECT_EQ(loaded.values, c.kept);
      EXPECT_NE(loaded.problem.find(c.problem), std::string::npos) << loaded.problem;
      ASSERT_TRUE(loaded.setAside.has_value());
      EXPECT_EQ(loaded.setAside->parent_path(), dir.path());
      EXPECT_EQ(loaded.setAside->filename().string().rfind("settings.txt.damaged-", 0), 0u)
          << *loaded.setAside;
      // The copy must hold the damaged bytes unchanged, and the file must be gone from its old
      // name: setting aside is a move, not a copy followed by a repair.
      EXPECT_EQ(readBytes(*loaded.setAside), damaged);
      EXPECT_FALSE(fs::exists(path));
      const auto warnings = linesAt(capture, platform::LogLevel::Warning);
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_EQ(capture.lines().size(), 1u);
      EXPECT_NE(warnings[0].find(loaded.setAside->string()), std::string::npos) << warnings[0];
      EXPECT_NE(warnings[0].find(loaded.problem), std::string::npos) << warnings[0];
    }

    // The same damage again, through the store: a second, distinct copy, and a clean save.
    writeBytes(path, damaged);
    platform::LogCapture capture;
    StoredSettings s(path);
    EXPECT_EQ(s.values(), c.kept);
    ASSERT_TRUE(s.setAside().has_value());
    EXPECT_EQ(readBytes(*s.setAside()), damaged);
    EXPECT_EQ(filesStartingWith(dir.path(), "settings.txt.damaged-").size(), 2u);
    EXPECT_EQ(linesAt(capture, platform::LogLevel::Warning).size(), 1u);
    // Dirty right after loading, though nothing was set: the old name is empty now and the kept
    // values exist in memory alone. This holds even when nothing could be kept, and the commit
    // then writes a file with no values.
    EXPECT_TRUE(s.dirty());
    EXPECT_TRUE(s.commitIfDirty());
    EXPECT_EQ(readBytes(path), engine::formatSettings(c.kept));

    capture.clear();
    // The last step closes the circle: what was saved after the damage must load without a
    // complaint, otherwise each start would set aside one more file.
    SettingsFile::Loaded reloaded = SettingsFile(path).load();
    EXPECT_EQ(reloaded.problem, "");
    EXPECT_FALSE(reloaded.setAside.has_value());
    EXPECT_EQ(reloaded.values, c.kept);
    EXPECT_TRUE(capture.lines().empty());
  }
}

TEST(SettingsStore, SettingAsideNeverOverwritesAnEarlierCopy) {
  TempDir dir;
  const fs::path path = dir / "settings.txt";
  // Occupy the names for this second and the next two so the counter has to be used.
  std::vector<fs::path> occupied;
  const std::time_t now = std::time(nullptr);
  // Takes three seconds' worth of names because the clock may move on between here and the load.
  // The format must match the one used for set-aside names, date digits, a dash and time digits in
  // local time; if it differed, no name would collide and the test would show nothing.
  for (std::time_t t = now; t < now + 3; ++t) {
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    occupied.push_back(dir.path() / (std::string("settings.txt.damaged-") + stamp));
    writeBytes(occupied.back(), "earlier copy");
  }
  // No header, so the load is bound to refuse this file and look for a free name.
  writeBytes(path, "hand edit\n");
  platform::LogCapture capture;
  SettingsFile::Loaded loaded = SettingsFile(path).load();
  ASSERT_TRUE(loaded.setAside.has_value());
  for (const auto& p : occupied) {
    EXPECT_NE(*loaded.setAside, p);
    EXPECT_EQ(readBytes(p), "earlier copy");
  }
  EXPECT_EQ(readBytes(*loaded.setAside), "hand edit\n");
}

// Values whose file is exactly `bytes` long, in lines as long as keys allow.
Values valuesFilling(std::size_t bytes) {
  // With the limit of 4194304 bytes the header and checksum take 49, leaving 4194255. The loop
  // adds 20660 lines of 203 bytes and leaves 275, which is split into lines of 137 and 138 to land
  // exactly on the target.
  constexpr std::size_t kLongestLine = 200 + 3;  // a longest key, " 0" and the line end
  const std::size_t frame = engine::formatSettings({}).size();
  Values out;
  // `bytes` must be larger than the frame, as the subtraction is unsigned and would wrap to a huge
  // count.
  std::size_t left = bytes - frame;
  auto add = [&](std::size_t line) {
    char index[16];
    // The running number keeps the keys distinct, and its fixed width makes "big." and eight
    // digits twelve characters. The key is then padded with x to fill the line, less 3 for the
    // blank, the 0 and the line end.
    std::snprintf(index, sizeof index, "big.%08zu", out.size());
    std::string key = index;
    key.resize(line - 3, 'x');
    out[key] = 0;
    left -= line;
  };
  while (left > 2 * kLongestLine) add(kLongestLine);
  // The loop stops with more than one line left but no more than two, so the rest is halved.
  // Filling one more full line first could leave a rest of a byte or two, too short to hold a line
  // at all. Halves are at least 102 bytes long, so resize() does not cut into the number.
  if (left > kLongestLine) add(left / 2);
  if (left > 0) add(left);
  EXPECT_EQ(engine::formatSettings(out).size(), bytes);
  return out;
}

// Something other than a plain good file at the save's name, or something odd beside one. The
// journal tests reuse these rows with the journal's path in place of the file's, so `make` must
// build at `path` and not assume its name.
struct PathCase {
  const char* name;
  // Puts something at `path`, inside the empty folder `dir`.
  std::function<void(const fs::path& dir, const fs::path& path)> make;
  const char* problem;  // fragment of the one warning; nullptr: read silently
  Values kept;
  // After the load and one more save: whatever was found is still whole. `setAside` is empty
  // when nothing was set aside.
  std::function<void(const fs::path& dir, const fs::path& setAside)> verify;
  // What the player is told stood there.
  engine::SetAsideCause cause = engine::SetAsideCause::Damaged;
};

// The small helpers return functions that run long after they themselves have returned. They
// therefore capture by value; a captured reference to an argument would dangle.
std::vector<PathCase> pathCases() {
  const std::string good = engine::formatSettings(kGood);
  auto linkTo = [](fs::path target) {
    return [target](const fs::path&, const fs::path& path) { fs::create_symlink(target, path); };
  };
  auto linkKept = [](fs::path target) {
    return [target](const fs::path&, const fs::path& aside) {
      EXPECT_EQ(fs::read_symlink(aside), target) << "the link is moved, not what it leads to";
    };
  };
  // symlink_status looks at the entry itself. Following a link here would report the type of its
  // target and hide that the entry was replaced.
  auto keptAs = [](fs::file_type type) {
    return [type](const fs::path&, const fs::path& aside) { EXPECT_EQ(fs::symlink_status(aside).type(), type); };
  };
  // For rows about things beside the file: the file itself is good, so it has to load silently
  // whatever `extra` puts next to it.
  auto goodFileAnd = [good](std::function<void(const fs::path& path)> extra) {
    return [good, extra](const fs::path&, const fs::path& path) {
      writeBytes(path, good);
      extra(path);
    };
  };
  auto stillThere = [](std::string name) {
    return [name](const fs::path& dir, const fs::path&) {
      EXPECT_TRUE(fs::is_directory(dir / name)) << "a folder that is not ours stays";
    };
  };
  // Asks through symlink_status because plain exists() follows links and would report a dangling
  // one as gone while it still lies there.
  auto gone = [](std::string name) {
    return [name](const fs::path& dir, const fs::path&) {
      EXPECT_FALSE(fs::exists(fs::symlink_status(dir / name))) << "a dead save's leftover goes";
    };
  };
  // Rows with a problem expect one warning and a set-aside copy; rows with nullptr expect a silent
  // load. Neighbours at temporary names are told apart by type: a file or a link there is removed
  // by the next load or save, a folder is left with its contents.
  return {
      {"FIFO",
       [](const fs::path&, const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); },
       "it is a FIFO, not a regular file", {}, keptAs(fs::file_type::fifo), engine::SetAsideCause::Pipe},
      {"folder",
       [](const fs::path&, const fs::path& path) {
         // Creates the folder at the save's own name with something inside, so that the check can
         // tell moving it whole from emptying or deleting it.
         fs::create_directories(path / "inside");
         writeBytes(path / "inside" / "note", "kept");
       },
       "it is a folder, not a regular file", {},
       [](const fs::path&, const fs::path& aside) { EXPECT_EQ(readBytes(aside / "inside" / "note"), "kept"); },
       engine::SetAsideCause::Folder},
      {"link to /dev/zero", linkTo("/dev/zero"),
       "it is a character device, reached through a link to /dev/zero, not a regular file", {},
       linkKept("/dev/zero"), engine::SetAsideCause::Device},
      {"link to /dev/urandom", linkTo("/dev/urandom"), "a character device, reached through a link",
       {}, linkKept("/dev/urandom"), engine::SetAsideCause::Device},
      {"link to a FIFO",
       [](const fs::path& dir, const fs::path& path) {
         ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
         fs::create_symlink(dir / "pipe", path);
       },
       "it is a FIFO, reached through a link", {},
       [](const fs::path& dir, const fs::path& aside) {
         EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
         EXPECT_TRUE(fs::is_symlink(aside));
       },
       engine::SetAsideCause::Pipe},
      {"socket",
       [](const fs::path&, const fs::path& path) {
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         ASSERT_GE(fd, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         // A socket address holds a short fixed path. Without this check a long temporary folder
         // name would be cut and the socket bound somewhere else.
         ASSERT_LT(path.string().size(), sizeof address.sun_path);
         std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
         // Binding is what creates the entry in the folder. Closing the descriptor does not remove
         // it, so the socket is still there, with nobody behind it, when the store looks.
         EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
         ::close(fd);
       },
       "it could not be opened", {}, keptAs(fs::file_type::socket), engine::SetAsideCause::Socket},
      {"file one byte over the size limit",
       [](const fs::path&, const fs::path& path) {
         // The filled file is exactly at the limit and sound; the extra line end makes it 4194305
         // bytes. Size is what must refuse it, before the contents count.
         writeBytes(path, engine::formatSettings(valuesFilling(engine::kMaxSettingsFileBytes)) + "\n");
       },
       "it is 4194305 bytes, over the 4 MiB limit for a settings file", {},
       [](const fs::path&, const fs::path& aside) {
         EXPECT_EQ(fs::file_size(aside), engine::kMaxSettingsFileBytes + 1);
       },
       engine::SetAsideCause::TooLarge},
      {"damaged regular file",
       [good](const fs::path&, const fs::path& path) { writeBytes(path, replaced(good, "beta -2", "beta -3")); },
       "the checksum does not match", {{"alpha", 1}, {"beta", -3}, {"gamma", 345}},
       [good](const fs::path&, const fs::path& aside) {
         EXPECT_EQ(readBytes(aside), replaced(good, "beta -2", "beta -3"));
       }},
      {"link to a good file",
       [good](const fs::path& dir, const fs::path& path) {
         writeBytes(dir / "real.txt", good);
         fs::create_symlink(dir / "real.txt", path);
       },
       nullptr, kGood,
       [good](const fs::path& dir, const fs::path&) {
         EXPECT_EQ(readBytes(dir / "real.txt"), good) << "a save replaces the link, not its target";
       }},
      {"dangling link", linkTo("nowhere"), nullptr, {}, nullptr},
      {"folder at the old temporary name",
       goodFileAnd([](const fs::path& path) { fs::create_directories(path.string() + ".tmp/x"); }), nullptr,
       kGood, stillThere("settings.txt.tmp")},
      {"file at the old temporary name",
       goodFileAnd([](const fs::path& path) { writeBytes(path.string() + ".tmp", "escape-pack settings 1\nalp"); }),
       nullptr, kGood, gone("settings.txt.tmp")},
      {"folder at a temporary name",
       goodFileAnd([](const fs::path& path) { fs::create_directories(path.string() + ".tmp-0abc9xyz"); }),
       nullptr, kGood, stillThere("settings.txt.tmp-0abc9xyz")},
      {"file at a temporary name",
       goodFileAnd([](const fs::path& path) { writeBytes(path.string() + ".tmp-0abc9xyz", "escape-pack"); }),
       nullptr, kGood, gone("settings.txt.tmp-0abc9xyz")},
      {"link at a temporary name",
       goodFileAnd([](const fs::path& path) {
         writeBytes(path.parent_path() / "elsewhere", "not ours");
         // The target is relative and is resolved from the folder of the link, so it means the
         // file written just above. That file must outlive the removal of the link.
         fs::create_symlink("elsewhere", path.string() + ".tmp-zzzzzzzz");
       }),
       nullptr, kGood,
       [](const fs::path& dir, const fs::path&) {
         EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "settings.txt.tmp-zzzzzzzz")));
         EXPECT_EQ(readBytes(dir / "elsewhere"), "not ours") << "only the link goes";
       }},
  };
}

TEST(SettingsStore, OnlyARegularFileWithinTheLimitIsReadAndAnythingElseIsSetAside) {
  for (const PathCase& c : pathCases()) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path path = dir / "settings.txt";
    c.make(dir.path(), path);

    // Nothing here may block or read without end: a fault shows as a hung test.
    platform::LogCapture capture;
    // The constructor does the whole load: it looks at what stands at the path, moves it aside if
    // need be and takes over what could be read.
    StoredSettings s(path);
    EXPECT_EQ(s.values(), c.kept);
    if (c.problem) {
      const auto warnings = linesAt(capture, platform::LogLevel::Warning);
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_EQ(capture.lines().size(), 1u);
      EXPECT_NE(warnings[0].find("settings file " + path.string()), std::string::npos) << warnings[0];
      EXPECT_NE(warnings[0].find(c.problem), std::string::npos) << warnings[0];
      ASSERT_TRUE(s.setAside().has_value());
      EXPECT_NE(warnings[0].find(s.setAside()->string()), std::string::npos) << warnings[0];
      EXPECT_EQ(s.setAsideCause(), c.cause);
      // The entry itself must be gone, not just unreachable: a link left here with its target
      // missing would pass a check that follows links.
      EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
      EXPECT_TRUE(s.dirty()) << "what was kept is written back";
    } else {
      EXPECT_TRUE(capture.lines().empty());
      EXPECT_FALSE(s.setAside().has_value());
      EXPECT_FALSE(s.dirty());
    }

    // Rows that load silently leave the store clean, so without a new key the commit would write
    // nothing and prove nothing about saving next to the odd entries.
    s.set("after", 1);
    EXPECT_TRUE(s.commitIfDirty());
    // Also covers the rows with links at the save's name: after the save a regular file stands
    // there, whether the link led to a good file or nowhere.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
    Values expected = c.kept;
    expected["after"] = 1;
    EXPECT_EQ(SettingsFile(path).load().values, expected);
    EXPECT_EQ(leftoverTemps(path), std::vector<fs::path>{});
    // The row with the dangling link has nothing to verify and leaves this empty; calling an empty
    // std::function would throw.
    if (c.verify) c.verify(dir.path(), s.setAside().value_or(fs::path()));
    EXPECT_EQ(capture.lines().size(), c.problem ? 1u : 0u);
  }
}

// The limit is inclusive for reading and for writing alike. A writer that allowed more than the
// reader would produce a save that the next start sets aside.
TEST(SettingsStore, AFileAtTheSizeLimitIsReadAndNoLargerOneIsWritten) {
  TempDir dir;
  const fs::path path = dir / "settings.txt";
  const Values atLimit = valuesFilling(engine::kMaxSettingsFileBytes);
  ASSERT_TRUE(SettingsFile(path).commit(atLimit));
  ASSERT_EQ(fs::file_size(path), engine::kMaxSettingsFileBytes);
  platform::LogCapture capture;
  StoredSettings s(path);
  // Compared inside EXPECT_TRUE because EXPECT_EQ would print both maps on a failure, some twenty
  // thousand entries each.
  EXPECT_TRUE(s.values() == atLimit);
  EXPECT_TRUE(capture.lines().empty());

  // One more key would make a file the next start refuses: the save fails and the file stays.
  s.set("after", 1);
  // The line "after 1" would add 8 bytes to a file that has none left. The commit refuses, keeps
  // the change in memory as dirty, names the limit in its one error and leaves the old file at its
  // full size.
  EXPECT_FALSE(s.commitIfDirty());
  EXPECT_TRUE(s.dirty());
  ASSERT_EQ(capture.errors().size(), 1u);
  EXPECT_NE(capture.errors()[0].find("over the 4 MiB limit"), std::string::npos) << capture.errors()[0];
  EXPECT_EQ(fs::file_size(path), engine::kMaxSettingsFileBytes);
  EXPECT_EQ(leftoverTemps(path), std::vector<fs::path>{});
}

TEST(SettingsStore, RescuedValuesReachTheDiskAtTheNextCommit) {
  TempDir dir;
  const fs::path path = dir / "settings.txt";
  const Values rescued = {{"alpha", 1}, {"beta", 7}, {"gamma", 345}};
  // Changing the value without the checksum makes the file damaged while its lines stay readable,
  // so the store must start with beta 7 and not the -2 that the checksum was made for.
  writeBytes(path, replaced(engine::formatSettings(kGood), "beta -2", "beta 7"));
  // Names an earlier save could have left taken by folders: none may keep the rescue off disk.
  fs::create_directories(dir / "settings.txt.tmp");
  fs::create_directories(dir / "settings.txt.tmp-00000000");
  {
    platform::LogCapture capture;
    StoredSettings s(path);
    ASSERT_TRUE(s.setAside().has_value());
    EXPECT_EQ(s.values(), rescued);
    EXPECT_TRUE(s.dirty());
    EXPECT_TRUE(s.commitIfDirty());
    EXPECT_FALSE(s.dirty());
    // Compared with an empty list rather than by size, so that a failure shows the text of the
    // error.
    EXPECT_EQ(capture.errors(), std::vector<std::string>{});
  }
  // A second reader with no share in the first one's memory: the rescued values have to come from
  // the disk, from a file that is sound again.
  platform::LogCapture capture;
  SettingsFile::Loaded loaded = SettingsFile(path).load();
  EXPECT_EQ(loaded.problem, "");
  EXPECT_EQ(loaded.values, rescued);
  EXPECT_TRUE(capture.lines().empty());
}

// A fault that a test can switch on and off. `breakIt` runs after the store has loaded, and
// `repair` must undo it completely, since the same store then has to save without being told that
// anything changed.
struct FailureCase {
  const char* name;
  std::function<fs::path(const fs::path& dir)> target;
  bool previous;  // whether a good file exists before the failures
  std::function<void(const fs::path& dir, const fs::path& target)> breakIt;
  std::function<void(const fs::path& dir, const fs::path& target)> repair;
};

TEST(SettingsStore, FailedCommitLogsStaysDirtyAndRecoversWithoutLosingTheOldFile) {
  // The middle case moves the folder with a good save out of the way and puts a file at its name.
  // The old save therefore still exists under "away" while saving fails, and has to come through
  // untouched.
  const std::vector<FailureCase> cases = {
      {"parent is a regular file",
       [](const fs::path& d) { return d / "blocker" / "settings.txt"; }, false,
       [](const fs::path& d, const fs::path&) { writeBytes(d / "blocker", "not a folder"); },
       [](const fs::path& d, const fs::path&) { fs::remove(d / "blocker"); }},
      {"folder replaced by a file after the start",
       [](const fs::path& d) { return d / "data" / "settings.txt"; }, true,
       [](const fs::path& d, const fs::path&) {
         fs::rename(d / "data", d / "away");
         writeBytes(d / "data", "not a folder");
       },
       [](const fs::path& d, const fs::path&) {
         fs::remove(d / "data");
         fs::rename(d / "away", d / "data");
       }},
      {"target is a folder",
       [](const fs::path& d) { return d / "settings.txt"; }, false,
       [](const fs::path&, const fs::path& t) { fs::create_directories(t / "inside"); },
       [](const fs::path&, const fs::path& t) { fs::remove_all(t); }},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path path = c.target(dir.path());
    std::string before;
    if (c.previous) {
      ASSERT_TRUE(SettingsFile(path).commit({{"volume", 3}}));
      before = readBytes(path);
    }
    platform::LogCapture capture;
    // Opened before the fault is made, so the load is quiet and the error counted below comes from
    // the commits.
    StoredSettings s(path);
    c.breakIt(dir.path(), path);

    s.set("volume", 9);
    EXPECT_FALSE(s.commitIfDirty());
    EXPECT_TRUE(s.dirty());
    ASSERT_EQ(capture.errors().size(), 1u);
    const std::string error = capture.errors()[0];
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;

    // Still broken on the next frames: retried, but the log is not flooded.
    s.set("music", 2);
    EXPECT_FALSE(s.commitIfDirty());
    EXPECT_FALSE(s.commitIfDirty());
    EXPECT_TRUE(s.dirty());
    EXPECT_EQ(capture.errors().size(), 1u);
    if (c.previous) {
      // While the folder is moved away the old save is found under "away"; otherwise it is still
      // at its own path.
      EXPECT_EQ(readBytes(fs::exists(dir / "away") ? dir / "away" / "settings.txt" : path), before);
    }
    // Failed attempts must clean up after themselves. Both places are looked at, and the type
    // check skips those that are a file or do not exist in the current case.
    for (const fs::path& folder : {path.parent_path(), dir / "away"}) {
      if (fs::is_directory(folder)) {
        EXPECT_EQ(leftoverTemps(folder / "settings.txt"), std::vector<fs::path>{});
      }
    }

    c.repair(dir.path(), path);
    // No new set() is needed after the repair: the store stayed dirty, so an ordinary commit on a
    // later frame delivers both values.
    EXPECT_TRUE(s.commitIfDirty());
    EXPECT_FALSE(s.dirty());
    EXPECT_EQ(capture.errors().size(), 1u);
    EXPECT_EQ(SettingsFile(path).load().values, (Values{{"music", 2}, {"volume", 9}}));
  }
}

// The once-only rule is per streak, not per run: a success in between must arm the report again.
// Three streaks of four failures give three errors, not one and not twelve.
TEST(SettingsStore, EachFailureStreakIsReportedOnce) {
  TempDir dir;
  const fs::path blocker = dir / "data";
  const fs::path path = blocker / "settings.txt";
  platform::LogCapture capture;
  StoredSettings s(path);
  for (int streak = 0; streak < 3; ++streak) {
    SCOPED_TRACE("streak " + std::to_string(streak));
    // From the second streak on `blocker` is the folder that the last good commit created, so it
    // has to be removed with its contents before a file can take its name.
    fs::remove_all(blocker);
    writeBytes(blocker, "not a folder");
    // A value not used before, because setting the same one again would not make the store dirty
    // and the commits would then succeed with nothing to do.
    s.set("volume", streak + 1);
    for (int frame = 0; frame < 4; ++frame) EXPECT_FALSE(s.commitIfDirty());
    EXPECT_EQ(capture.errors().size(), static_cast<std::size_t>(streak + 1));
    fs::remove(blocker);
    EXPECT_TRUE(s.commitIfDirty());
    EXPECT_EQ(SettingsFile(path).load().values, (Values{{"volume", streak + 1}}));
  }
}

// While alive, a limit on this process stands in for a disk fault: RLIMIT_FSIZE for a full
// disk (no file grows past the limit: EFBIG, with the signal ignored), RLIMIT_NOFILE at 3 for a
// folder where nothing can be made (no file can be opened).
class DiskFault {
 public:
  // Keep the lifetime short and do nothing but the failing calls inside it. The limits apply to
  // the whole process, so other files written or opened meanwhile would fail as well.
  DiskFault(int resource, rlim_t limit) : resource_(resource) {
    ::getrlimit(resource_, &saved_);
    // The default action for this signal ends the process. Ignored, the write returns an error
    // that the code under test can handle.
    oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tight = saved_;
    // Lowers the soft limit alone. The hard limit stays where it was, which lets the destructor
    // raise the soft one again without special rights.
    tight.rlim_cur = limit;
    EXPECT_EQ(::setrlimit(resource_, &tight), 0);
  }
  ~DiskFault() {
    ::setrlimit(resource_, &saved_);
    ::signal(SIGXFSZ, oldHandler_);
  }
  DiskFault(const DiskFault&) = delete;
  DiskFault& operator=(const DiskFault&) = delete;

 private:
  int resource_;
  // Filled by getrlimit before anything is changed; the destructor restores from it, so faults
  // must end in the reverse order of their start if they ever overlap on one resource.
  struct rlimit saved_ {};
  void (*oldHandler_)(int) = nullptr;
};

// A whole-file save picks a fresh temporary name each time; a failure that stays must still
// read as the same one, so it is said once however many frames retry it.
TEST(SettingsStore, AWholeFileSaveThatCannotBeWrittenIsReportedOncePerStreak) {
  // A limit of 0 lets the temporary file be created but not one byte be written. A limit of 3
  // leaves descriptors 0, 1 and 2 usable and refuses the next one, so the failure comes a step
  // earlier, at creation.
  const struct {
    const char* name;
    int resource;
    rlim_t limit;
    std::string reason;
  } cases[] = {
      {"full disk", RLIMIT_FSIZE, 0, "write the temporary file "},
      {"no file can be made", RLIMIT_NOFILE, 3, "create the temporary file "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path path = dir / "settings.txt";
    platform::LogCapture capture;
    std::vector<std::string> reported;
    // Nothing on disk yet: the first save writes the whole file.
    StoredSettings s(path);
    // Counts the calls to the player-facing report apart from the log. Both must fire once for
    // five failed frames.
    s.onSaveFailed([&](const std::string& why) { reported.push_back(why); });
    s.set("volume", 3);
    {
      DiskFault fault(c.resource, c.limit);
      for (int frame = 0; frame < 5; ++frame) EXPECT_FALSE(s.commitIfDirty());
    }
    ASSERT_EQ(capture.errors().size(), 1u);
    EXPECT_EQ(reported.size(), 1u);
    const std::string error = capture.errors()[0];
    // The message carries a star in place of the random part of the name. With the real name in
    // it, each frame would give a new text and the repeated failure could not be recognised as the
    // same.
    EXPECT_NE(error.find(c.reason + (dir / "settings.txt.tmp-*").string()), std::string::npos) << error;
    EXPECT_TRUE(s.commitIfDirty());
    EXPECT_EQ(SettingsFile(path).load().values, (Values{{"volume", 3}}));
    EXPECT_EQ(leftoverTemps(path), std::vector<fs::path>{});
    // The recovery line counts all attempts of the streak, including the four that were not
    // reported one by one.
    EXPECT_TRUE(capture.contains("after 5 failed attempts"));
  }
}

TEST(SettingsStore, AFoldThatCannotBeWrittenWarnsOnceWhileSavesGoOnToTheJournal) {
  TempDir dir;
  const fs::path path = dir / "settings.txt";
  // A file of some 4 KB, and a journal that asks to be folded after a few records.
  StoredSettings s(path, 64);
  // These 300 values format to 3429 bytes, well past the 1024 allowed under the fault below, while
  // the short journal records still fit. That difference is what makes the fold fail and the saves
  // succeed.
  for (int i = 0; i < 300; ++i) s.set("key." + std::to_string(i), i);
  ASSERT_TRUE(s.commitIfDirty());
  platform::LogCapture capture;
  {
    // Records reach the journal; the fold's file cannot be written.
    DiskFault fault(RLIMIT_FSIZE, 1024);
    for (int save = 0; save < 8; ++save) {
      s.set("key.0", 1000 + save);
      // A failed fold is not a failed save: the record is in the journal and will be read from
      // there, so the commit answers true and the log gets a warning instead of an error.
      EXPECT_TRUE(s.commitIfDirty());
    }
  }
  EXPECT_EQ(capture.errors(), std::vector<std::string>{});
  const auto warnings = linesAt(capture, platform::LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("could not fold the journal"), std::string::npos) << warnings[0];
  EXPECT_EQ(SettingsFile(path).load().values, s.values());
  // The next save folds what the disk holds, then adds its own record.
  const Values folded = s.values();
  s.set("key.0", 7);
  EXPECT_TRUE(s.commitIfDirty());
  // `folded` was taken before key.0 became 7. That the file equals it shows the order: first the
  // old journal goes into the file, then the new record is appended, so the 7 is in the journal
  // and not yet here.
  EXPECT_EQ(readBytes(path), engine::formatSettings(folded)) << "the fold went through";
  EXPECT_EQ(SettingsFile(path).load().values, s.values());
  EXPECT_EQ(linesAt(capture, platform::LogLevel::Warning).size(), 1u);
}

// Puts an environment variable back as it was when the test ends, also when an ASSERT leaves
// early. The name is kept as a pointer, so pass a literal or something else that outlives the
// object.
struct EnvVar {
  explicit EnvVar(const char* name) : name_(name) {
    // getenv gives null for a variable that is not set. `saved_` then stays empty, and the
    // destructor removes the variable instead of leaving it set to an empty string, which is a
    // different state.
    if (const char* v = std::getenv(name)) saved_ = v;
  }
  ~EnvVar() {
    if (saved_) ::setenv(name_, saved_->c_str(), 1);
    else ::unsetenv(name_);
  }
  void set(const char* value) {
    if (value) ::setenv(name_, value, 1);
    else ::unsetenv(name_);
  }
  const char* name_;
  std::optional<std::string> saved_;
};

TEST(SettingsDataDir, FollowsXdgThenHomeThenWorkingFolder) {
  struct Case {
    const char* xdg;  // nullptr: unset
    const char* home;
    fs::path expected;
  };
  // XDG_DATA_HOME counts when it is an absolute path; empty or relative it is passed over, as the
  // XDG rules ask. HOME is next, and an empty one counts as missing. The last resort lies in the
  // working folder, so it has a name of its own.
  const std::vector<Case> cases = {
      {"/data/xdg", "/home/u", "/data/xdg/escape-pack"},
      {"/data/xdg", nullptr, "/data/xdg/escape-pack"},
      {"", "/home/u", "/home/u/.local/share/escape-pack"},
      {"relative/xdg", "/home/u", "/home/u/.local/share/escape-pack"},
      {nullptr, "/home/u", "/home/u/.local/share/escape-pack"},
      {nullptr, nullptr, "./escape-pack-data"},
      {nullptr, "", "./escape-pack-data"},
      {"relative/xdg", nullptr, "./escape-pack-data"},
  };
  EnvVar xdg("XDG_DATA_HOME");
  EnvVar home("HOME");
  for (const Case& c : cases) {
    // Null stands for an unset variable and must not reach the string: appending a null pointer is
    // undefined.
    SCOPED_TRACE(std::string("XDG_DATA_HOME=") + (c.xdg ? c.xdg : "(unset)") +
                 " HOME=" + (c.home ? c.home : "(unset)"));
    xdg.set(c.xdg);
    home.set(c.home);
    EXPECT_EQ(engine::defaultDataDir(), c.expected);
  }
}

// ---- the screenshots' cache folder

// What a folder tree holds, entry by entry, links not followed.
struct Entry {
  // Four properties, since a folder can be changed without a change of its contents: by its
  // permissions, its owner, or by being swapped for a link. The defaulted comparison covers them
  // all.
  fs::file_type type;
  fs::perms perms;
  uid_t owner;
  std::string content;  // a file's bytes, a link's target
  bool operator==(const Entry&) const = default;
};

std::map<fs::path, Entry> tree(const fs::path& root) {
  std::map<fs::path, Entry> out;
  // The iterator does not enter linked folders by default, so a link shows up as one entry, and
  // what it leads to is listed where it really lies.
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
    struct stat st {};
    // Needed for the owner, which std::filesystem does not report. lstat gives the owner of a link
    // itself and not of its target.
    EXPECT_EQ(::lstat(e.path().c_str(), &st), 0) << e.path();
    const fs::file_status status = e.symlink_status();
    std::string content;
    // Contents are read for regular files and links alone; opening a pipe for reading could block
    // the test for good.
    if (fs::is_regular_file(status)) content = readBytes(e.path());
    else if (fs::is_symlink(status)) content = fs::read_symlink(e.path()).string();
    out[e.path()] = Entry{status.type(), status.permissions(), st.st_uid, content};
  }
  return out;
}

struct InFolder {
  explicit InFolder(const fs::path& p) { fs::current_path(p); }
  ~InFolder() { fs::current_path(was); }
  // A default member initializer runs before the constructor's body, so this holds the old folder
  // although the body changes it at once.
  fs::path was = fs::current_path();
};

// The picture goes into $XDG_CACHE_HOME/escape-pack only when that is a folder of this user's
// own that no one else may enter; anything else is refused, or tightened first, and nothing
// is written anywhere else.
TEST(CacheFolder, WritesOnlyIntoAPrivateFolderOfItsOwn) {
  // The blank is deliberate: the name must arrive on disk and in the returned path as it stands.
  const std::string name = "shared img.png";
  const std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 1, 2, 3};
  // One state of the disk before the write. `written` doubles as the verdict: a path means the
  // picture must land there, null means that the call must refuse and leave the tree as it was.
  struct Setup {
    const char* what;
    bool relativeXdg;  // XDG_CACHE_HOME "cache" instead of the row's own absolute one
    std::function<void(const fs::path& root)> make;
    const char* written;  // where the picture lands, under the row's folder; nullptr: refused
    bool asRoot = false;  // needs root to set up
  };
  // Two rows have something to refuse, a link and a foreign owner. Permissions that are too open
  // on the user's own folder are not a reason to refuse: they are tightened. A link waiting at the
  // picture's own name is replaced, and the file it leads to keeps its contents.
  const Setup setups[] = {
      {"no folder yet: made private", false, [](const fs::path&) {}, "cache/escape-pack/shared img.png"},
      {"the folder is a link to one elsewhere", false,
       [](const fs::path& root) {
         fs::create_directories(root / "cache");
         fs::create_directory(root / "elsewhere");
         // The target itself is private and owned by this user, so a refusal can come only from
         // the folder being reached through a link.
         fs::permissions(root / "elsewhere", fs::perms::owner_all);
         fs::create_directory_symlink("../elsewhere", root / "cache" / "escape-pack");
       },
       nullptr},
      {"the folder is another user's", false,
       [](const fs::path& root) {
         fs::create_directories(root / "cache" / "escape-pack");
         fs::permissions(root / "cache" / "escape-pack", fs::perms::owner_all);
         // Handing a folder to another user needs root, which is why this row is marked and passed
         // over for everyone else.
         ASSERT_EQ(::chown((root / "cache" / "escape-pack").c_str(), 4242, 4242), 0) << std::strerror(errno);
       },
       nullptr, true},
      {"others may write to the folder and a link waits at the picture's name", false,
       [&name](const fs::path& root) {
         fs::create_directories(root / "cache" / "escape-pack");
         fs::permissions(root / "cache" / "escape-pack", fs::perms::all);
         writeBytes(root / "outside.png", "keep");
         fs::create_symlink(root / "outside.png", root / "cache" / "escape-pack" / name);
       },
       "cache/escape-pack/shared img.png"},
      {"a relative XDG_CACHE_HOME: the home folder's instead", true,
       [](const fs::path& root) { fs::create_directories(root / "cache"); },
       "home/.cache/escape-pack/shared img.png"},
  };
  EnvVar xdg("XDG_CACHE_HOME");
  EnvVar home("HOME");
  for (const Setup& s : setups) {
    SCOPED_TRACE(s.what);
    if (s.asRoot && ::geteuid() != 0) {
      std::cout << "row \"" << s.what << "\" not run: only root can hand a folder to another user\n";
      continue;
    }
    TempDir dir;
    const fs::path root = dir.path();
    // Makes the relative "cache" point into the row's own tree, where a wrong write would be seen.
    // Declared after `dir`, it goes back to the old folder before `dir` is deleted.
    InFolder here(root);
    xdg.set(s.relativeXdg ? "cache" : (root / "cache").c_str());
    home.set((root / "home").c_str());
    s.make(root);
    // Taken after the row's setup and before the write: the comparison at the end then covers each
    // path that the write touched.
    const std::map<fs::path, Entry> before = tree(root);

    std::string why;
    const std::string got = engine::CacheFolder(engine::defaultCacheDir()).write(name, png, &why);
    std::map<fs::path, Entry> after = tree(root);
    std::map<fs::path, Entry> expected = before;
    if (!s.written) {
      EXPECT_EQ(got, "");
      EXPECT_NE(why.find((root / "cache" / "escape-pack").string()), std::string::npos) << "names the folder: " << why;
    } else {
      const fs::path picture = root / s.written;
      EXPECT_EQ(got, picture.string()) << why;
      EXPECT_EQ(after[picture].type, fs::file_type::regular);
      EXPECT_EQ(after[picture].content, std::string(png.begin(), png.end()));
      // Type and contents have just been checked by hand, so the entry may be taken over as found.
      // For the row with the link this replaces the link's entry by that of the new regular file.
      expected[picture] = after[picture];
      // The folders made on the way, and the picture's own, which only this user may enter.
      for (fs::path p = picture.parent_path(); p != root; p = p.parent_path())
        if (!before.count(p)) expected[p] = after[p];
      // Set for a folder that existed before as well as for a new one. With the open folder of one
      // row, the tree must show its permissions reduced to the owner's.
      expected[picture.parent_path()].perms = fs::perms::owner_all;
    }
    // Compares both ways: this loop finds entries that are new or changed, the next one finds
    // entries that have disappeared.
    for (const auto& [path, entry] : after)
      EXPECT_TRUE(expected.count(path) && expected.at(path) == entry) << "changed or new: " << path;
    for (const auto& [path, entry] : expected) EXPECT_TRUE(after.count(path)) << "gone: " << path;
  }
}

// Every commit writes one of these; the generation can be read back from any key.
Values generationContents(int generation) {
  Values v;
  // Generation 2 gives key.005 the value 2005. The index stays below 1000, so no value is shared
  // by two generations and a mix of an old and a new save cannot look like either. The values fit
  // 32 bits up to generation 2147483.
  for (int i = 0; i < 300; ++i) {
    char key[32];
    std::snprintf(key, sizeof key, "key.%03d", i);
    v[key] = generation * 1000 + i;
  }
  v["generation"] = generation;
  return v;
}

// Forks writers that save one generation after another and kills each at a random moment:
// what loads must then be one whole generation, no older than the last one confirmed.
// `startWriter` runs in the child and returns its save function.
void killWritersMidSave(const fs::path& path, std::uint32_t seed,
                        const std::function<std::function<bool(int)>()>& startWriter) {
  // The delays repeat from run to run with the same seed, but where a kill lands still depends on
  // the scheduler. The 200 rounds make up for that.
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> delayUs(0, 3000);
  int last = 0;
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int done[2];
    ASSERT_EQ(::pipe(done), 0);
    // The child must never block on a full pipe, or kills would stop landing mid-write.
    ::fcntl(done[1], F_SETFL, O_NONBLOCK);
    // Numbers go on from what was last found on disk, so the generations on disk can only grow,
    // and going back to an older one is noticed.
    const int first = last + 1;
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(done[0]);
      // Called after the fork, so the store, with whatever it opens, belongs to the child and dies
      // with it.
      const std::function<bool(int)> save = startWriter();
      for (int g = first;; ++g) {
        // _exit skips destructors and exit handlers. An ordinary exit could run the test program's
        // own clean-up a second time in the child. The status 3 then shows in the parent as a
        // child that was not killed.
        if (!save(g)) ::_exit(3);
        const char byte = 1;
        // The byte is sent after the save has returned true, so each byte read by the parent
        // stands for a confirmed save. A full pipe just drops it, which is harmless because the
        // parent reads one at most.
        if (::write(done[1], &byte, 1) < 0) {
          // Full pipe: the parent is not waiting for this one.
        }
      }
    }
    ::close(done[1]);
    // Half the rounds wait for one finished commit first, so kills also land on later ones
    // and the test proves the child really gets files onto disk.
    const bool waitForCommit = round % 2 == 1;
    if (waitForCommit) {
      char byte = 0;
      // Blocks until the first save is confirmed. The parent has closed its own writing end, so a
      // child that dies early ends the read with 0 instead of hanging the test.
      EXPECT_EQ(::read(done[0], &byte, 1), 1);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    // Waits until the child is really gone; loading while it could still write would test a
    // running writer and not the remains of a dead one.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ::close(done[0]);
    // A child that left by itself had a failed save. Without this check the rounds would pass with
    // nobody writing.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

    platform::LogCapture capture;
    SettingsFile::Loaded loaded = SettingsFile(path).load();
    // A kill must not look like damage: no problem, nothing set aside, nothing logged. The
    // half-written part is expected to be dropped silently.
    ASSERT_EQ(loaded.problem, "");
    ASSERT_EQ(loaded.journalProblem, "");
    ASSERT_FALSE(loaded.setAside.has_value());
    ASSERT_TRUE(capture.lines().empty());
    ASSERT_EQ(loaded.values.count("generation"), 1u);
    const int generation = loaded.values.at("generation");
    // A newer generation than the last confirmed one is fine, since the kill can land after the
    // save and before the byte. An older one would be a lost save.
    ASSERT_GE(generation, last);
    if (waitForCommit) {
      ASSERT_GE(generation, first);
    }
    // Compares all 301 values with one generation, so a file put together from two saves fails
    // even if its generation key looks right.
    ASSERT_EQ(loaded.values, generationContents(generation));
    // Checked after the load, which is allowed to clear away what the killed writer left.
    ASSERT_EQ(leftoverTemps(path), std::vector<fs::path>{});
    last = generation;
  }
}

TEST(SettingsCrash, KilledWriterAlwaysLeavesTheOldOrTheNewFile) {
  TempDir dir;
  const fs::path path = dir / "settings.txt";
  ASSERT_TRUE(SettingsFile(path).commit(generationContents(0)));
  killWritersMidSave(path, 20240611u, [&path] {
    // The shared pointer keeps one SettingsFile alive inside the returned function, so all saves
    // of a child go through the same object, as they would in a running program.
    return [file = std::make_shared<SettingsFile>(path)](int g) { return file->commit(generationContents(g)); };
  });
  // The prefix with its final dot matches temporary files, set-aside copies and a journal. None
  // may exist: whole-file commits do not need a journal.
  EXPECT_EQ(filesStartingWith(dir.path(), "settings.txt.").size(), 0u);
}

TEST(SettingsCrash, KilledSaverThroughTheJournalLosesNoConfirmedSave) {
  TempDir dir;
  const fs::path path = dir / "settings.txt";
  ASSERT_TRUE(SettingsFile(path).commit(generationContents(0)));
  // A small fold size, so kills land in appends, in folds past it and in folds at start.
  killWritersMidSave(path, 20250101u, [&path] {
    auto settings = std::make_shared<StoredSettings>(path, 12u << 10);
    return [settings](int g) {
      // All 301 values are set before the one commit, so a generation is a single save. Committing
      // after each key would put mixed states on disk, which the caller's comparison rejects.
      for (const auto& [key, value] : generationContents(g)) settings->set(key, value);
      return settings->commitNow();
    };
  });
  EXPECT_EQ(filesStartingWith(dir.path(), "settings.txt.").size(), 1u) << "the journal and nothing else";
}

// ---- seeded mutations of a real save

// What the game writes: every flag of one room and the global flags.
Values realSave() {
  // The seed is fixed, so the starting text is the same in each run and a mutation seed is enough
  // to replay a failure.
  std::mt19937 rng(7);
  Values v;
  for (int i = 0; i < core::kRoomFlags; ++i) v[core::roomSaveKey(9, i)] = static_cast<std::int32_t>(rng() % 2);
  for (int i = 0; i < core::kMinGlobalFlags; ++i) v[core::globalSaveKey(i)] = static_cast<std::int32_t>(rng() % 2);
  return v;
}

// Applies one to four random changes, picked by `rng` alone, so the same seed gives the same
// mutant. The changes aim at what a line reader relies on: lengths, line ends, blanks, numbers and
// order. The result can by chance equal the input, and callers must allow for that.
std::string mutate(std::string text, std::mt19937_64& rng) {
  // Gives 0 to n - 1, and 0 for an empty range, where the remainder would divide by zero.
  auto below = [&rng](std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(rng() % n); };
  static const std::vector<std::string> numbers = {
      "2147483648", "-2147483649", "4294967296", "99999999999999999999999999", std::string(300, '9'),
      "-0", "+5", "007", "1e9", "0x10", "1.5", "--1", "",
  };
  static const std::vector<std::string> escapes = {
      "\\", "\\n", "\\x00", "\\u00e9", "\"", "'", "%s%n", "\\\n", std::string("\0", 1), "\r", "\t",
      "\xc3\xa9", "\xff\xfe", "\n\n", " ",
  };
  const int count = 1 + static_cast<int>(rng() % 4);
  for (int m = 0; m < count; ++m) {
    // The end of the text is a possible place too; insert, erase and resize all accept it.
    const std::size_t at = below(text.size() + 1);
    switch (rng() % 9) {
      case 0:  // one bit
        if (!text.empty()) text[below(text.size())] ^= static_cast<char>(1 << (rng() % 8));
        break;
      case 1:  // one byte, any value
        if (!text.empty()) text[below(text.size())] = static_cast<char>(rng());
        break;
      case 2:
        text.resize(at);
        break;
      case 3: {  // a span repeated somewhere else
        // With an empty text both positions are 0, which substr and insert allow; the span is then
        // empty and nothing changes.
        const std::size_t from = below(text.size());
        const std::string span = text.substr(from, 1 + below(400));
        text.insert(below(text.size() + 1), span);
        break;
      }
      case 4: {  // a value replaced by one out of range or oddly written
        // Picks the first blank after the next line end, which leaves the first line alone. For "a
        // 1\nb 2\n" and at = 0 the line end is at 3, the blank at 5 and the end at 7, so the one
        // byte at 6 is replaced.
        const std::size_t line = text.find('\n', at);
        const std::size_t blank = line == std::string::npos ? line : text.find(' ', line);
        if (blank == std::string::npos) break;
        // A last line without a line end gives npos here, and the smaller value turns that into
        // the end of the text.
        const std::size_t end = std::min(text.find('\n', blank), text.size());
        text.replace(blank + 1, end - blank - 1, numbers[below(numbers.size())]);
        break;
      }
      case 5:
        text.insert(at, escapes[below(escapes.size())]);
        break;
      case 6:
        text.erase(at, 1 + below(200));
        break;
      case 7: {  // two lines swapped
        // a, b and c are three line ends in a row; the lines between them change places and keep
        // their line ends. With "h\nx\ny\n" and at = 0 they are 1, 3 and 5, and the result is
        // "h\ny\nx\n".
        const std::size_t a = text.find('\n', at);
        const std::size_t b = a == std::string::npos ? a : text.find('\n', a + 1);
        const std::size_t c = b == std::string::npos ? b : text.find('\n', b + 1);
        if (c == std::string::npos) break;
        text = text.substr(0, a + 1) + text.substr(b + 1, c - b) + text.substr(a + 1, b - a) + text.substr(c + 1);
        break;
      }
      case 8:  // now and then, past the size limit, as the last change
        // Kept rare because each such mutant is over four megabytes. It returns at once, since a
        // later change such as a truncation could bring the text back under the limit. The check
        // for an empty span keeps the loop from running for ever on an empty text.
        if (rng() % 16 == 0) {
          const std::string span = text.substr(below(text.size()), 4096);
          while (!span.empty() && text.size() <= engine::kMaxSettingsFileBytes) text += span;
          return text;
        }
        break;
    }
  }
  return text;
}

// What starts each line of `text` up to a blank (CR included), sorted: the keys it could hold.
std::vector<std::string_view> lineStarts(std::string_view text) {
  // The views point into the caller's text, which must outlive the result. Sorting at the end is
  // required by the binary search that uses it.
  std::vector<std::string_view> out;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line = text.substr(at, end - at);
    // A line without a blank counts whole. That lists more than the real keys, which is fine: the
    // list is used to prove that a kept key was not invented.
    out.push_back(line.substr(0, line.find_first_of(" \t\r")));
    at = end + 1;
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The contract for arbitrary bytes: either the file loads silently, or it is set aside unchanged
// with one short warning. In both cases what was kept must be valid, come from the file and
// survive a save. Its ASSERTs leave this function only, so the caller has to look for failures
// itself.
void loadMutantAndSaveItBack(const fs::path& path, const std::string& mutant) {
  writeBytes(path, mutant);
  platform::LogCapture capture;
  StoredSettings s(path);
  // A mutant over the size limit keeps nothing, so this also avoids splitting megabytes into lines
  // for no result.
  if (!s.values().empty()) {
    const auto starts = lineStarts(mutant);
    ASSERT_LE(s.values().size(), starts.size());
    for (const auto& entry : s.values()) {
      ASSERT_TRUE(engine::isValidSettingsKey(entry.first));
      ASSERT_TRUE(std::binary_search(starts.begin(), starts.end(), entry.first))
          << "kept a key the file does not have: " << entry.first;
    }
  }
  if (s.setAside()) {
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].level, platform::LogLevel::Warning);
    ASSERT_NE(lines[0].text.find(path.string()), std::string::npos) << lines[0].text;
    ASSERT_LT(lines[0].text.size(), 600u) << "the message stays short whatever the file holds";
    if (mutant.size() > engine::kMaxSettingsFileBytes) {
      ASSERT_NE(lines[0].text.find("4 MiB limit"), std::string::npos) << lines[0].text;
    }
    // Compared as a truth value: printing two files that differ could fill the log with megabytes
    // of raw bytes.
    ASSERT_TRUE(readBytes(*s.setAside()) == mutant) << "the damaged file is kept as it was";
    ASSERT_TRUE(s.dirty());
    ASSERT_TRUE(s.commitIfDirty());
    // One folder serves all rounds, so without this the copies of thousands of mutants would pile
    // up in it.
    fs::remove(*s.setAside());
  } else {
    ASSERT_TRUE(capture.lines().empty());
    ASSERT_FALSE(s.dirty());
    // The store is not dirty here and its own commit would write nothing. Saving through
    // SettingsFile brings this branch to the same final state, so the checks below hold for both.
    ASSERT_TRUE(SettingsFile(path).commit(s.values()));
  }
  SettingsFile::Loaded back = SettingsFile(path).load();
  ASSERT_EQ(back.problem, "");
  ASSERT_EQ(back.values, s.values());
  ASSERT_EQ(readBytes(path), engine::formatSettings(s.values()));
}

// Tests that save thousands of times durably: on a memory filesystem the syncs cost nothing.
fs::path fastDisk() {
  // /dev/shm is the memory file system found on Linux. Where it does not exist or cannot be
  // written, the ordinary temporary folder does the job more slowly.
  const fs::path shm = "/dev/shm";
  return ::access(shm.c_str(), W_OK) == 0 ? shm : fs::path(::testing::TempDir());
}

TEST(SettingsMutation, EveryMutantOfARealSaveLoadsSoundOrIsSetAsideAndSavesBackWhatItKept) {
  // ESCAPE_MUTATION_ROUNDS=100000 for a long run; ESCAPE_MUTATION_SEED replays a failure.
  const testing_support::MutationRun run = testing_support::mutationRun(1000, 20240917);
  TempDir dir(fastDisk());
  const fs::path path = dir / "settings.txt";
  const std::string original = engine::formatSettings(realSave());
  int setAside = 0;
  for (std::uint64_t round = 0; round < run.rounds; ++round) {
    // A new generator for each round, seeded with the round's own number: a failing mutant can
    // then be replayed alone without running those before it.
    std::mt19937_64 rng(run.firstSeed + round);
    const std::string mutant = mutate(original, rng);
    SCOPED_TRACE(testing_support::replayHint(run.firstSeed + round));
    loadMutantAndSaveItBack(path, mutant);
    // The helper's ASSERTs end the helper and not this loop, so the loop stops itself at the first
    // bad mutant, whose seed is then the one reported.
    if (HasFailure()) break;
    // Counts the rounds whose mutant differs from the original. If none did, the run would have
    // tested nothing, which the check after the loop reports.
    setAside += mutant != original;
  }
  EXPECT_GT(setAside, 0);
}

// ---- the journal

fs::path journalOf(const fs::path& path) { return SettingsFile(path).journalPath(); }

// A file holding kGood and a journal of three saves made by the store itself.
class SettingsJournal : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SettingsFile(path_).commit(kGood));
    file_ = readBytes(path_);
    // Index 0 stands for an empty journal: the state of the file alone, ending at byte 0. From
    // there states_[n] and ends_[n] belong together, and stateAt() relies on that.
    states_.push_back(kGood);
    ends_.push_back(0);
    StoredSettings s(path_);
    // Three saves with two changes, one and two. alpha is saved twice, first 10 and then 30, so
    // records applied in the wrong order would show. The final state is alpha 30, beta 20, delta
    // 4, eps -5 and gamma 345.
    const std::vector<Values> saves = {{{"alpha", 10}, {"delta", 4}}, {{"beta", 20}}, {{"alpha", 30}, {"eps", -5}}};
    for (const Values& save : saves) {
      for (const auto& [key, value] : save) s.set(key, value);
      ASSERT_TRUE(s.commitIfDirty());
      states_.push_back(s.values());
      ends_.push_back(static_cast<std::size_t>(fs::file_size(journalOf(path_))));
    }
    ASSERT_EQ(readBytes(path_), file_) << "saves after the first go to the journal only";
    journal_ = readBytes(journalOf(path_));
  }

  // Puts the file back as the fixture wrote it and the journal as given.
  void restore(const std::string& journal) {
    // Both files are needed: opening a store folds the journal into the file, so after one use
    // neither is as the fixture left it.
    writeBytes(path_, file_);
    writeBytes(journalOf(path_), journal);
  }

  // What loads from a journal cut after `bytes`: the whole records before the cut.
  const Values& stateAt(std::size_t bytes) const {
    // A record counts when its end is at or before `bytes`. With ends at 0, 60, 90 and 130, 89
    // gives states_[1] and 90 gives states_[2]. The same call serves for a damaged byte: one at
    // index 60 is the first of the second record, so one record before it is whole.
    std::size_t records = 0;
    while (records + 1 < ends_.size() && ends_[records + 1] <= bytes) ++records;
    return states_[records];
  }

  // After a sound load the store has folded the journal: the file holds everything.
  void expectFolded(const Values& values) {
    // The journal is emptied and not removed, so the size is asked without allowing for a missing
    // file.
    EXPECT_EQ(readBytes(path_), engine::formatSettings(values));
    EXPECT_EQ(fs::file_size(journalOf(path_)), 0u);
  }

  // Must stay above path_, which is built from it: members are initialised in the order in which
  // they are declared.
  TempDir dir_{fastDisk()};
  fs::path path_ = dir_ / "settings.txt";
  std::string file_;
  std::string journal_;
  std::vector<Values> states_;   // what loads with 0, 1, 2, 3 records
  std::vector<std::size_t> ends_;  // journal bytes after each record
};

TEST_F(SettingsJournal, ReplaysInOrderAndFoldsAtStart) {
  platform::LogCapture capture;
  // Loading through SettingsFile reads and replays but does not fold; that is the store's work at
  // its start. The two are told apart here by the journal's bytes before and after.
  SettingsFile::Loaded loaded = SettingsFile(path_).load();
  EXPECT_EQ(loaded.values, states_.back());
  EXPECT_EQ(loaded.journalRecords, 3u);
  EXPECT_EQ(loaded.values.at("alpha"), 30) << "a later record wins";
  EXPECT_EQ(readBytes(journalOf(path_)), journal_) << "loading alone changes nothing";
  StoredSettings s(path_);
  EXPECT_EQ(s.values(), states_.back());
  EXPECT_FALSE(s.dirty());
  expectFolded(states_.back());
  EXPECT_TRUE(capture.lines().empty());
  struct stat folded {};
  ASSERT_EQ(::stat(path_.c_str(), &folded), 0);
  StoredSettings again(path_);
  struct stat later {};
  ASSERT_EQ(::stat(path_.c_str(), &later), 0);
  // A fold replaces the file with a new one, which would have another inode number. The same
  // number proves that the second start did not rewrite it.
  EXPECT_EQ(later.st_ino, folded.st_ino) << "an emptied journal needs no fold";

  s.set("beta", 21);
  EXPECT_TRUE(s.commitIfDirty());
  // The file still lacks the new beta, so the change can only be in the journal; the load below,
  // which sees 21, confirms it.
  EXPECT_EQ(readBytes(path_), engine::formatSettings(states_.back()));
  Values expected = states_.back();
  expected["beta"] = 21;
  EXPECT_EQ(SettingsFile(path_).load().values, expected);
}

TEST_F(SettingsJournal, ACutAtEveryByteKeepsTheWholeRecordsBeforeItSilently) {
  // Covers cuts inside a record and cuts exactly between two, byte by byte. A cut is what a
  // stopped append leaves behind, so it must pass without a warning, unlike the flipped bytes
  // further down.
  for (std::size_t cut = 0; cut < journal_.size(); ++cut) {
    SCOPED_TRACE("journal cut after " + std::to_string(cut) + " of " + std::to_string(journal_.size()) + " bytes");
    restore(journal_.substr(0, cut));
    platform::LogCapture capture;
    StoredSettings s(path_);
    ASSERT_EQ(s.values(), stateAt(cut));
    ASSERT_FALSE(s.setAside().has_value());
    ASSERT_FALSE(s.dirty());
    ASSERT_TRUE(capture.lines().empty());
    expectFolded(stateAt(cut));
  }
  // Zeros where a crash left the journal longer than what reached it, as some file systems do.
  restore(journal_ + std::string(40, '\0'));
  platform::LogCapture capture;
  // Opening the store folds as well, so the zeros are gone from the journal afterwards and cannot
  // stand in the way of a later record.
  EXPECT_EQ(StoredSettings(path_).values(), states_.back());
  EXPECT_TRUE(capture.lines().empty());
}

TEST_F(SettingsJournal, ACutRecordIsNeverLeftBeforeTheNextSave) {
  // Loaded but not folded (the file cannot be replaced), the cut tail must still not stand
  // between the good records and the next one.
  restore(journal_.substr(0, ends_[2] + 5));
  SettingsFile file(path_);
  ASSERT_EQ(file.load().values, states_[2]);
  // Starts as true so that the false below must come from the call.
  bool stale = true;
  // An empty string means success. The load above has to come first: it is what tells this object
  // where the last whole record ends, and the new record must start there.
  EXPECT_EQ(file.appendOrReason({{"zeta", 6}}, stale), "");
  EXPECT_FALSE(stale);
  Values expected = states_[2];
  expected["zeta"] = 6;
  platform::LogCapture capture;
  // Read by a fresh object. Had the five cut bytes stayed, the record for zeta would follow broken
  // data, and the journal would be damaged or end before it.
  EXPECT_EQ(SettingsFile(path_).load().values, expected);
  EXPECT_TRUE(capture.lines().empty());
}

// Two writers on one journal, as two copies of the game on one folder would be: the second
// finds records it did not write past its end, and must neither cut nor cover them.
TEST_F(SettingsJournal, AnAppendNeverCutsRecordsAnotherWriterAdded) {
  SettingsFile first(path_), second(path_);
  // Both objects now hold the same idea of where the journal ends, and the append by `first` makes
  // that wrong for `second`.
  ASSERT_EQ(first.load().values, states_.back());
  ASSERT_EQ(second.load().values, states_.back());
  bool stale = true;
  ASSERT_EQ(first.appendOrReason({{"zeta", 6}}, stale), "");
  const std::string confirmed = readBytes(journalOf(path_));
  // The second writer gives up its own save and says why. Cutting the journal to the length it
  // remembers would delete zeta, which was already confirmed to the other.
  const std::string why = second.appendOrReason({{"eta", 7}}, stale);
  EXPECT_NE(why.find("did not write"), std::string::npos) << why;
  EXPECT_FALSE(stale) << "a whole commit would cover the other's save just the same";
  EXPECT_EQ(readBytes(journalOf(path_)), confirmed);
  Values expected = states_.back();
  expected["zeta"] = 6;
  EXPECT_EQ(SettingsFile(path_).load().values, expected);
}

TEST_F(SettingsJournal, AFlippedByteAnywhereSetsTheJournalAsideKeepingTheRecordsBeforeIt) {
  for (std::size_t at = 0; at < journal_.size(); ++at) {
    // The lowest and the highest bit: one turns a character into a neighbour, such as a digit into
    // another digit, the other makes it a byte outside ASCII.
    for (const char bit : {'\x01', '\x80'}) {
      // Cast to unsigned first, as a plain char may be signed and '\x80' would then print as -128.
      SCOPED_TRACE("byte " + std::to_string(at) + " xor " + std::to_string(static_cast<unsigned char>(bit)));
      std::string flipped = journal_;
      flipped[at] = static_cast<char>(flipped[at] ^ bit);
      restore(flipped);
      platform::LogCapture capture;
      StoredSettings s(path_);
      // Records before the damaged one are kept, and that one and those after it are dropped.
      // Later records may not be applied over a gap, as the result would be a state that no save
      // ever made.
      ASSERT_EQ(s.values(), stateAt(at));
      ASSERT_TRUE(s.setAside().has_value());
      ASSERT_EQ(readBytes(*s.setAside()), flipped) << "the damaged journal is kept as it was";
      ASSERT_EQ(s.setAside()->filename().string().rfind("settings.txt.journal.damaged-", 0), 0u);
      const auto warnings = linesAt(capture, platform::LogLevel::Warning);
      ASSERT_EQ(warnings.size(), 1u);
      ASSERT_EQ(capture.lines().size(), 1u);
      ASSERT_NE(warnings[0].find("settings journal " + journalOf(path_).string()), std::string::npos) << warnings[0];
      ASSERT_NE(warnings[0].find(s.setAside()->string()), std::string::npos) << warnings[0];
      ASSERT_TRUE(s.dirty()) << "what was kept is written back";
      ASSERT_TRUE(s.commitIfDirty());
      ASSERT_EQ(readBytes(path_), engine::formatSettings(stateAt(at)));
      // The damaged journal was moved away, and this first commit goes into the whole file, so no
      // new journal exists yet.
      ASSERT_FALSE(fs::exists(journalOf(path_)));
      fs::remove(*s.setAside());
    }
  }
}

TEST_F(SettingsJournal, AnythingButARegularJournalWithinTheLimitIsSetAside) {
  for (const PathCase& c : pathCases()) {
    // Leaves the pipe, the folder, the links to devices and to a pipe, the socket and the
    // oversized file. The other rows speak of the settings file's own contents or of its
    // neighbours and mean nothing for a journal.
    if (!c.problem || c.kept != Values{}) continue;  // the cases that are not a settings file at all
    SCOPED_TRACE(c.name);
    fs::remove(journalOf(path_));
    // All rows share the fixture's folder. remove_all is needed since the copy from an earlier row
    // can be a folder with contents.
    for (const fs::path& p : filesStartingWith(dir_.path(), "settings.txt.journal.damaged-")) fs::remove_all(p);
    for (const char* leftover : {"pipe", "real.txt", "elsewhere"}) fs::remove(dir_ / leftover);
    writeBytes(path_, file_);
    // The row builds its entry at the journal's path, while the settings file beside it is good.
    // Whatever stands there may cost the journal but not the values in the file.
    c.make(dir_.path(), journalOf(path_));

    platform::LogCapture capture;
    StoredSettings s(path_);
    EXPECT_EQ(s.values(), kGood);
    const auto warnings = linesAt(capture, platform::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("settings journal " + journalOf(path_).string() + " cannot be used"), std::string::npos)
        << warnings[0];
    EXPECT_NE(warnings[0].find(c.problem), std::string::npos) << warnings[0];
    ASSERT_TRUE(s.setAside().has_value());
    EXPECT_TRUE(s.dirty());

    s.set("after", 1);
    EXPECT_TRUE(s.commitIfDirty());
    // The second save matters: the first writes the whole file, and this one has to create a new
    // regular journal at the name that was blocked.
    s.set("later", 2);
    EXPECT_TRUE(s.commitIfDirty());
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(journalOf(path_))));
    Values expected = kGood;
    expected["after"] = 1;
    expected["later"] = 2;
    EXPECT_EQ(SettingsFile(path_).load().values, expected);
    if (c.verify) c.verify(dir_.path(), *s.setAside());
    EXPECT_EQ(capture.lines().size(), 1u);
  }
}

TEST_F(SettingsJournal, ACrashBetweenTheStepsOfAFoldLosesNothing) {
  const Values& all = states_.back();
  const std::string folded = engine::formatSettings(all);
  // The temporary prefix with an invented ending, so the next start must recognise it as a
  // leftover without knowing who made it.
  const std::string temp = "settings.txt" + std::string(".tmp-") + "crash000";
  struct Case {
    const char* name;
    std::function<void()> leave;
  };
  // In the order of a fold: write the temporary file, rename it over the old one, empty the
  // journal. After the rename the old records are replayed over a file that has them already. That
  // is harmless because a record stores values and not differences: alpha goes from 30 to 10 and
  // back to 30.
  const std::vector<Case> cases = {
      {"temporary file cut short", [&] { writeBytes(dir_ / temp.c_str(), folded.substr(0, folded.size() / 2)); }},
      {"temporary file written, not renamed", [&] { writeBytes(dir_ / temp.c_str(), folded); }},
      {"file replaced, journal not yet emptied", [&] { writeBytes(path_, folded); }},
      {"journal emptied", [&] {
         writeBytes(path_, folded);
         writeBytes(journalOf(path_), "");
       }},
      {"journal removed", [&] {
         writeBytes(path_, folded);
         fs::remove(journalOf(path_));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restore(journal_);
    c.leave();
    platform::LogCapture capture;
    EXPECT_EQ(SettingsFile(path_).load().values, all);
    StoredSettings s(path_);
    EXPECT_EQ(s.values(), all);
    EXPECT_FALSE(s.dirty());
    EXPECT_TRUE(capture.lines().empty());
    // Wherever the fold was stopped, the next start brings the disk to the same end state.
    EXPECT_EQ(readBytes(path_), folded);
    EXPECT_EQ(leftoverTemps(path_), std::vector<fs::path>{});
  }
}

TEST(SettingsJournalFold, PastTheThresholdTheFileTakesItAllAndEverySaveLoads) {
  TempDir dir(fastDisk());
  const fs::path path = dir / "settings.txt";
  constexpr std::size_t kFoldAt = 600;
  StoredSettings s(path, kFoldAt);
  std::mt19937 rng(99);
  int folds = 0;
  std::string lastFile;
  for (int save = 0; save < 60; ++save) {
    SCOPED_TRACE("save " + std::to_string(save));
    // Five draws from 40 keys with values below 1000. Draws can repeat a key or hit the value
    // already stored, so a save may hold fewer changes or none, which the next line allows for.
    for (int i = 0; i < 5; ++i) s.set("key." + std::to_string(rng() % 40), static_cast<std::int32_t>(rng() % 1000));
    if (!s.dirty()) continue;
    ASSERT_TRUE(s.commitIfDirty());
    const std::string file = readBytes(path);
    // The file changes when it is written whole, so comparing its text counts the folds, the first
    // save included.
    folds += file != lastFile;
    lastFile = file;
    std::error_code none;
    // Before the first journal record there may be no journal at all. The error code then stands
    // for a size of 0 and nothing is thrown.
    const std::uintmax_t journal = fs::file_size(journalOf(path), none);
    // Holds after each save: a journal that would reach the threshold is folded within the same
    // commit, so its size is bounded between saves and not just now and then.
    ASSERT_LT(none ? 0 : journal, kFoldAt);
    platform::LogCapture capture;
    ASSERT_EQ(SettingsFile(path).load().values, s.values());
    ASSERT_TRUE(capture.lines().empty());
  }
  EXPECT_GT(folds, 3);
  // The lower bound shows that folding happens at all, the upper one that it is not done on nearly
  // each save, which would make the journal pointless.
  EXPECT_LT(folds, 30) << "most saves only append";
}

TEST_F(SettingsJournal, AFullDiskFailsTheSaveAndKeepsWhatWasSaved) {
  // A threshold of 1 MiB keeps folds out of this test, so the failing write is the append to the
  // journal.
  StoredSettings s(path_, 1u << 20);
  const Values before = s.values();
  s.set("zeta", 7);
  ASSERT_TRUE(s.commitIfDirty());
  const std::uintmax_t journalBefore = fs::file_size(journalOf(path_));
  platform::LogCapture capture;
  // Forty names of six characters or more cannot fit into the 20 bytes left by the limit, so the
  // record is certain to break off part way.
  for (int i = 0; i < 40; ++i) s.set("wide." + std::to_string(i), i);
  bool saved1 = true, saved2 = true;
  {
    // Writes past this size fail as on a full disk.
    DiskFault fault(RLIMIT_FSIZE, journalBefore + 20);
    // Results are stored and checked after the fault has ended. A failure printed in between could
    // itself be stopped by the limit if the output goes to a file.
    saved1 = s.commitIfDirty();
    saved2 = s.commitIfDirty();
  }
  EXPECT_FALSE(saved1);
  EXPECT_FALSE(saved2);
  EXPECT_TRUE(s.dirty());
  ASSERT_EQ(capture.errors().size(), 1u);
  EXPECT_NE(capture.errors()[0].find(journalOf(path_).string()), std::string::npos) << capture.errors()[0];
  EXPECT_EQ(fs::file_size(journalOf(path_)), journalBefore) << "the part record is taken back";
  Values kept = before;
  kept["zeta"] = 7;
  // zeta was confirmed before the disk filled up and must be there; the forty wide keys were never
  // confirmed and must not be, not even some of them.
  EXPECT_EQ(SettingsFile(path_).load().values, kept);

  EXPECT_TRUE(s.commitIfDirty());
  EXPECT_EQ(SettingsFile(path_).load().values, s.values());
  EXPECT_EQ(capture.lines().size(), 2u) << "the error and the recovery";
}

TEST(SettingsJournalMutation, EveryMutantLoadsAWholePrefixOfTheSavesAndSavesBackWhatItKept) {
  const testing_support::MutationRun run = testing_support::mutationRun(500, 20250102);
  TempDir dir(fastDisk());
  const fs::path path = dir / "settings.txt";
  const Values base = realSave();
  const std::string file = engine::formatSettings(base);
  // Saves as the game makes them: a few flags at a time, now and then a whole room.
  std::vector<Values> states{base};
  {
    writeBytes(path, file);
    // The large threshold keeps all twelve saves in one journal, which gives the mutations a long
    // run of records to break.
    StoredSettings s(path, 1u << 20);
    std::mt19937 rng(5);
    for (int save = 0; save < 12; ++save) {
      // Saves 3, 7 and 11 draw as many flags as a room has, the others three, so the journal mixes
      // long and short records.
      const int changes = save % 4 == 3 ? core::kRoomFlags : 3;
      for (int i = 0; i < changes; ++i)
        s.set(core::roomSaveKey(9, static_cast<int>(rng() % core::kRoomFlags)), static_cast<std::int32_t>(rng() % 2));
      if (s.dirty()) {
        ASSERT_TRUE(s.commitIfDirty());
      }
      // Pushed also when nothing changed. A repeated state does no harm, since the list is only
      // searched.
      states.push_back(s.values());
    }
  }
  const std::string journal = readBytes(journalOf(path));
  for (std::uint64_t round = 0; round < run.rounds; ++round) {
    std::mt19937_64 rng(run.firstSeed + round);
    const std::string mutant = mutate(journal, rng);
    SCOPED_TRACE(testing_support::replayHint(run.firstSeed + round));
    writeBytes(path, file);
    writeBytes(journalOf(path), mutant);
    platform::LogCapture capture;
    StoredSettings s(path);
    // Stricter than valid keys and numbers: the values must be exactly those after some save. A
    // lost record in the middle or half a record applied would give a state that is not in the
    // list.
    ASSERT_NE(std::find(states.begin(), states.end(), s.values()), states.end()) << "not a state any save made";
    if (s.setAside()) {
      const auto lines = capture.lines();
      ASSERT_EQ(lines.size(), 1u);
      ASSERT_EQ(lines[0].level, platform::LogLevel::Warning);
      ASSERT_LT(lines[0].text.size(), 600u);
      ASSERT_TRUE(readBytes(*s.setAside()) == mutant) << "the damaged journal is kept as it was";
      ASSERT_TRUE(s.commitIfDirty());
      fs::remove(*s.setAside());
    } else {
      ASSERT_TRUE(capture.lines().empty());
      ASSERT_FALSE(s.dirty());
    }
    // Reached in two ways: a sound journal was folded by the constructor, a damaged one was
    // replaced by the commit above.
    ASSERT_EQ(readBytes(path), engine::formatSettings(s.values()));
    SettingsFile::Loaded back = SettingsFile(path).load();
    ASSERT_EQ(back.journalProblem, "");
    ASSERT_EQ(back.values, s.values());
    if (HasFailure()) break;
  }
}

// The notices in the words the game ships.
const engine::Notices& shipped() {
  // Built at the first call and shared by the tests after it, so the texts are read once.
  static const engine::Notices notices(engine::defaultContentDirs());
  return notices;
}

}  // namespace

// Only damaged contents are called damaged; anything else at the save's name is named.
TEST(SaveNotices, ASetAsideSaysWhatWasFound) {
  using engine::SetAsideCause;
  // The words are parts of the shipped sentences, so a change to a text has to be made here too.
  const struct {
    SetAsideCause cause;
    const char* english;
    const char* japanese;
  } cases[] = {
      {SetAsideCause::Damaged, "The save file was damaged", "壊れていた"},
      {SetAsideCause::Folder, "there was a folder", "フォルダー"},
      {SetAsideCause::Pipe, "there was a pipe (FIFO)", "パイプ(FIFO)"},
      {SetAsideCause::Device, "there was a device", "デバイス"},
      {SetAsideCause::Socket, "there was a socket", "ソケット"},
      {SetAsideCause::Unusual, "there was something that is not a file", "ファイルではないもの"},
      {SetAsideCause::TooLarge, "there was a file far too large to be a save", "大きすぎるファイル"},
      {SetAsideCause::Unreadable, "there was a file that could not be read", "読み取れないファイル"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.english);
    const std::string english = shipped().setAside("English", "/x/settings.txt.damaged-1", c.cause);
    EXPECT_NE(english.find(c.english), std::string::npos) << english;
    // Compares two truths: the phrase must be there for Damaged and must be absent for the other
    // causes. A plain search would miss a notice that names the folder and still calls the save
    // damaged.
    EXPECT_EQ(english.find("was damaged") != std::string::npos, c.cause == SetAsideCause::Damaged) << english;
    EXPECT_NE(english.find("settings.txt.damaged-1"), std::string::npos) << english;
    const std::string japanese = shipped().setAside("Japanese", "/x/settings.txt.damaged-1", c.cause);
    EXPECT_NE(japanese.find(c.japanese), std::string::npos) << japanese;
    EXPECT_NE(japanese.find("settings.txt.damaged-1"), std::string::npos) << japanese;
  }
}

// What the player reads at start, from the game itself, over a pipe at the save's name.
TEST(SaveNotices, APipeAtTheSavesNameIsNamedInTheStartsNotice) {
  // Has to come before the host is made, which needs the game's types to start.
  game::registerAllTypes();
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "settings.txt").c_str(), 0644), 0);
  platform::LogCapture capture;
  engine::HeadlessOptions o;
  o.settingsFile = dir / "settings.txt";
  engine::HeadlessHost host(o);
  const std::string notice = host.engine().notice();
  EXPECT_NE(notice.find("in its place there was a pipe (FIFO)"), std::string::npos) << notice;
  ASSERT_TRUE(host.settings().setAside().has_value());
  // The notice gives the set-aside file by its name, which is what the player needs to find it
  // beside the save.
  EXPECT_NE(notice.find(host.settings().setAside()->filename().string()), std::string::npos) << notice;
}

TEST(SaveNotices, SpeakThePlayersLanguageAndCarryTheDetail) {
  struct Case {
    std::string_view language;
    std::string_view expectPart;  // a word of that language's wording
  };
  // The last two rows expect the English words: for a language without a text of its own the
  // notice falls back instead of coming out empty.
  const Case cases[] = {{"English", "could not be saved"}, {"Japanese", "保存できませんでした"},
                        {"Korean", "저장하지 못했습니다"},  {"ChineseTraditional", "無法儲存進度"},
                        {"ChineseSimplified", "could not be saved"}, {"German", "could not be saved"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language));
    const std::string failed = shipped().saveFailed(c.language, "disk full");
    EXPECT_NE(failed.find(c.expectPart), std::string::npos) << failed;
    EXPECT_NE(failed.find("disk full"), std::string::npos) << "the reason is kept";
    // Called without a cause, as for a plain damaged file. The folder must not appear here, while
    // the screenshot notice below gives the full path.
    const std::string aside = shipped().setAside(c.language, "/x/y/settings.txt.damaged-1");
    EXPECT_NE(aside.find("settings.txt.damaged-1"), std::string::npos) << aside;
    EXPECT_EQ(aside.find("/x/y"), std::string::npos) << "the file's name, not its folder";
    EXPECT_NE(shipped().screenshot(c.language, "/c/shared img.png", true).find("/c/shared img.png"),
              std::string::npos);
  }
}

// A notice shows whatever became of the text files: missing or damaged, they give the English
// words, said once however many notices follow.
TEST(SaveNotices, WithoutReadableTextsShowTheEnglishWordsAndSaySoOnce) {
  TempDir dir;
  fs::create_directories(dir / "no texts");
  fs::create_directories(dir / "damaged" / "texts");
  // The stream is a temporary and closes at the end of the statement, so the file is complete
  // before it is read. The text breaks off inside a Japanese string. It is 75 bytes long, as the
  // two characters take three bytes each, so the fault is reported just past them, at column 76.
  std::ofstream(dir / "damaged" / "texts" / "notices.json")
      << R"({"Progress could not be saved ({}). The game keeps trying.": {"ja": "保存)";
  const struct {
    const char* folder;
    std::string said;
  } cases[] = {
      {"no texts", "no texts folder in the content folders"},
      {"damaged", (dir / "damaged" / "texts" / "notices.json").string() + ": line 1, column 76: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    platform::LogCapture logs;
    // A new object for each case, because the complaint is made once per object. Six notices
    // follow from it, and a single log line may come of them.
    const engine::Notices notices({dir / c.folder});
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(notices.saveFailed("Japanese", "disk full"),
                "Progress could not be saved (disk full). The game keeps trying.");
      EXPECT_EQ(notices.setAside("Korean", "/x/settings.txt.damaged-1", engine::SetAsideCause::Folder),
                "The save file could not be used: in its place there was a folder. It was set aside as "
                "settings.txt.damaged-1.");
    }
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_NE(logs.lines()[0].text.find(c.said), std::string::npos) << logs.lines()[0].text;
  }
}
