#pragma once
// A UI text in the device's language: the scene's text is the English one, and the
// component carries the Korean, Traditional Chinese and Japanese variants with their sizes.
#include <string>
#include <string_view>

#include "platform/reflect.h"
#include "platform/services.h"

namespace screens {

class TextLocalizer : public platform::Component {
 public:
  std::string koreanText;
  int koreanFontSize = 0;  // 0 keeps the scene's size
  std::string ChineseText;  // Traditional Chinese
  int ChineseFontSize = 0;
  std::string JapaneseText;
  int JapaneseFontSize = 0;

  // Once: a language change shows only when the scene loads again.
  void Awake() override;
};

// The localizer's fields of each language it carries (platform::languages), as the scenes
// name them; the content generator fills them from the same list.
struct LocalizedFields {
  std::string_view language;
  const char* text;
  const char* fontSize;
  std::string TextLocalizer::*textMember;
  int TextLocalizer::*fontSizeMember;
};
inline constexpr LocalizedFields kLocalizedFields[] = {
    {platform::languages::kKorean, "koreanText", "koreanFontSize", &TextLocalizer::koreanText,
     &TextLocalizer::koreanFontSize},
    {platform::languages::kChineseTraditional, "ChineseText", "ChineseFontSize", &TextLocalizer::ChineseText,
     &TextLocalizer::ChineseFontSize},
    {platform::languages::kJapanese, "JapaneseText", "JapaneseFontSize", &TextLocalizer::JapaneseText,
     &TextLocalizer::JapaneseFontSize},
};

void registerLocalizerTypes(platform::TypeRegistry& registry);

}  // namespace screens
