#include "rooms/controller.h"

#include "core/flag_store.h"
#include "core/sound.h"

namespace rooms {

void RoomController::Start() { runSteps(table_.onStart); }

void RoomController::run(const Operation& op) {
  for (const Branch& b : op.branches)
    if (holds(table_.room, b.when)) {
      runSteps(b.steps);
      return;
    }
}

void RoomController::runSteps(const Steps& steps) {
  for (const Step& s : steps) {
    runStep(s);
    if (!alive()) return;  // removed itself: nothing more of this tap
  }
}

platform::Obj RoomController::extra(const std::string& name) const {
  auto it = extras.find(name);
  if (it == extras.end()) platform::fail("field " + name + " is not set");
  return it->second;
}

void RoomController::showView(int n) { PanelRooms.setLocalPosition(viewPosition(n)); }

void RoomController::showPage(int item, int page) {
  PanelItems.setLocalPosition(closeUpLayout(table_.room).position(item, page));
}

void RoomController::runStep(const Step& s) {
  switch (s.kind) {
    case StepKind::SetFlag: core::setRoomFlag(table_.room, s.a, true); break;
    case StepKind::ClearFlag: core::setRoomFlag(table_.room, s.a, false); break;
    case StepKind::SetGlobal: core::setGlobalFlag(s.a, true); break;
    case StepKind::Sound: core::playSE(s.a); break;
    case StepKind::View: showView(s.a); break;
    case StepKind::Page: showPage(s.a, s.b); break;
    case StepKind::HideFrame: Waku.at(s.a - 1).setActive(false); break;
    case StepKind::HideField: extra(s.name).setActive(false); break;
    case StepKind::PlayAudio: extra(s.name).audio().play(); break;
    case StepKind::StopAudio: extra(s.name).audio().stop(); break;
    case StepKind::FadeTo: platform::fadeToScene(s.name, s.seconds); break;
    case StepKind::SaveRoom: core::roomStore(table_.room).SaveFlags(); break;
    case StepKind::SaveGlobal: core::globalStore().SaveFlags(); break;
    case StepKind::RemoveSelf: removeSelf(); break;
    case StepKind::If: runSteps(holds(table_.room, s.when) ? s.then : s.otherwise); break;
  }
}

std::string controllerTypeName(int room) { return "MovesNo" + std::to_string(room); }

void registerRoomTypes(platform::TypeRegistry& registry) {
  for (const RoomTable* table : roomTables()) {
    std::vector<std::string> faults = check(*table);
    if (!faults.empty()) platform::fail("room table is faulty: " + faults.front());
    const RoomTable& t = *table;
    platform::TypeBuilder<RoomController> b(controllerTypeName(t.room),
                                            [&t] { return std::make_unique<RoomController>(t); });
    b.field("PanelRooms", &RoomController::PanelRooms).field("PanelItems", &RoomController::PanelItems);
    for (int slot = 1; slot <= kItems; ++slot)
      b.objectField("Waku" + std::to_string(slot), platform::Needs::Nothing,
                    [slot](RoomController& c, platform::Obj o) { c.Waku[slot - 1] = o; });
    for (const ExtraField& f : t.extraFields)
      b.objectField(f.name, f.audio ? platform::Needs::Audio : platform::Needs::Nothing,
                    [name = f.name](RoomController& c, platform::Obj o) { c.extras[name] = o; });

    using platform::ArgKind;
    for (int v = 1; v <= viewCount(t.room); ++v)
      b.op(viewSetterName(v), ArgKind::None, [v](RoomController& c, const platform::Arg&) { c.showView(v); });
    const CloseUpLayout& layout = closeUpLayout(t.room);
    for (int item = 1; item <= kItems; ++item)
      for (int p = 1; p <= layout.pages[item - 1]; ++p)
        b.op(pageSetterName(item, p), ArgKind::None,
             [item, p](RoomController& c, const platform::Arg&) { c.showPage(item, p); });
    for (const Operation& op : t.operations)
      b.op(op.name, ArgKind::None, [&op](RoomController& c, const platform::Arg&) { c.run(op); });
    platform::registerRequiringObjects(registry, b.build());
  }
}

}  // namespace rooms
