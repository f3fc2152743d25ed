// Sound through the mixer on SDL's dummy driver, and the silent fallback without a device.
#include "frontend/audio.h"

#include <gtest/gtest.h>

#include <fstream>

#include "frontend/desktop_host.h"
#include "frontend/synth.h"
#include "platform/audio_source.h"
#include "frontend/tests/support.h"

namespace frontend {
namespace {

using frontend_test::ContentDir;
using platform::Obj;

// The tests find these objects by name, so a rename here must be followed there. Music and Water
// carry looping clips of their own, while Effects is used to fire one-shots that name their clip
// in the call.
constexpr const char* kSounds = R"({"objects": [
  {"name": "Music", "audio": {"clip": "bgm02", "loop": true, "volume": 0.5}},
  {"name": "Water", "audio": {"clip": "water02", "loop": true}},
  {"name": "Effects", "audio": {"clip": ""}},
  {"name": "Canvas", "size": [1080, 1920], "image": {}}]})";

// The content folder is a member of the fixture and the host a local of the test body, so the
// folder outlives the host that reads from it.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override { content_.scene("sounds", kSounds); }
  // Tests call this themselves instead of having it run in SetUp, which lets them add clip files
  // or change the environment before the host starts.
  std::unique_ptr<DesktopHost> open() {
    DesktopOptions o;
    o.windowWidth = 90;
    o.windowHeight = 160;
    o.softwareRenderer = true;
    o.contentDirs = {content_.path()};
    o.types = &frontend_test::testTypes();
    std::string why;
    auto host = DesktopHost::open(o, &why);
    EXPECT_TRUE(host) << why;
    // EXPECT_TRUE records a failure but does not leave the function, so a null host must be kept
    // from the dereference below. Callers assert the returned pointer again for the same reason.
    if (host) {
      EXPECT_TRUE(host->engine().loadScene("sounds"));
    }
    return host;
  }
  ContentDir content_;
};

// Dots may stand inside a part, as in "a.b-c_d", but a part that is only "." or ".." is refused.
// So are empty parts, as in "a//b" and "a/".
TEST(AssetNames, OnlyPlainRelativeNamesBecomeFiles) {
  const std::pair<const char*, bool> cases[] = {
      {"se01", true},     {"room2/bg", true}, {"a.b-c_d", true}, {"", false},
      {"../secret", false}, {"a/../b", false}, {"/etc/passwd", false}, {"a//b", false},
      {"a/", false},      {"sp ace", false},  {"./a", false},    {"a\\b", false},
  };
  for (auto [name, ok] : cases) EXPECT_EQ(isSafeAssetName(name), ok) << name;
}

TEST_F(AudioTest, SourcesPlayStopAndLoopOnTheirOwnChannels) {
  auto host = open();
  ASSERT_TRUE(host);
  DesktopAudio& audio = host->audio();
  // The channel counts below mean something only with an open device, so the test stops here
  // without one.
  ASSERT_TRUE(audio.live()) << "the dummy sound driver should open";
  Obj music = Obj::find("Music"), water = Obj::find("Water");
  EXPECT_FALSE(music.audio().isPlaying());
  music.audio().play();
  water.audio().play();
  EXPECT_TRUE(music.audio().isPlaying());
  EXPECT_EQ(audio.sourcesPlaying(), 2);
  music.audio().play();  // again: restarts on the same channel
  EXPECT_EQ(audio.sourcesPlaying(), 2);
  music.audio().setVolume(0.1f);
  music.audio().stop();
  EXPECT_FALSE(music.audio().isPlaying());
  EXPECT_TRUE(water.audio().isPlaying());
  // Two were playing and one was stopped, so Water alone is left.
  EXPECT_EQ(audio.sourcesPlaying(), 1);
  EXPECT_TRUE(audio.recorded().events().empty()) << "nothing is only recorded while live";
}

