/*
 * Closes the menu, waits, then captures the screen and passes the picture on. Control runs from
 * GoShare through the timed SSS to TakeSSAndShare, which runs after a frame is drawn.
 */
#include "screens/share.h"

#include "platform/services.h"
#include "screens/common.h"
#include "screens/room_windows.h"

namespace screens {

void Share::GoShare() {
  // The menu's own close, without its click and leaving the save mark as it is.
  platform::moveLocal(Menuwindow, kMenuClosed, kWindowSeconds);
  // The menu slides for 0.8 seconds and the call comes after 1, which leaves 0.2 seconds to spare.
  Invoke("SSS", kShareDelaySeconds);
}

void Share::SSS() {
  platform::world().afterDraw(id(), "TakeSSAndShare", [this] { TakeSSAndShare(); });
}

void Share::TakeSSAndShare() {
  platform::ScreenImage shot = platform::device().captureScreen();
  std::string why;
  std::string path = platform::share().saveImage(shot, kShareImageName, &why);
  // An empty path means the save failed, with the reason in why.
  if (path.empty()) platform::fail("the screenshot was not saved: " + why);
  platform::share().share({path, kShareSubject, platform::config().text(kStoreReviewKey)});
}

void registerShareTypes(platform::TypeRegistry& registry) {
  registry.add(platform::TypeBuilder<Share>("Share")
                   .field("Menuwindow", &Share::Menuwindow)
                   .op("GoShare", &Share::GoShare)
                   .privateOp("SSS", &Share::SSS)
                   .build());
}

}  // namespace screens
