/*
 * Turns the scene's flat lists into object rules that show at most one look per group. lookRules()
 * first checks that the lists agree, then cuts them into conditions per look and rules per group;
 * Awake() loads the result, and the inherited Update() applies it each frame. Looks are matched to
 * rules by position, so their order in the scene lists matters.
 */
#include "core/looks.h"

#include "core/flag_store.h"

namespace core {

std::string lookRules(const std::vector<int>& flags, const std::vector<int>& flagCounts,
                      const std::vector<int>& groupSizes, std::size_t looks, ObjectRules& out) {
  const auto n = [](std::size_t v) { return std::to_string(v); };
  const auto sum = [](const std::vector<int>& v) {
    std::size_t total = 0;
    for (int x : v) total += static_cast<std::size_t>(x);
    return total;
  };
  if (flagCounts.size() != looks) return "flagCounts gives " + n(flagCounts.size()) + " counts for " + n(looks) + " looks";
  if (sum(flagCounts) != flags.size())
    return "flagCounts count " + n(sum(flagCounts)) + " flags, flags gives " + n(flags.size());
  if (sum(groupSizes) != looks) return "groupSizes count " + n(sum(groupSizes)) + " looks, looks gives " + n(looks);
  std::vector<std::vector<Cond>> waits;
  std::size_t next = 0;
  // With flagCounts {2, 1} and flags {5, 6, 7}, look 0 waits on 5 and 6 and look 1 on 7. The sums
  // checked above keep next inside flags.
  for (int count : flagCounts) {
    std::vector<Cond>& w = waits.emplace_back();
    for (int i = 0; i < count; ++i) w.push_back(on(flags[next++]));
  }
  std::size_t first = 0;
  for (int size : groupSizes) {
    const auto g = static_cast<std::size_t>(size);
    ObjectRule rule{"looks " + n(first + 1) + " to " + n(first + g), {}, {}};
    // Naming objects by look index makes objectFields() return them in scene order, which lets
    // Awake() assign looks straight to objects.
    for (std::size_t i = first; i < first + g; ++i) rule.objects.push_back(n(i));
    // The last look of the group that holds shows: its row comes first.
    for (std::size_t k = first + g; k-- > first;) {
      std::vector<Look> shown(g, Look::Hidden);
      shown[k - first] = Look::Shown;
      rule.rows.push_back({waits[k], std::move(shown)});
    }
    // Without this unconditional row the looks would stay as last set when no look's flags hold.
    rule.rows.push_back({{}, std::vector<Look>(g, Look::Hidden)});
    out.push_back(std::move(rule));
    first += g;
  }
  return "";
}

void RoomLooks::Awake() {
  ObjectRules rules;
  const std::string fault = lookRules(flags, flagCounts, groupSizes, looks.size(), rules);
  if (!fault.empty()) platform::fail(fault);
  load(room, rules);
  objects = looks;
}

void registerLooks(platform::TypeRegistry& registry) {
  platform::TypeBuilder<RoomLooks>(RoomLooks::kTypeName)
      .field("room", &RoomLooks::room)
      .required()
      .range(kFirstRoom, kLastRoom)
      .field("looks", &RoomLooks::looks)
      .required(1)
      .field("flags", &RoomLooks::flags)
      .required(1)
      .range(0, kRoomFlags - 1)
      .field("flagCounts", &RoomLooks::flagCounts)
      .required(1)
      .range(1, kRoomFlags)
      .field("groupSizes", &RoomLooks::groupSizes)
      .required(1)
      .range(1, 100000)
      .registerIn(registry);
}

}  // namespace core
