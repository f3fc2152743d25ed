/*
 * Gathers the rooms' data, looks it up by number and turns it into scripts and registered types.
 * roomData is the checked way in, and the layout and view lookups go through it. controllerScript
 * expands a room's counts into setter operations, and registerForEveryRoom runs check on a room
 * before make sees it.
 */
#include "rooms/room.h"

#include <deque>
#include <mutex>
#include <regex>

#include "core/flag_store.h"

namespace rooms {

core::Script RoomData::base() const {
  core::Script s;
  s.room = room;
  s.views = views;
  s.closeUp = closeUp;
  return s;
}

// The order is the index: roomData subtracts kFirstRoom, so a room out of place would be returned
// under another's number.
const std::vector<const RoomData*>& allRooms() {
  static const std::vector<const RoomData*> rooms{&room02(), &room03(), &room04(), &room05(), &room06(),
                                                  &room07(), &room08(), &room09(), &room10(), &room11(),
                                                  &room12(), &room13(), &room14(), &room15()};
  return rooms;
}

const RoomData& roomData(int room) {
  if (room < core::kFirstRoom || room > core::kLastRoom) platform::fail("there is no room " + std::to_string(room));
  return *allRooms()[room - core::kFirstRoom];
}

const core::CloseUpLayout& closeUpLayout(int room) { return roomData(room).closeUp; }
int viewCount(int room) { return roomData(room).views; }

core::Script controllerScript(const RoomData& r) {
  core::Script s = r.base();
  s.fields = {{"PanelRooms"}, {"PanelItems"}};
  for (int slot = 1; slot <= core::kItems; ++slot) s.fields.push_back({"Waku" + std::to_string(slot)});
  // A room with no controller table gets the shared fields alone, with no start steps and no
  // operations.
  if (!r.controller) return s;
  for (const core::ObjectField& f : r.controller->extraFields) s.fields.push_back(f);
  s.onStart = r.controller->onStart;
  // Generated setters come first, views then close-up pages, and the room's own operations follow;
  // an item with zero pages adds none.
  for (int v = 1; v <= r.views; ++v) s.operations.push_back(core::always(core::viewSetterName(v), {core::view(v)}));
  for (int item = 1; item <= core::kItems; ++item)
    for (int p = 1; p <= r.closeUp.pages[item - 1]; ++p)
      s.operations.push_back(core::always(core::pageSetterName(item, p), {core::page(item, p)}));
  for (const core::Operation& op : r.controller->operations) s.operations.push_back(op);
  return s;
}

namespace {
// Takes Kesi1 to Kesi99; Kesi0, Kesi07 and longer names fail, because the whole name must match.
bool propName(const std::string& name) {
  static const std::regex form("Kesi[1-9][0-9]?");
  return std::regex_match(name, form);
}

void add(std::vector<std::string>& to, std::vector<std::string> more) {
  to.insert(to.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}
}  // namespace

std::vector<std::string> check(const RoomData& r) {
  std::vector<std::string> faults;
  const std::string room = "room " + std::to_string(r.room);
  if (r.room < core::kFirstRoom || r.room > core::kLastRoom) return {room + " is not a room"};
  if (r.views < 1) faults.push_back(room + ": no views");
  if (r.controller) add(faults, core::check(controllerScript(r), room + " MovesNo" + std::to_string(r.room)));
  add(faults, inventory::checkVariants(r.iconVariants, room + " ItemIconNo" + std::to_string(r.room)));
  if (r.closeUpRules)
    add(faults, inventory::checkOpenRules(*r.closeUpRules, r.closeUp, room + " MoveAboutItemsNo" + std::to_string(r.room)));
  // Locks and timelines are checked against the bare script: room, views and close-up, without the
  // controller's fields or operations.
  for (const puzzles::LockRow& lock : r.locks) add(faults, puzzles::check(lock, r.base()));
  for (const puzzles::Timeline& t : r.timelines) add(faults, puzzles::check(t, r.base()));
  add(faults, core::check(r.props, room + " ImageDelNo" + std::to_string(r.room), propName));
  return faults;
}

void registerForEveryRoom(platform::TypeRegistry& registry,
                          const std::function<std::vector<platform::TypeInfo>(const RoomData&)>& make) {
  for (const RoomData* r : allRooms()) {
    std::vector<std::string> faults = check(*r);
    if (!faults.empty()) platform::fail("room data is faulty: " + faults.front());
    for (platform::TypeInfo& type : make(*r)) registry.add(std::move(type));
  }
}

// The reference stays valid until static destruction: appending to a deque never moves its
// elements, where a vector would on growth. The mutex guards the append against other threads.
const core::Script& keep(core::Script script) {
  static std::mutex mutex;
  static std::deque<core::Script> kept;
  std::lock_guard lock(mutex);
  return kept.emplace_back(std::move(script));
}

}  // namespace rooms
