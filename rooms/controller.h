#pragma once
// The view controller of every room (MovesNo2 .. MovesNo15): one component that runs its
// room's table. It holds no state between taps; every decision reads the flags at the tap.
//
// Fields from the scene: PanelRooms (view strip), PanelItems (close-up strip), Waku1..Waku10
// (slot frames, only ever hidden here), and the room's extra fields (Taki_BGM ...).
#include <array>
#include <map>
#include <string>

#include "platform/reflect.h"
#include "rooms/table.h"

namespace rooms {

class RoomController : public platform::Component {
 public:
  explicit RoomController(const RoomTable& table) : table_(table) {}

  platform::Obj PanelRooms;
  platform::Obj PanelItems;
  std::array<platform::Obj, kItems> Waku;
  std::map<std::string, platform::Obj> extras;

  void Start() override;
  void run(const Operation& op);
  void showView(int n);
  void showPage(int item, int page);
  int room() const { return table_.room; }

 private:
  void runSteps(const Steps& steps);
  void runStep(const Step& s);
  platform::Obj extra(const std::string& name) const;

  const RoomTable& table_;
};

std::string controllerTypeName(int room);  // MovesNo2

// Registers MovesNoN for every room that has a table; throws when a table fails its check.
void registerRoomTypes(platform::TypeRegistry& registry);

}  // namespace rooms
