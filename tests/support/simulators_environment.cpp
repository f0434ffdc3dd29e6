// Every test binary runs on the simulators: the programs install them where they start, and so
// does this environment before the first test. A test that replaces a service puts a simulator
// back when it is done.
#include <gtest/gtest.h>

#include "platform/sim/simulators.h"

namespace {

class SimulatorsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { platform::InstallSimulators(); }
};

const ::testing::Environment* const kSimulators = ::testing::AddGlobalTestEnvironment(new SimulatorsEnvironment);

}  // namespace
