/*
 * Holds the list of rooms and turns a room's data into a controller script, a list of faults and
 * registered component types. registerForEveryRoom drives the last two: for each room it runs
 * check, fails if there is a fault, and only then lets the caller's make build types. For a room
 * with a table, check builds the same script that registration builds later, and also walks the
 * paths through the table's operations to see which item flags and frames they touch.
 */
#include "rooms/data/room.h"

#include <deque>
#include <optional>

#include "core/flag_store.h"
#include "core/names.h"

namespace rooms {

core::Script RoomData::base() const {
  core::Script s;
  s.room = room;
  s.views = views;
  s.closeUp = closeUp;
  return s;
}

const std::vector<const RoomData*>& allRooms() {
  // The order matters and no room may be left out, because roomData finds a room by subtracting
  // kFirstRoom from its number.
  static const std::vector<const RoomData*> rooms{&room02(), &room03(), &room04(), &room05(), &room06(),
                                                  &room07(), &room08(), &room09(), &room10(), &room11(),
                                                  &room12(), &room13(), &room14(), &room15()};
  return rooms;
}

std::vector<int> playableRooms() {
  std::vector<int> out;
  for (const RoomData* r : allRooms())
    if (r->controller) out.push_back(r->room);
  return out;
}

const RoomData& roomData(int room) {
  if (room < core::kFirstRoom || room > core::kLastRoom) platform::fail("there is no room " + std::to_string(room));
  return *allRooms()[room - core::kFirstRoom];
}

core::Script controllerScript(const RoomData& r) {
  core::Script s = r.base();
  s.fields = {{"PanelRooms"}, {"PanelItems"}};
  for (int slot = 1; slot <= core::kItems; ++slot) s.fields.push_back({"Waku" + std::to_string(slot)});
  // A room without a table still gets the panel and frame fields, but no operations.
  if (!r.controller) return s;
  for (const core::ObjectField& f : r.controller->extraFields) s.fields.push_back(f);
  s.onStart = r.controller->onStart;
  for (int v = 1; v <= r.views; ++v) s.operations.push_back(core::always(core::viewSetterName(v), {core::view(v)}));
  // Items and pages count from 1, the pages array from 0.
  for (int item = 1; item <= core::kItems; ++item)
    for (int p = 1; p <= r.closeUp.pages[item - 1]; ++p)
      s.operations.push_back(core::always(core::pageSetterName(item, p), {core::page(item, p)}));
  for (const core::Operation& op : r.controller->operations) s.operations.push_back(op);
  s.operations.push_back(core::always("Save", {core::saveRoom()}));
  if (r.controller->globalSave) s.operations.push_back(core::always("GdSave", {core::saveGlobal()}));
  return s;
}

namespace {
// Kesi1 .. Kesi99.
bool propName(const std::string& name) {
  core::NameReader r(name);
  return r.word("Kesi") && r.number(1, 99) && r.end();
}

void add(std::vector<std::string>& to, std::vector<std::string> more) {
  to.insert(to.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

// What one way through an operation's steps (an If taken or not) does to the inventory.
struct InventoryWrites {
  std::vector<int> itemFlags;                   // held, selected or used flags written
  std::vector<int> usedSet, selectedCleared, framesHidden;
};

// Follows the steps in order and adds one entry to ways for each path. soFar is passed by value,
// so what one arm of an If records does not leak into the other.
void collect(const core::Steps& steps, InventoryWrites soFar, std::vector<InventoryWrites>& ways) {
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const core::Step& step = steps[i];
    if (const auto* s = std::get_if<core::steps::SetFlag>(&step.what)) {
      if (core::itemFlag(s->flag)) soFar.itemFlags.push_back(s->flag);
      // Zero means the flag is not a used flag. A used flag being cleared, or a selected flag
      // being set, is noted in itemFlags at most.
      if (const int item = core::usedItem(s->flag)) soFar.usedSet.push_back(item);
    } else if (const auto* c = std::get_if<core::steps::ClearFlag>(&step.what)) {
      if (core::itemFlag(c->flag)) soFar.itemFlags.push_back(c->flag);
      if (const int item = core::selectedItem(c->flag)) soFar.selectedCleared.push_back(item);
    } else if (const auto* h = std::get_if<core::steps::HideFrame>(&step.what)) {
      soFar.framesHidden.push_back(h->slot);
    } else if (const auto* branch = std::get_if<core::steps::If>(&step.what)) {
      // The steps after the If belong to both arms, so they are appended to each before recursing.
      // Two Ifs in a row therefore give four ways.
      const core::Steps rest(steps.begin() + static_cast<std::ptrdiff_t>(i) + 1, steps.end());
      for (const core::Steps* taken : {&branch->then, &branch->otherwise}) {
        core::Steps way = *taken;
        way.insert(way.end(), rest.begin(), rest.end());
        collect(way, soFar, ways);
      }
      // The recursive calls have already covered the remaining steps; going on would record them
      // again as a path that skips the If.
      return;
    }
  }
  ways.push_back(std::move(soFar));
}

std::vector<InventoryWrites> waysThrough(const core::Operation& op) {
  std::vector<InventoryWrites> ways;
  // Conditions are ignored: each branch, and both arms of each If, count as reachable.
  for (const core::Branch& b : op.branches) collect(b.steps, {}, ways);
  return ways;
}

// The one use whose selected item and used-up item differ.
bool namedException(int room, const std::string& operation) { return room == 12 && operation == "Item9use1no12"; }

// Idou03no02, LRboxno02.
bool moveRule(const std::string& name) {
  core::NameReader idou(name), lr(name);
  return (idou.word("Idou") && idou.digits(2) && idou.word("no") && idou.digits(2) && idou.end()) ||
         (lr.word("LRboxno") && lr.digits(2) && lr.end());
}

// Item4use1no02: item 4.
std::optional<int> useHandlerItem(const std::string& name) {
  core::NameReader r(name);
  std::optional<int> item;
  if (r.word("Item") && (item = r.digits()) && r.word("use") && r.digits() && r.word("no") && r.digits(2) && r.end())
    return item;
  return std::nullopt;
}

// The forms every room's controller keeps: a move rule writes only state flags and hides no
// frame; a use that consumes an item sets its used flag, clears its selected flag and hides
// its frame, all for the one item the handler applies.
std::vector<std::string> checkForms(const RoomData& r, const std::string& owner) {
  std::vector<std::string> faults;
  for (const core::Operation& op : r.controller->operations) {
    const std::string at = owner + " " + op.name + ": ";
    // The operation's name alone decides which form it is held to. Names that fit neither pattern,
    // such as pick-ups and the escape, are not tested here.
    if (moveRule(op.name)) {
      for (const InventoryWrites& way : waysThrough(op)) {
        for (int flag : way.itemFlags)
          faults.push_back(at + "a move rule writes item flag " + std::to_string(flag));
        if (!way.framesHidden.empty()) faults.push_back(at + "a move rule hides a frame");
      }
    } else if (const std::optional<int> used = useHandlerItem(op.name)) {
      const int item = *used;
      for (const InventoryWrites& way : waysThrough(op)) {
        // A way that does none of the three is not a consuming use. Item5use1no02, which only
        // plays a sound and changes the view, passes this way.
        if (way.usedSet.empty() && way.selectedCleared.empty() && way.framesHidden.empty()) continue;
        const bool one = way.usedSet.size() == 1 && way.selectedCleared.size() == 1 && way.framesHidden.size() == 1;
        // Testing one first keeps the [0] accesses off empty vectors. For Item2use1no02 the
        // success path gives 2, 2 and 2, which also equals the item in the name, so no fault is
        // added.
        const bool same = one && way.usedSet[0] == way.selectedCleared[0] && way.selectedCleared[0] == way.framesHidden[0];
        if (!one)
          faults.push_back(at + "a consuming use sets one used flag, clears one selected flag and hides one frame");
        else if (!namedException(r.room, op.name) && !(same && way.usedSet[0] == item))
          faults.push_back(at + "a consuming use uses up, deselects and hides the frame of item " + std::to_string(item));
      }
    }
  }
  return faults;
}
}  // namespace

std::vector<std::string> check(const RoomData& r) {
  std::vector<std::string> faults;
  const std::string room = "room " + std::to_string(r.room);
  // Returns at once for a bad number; later faults are gathered together so that one call reports
  // them all.
  if (r.room < core::kFirstRoom || r.room > core::kLastRoom) return {room + " is not a room"};
  if (r.views < 1) faults.push_back(room + ": no views");
  if (r.controller) {
    const std::string owner = room + " MovesNo" + std::to_string(r.room);
    add(faults, core::check(controllerScript(r), owner));
    // Has to stay inside this test, since checkForms dereferences the controller.
    add(faults, checkForms(r, owner));
  }
  add(faults, inventory::checkVariants(r.iconVariants, room + " ItemIconNo" + std::to_string(r.room)));
  if (r.closeUpRules)
    add(faults, inventory::checkOpenRules(*r.closeUpRules, r.closeUp, room + " MoveAboutItemsNo" + std::to_string(r.room)));
  for (const puzzles::LockRow& lock : r.locks) add(faults, puzzles::check(lock, r.base()));
  for (const puzzles::Timeline& t : r.timelines) add(faults, puzzles::check(t, r.base()));
  add(faults, core::check(r.props, room + " ImageDelNo" + std::to_string(r.room), propName));
  return faults;
}

void registerForEveryRoom(platform::TypeRegistry& registry,
                          const std::function<std::vector<platform::TypeInfo>(const RoomData&)>& make) {
  for (const RoomData* r : allRooms()) {
    // Runs before make, so types are built only from data that passed. Each family that registers
    // repeats the check.
    std::vector<std::string> faults = check(*r);
    if (!faults.empty()) platform::fail("room data is faulty: " + faults.front());
    for (platform::TypeInfo& type : make(*r)) registry.add(std::move(type));
  }
}

const core::Script& keep(core::Script script) {
  // A deque leaves references to its elements valid when it grows at the end. A vector could move
  // the scripts and leave the factories' references dangling.
  static std::deque<core::Script> kept;
  return kept.emplace_back(std::move(script));
}

}  // namespace rooms
