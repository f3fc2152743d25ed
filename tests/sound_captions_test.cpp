// The sounds' captions as the host shows them: the table read in the player's language with a
// scene's own meanings first, the strip showing the latest caption for about a second, and
// the audio service's ear, which hears what the game asks whether a device plays it or not.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/headless.h"
#include "engine/sound_captions.h"
#include "platform/log.h"
#include "support.h"

namespace {

using engine::SoundCaptions;

// The first "se05" holds in general and the second only in "no12room1"; "water14" alone has a
// caption for its stop as well. "the hatch rattles" and "water stops" get no translation below,
// which lets the tests reach the fall-back to English.
const char* const kTable = R"({
  "clips": { "se05": "wrong", "water14": "water runs" },
  "stops": { "water14": "water stops" },
  "scenes": { "no12room1": { "clips": { "se05": "the hatch rattles" } } }
})";

// Japanese, Korean, Traditional Chinese, as platform::languages::kTranslated orders them.
engine::Texts texts() {
  // Entries are keyed by the English caption, the same words the table holds, so a caption
  // reworded there loses its translations until its key here follows.
  engine::Texts::Entries e;
  e["wrong"].translations = {"違う", "", "不對"};
  e["water runs"].translations = {"水が流れる", "물이 흐른다", "水在流"};
  return engine::Texts(std::move(e));
}

TEST(SoundCaptions, AScenesOwnMeaningComesFirstInThePlayersLanguage) {
  // The language is given at parse time, so the one table is parsed into three objects, one per
  // language.
  SoundCaptions english, japanese, korean;
  ASSERT_TRUE(english.parse(kTable, texts(), "English"));
  ASSERT_TRUE(japanese.parse(kTable, texts(), "Japanese"));
  ASSERT_TRUE(korean.parse(kTable, texts(), "Korean"));
  EXPECT_EQ(english.started("no03room1", "se05"), "wrong");
  EXPECT_EQ(english.started("no12room1", "se05"), "the hatch rattles");
  EXPECT_EQ(japanese.started("no03room1", "se05"), "違う");
  // The scene's own meaning wins even untranslated: the Japanese for the general "wrong" exists
  // but belongs to the other meaning, so it must not be shown here.
  EXPECT_EQ(japanese.started("no12room1", "se05"), "the hatch rattles") << "English where it has no Japanese";
  EXPECT_EQ(korean.started("game", "se05"), "wrong") << "a translation still empty reads English";
  EXPECT_EQ(korean.started("no14room1", "water14"), "물이 흐른다");
  EXPECT_EQ(english.started("game", "se06"), "") << "a clip without a caption shows none";
  EXPECT_EQ(english.stopped("no14room1", "water14"), "water stops");
  EXPECT_EQ(english.stopped("no14room1", "se05"), "") << "an effect does not stop";
}

TEST(SoundCaptions, ATableNotAsDescribedGivesNoCaptionsAndSaysWhy) {
  // Pairs of a table's text and a part of the fault it must give, from text that is not JSON at
  // all down to a wrong value nested inside a scene.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"clips": )", "line 1"},
      {R"(["se05"])", "must hold one object"},
      {R"({"clips": ["se05"]})", "clips: must be an object of captions by clip"},
      {R"({"clips": {"se05": {"en": "wrong"}}})", "clips \"se05\": must be a caption"},
      {R"({"clips": {"se05": ""}})", "clips \"se05\": must be a caption"},
      {R"({"clips": {}, "scenes": {"no12room1": []}})", "scenes \"no12room1\": must be an object"},
      {R"({"scenes": {"no12room1": {"stops": {"water14": 3}}}})", "scenes \"no12room1\" stops \"water14\": must be a caption"},
  };
  for (const auto& [text, said] : cases) {
    SCOPED_TRACE(text);
    // A fresh object for every case, so no caption can be left from an earlier parse.
    SoundCaptions c;
    std::string fault;
    EXPECT_FALSE(c.parse(text, texts(), "English", &fault));
    EXPECT_NE(fault.find(said), std::string::npos) << fault;
    EXPECT_EQ(c.started("game", "se05"), "");
  }
  // From the content folders: the first with a table; a broken one is named in a warning.
  testing_support::TempDir first, second;
  // The first folder has no table yet, so the read has to go on to the second.
  std::filesystem::create_directories(second.path() / "captions");
  std::ofstream(second.path() / engine::kSoundCaptionsFile) << kTable;
  EXPECT_EQ(SoundCaptions::read({first.path(), second.path()}, "English").started("game", "se05"), "wrong");
  std::filesystem::create_directories(first.path() / "captions");
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // read below.
  std::ofstream(first.path() / engine::kSoundCaptionsFile) << "{";
  platform::LogCapture logs;
  // The sound table in the second folder would answer "wrong"; the empty caption shows that a
  // broken first table ends the search instead of passing it on.
  EXPECT_EQ(SoundCaptions::read({first.path(), second.path()}, "English").started("game", "se05"), "");
  EXPECT_TRUE(logs.contains("captions/sounds.json: line 1")) << "the file and the fault are named";
}

