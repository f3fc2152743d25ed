#pragma once
// A UI text in the device's language: the scene's text is the English one, and the
// component carries the Korean, Traditional Chinese and Japanese variants with their sizes.
#include <string>

#include "platform/reflect.h"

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

void registerLocalizerTypes(platform::TypeRegistry& registry);

}  // namespace screens
