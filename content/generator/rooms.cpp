#include "content/generator/gen.h"

namespace gen {

void buildRooms(Sink&) {}

}  // namespace gen
