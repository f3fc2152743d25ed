#pragma once
// The inventory bar and the item close-up chooser of every room.
//
// What a room scene gives them (room R, slot N = 1..10):
//   Slot N     an object that is never hidden, with a button bound to ItemWakuNoR.ITEM0Nwaku
//              (ITEM10waku for slot 10); its children:
//     ItemN    the slot's icon, shown and hidden by IconShowDelNoR;
//       IconN_k  the item's variant objects of the room's variant table, children of the
//              icon, so an empty or used-up slot never shows a variant;
//     WakuN    the selection frame, beside the icon (not under it); the same object as the
//              view controller's WakuN.
//   PanelItems the close-up strip, one object for MovesNoR, ItemWakuNoR and MoveAboutItemsNoR.
//   A close button bound to ItemWakuNoR.ITEM_CLOSE, and open buttons bound to
//   MoveAboutItemsNoR.OpenItemN.
// The four components sit on an object that is never hidden: a hidden object gets no frame
// calls, so an icon component on an icon would stop with the first hide.
#include "platform/reflect.h"

namespace inventory {

// IconShowDelNo2.., ItemIconNo2.., ItemWakuNo2.. for rooms 2 to 15, and MoveAboutItemsNoR
// for every room with open rules. Throws (EngineError) when a table fails its check.
void registerInventoryTypes(platform::TypeRegistry& registry);

}  // namespace inventory
