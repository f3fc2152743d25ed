#pragma once
// The generated scenes' texts in the languages the game is translated into, from the text
// service (engine/texts.h, which reads content/texts). Every generated text with a letter in
// it must be there, and gets a TextLocalizer filled from it.
#include <string>

#include "content/generator/gen.h"
#include "engine/texts.h"

namespace gen {

// Texts without a letter (numbers, "...", "1 / 3") read the same in every language.
bool needsTranslation(const std::string& text);

// The font size at which a translation stays in the room the scene gives the English text:
// its box, or as much beyond it as the English already takes at the scene's size. 0 when
// the scene's size does; otherwise smaller, down to half of it. Lengths are estimated, so
// only a translation clearly too long is shrunk.
int translationFontSize(const std::string& english, const std::string& translation,
                        int fontSize, float boxWidth, float boxHeight);

// Gives every object of every scene whose text needs translating a TextLocalizer. Throws for
// texts the table lacks, naming each one's scene and object path.
void localise(Sink& sink, const engine::Texts& texts);

// Throws for the notices' words (engine/notices.h) the texts lack, naming each: the game shows
// them as it runs, so the build makes sure they are there.
void requireNoticeTexts(const engine::Texts& texts);

}  // namespace gen