TEST_F(AudioTest, OneShotsOverlapAndAreNeverCut) {
  auto host = open();
  ASSERT_TRUE(host);
  DesktopAudio& audio = host->audio();
  ASSERT_TRUE(audio.live());
  Obj effects = Obj::find("Effects");
  Obj::find("Music").audio().play();
  // Four-second clips, so all of them are still sounding when counted.
  constexpr int kMany = DesktopAudio::kEffectChannels + 8;
  // This asks for eight more shots than kEffectChannels, so the mixer has to add channels. A count
  // of exactly kMany then shows that no earlier shot was cut to make room.
  for (int i = 0; i < kMany; ++i) effects.audio().playOneShot("bgm01");
  EXPECT_EQ(audio.effectsPlaying(), kMany);
  EXPECT_GE(audio.channelCount(), DesktopAudio::kSourceChannels + kMany);
  EXPECT_TRUE(Obj::find("Music").audio().isPlaying()) << "one-shots leave the sources alone";
  // The earlier shots are still sounding, so this one needs yet another channel.
  effects.audio().playOneShot("se07");
  EXPECT_EQ(audio.effectsPlaying(), kMany + 1);
}

TEST_F(AudioTest, ASourceThatIsDestroyedFallsSilent) {
  auto host = open();
  ASSERT_TRUE(host);
  ASSERT_TRUE(host->audio().live());
  Obj music = Obj::find("Music");
  music.audio().play();
  host->frame(1.0 / 60);
  EXPECT_EQ(host->audio().sourcesPlaying(), 1);
  music.destroy();
  // The count is read after a frame has run since the destroy, and the last check asks by id
  // because the object itself is gone.
  host->frame(1.0 / 60);
  EXPECT_EQ(host->audio().sourcesPlaying(), 0);
  EXPECT_FALSE(host->audio().isPlaying(music.id()));
}

TEST_F(AudioTest, ClipFilesAreFoundInTheContentFolder) {
  std::filesystem::create_directories(content_.path() / "sounds");
  // Four seconds long, so it is still sounding when counted.
  std::vector<std::uint8_t> wav = wavFile(placeholderClip("bgm05"));
  // The stream is a temporary, closed at the end of this statement, so the whole file is on disk
  // before the host opens.
  std::ofstream(content_.path() / "sounds" / "chime.wav", std::ios::binary)
      .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
  auto host = open();
  ASSERT_TRUE(host);
  DesktopAudio& audio = host->audio();
  EXPECT_EQ(audio.clipFile("chime"), content_.path() / "sounds" / "chime.wav");
  EXPECT_EQ(audio.clipFile("se03"), std::filesystem::path{});  // a stand-in
  // Taken from the sounds folder, this name would lead back to the existing chime.wav, so the
  // empty path comes from the rule on names and not from a missing file.
  EXPECT_EQ(audio.clipFile("../sounds/chime"), std::filesystem::path{});
  ASSERT_TRUE(audio.live());
  audio.playOneShot(Obj::find("Effects").id(), "chime", 1);
  EXPECT_EQ(audio.effectsPlaying(), 1);
}

TEST_F(AudioTest, WithoutASoundDeviceTheGameGoesOnAndRequestsAreRecorded) {
  // This must be set before open(), as SDL chooses its driver when its audio starts. No driver
  // bears this name, so opening the device fails.
  frontend_test::ScopedEnv noSound("SDL_AUDIODRIVER", "no-such-driver");
  auto host = open();
  ASSERT_TRUE(host);
  DesktopAudio& audio = host->audio();
  EXPECT_FALSE(audio.live());
  Obj music = Obj::find("Music");
  music.audio().play();
  Obj::find("Effects").audio().playOneShot("se01");
  EXPECT_TRUE(music.audio().isPlaying());
  music.audio().stop();
  EXPECT_FALSE(music.audio().isPlaying());
  // Sources and one-shots land in one list in the order they were asked for, and bgm02 is the clip
  // the scene gives Music.
  EXPECT_EQ(audio.recorded().played(), (std::vector<std::string>{"bgm02", "se01"}));
  EXPECT_EQ(audio.effectsPlaying(), 0);
  host->frame(1.0 / 60);
}

}  // namespace
}  // namespace frontend
