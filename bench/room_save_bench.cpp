// A room's durable save, as the menu's Save does it: all 256 flag keys set in the game's
// stored settings, then written atomically and flushed. Against it, SQLite's durable commit
// of the same keys in WAL mode (synchronous=FULL, one transaction of 256 upserts), in the
// same folder, so both pay the same file system.
//
// Goal: the game's save is no slower than SQLite's commit.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/support.h"
#include "core/flag_store.h"
#include "engine/settings_store.h"

namespace {

constexpr int kRoom = 2;

std::vector<std::string> roomKeys() {
  std::vector<std::string> keys;
  for (int i = 0; i < core::kRoomFlags; ++i) keys.push_back(core::roomSaveKey(kRoom, i));
  return keys;
}

// Each save changes one flag, so every commit has something to write.
std::int32_t flagValue(int key, std::int64_t save) { return (key + save) % 3 == 0 ? 1 : 0; }

void BM_RoomSaveSettingsFile(benchmark::State& state) {
  bench::ScratchDir dir;
  engine::StoredSettings settings(dir.path() / "settings.txt");
  const std::vector<std::string> keys = roomKeys();
  std::int64_t save = 0;
  for (auto _ : state) {
    ++save;
    for (int i = 0; i < core::kRoomFlags; ++i) settings.set(keys[i], flagValue(i, save));
    if (!settings.commitNow()) {
      state.SkipWithError("the settings file was not written");
      break;
    }
  }
  state.counters["keys"] = static_cast<double>(settings.values().size());
}
BENCHMARK(BM_RoomSaveSettingsFile)->Unit(benchmark::kMillisecond)->UseRealTime();

class Sqlite {
 public:
  explicit Sqlite(const std::string& file) {
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) fail("open");
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=FULL");
    exec("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID");
    if (sqlite3_prepare_v2(db_,
                           "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                           "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                           -1, &upsert_, nullptr) != SQLITE_OK)
      fail("prepare");
  }
  ~Sqlite() {
    sqlite3_finalize(upsert_);
    sqlite3_close(db_);
  }
  Sqlite(const Sqlite&) = delete;
  Sqlite& operator=(const Sqlite&) = delete;

  void exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail(sql);
  }

  void commit(const std::vector<std::string>& keys, std::int64_t save) {
    exec("BEGIN");
    for (int i = 0; i < static_cast<int>(keys.size()); ++i) {
      sqlite3_bind_text(upsert_, 1, keys[i].data(), static_cast<int>(keys[i].size()), SQLITE_STATIC);
      sqlite3_bind_int(upsert_, 2, flagValue(i, save));
      if (sqlite3_step(upsert_) != SQLITE_DONE) fail("upsert");
      sqlite3_reset(upsert_);
    }
    exec("COMMIT");
  }

  std::string mode() {
    sqlite3_stmt* q = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode", -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW)
      out = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
    sqlite3_finalize(q);
    return out;
  }

 private:
  [[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error("sqlite " + what + ": " + (db_ ? sqlite3_errmsg(db_) : "no database"));
  }
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
};

void BM_RoomSaveSqliteWal(benchmark::State& state) {
  bench::ScratchDir dir;
  const std::vector<std::string> keys = roomKeys();
  try {
    Sqlite db((dir.path() / "settings.db").string());
    if (db.mode() != "wal") {
      state.SkipWithError("SQLite did not switch to WAL mode here");
      return;
    }
    db.commit(keys, 0);  // the rows exist from here on, as the game's keys do after a first save
    std::int64_t save = 0;
    for (auto _ : state) db.commit(keys, ++save);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
  state.counters["keys"] = static_cast<double>(keys.size());
}
BENCHMARK(BM_RoomSaveSqliteWal)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
