// The sounds' captions as the generator takes them: the shipped table covers every sound the
// rooms play and reads in the player's language, and each fault is refused with its place.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>

#include "app/game_types.h"
#include "content/generator/captions.h"
#include "engine/sound_captions.h"
#include "support.h"

namespace {

using nlohmann::json;

// Parses the file anew on each call, so every case below spoils its own copy and no fault carries
// over into the next case.
json shippedTable() {
  std::ifstream in(ESCAPE_SOUND_CAPTIONS);
  return json::parse(in);
}

TEST(SoundCaptionTable, TheShippedTableCoversEveryRoomAndReadsInThePlayersLanguage) {
  game::registerAllTypes();
  const engine::Texts texts = engine::Texts::read(ESCAPE_TEXTS_DIR);
  const json out = gen::soundCaptions(ESCAPE_SOUND_CAPTIONS, texts);
  EXPECT_EQ(out["clips"]["se05"], "wrong");
  EXPECT_EQ(out["stops"]["water14"], "water stops");
  EXPECT_EQ(out["scenes"]["no12room1"]["clips"]["se33"], "click") << "a room's own meaning, under its scene";
  // What the game reads of it, in Japanese.
  engine::SoundCaptions read;
  std::string fault;
  // ASSERT stops here because the lookups below mean nothing if the captions were not taken; the
  // reason is printed from fault.
  ASSERT_TRUE(read.parse(out.dump(), texts, "Japanese", &fault)) << fault;
  EXPECT_EQ(read.started("no12room1", "se33"), "カチッ");
  EXPECT_EQ(read.started("no06room1", "se33"), "鍵が回る");
}

TEST(SoundCaptionTable, EachFaultIsRefusedWithTheFileAndItsPlace) {
  game::registerAllTypes();
  const engine::Texts texts = engine::Texts::read(ESCAPE_TEXTS_DIR);
  // One way to break the table: spoil edits a fresh copy in place, and message is the part of the
  // error text that must follow the file's path.
  struct Case {
    const char* what;
    std::function<void(json&)> spoil;
    const char* message;
  };
  const Case cases[] = {
      {"an unknown key", [](json& t) { t["sounds"] = json::object(); }, "unknown key \"sounds\""},
      {"a shared effect without its caption", [](json& t) { t["clips"].erase("se05"); },
       "clips: the shared effect se05 has no caption"},
      {"a sound a room plays without its caption", [](json& t) { t["clips"].erase("se74"); },
       "room 12 plays se74, which has no caption"},
      {"a room's running water without its caption", [](json& t) { t["clips"].erase("water02"); },
       "room 2 runs water02, which has no caption"},
      {"running water that stops without a caption", [](json& t) { t["stops"].erase("water14"); },
       "stops: room 14 stops water14, which has no caption"},
      {"a clip the game has not", [](json& t) { t["clips"]["se97"] = "wrong"; },
       "clips \"se97\": is not a clip the game plays"},
      {"a stop of an effect", [](json& t) { t["stops"]["se05"] = "wrong"; }, "stops \"se05\": no room loops it"},
      {"a room that is none", [](json& t) { t["rooms"]["16"] = json::object(); }, "rooms: \"16\" is not a room"},
      {"an empty caption", [](json& t) { t["rooms"]["12"]["se33"] = " "; }, "rooms \"12\" \"se33\": must be a caption"},
      {"a caption without translations", [](json& t) { t["clips"]["se06"] = "a lamp flickers"; },
       "1 captions have no entry in content/texts:\n  \"a lamp flickers\""},
  };
  testing_support::TempDir dir;
  const auto file = dir.path() / "sound_captions.json";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    json table = shippedTable();
    c.spoil(table);
    // The unnamed stream is closed at the end of this statement, so the whole table is on disk
    // before the generator opens it. A named stream could still hold part of it in its buffer.
    std::ofstream(file, std::ios::trunc) << table.dump(1);
    try {
      gen::soundCaptions(file, texts);
      // Does not end the test, so the remaining cases still run. An exception that is not a
      // runtime_error, such as the JSON library's own, is not caught here and fails the test.
      ADD_FAILURE() << "taken without a fault";
    } catch (const std::runtime_error& e) {
      const std::string message = e.what();
      // rfind with position 0 can match only at the very start, so 0 means the message opens with
      // the path and anything else is npos.
      EXPECT_EQ(message.rfind(file.string() + ": ", 0), 0u) << message;
      EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
  }
}

}  // namespace
