#pragma once
// Stand-in sounds for clips that have no file yet, made in memory: a short blip for every
// effect clip ("se" and a number, each number its own), a quiet looping phrase for
// anything else (music and ambience).
#include <cstdint>
#include <string_view>
#include <vector>

namespace frontend {

struct Pcm {
  int rate = 22050;
  std::vector<std::int16_t> samples;  // mono
};

bool isEffectClip(std::string_view clip);

// The same name always gives the same sound.
Pcm placeholderClip(std::string_view clip, int rate = 22050);

// A mono 16-bit RIFF/WAVE file holding the samples.
std::vector<std::uint8_t> wavFile(const Pcm& pcm);

// 0..1 to the mixer's 0..128; NaN is silence.
int mixerVolume(float volume);

}  // namespace frontend
