#pragma once
#include "platform/reflect.h"

namespace screens {
// Splash, consent, game select, room titles, in-room windows, endings, share, indicator
// widgets, text localisation, ads.
void registerScreenTypes(platform::TypeRegistry& registry);
}  // namespace screens
