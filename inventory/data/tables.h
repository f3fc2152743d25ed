#pragma once
// The inventory's room data, kept with each room's data (rooms/data/roomNN.cpp):
//   - icon variant rules (ItemIconNo2 .. ItemIconNo15), every room;
//   - close-up open rules (MoveAboutItemsNo2 ..), the rooms whose rules are written.
//
// Flags are indices into the room's store (0..255); items are 1..10; a page is numbered
// within its item's close-up (ITEM3_2 is item 3, page 2) and must exist in the room's layout.
#include <string>
#include <vector>

#include "core/object_rules.h"

namespace inventory {

inline constexpr int kSlots = core::kItems;

using core::Cond;
using core::Look;
using core::off;
using core::on;

// ---- icon variants: object rules over the variant objects IconN_k

// Hidden once every flag is set; shown again by nothing.
core::ObjectRule hideWhen(std::string name, std::string object, std::vector<int> allSet);
// Hidden once at least `count` of the flags are set, in whatever order they came.
core::ObjectRule hideWhenAtLeast(std::string name, std::string object, int count, std::vector<int> flags);
// Shown while the flag is clear, hidden while it is set.
core::ObjectRule shownWhileNot(std::string name, std::string object, int flag);

// IconN_k: item 1..10, variant from 1, no leading zeros.
bool variantObjectName(const std::string& name);

// ---- close-up open rules

struct OpenRule {
  std::vector<Cond> when;
  int page;  // a page of the rule's item
};

// Every rule of an item also needs the item's selected flag; the chooser tests that itself,
// so no table can open the close-up of an item that is not selected.
struct ItemOpenRules {
  int item;
  std::vector<Cond> needs;      // held by every rule of the item (its got flag, as a rule)
  std::vector<OpenRule> rules;  // tried in order; the first that holds wins
};

// An item without an entry has no rules: its open operation does nothing.
using OpenRules = std::vector<ItemOpenRules>;

// The forms most items take.
// Opens on page 1 while `got` is set.
ItemOpenRules firstPage(int item, int got);
// While `got` is set, one flag chooses the page: `whileClear` or `whileSet`.
ItemOpenRules byFlag(int item, int got, int flag, int whileClear, int whileSet);
// Found in two pieces with a got flag each: either piece alone opens page 1, both page 2.
ItemOpenRules twoPieces(int item, int onePiece, int otherPiece);

// What is wrong, one line per fault; empty when sound.
std::vector<std::string> checkVariants(const core::ObjectRules& rules, const std::string& owner);
std::vector<std::string> checkOpenRules(const OpenRules& rules, const core::CloseUpLayout& layout,
                                        const std::string& owner);

}  // namespace inventory
