#include "screens/screens.h"

#include "screens/ending.h"
#include "screens/game_select.h"
#include "screens/localizer.h"
#include "screens/room_windows.h"
#include "screens/start.h"
#include "screens/title.h"

namespace screens {

void registerScreenTypes(platform::TypeRegistry& registry) {
  registerStartTypes(registry);
  registerGameSelectTypes(registry);
  registerTitleTypes(registry);
  registerRoomWindowTypes(registry);
  registerEndingTypes(registry);
  registerLocalizerTypes(registry);
}

}  // namespace screens
