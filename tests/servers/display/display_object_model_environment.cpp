#include "core/object/class_db.h"

#include <gtest/gtest.h>

namespace {

// Tears the class database down once every test has run, as the engine's shutdown does, so that the
// records the display classes made go before the name table does.
class DisplayObjectModelEnvironment : public testing::Environment {
public:
	void TearDown() override { ClassDB::cleanup(); }
};

[[maybe_unused]] testing::Environment *const display_object_model_environment =
		testing::AddGlobalTestEnvironment(new DisplayObjectModelEnvironment);

} // namespace
