#include "screens/localizer.h"

#include "platform/services.h"

namespace screens {

void TextLocalizer::Awake() {
  platform::Text& shown = gameObject().text();
  const std::string language = platform::device().language();
  auto use = [&shown](const std::string& text, int fontSize) {
    shown.text = text;
    if (fontSize != 0) shown.fontSize = fontSize;
  };
  if (language == platform::languages::kKorean)
    use(koreanText, koreanFontSize);
  else if (language == platform::languages::kChineseTraditional)
    use(ChineseText, ChineseFontSize);
  else if (language == platform::languages::kJapanese)
    use(JapaneseText, JapaneseFontSize);
}

void registerLocalizerTypes(platform::TypeRegistry& registry) {
  platform::TypeBuilder<TextLocalizer>("TextLocalizer")
      .field("koreanText", &TextLocalizer::koreanText)
      .field("koreanFontSize", &TextLocalizer::koreanFontSize)
      .range(0, platform::kMaxFontSize)
      .field("ChineseText", &TextLocalizer::ChineseText)
      .field("ChineseFontSize", &TextLocalizer::ChineseFontSize)
      .range(0, platform::kMaxFontSize)
      .field("JapaneseText", &TextLocalizer::JapaneseText)
      .field("JapaneseFontSize", &TextLocalizer::JapaneseFontSize)
      .range(0, platform::kMaxFontSize)
      .registerIn(registry);
}

}  // namespace screens
