/*
 * Holds the view count and close-up page counts of rooms 2 to 15 and turns an item and page into a
 * position on one flat strip. Lookups by room go through checkRoom first, since the tables are
 * indexed by room minus 2. Items and pages count from 1, strip positions from 0.
 */
#include "rooms/layout.h"

#include <cstdio>

namespace rooms {

int CloseUpLayout::total() const {
  int sum = 0;
  for (int p : pages) sum += p;
  return sum;
}

bool CloseUpLayout::has(int item, int page) const {
  return item >= 1 && item <= kItems && page >= 1 && page <= pages[item - 1];
}

// Adds up the pages of the items before this one: in kRoom4, item 3 page 2 gives 3 + 3 + 1 = 7.
int CloseUpLayout::index(int item, int page) const {
  if (!has(item, page))
    platform::fail("the close-up has no page " + std::to_string(item) + "_" + std::to_string(page));
  int p = 0;
  for (int i = 1; i < item; ++i) p += pages[i - 1];
  return p + page - 1;
}

namespace {
constexpr CloseUpLayout kCommon{{3, 3, 3, 3, 3, 3, 3, 3, 5, 5}};
constexpr CloseUpLayout kRoom4{{3, 3, 3, 3, 3, 3, 3, 4, 0, 0}};
constexpr CloseUpLayout kRoom6{{3, 3, 3, 3, 3, 4, 2, 4, 4, 5}};
constexpr CloseUpLayout kRoom7{{3, 3, 3, 3, 3, 5, 1, 3, 5, 5}};
constexpr CloseUpLayout kRoom8{{3, 3, 3, 2, 4, 3, 3, 3, 5, 5}};
constexpr CloseUpLayout kLate{{3, 3, 3, 3, 3, 3, 3, 4, 4, 5}};
constexpr CloseUpLayout kRoom11{{3, 5, 3, 2, 2, 3, 4, 3, 5, 5}};

// Entry 0 is room 2, so room 11 reads entry 9; kViews keeps the same order.
constexpr std::array<const CloseUpLayout*, 14> kLayouts{
    &kCommon, &kCommon, &kRoom4, &kCommon, &kRoom6, &kRoom7, &kRoom8,
    &kLate,   &kLate,   &kRoom11, &kLate,  &kLate,  &kLate,  &kLate};
constexpr std::array<int, 14> kViews{120, 120, 120, 120, 45, 60, 60, 80, 62, 77, 59, 70, 63, 52};

void checkRoom(int room) {
  if (room < 2 || room > 15) platform::fail("there is no room " + std::to_string(room));
}
}  // namespace

const CloseUpLayout& closeUpLayout(int room) {
  checkRoom(room);
  return *kLayouts[room - 2];
}

int viewCount(int room) {
  checkRoom(room);
  return kViews[room - 2];
}

std::string viewSetterName(int view) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "STAGE%03d", view);
  return buf;
}

std::string pageSetterName(int item, int page) {
  return "ITEM" + std::to_string(item) + "_" + std::to_string(page);
}

}  // namespace rooms
