#include "core/variant/variant_call.h"

#include <gtest/gtest.h>

namespace {

// Registers the built-in methods before any test runs and releases them after the last, as the
// engine's start-up and shutdown do.
class BuiltinMethodEnvironment : public testing::Environment {
public:
	void SetUp() override { register_variant_methods(); }
	void TearDown() override { unregister_variant_methods(); }
};

[[maybe_unused]] testing::Environment *const builtin_method_environment =
		testing::AddGlobalTestEnvironment(new BuiltinMethodEnvironment);

} // namespace
