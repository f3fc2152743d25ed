/*
 * Turns each room's lock rows, timelines and prop rules into component types. The registration
 * helper checks a room's data, then calls the lambda in registerPuzzleTypes, which returns that
 * room's types as one list. Scripts are kept for the process because the factories hold them by
 * reference and run after these functions have returned.
 */
#include "puzzles/puzzles.h"
#include "core/names.h"

#include "puzzles/lock.h"
#include "rooms/data/room.h"

namespace puzzles {

namespace {

using platform::Arg;
using platform::ArgKind;

platform::TypeInfo lockType(const LockRow& row, const rooms::RoomData& room) {
  const core::Script& script = rooms::keep(lockScript(row, room.base()));
  // The row is held by reference too, here and in NumberLock, so the room's locks vector must not
  // grow or be freed after registration.
  auto b = core::scriptedType<NumberLock>(row.name, script, [&row, &script] {
    return std::make_unique<NumberLock>(row, script);
  });
  const std::size_t dials = static_cast<std::size_t>(row.dials);
  b.field("boxButton", &NumberLock::boxButton, platform::Needs::Image).required(dials);
  b.field("boxPicture", &NumberLock::boxPicture).required(static_cast<std::size_t>(row.values));
  // Operation names count dials from 1, the handlers from 0: PushBotton1 calls push(0).
  for (int d = 1; d <= row.dials; ++d)
    b.op("PushBotton" + std::to_string(d), ArgKind::None, [d](NumberLock& l, const Arg&) { l.push(d - 1); });
  // Takes the 0-based dial as its argument and skips the sound that push plays.
  b.op(dialStepName(row), ArgKind::Int, [](NumberLock& l, const Arg& a) { l.changeButtonNumber(std::get<int>(a)); },
       false);
  b.op("AnswerButton", ArgKind::None, [](NumberLock& l, const Arg&) { l.AnswerButton(); });
  return b.build();
}

platform::TypeInfo animationType(const Timeline& t, const rooms::RoomData& room) {
  const core::Script& script = rooms::keep(timelineScript(t, room.base()));
  return core::scriptedType<core::Scripted>(t.name, script, [&script] {
           return std::make_unique<core::Scripted>(script);
         }).build();
}

platform::TypeInfo propType(const rooms::RoomData& room) {
  // Each operation captures its rule's index in room.props, the same list the runner is given.
  auto b = core::ruleRunnerType(propRefresherTypeName(room.room), room.room, room.props);
  for (std::size_t i = 0; i < room.props.size(); ++i)
    b.op(room.props[i].name, ArgKind::None, [i](core::ObjectRuleRunner& c, const Arg&) { c.apply(i); });
  return b.build();
}

}  // namespace

std::string propRefresherTypeName(int room) { return core::familyName("ImageDel", room); }

void registerPuzzleTypes(platform::TypeRegistry& registry) {
  rooms::registerForEveryRoom(registry, [](const rooms::RoomData& room) {
    std::vector<platform::TypeInfo> types;
    for (const LockRow& row : room.locks) types.push_back(lockType(row, room));
    for (const Timeline& t : room.timelines) types.push_back(animationType(t, room));
    types.push_back(propType(room));
    return types;
  });
}

}  // namespace puzzles
