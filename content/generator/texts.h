#pragma once
// The generated scenes' texts in Japanese, Korean and Traditional Chinese. Each file of
// content/texts holds one object mapping English texts to their translations:
//
//   { "Close": { "ja": "閉じる", "ko": "닫기", "zh-Hant": "關閉" }, ... }
//
// Every generated text with a letter in it must be there (in exactly one file), and gets a
// TextLocalizer filled from it. A translation may be "" while it is being written; the
// content tests list those.
#include <filesystem>
#include <map>
#include <string>

#include "content/generator/gen.h"

namespace gen {

struct Translation {
  std::string ja, ko, zhHant;
  std::string file;  // where it is given, for messages
};

using TextTable = std::map<std::string, Translation>;  // by the English text

// Reads every .json file of the folder. Throws, naming the file, the text and the fault, for
// a file that is not JSON, a value that is not an object of exactly the three strings, and
// an English text given twice, in one file or in two.
TextTable readTexts(const std::filesystem::path& dir);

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
void localise(Sink& sink, const TextTable& texts);

}  // namespace gen
