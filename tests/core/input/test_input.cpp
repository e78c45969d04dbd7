// The input singleton's accessor and its handheld vibration request, in both script forms.

#include "core/input/input.h"

#include "core/object/class_db.h"
#include "core/object/method_bind.h"

#include "tests/core/object/object_test_access.h"
#include "tests/core/os/test_os.h"
#include "tests/support/bound_method_call.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Records the vibration requests that reach the OS layer.
class VibrationTestOS : public TestOS {
public:
	std::vector<std::pair<int32_t, float>> vibrations;

	void vibrate_device(int32_t p_duration_ms, float p_amplitude) override {
		vibrations.emplace_back(p_duration_ms, p_amplitude);
	}
};

class InputTest : public testing::Test {
protected:
	VibrationTestOS os;

	void SetUp() override {
		ensure_object_model_ready();
		Input::initialize_class();
	}
};

TEST_F(InputTest, TheSingletonExistsWhileTheInputObjectDoes) {
	EXPECT_EQ(Input::get_singleton(), nullptr);
	{
		Input input;
		EXPECT_EQ(Input::get_singleton(), &input);
	}
	EXPECT_EQ(Input::get_singleton(), nullptr);
}

TEST_F(InputTest, VibrationGoesToTheOSUnchanged) {
	Input input;
	input.vibrate_handheld(120, 0.25f);
	input.vibrate_handheld();
	input.vibrate_handheld(-5, 7.0f);
	EXPECT_EQ(os.vibrations, (std::vector<std::pair<int32_t, float>>{ { 120, 0.25f }, { 500, -1.0f }, { -5, 7.0f } }));
}

TEST_F(InputTest, BothScriptFormsOfVibrateHandheldUseTheirDefaults) {
	Input input;
	MethodBind *current = ClassDB::get_method("Input", "vibrate_handheld");
	ASSERT_NE(current, nullptr);
	EXPECT_EQ(current->get_argument_count(), 2);
	EXPECT_EQ(current->get_default_argument_count(), 2);

	// The one-argument form sits beside the current method, as a compatibility variant.
	const Vector<uint32_t> hashes = ClassDB::get_method_compatibility_hashes("Input", "vibrate_handheld");
	ASSERT_EQ(hashes.size(), 1);
	MethodBind *compat = ClassDB::get_method_with_compatibility("Input", "vibrate_handheld", hashes[0]);
	ASSERT_NE(compat, nullptr);
	ASSERT_NE(compat, current);
	EXPECT_EQ(compat->get_argument_count(), 1);
	EXPECT_EQ(compat->get_default_argument_count(), 1);

	Callable::CallError error;
	compat->call(&input, nullptr, 0, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
	const Variant duration = 80;
	const Variant *args[] = { &duration };
	compat->call(&input, args, 1, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
	call_bound(&input, "Input", "vibrate_handheld", {});
	call_bound(&input, "Input", "vibrate_handheld", { 30, 0.5 });

	EXPECT_EQ(os.vibrations,
			(std::vector<std::pair<int32_t, float>>{ { 500, -1.0f }, { 80, -1.0f }, { 500, -1.0f }, { 30, 0.5f } }));
}

} // namespace
