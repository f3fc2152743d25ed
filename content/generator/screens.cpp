#include "content/generator/gen.h"

namespace gen {

void buildScreens(Sink&) {}

}  // namespace gen
