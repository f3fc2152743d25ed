/*
 * Turns an item and page into a place on the close-up strip and builds the setters' operation
 * names.
 */
#include "core/strips.h"

#include <cstdio>

namespace core {

bool CloseUpLayout::has(int item, int page) const {
  return item >= 1 && item <= kItems && page >= 1 && page <= pages[item - 1];
}

// With pages {2, 3, ...}, item 2 page 3 gives 2 + 3 - 1 = 4.
int CloseUpLayout::index(int item, int page) const {
  if (!has(item, page))
    platform::fail("the close-up has no page " + std::to_string(item) + "_" + std::to_string(page));
  int p = 0;
  for (int i = 1; i < item; ++i) p += pages[i - 1];
  return p + page - 1;
}

std::string viewSetterName(int view) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "STAGE%03d", view);
  return buf;
}

std::string pageSetterName(int item, int page) {
  return "ITEM" + std::to_string(item) + "_" + std::to_string(page);
}

}  // namespace core
