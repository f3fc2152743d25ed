#include "inventory/variants.h"

#include "inventory/common.h"

namespace inventory {

namespace {
std::size_t objectCount(const VariantTable& table) {
  std::size_t n = 0;
  for (const VariantRule& r : table.rules) n += r.objects.size();
  return n;
}
}  // namespace

ItemIcon::ItemIcon(const VariantTable& table) : objects(objectCount(table)), table_(table) {}

void ItemIcon::Update() {
  std::size_t first = 0;
  for (const VariantRule& rule : table_.rules) {
    for (const VariantRow& row : rule.rows) {
      if (!rooms::holds(table_.room, row.when)) continue;
      for (std::size_t i = 0; i < row.looks.size(); ++i)
        if (row.looks[i] != Look::Keep)
          detail::setShown(objects[first + i], row.looks[i] == Look::Shown);
      break;
    }
    first += rule.objects.size();
  }
}

void registerItemIcons(platform::TypeRegistry& registry) {
  for (const VariantTable& t : variantTables()) {
    std::vector<std::string> faults = check(t);
    if (!faults.empty()) platform::fail("icon variant table is faulty: " + faults.front());
    platform::TypeBuilder<ItemIcon> b(detail::familyName("ItemIcon", t.room),
                                      [&t] { return std::make_unique<ItemIcon>(t); });
    std::size_t index = 0;
    for (const VariantRule& rule : t.rules)
      for (const std::string& name : rule.objects) {
        b.objectField(name, platform::Needs::Nothing,
                      [index](ItemIcon& c, platform::Obj o) { c.objects[index] = o; });
        ++index;
      }
    platform::registerRequiringObjects(registry, b.build());
  }
}

}  // namespace inventory
