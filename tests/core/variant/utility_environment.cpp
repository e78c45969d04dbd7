#include "core/variant/variant_utility.h"

#include <gtest/gtest.h>

namespace {

// Empties the utility registry once every test has run, as the engine's shutdown does, so that no
// interned name outlives the name table.
class UtilityFunctionEnvironment : public testing::Environment {
public:
	void TearDown() override { unregister_utility_functions(); }
};

[[maybe_unused]] testing::Environment *const utility_function_environment =
		testing::AddGlobalTestEnvironment(new UtilityFunctionEnvironment);

} // namespace
