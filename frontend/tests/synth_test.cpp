// Stand-in sounds: one distinct blip per effect number, a seamless loop for anything else.
#include "frontend/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>

namespace frontend {
namespace {

// The loudest sample, whatever its sign; 0 for a clip without samples. Working in int leaves room
// for the absolute value of -32768, which 16 bits cannot hold.
int peak(const Pcm& p) {
  int m = 0;
  for (auto s : p.samples) m = std::max(m, std::abs(static_cast<int>(s)));
  return m;
}

TEST(Synth, TellsEffectClipsFromMusic) {
  // An effect name is a lower-case "se" followed by one or more digits and nothing else.
  const std::pair<const char*, bool> cases[] = {
      {"se00", true}, {"se7", true},   {"se96", true},    {"bgm02", false}, {"water02", false},
      {"se", false},  {"sea", false},  {"se1a", false},   {"SE01", false},  {"", false},
  };
  for (auto [name, effect] : cases) EXPECT_EQ(isEffectClip(name), effect) << name;
}

TEST(Synth, EveryEffectNumberSoundsShortAndDifferent) {
  std::set<std::vector<std::int16_t>> seen;
  for (int n = 0; n <= 96; ++n) {
    // Numbers below ten get a leading zero: 7 gives "se07" and 12 gives "se12".
    const std::string name = (n < 10 ? "se0" : "se") + std::to_string(n);
    Pcm p = placeholderClip(name);
    EXPECT_GT(p.samples.size(), 0u) << name;
    EXPECT_LT(p.samples.size(), static_cast<std::size_t>(p.rate / 2)) << name;  // under half a second
    EXPECT_GT(peak(p), 3000) << name;  // audible
    // The set compares whole sample vectors, so this catches exact copies, not clips that merely
    // resemble each other.
    EXPECT_TRUE(seen.insert(p.samples).second) << name << " sounds like an earlier clip";
  }
  // Deterministic, and huge numbers do not break it.
  EXPECT_EQ(placeholderClip("se05").samples, placeholderClip("se05").samples);
  // The twenty nines exceed what 64 bits hold, so the number cannot simply be read into an
  // integer.
  EXPECT_GT(placeholderClip("se99999999999999999999").samples.size(), 0u);
}

TEST(Synth, MusicLoopsWithoutAClick) {
  Pcm a = placeholderClip("bgm02"), b = placeholderClip("water02");
  for (const Pcm* p : {&a, &b}) {
    // Four seconds of samples. This has to be an ASSERT, because front() and back() below need a
    // clip that is not empty.
    ASSERT_EQ(p->samples.size(), static_cast<std::size_t>(4 * p->rate));
    EXPECT_GT(peak(*p), 2000);
    // Both ends are near silence, so the seam of the loop does not jump.
    EXPECT_LT(std::abs(p->samples.front()), 200);
    EXPECT_LT(std::abs(p->samples.back()), 200);
  }
  EXPECT_NE(a.samples, b.samples);
}

TEST(Synth, WritesAPlayableWaveFile) {
  Pcm p{8000, {0, 1000, -1000, 32767}};
  std::vector<std::uint8_t> f = wavFile(p);
  // A header of 44 bytes, then four samples of two bytes each.
  ASSERT_EQ(f.size(), 44u + 8u);
  auto u32 = [&](std::size_t at) {
    // The lowest byte comes first. The top byte is widened to unsigned before its shift, since a
    // value of 128 or more moved up by 24 does not fit a signed int.
    return f[at] | (f[at + 1] << 8) | (f[at + 2] << 16) | (static_cast<std::uint32_t>(f[at + 3]) << 24);
  };
  auto u16 = [&](std::size_t at) { return f[at] | (f[at + 1] << 8); };
  EXPECT_EQ(std::memcmp(f.data(), "RIFF", 4), 0);
  // The RIFF size leaves out its own first eight bytes: 52 - 8 = 44.
  EXPECT_EQ(u32(4), 36u + 8u);
  EXPECT_EQ(std::memcmp(f.data() + 8, "WAVEfmt ", 8), 0);
  EXPECT_EQ(u16(20), 1);   // integer samples
  EXPECT_EQ(u16(22), 1);   // mono
  EXPECT_EQ(u32(24), 8000u);
  // Bytes per second: 8000 samples of two bytes on one channel.
  EXPECT_EQ(u32(28), 16000u);
  EXPECT_EQ(u16(34), 16);
  EXPECT_EQ(std::memcmp(f.data() + 36, "data", 4), 0);
  EXPECT_EQ(u32(40), 8u);
  // Sample 1 starts at 44 + 2. The cast brings the sign back, as -1000 is read as 64536.
  EXPECT_EQ(static_cast<std::int16_t>(u16(46)), 1000);
  EXPECT_EQ(static_cast<std::int16_t>(u16(48)), -1000);
}

TEST(Synth, MapsVolumesOntoTheMixersRange) {
  // Volumes scale by 128 and are held to 0..1 first, so 2 gives 128 and -1 gives 0. NAN needs its
  // own care, because each ordered comparison with it is false.
  const std::pair<float, int> cases[] = {{0, 0},     {1, 128},   {0.5f, 64}, {2, 128},
                                         {-1, 0},    {NAN, 0},   {0.25f, 32}};
  for (auto [v, want] : cases) EXPECT_EQ(mixerVolume(v), want) << v;
}

}  // namespace
}  // namespace frontend
