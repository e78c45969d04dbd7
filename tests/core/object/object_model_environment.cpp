#include "core/object/class_db.h"

#include <gtest/gtest.h>

namespace {

// Tears the class database down once every test has run, as the engine's shutdown does: the binds
// and the class type records go, before the name table does.
class ObjectModelEnvironment : public testing::Environment {
public:
	void TearDown() override { ClassDB::cleanup(); }
};

[[maybe_unused]] testing::Environment *const object_model_environment =
		testing::AddGlobalTestEnvironment(new ObjectModelEnvironment);

} // namespace
