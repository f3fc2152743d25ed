// Texts fitted to their boxes: where lines may break, how far a text shrinks, when it is cut,
// and that a fitting is worked out once.
#include "frontend/text_fit.h"

#include <gtest/gtest.h>

#include "platform/services.h"

namespace frontend {
namespace {

namespace languages = platform::languages;

// Cuts the text at the offsets breaks() returns. The last piece appears because the end of the
// text counts as a break too; were it missing, the tail would be lost here.
std::vector<std::string> pieces(TextFitter& f, const std::string& text) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (std::size_t at : f.breaks(text).at) {
    out.push_back(text.substr(from, at - from));
    from = at;
  }
  return out;
}

TEST(TextFitter, BreaksBetweenWordsAndCharactersButNeverInsideACode) {
  TextFitter english(defaultFontFiles(), languages::kEnglish);
  TextFitter japanese(defaultFontFiles(), languages::kJapanese);
  struct Case {
    TextFitter* fitter;
    std::string text;
    std::vector<std::string> pieces;
  };
  // One blank between two digits holds a code together, so "3 8 2 2." is one piece. Japanese
  // breaks between characters, but an opening bracket stays with what follows, and a closing
  // bracket or full stop with what precedes it.
  const Case cases[] = {
      {&english, "the pump's switch: on", {"the ", "pump's ", "switch: ", "on"}},
      {&english, "written there, 3 8 2 2.", {"written ", "there, ", "3 8 2 2."}},
      {&english, "codes 12 34 and 5  6", {"codes ", "12 34 ", "and ", "5  ", "6"}},  // two blanks: two numbers
      {&english, "one\ntwo", {"one\n", "two"}},
      {&japanese, "戻りますか。", {"戻", "り", "ま", "す", "か。"}},
      {&japanese, "「鍵」を使った", {"「鍵」", "を", "使", "っ", "た"}},
  };
  for (const Case& c : cases) EXPECT_EQ(pieces(*c.fitter, c.text), c.pieces) << c.text;
  // There is one flag per break: the one after the newline is forced, the one at the end of the
  // text is not.
  EXPECT_EQ(english.breaks("one\ntwo").hard, (std::vector<bool>{true, false}));
}

TEST(TextFitter, ShrinksAPixelAtATimeToItsFloorAndOnlyThenCuts) {
  TextFitter f(defaultFontFiles(), languages::kEnglish);
  const std::string text = "the dark gap behind the radiator";
  // The four figures fit one rule: 60% of the size, at least 26 times the scale, and never above
  // the size itself. So 40 gives 26 rather than 24, 100 gives 60, 20 stays 20, and 20 at scale 0.5
  // gives 13.
  const float floor = floorPixels(40, 1);
  EXPECT_FLOAT_EQ(floor, 26);
  EXPECT_FLOAT_EQ(floorPixels(20, 1), 20) << "a text asked smaller than readable does not shrink";
  EXPECT_FLOAT_EQ(floorPixels(100, 1), 60);
  EXPECT_FLOAT_EQ(floorPixels(40 * 0.5f, 0.5f), 13) << "the same at half the window";
  // Starts above the 40 asked for, so that the first width passes the comparison with the one
  // before.
  int last = 41;
  bool cut = false;
  for (float width = 700; width >= 60; width -= 20) {
    const FittedText& t = f.fit(text, width, 110, 40, floor);
    SCOPED_TRACE(width);
    EXPECT_LE(t.width, width);
    EXPECT_LE(t.height, 110);
    EXPECT_LE(t.pixels, last) << "a narrower box never gets a larger text";
    last = t.pixels;
    if (t.cut) {
      EXPECT_EQ(t.pixels, 26) << "cut only at the floor";
      EXPECT_TRUE(t.lines.back().ends_with(kEllipsis));
      cut = true;
    } else {
      EXPECT_GE(t.pixels, 26);
      const int size = t.pixels;
      if (size < 40) {
        // With the wanted size and the floor both one pixel larger the fitter has no room to
        // shrink, so a cut here proves that the larger size does not fit.
        EXPECT_TRUE(f.fit(text, width, 110, static_cast<float>(size + 1), static_cast<float>(size + 1)).cut)
            << "shrunk no further than it must: " << size + 1 << " px does not fit";
      }
      std::string joined;
      // Lines come without the blank they were broken at, so joining them with one blank must give
      // the text back.
      for (const std::string& l : t.lines) joined += (joined.empty() ? "" : " ") + l;
      EXPECT_EQ(joined, text) << "every word shown";
    }
  }
  EXPECT_EQ(f.fit(text, 700, 110, 40, floor).pixels, 40);
  // Without a cut somewhere in the loop the checks on cut texts would never have run.
  EXPECT_TRUE(cut);
  // A box too low for one line still shows the start of the text.
  const FittedText& low = f.fit(text, 300, 5, 40, floor);
  ASSERT_EQ(low.lines.size(), 1u);
  EXPECT_TRUE(low.cut);
}

TEST(TextFitter, FitsEachTextBoxAndSizeOnce) {
  TextFitter f(defaultFontFiles(), languages::kEnglish);
  // The serial tells fittings apart: the same number again means that the stored one was returned.
  const std::uint64_t first = f.fit("label", 180, 120, 32, 26).serial;
  EXPECT_EQ(f.fit("label", 180.4f, 120, 32, 26).serial, first) << "the same box in whole pixels";
  EXPECT_EQ(f.fittings(), 1u);
  EXPECT_NE(f.fit("label", 181, 120, 32, 26).serial, first);
  EXPECT_NE(f.fit("label", 180, 120, 33, 26).serial, first);
  EXPECT_NE(f.fit("labels", 180, 120, 32, 26).serial, first);
  // The first fitting, the wider box, the larger size and the other text; asking at 180.4 added
  // none.
  EXPECT_EQ(f.fittings(), 4u);
  // A text that changes every frame (a countdown) does not pile up fittings.
  for (std::size_t i = 0; i < TextFitter::kKeptFittings + 10; ++i) f.fit(std::to_string(i), 180, 120, 32, 26);
  // Ten more texts than the limit were fitted, so some must have been dropped.
  EXPECT_LE(f.fittings(), TextFitter::kKeptFittings);
}

}  // namespace
}  // namespace frontend
