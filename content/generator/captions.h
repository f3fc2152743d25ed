#pragma once
// The sounds' captions: what each sound the game plays means in a word or two, shown as it
// plays so that a player without sound still learns what happened. The table is
// content/sound_captions.json:
//
//   { "notes": ["why", ...],
//     "clips": { "se05": "wrong", "water14": "water runs", ... },   a clip as it starts
//     "stops": { "water14": "water stops" },                        a looping clip as it stops
//     "rooms": { "12": { "se33": "click" } } }                      a room's own meaning
//
// The generator checks it against the rooms' tables and the translations and writes it where
// the game reads it (engine/sound_captions.h), each room's own meanings under its scene.
#include <filesystem>

#include "content/generator/gen.h"
#include "engine/texts.h"

namespace gen {

// The table in the form the game reads. Throws, naming the file and the fault: a file that is
// not JSON or not as above, a clip the game has not (an effect beyond se96, a loop no room
// plays), a stop of a clip that does not loop, a room that is none, an empty caption; a shared
// effect (core/sound.h), a sound a room's tables play or a room's running water left without
// its caption, in the room or in the shared table; a caption without its translations.
json soundCaptions(const std::filesystem::path& file, const engine::Texts& texts);

// Writes it into the content folder, leaving a file that already says the same untouched.
void writeSoundCaptions(const json& captions, const std::filesystem::path& contentDir);

}  // namespace gen
