/*
 * Gathers the screens' registration functions behind one call, so that start-up code needs a
 * single entry point; a new group of screen types has to be added here before scenes can use it
 * through this call.
 */
#include "screens/screens.h"

#include "screens/ads.h"
#include "screens/ending.h"
#include "screens/game_select.h"
#include "screens/localizer.h"
#include "screens/room_windows.h"
#include "screens/share.h"
#include "screens/start.h"
#include "screens/title.h"
#include "screens/widgets.h"

namespace screens {

void registerScreenTypes(platform::TypeRegistry& registry) {
  registerStartTypes(registry);
  registerGameSelectTypes(registry);
  registerTitleTypes(registry);
  registerRoomWindowTypes(registry);
  registerEndingTypes(registry);
  registerShareTypes(registry);
  registerWidgetTypes(registry);
  registerLocalizerTypes(registry);
  registerAdTypes(registry);
}

}  // namespace screens
