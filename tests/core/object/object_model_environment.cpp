#include "core/object/ovtype.h"

#include <gtest/gtest.h>

namespace {

// Releases the class type records once every test has run, as the engine's shutdown does, so that
// the names they hold are gone before the name table is.
class ObjectModelEnvironment : public testing::Environment {
public:
	void TearDown() override { release_autoreleased_type_records(); }
};

[[maybe_unused]] testing::Environment *const object_model_environment =
		testing::AddGlobalTestEnvironment(new ObjectModelEnvironment);

} // namespace
