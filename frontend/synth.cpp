#include "frontend/synth.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/settings_format.h"

namespace frontend {

bool isEffectClip(std::string_view clip) {
  if (clip.size() < 3 || clip.substr(0, 2) != "se") return false;
  return std::all_of(clip.begin() + 2, clip.end(), [](char c) { return c >= '0' && c <= '9'; });
}

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

double semitone(double base, int steps) { return base * std::pow(2.0, steps / 12.0); }

// Adds a soft tone (with a touch of its octave) that rises in 5 ms and dies away by its end,
// so joined notes and loop seams do not click.
void addNote(std::vector<double>& out, int rate, double start, double seconds, double freq,
             double level) {
  auto first = static_cast<std::size_t>(start * rate);
  auto count = static_cast<std::size_t>(seconds * rate);
  if (out.size() < first + count) out.resize(first + count, 0);
  double attack = 0.005 * rate;
  for (std::size_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / rate;
    double rise = std::min(1.0, static_cast<double>(i) / attack);
    double left = 1.0 - static_cast<double>(i) / static_cast<double>(count);
    double env = rise * left * left;
    double wave = std::sin(kTwoPi * freq * t) + 0.3 * std::sin(kTwoPi * 2 * freq * t);
    out[first + i] += level * env * wave / 1.3;
  }
}

std::uint32_t nameHash(std::string_view s) { return static_cast<std::uint32_t>(engine::fnv1a64(s)); }

// Effects: a pitch from the number's low part and a figure from its high part, so every
// number up to 119 sounds different.
std::vector<double> effect(std::string_view clip, int rate) {
  std::string_view digits = clip.substr(2);
  unsigned n = 0;
  if (std::from_chars(digits.data(), digits.data() + digits.size(), n).ec != std::errc{})
    n = nameHash(clip);
  int pitch = static_cast<int>(n % 24);
  int figure = static_cast<int>((n / 24) % 5);
  double f = semitone(440, pitch - 12);
  std::vector<double> out;
  constexpr double kLevel = 0.5;
  switch (figure) {
    case 0:
      addNote(out, rate, 0, 0.12, f, kLevel);
      break;
    case 1:  // up a fifth
      addNote(out, rate, 0, 0.08, f, kLevel);
      addNote(out, rate, 0.08, 0.12, semitone(f, 7), kLevel);
      break;
    case 2:  // down a fourth
      addNote(out, rate, 0, 0.08, f, kLevel);
      addNote(out, rate, 0.08, 0.12, semitone(f, -5), kLevel);
      break;
    case 3:  // up an octave
      addNote(out, rate, 0, 0.06, f, kLevel);
      addNote(out, rate, 0.06, 0.14, 2 * f, kLevel);
      break;
    default:  // the same note twice
      addNote(out, rate, 0, 0.07, f, kLevel);
      addNote(out, rate, 0.1, 0.1, f, kLevel);
      break;
  }
  return out;
}

// Music: eight notes of a broken chord over four seconds, the key and order from the name.
std::vector<double> music(std::string_view clip, int rate) {
  std::uint32_t h = nameHash(clip);
  int root = static_cast<int>(h % 12);
  static constexpr int kChord[] = {0, 4, 7, 12, 7, 4, 9, 5};
  int rotate = static_cast<int>((h >> 8) % 8);
  constexpr double kNote = 0.5;
  std::vector<double> out(static_cast<std::size_t>(8 * kNote * rate), 0);
  for (int i = 0; i < 8; ++i) {
    double f = semitone(220, root + kChord[(i + rotate) % 8]);
    addNote(out, rate, i * kNote, kNote, f, 0.25);
  }
  out.resize(static_cast<std::size_t>(8 * kNote * rate));
  return out;
}

}  // namespace

Pcm placeholderClip(std::string_view clip, int rate) {
  Pcm pcm;
  pcm.rate = rate;
  std::vector<double> wave = isEffectClip(clip) ? effect(clip, rate) : music(clip, rate);
  pcm.samples.reserve(wave.size());
  for (double s : wave)
    pcm.samples.push_back(static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767)));
  return pcm;
}

namespace {

void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xff));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}

void putTag(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

std::vector<std::uint8_t> wavFile(const Pcm& pcm) {
  auto dataBytes = static_cast<std::uint32_t>(pcm.samples.size() * 2);
  auto rate = static_cast<std::uint32_t>(pcm.rate);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  putTag(out, "RIFF");
  put32(out, 36 + dataBytes);
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  put32(out, 16);
  put16(out, 1);  // integer PCM
  put16(out, 1);  // mono
  put32(out, rate);
  put32(out, rate * 2);
  put16(out, 2);
  put16(out, 16);
  putTag(out, "data");
  put32(out, dataBytes);
  for (std::int16_t s : pcm.samples) put16(out, static_cast<std::uint16_t>(s));
  return out;
}

int mixerVolume(float volume) {
  if (!(volume > 0)) return 0;  // also NaN
  return static_cast<int>(std::lround(std::min(volume, 1.0f) * 128));
}

}  // namespace frontend
