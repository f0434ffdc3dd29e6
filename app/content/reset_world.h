#pragma once
// A new run in the same process, as the runner and test fixtures need it: the scene statics
// cleared, the preference store read again from the current data folder, logs and resources back
// to their start, every outside service a fresh simulator, the random generator seeded, the next
// game scene opening on the main menu.
#include <cstdint>

namespace content {

void ResetWorld(uint64_t seed);

}  // namespace content
