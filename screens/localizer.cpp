/*
 * Replaces the text of its own object with the variant for the device's language, working from the
 * kLocalizedFields table that also drives registration.
 */
#include "screens/localizer.h"

namespace screens {

void TextLocalizer::Awake() {
  platform::Text& shown = gameObject().text();
  const std::string language = platform::device().language();
  // A language without an entry matches nothing, which leaves the scene's text and size untouched.
  for (const LocalizedFields& f : kLocalizedFields) {
    if (f.language != language) continue;
    shown.text = this->*f.textMember;
    if (const int size = this->*f.fontSizeMember; size != 0) shown.fontSize = size;
  }
}

void registerLocalizerTypes(platform::TypeRegistry& registry) {
  platform::TypeBuilder<TextLocalizer> type("TextLocalizer");
  for (const LocalizedFields& f : kLocalizedFields)
    type.field(f.text, f.textMember).field(f.fontSize, f.fontSizeMember).range(0, platform::kMaxFontSize);
  type.registerIn(registry);
}

}  // namespace screens