TEST(SoundCaptions, TheStripShowsTheLatestCaptionForAboutASecond) {
  engine::CaptionStrip strip;
  EXPECT_EQ(strip.at(0), "");
  strip.show("wrong", 10);
  EXPECT_EQ(strip.at(10), "wrong");
  // Looking 0.05 s either side of the end keeps the test off the exact boundary, where rounding
  // could decide.
  EXPECT_EQ(strip.at(10 + engine::CaptionStrip::kSeconds - 0.05), "wrong");
  EXPECT_EQ(strip.at(10 + engine::CaptionStrip::kSeconds + 0.05), "");
  strip.show("click", 20);
  strip.show("", 20.5);  // a clip without a caption leaves the one showing
  strip.show("it worked", 20.6);
  EXPECT_EQ(strip.at(20.7), "it worked") << "the latest replaces the one before";
  // This moment is 0.55 s past the end of the time "click" had from 20, whatever kSeconds is, so
  // the later caption must have started a time of its own.
  EXPECT_EQ(strip.at(20.6 + engine::CaptionStrip::kSeconds - 0.05), "it worked") << "and has its own second";
  EXPECT_GE(engine::CaptionStrip::kSeconds, 0.8);
  EXPECT_LE(engine::CaptionStrip::kSeconds, 1.5);
}

TEST(SoundCaptions, TheEarHearsEveryClipStartedAndEachRunningLoopStoppedAndPassesAllOn) {
  engine::HeadlessAudio device;
  std::vector<std::string> heard;
  // Starts and stops go into one list, the stops marked by a prefix, so a single comparison checks
  // both what was heard and in what order.
  engine::CaptionedAudio audio(device, [&](const std::string& clip, bool stopped) {
    heard.push_back((stopped ? "stop " : "") + clip);
  });
  // Three different ids, so that stopping one source is told apart from stopping another.
  const platform::ObjectId effects{1, 1}, water{2, 1}, music{3, 1};
  audio.playOneShot(effects, "se05", 1);
  audio.play(water, "water14", true, 0.5f);
  audio.play(music, "bgm12", false, 1);
  audio.stop(water);
  audio.stop(water);  // no longer running: nothing to tell
  audio.stop(music);  // not a loop
  audio.setVolume(music, 0.3f);
  EXPECT_EQ(heard, (std::vector<std::string>{"se05", "water14", "bgm12", "stop water14"}));
  // One one-shot, two plays, three stops and a volume change make seven: the two stops that the
  // ear does not report still go through.
  ASSERT_EQ(device.events().size(), 7u) << "every request reaches the device unchanged";
  EXPECT_EQ(device.events()[0].clip, "se05");
  EXPECT_EQ(device.events()[0].kind, engine::AudioEvent::Kind::OneShot);
  EXPECT_EQ(device.events()[1].kind, engine::AudioEvent::Kind::Play);
}

}  // namespace
