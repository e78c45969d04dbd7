#include "core/object/class_db.h"

#include <gtest/gtest.h>

namespace {

// Tears the class database down once every test has run, as the engine's shutdown does: the display
// servers the frame-timer tests make leave class records behind.
class MainObjectModelEnvironment : public testing::Environment {
public:
	void TearDown() override { ClassDB::cleanup(); }
};

[[maybe_unused]] testing::Environment *const main_object_model_environment =
		testing::AddGlobalTestEnvironment(new MainObjectModelEnvironment);

} // namespace
