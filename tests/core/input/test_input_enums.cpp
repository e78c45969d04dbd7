// The input enumerations: button masks and their bound type descriptions. The global constants are
// checked with the rest of the table in test_core_constants.cpp.

#include "core/input/input_enum_binds.h"
#include "core/input/input_enums.h"

#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

TEST(InputEnums, ButtonsGiveTheirOwnBitAndNoneReports) {
	EXPECT_EQ(mouse_button_to_mask(MouseButton::LEFT), MouseButtonMask::LEFT);
	EXPECT_EQ(int32_t(mouse_button_to_mask(MouseButton::MIDDLE)), 4);
	EXPECT_EQ(int32_t(mouse_button_to_mask(MouseButton::WHEEL_UP)), 8); // A bit without a name.
	EXPECT_EQ(mouse_button_to_mask(MouseButton::XBUTTON2), MouseButtonMask::MB_XBUTTON2);
	EXPECT_EQ(int32_t(MouseButtonMask::MB_XBUTTON2), 256);

	ErrorCapture capture;
	EXPECT_EQ(mouse_button_to_mask(MouseButton::NONE), MouseButtonMask::NONE);
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.last().function, "mouse_button_to_mask");
	EXPECT_EQ(capture.last().error, "Condition \"button == MouseButton::NONE\" is true. Returning: MouseButtonMask::NONE");
}

TEST(InputEnums, ButtonIndicesWithoutABitGiveAnEmptyMaskSilently) {
	ErrorCapture capture;
	EXPECT_EQ(int64_t(mouse_button_to_mask(MouseButton(32))), int64_t(int32_t(1u << 31)));
	for (const int32_t index : { 33, 64, 65, 1000, -1, INT32_MIN }) {
		EXPECT_EQ(mouse_button_to_mask(MouseButton(index)), MouseButtonMask::NONE) << index;
	}
	EXPECT_TRUE(capture.empty());
}

TEST(InputEnums, BoundTypesDescribeEnumsAndTheMaskBitField) {
	const PropertyInfo button = MethodArgType<MouseButton>::info();
	EXPECT_EQ(button.type, Variant::INT);
	EXPECT_EQ(String(button.class_name), String("MouseButton"));
	EXPECT_EQ(button.usage, 65542u);
	EXPECT_EQ(String(MethodArgType<MIDIMessage>::info().class_name), String("MIDIMessage"));
	EXPECT_EQ(String(MethodArgType<JoyAxis>::info().class_name), String("JoyAxis"));

	const PropertyInfo mask = MethodArgType<BitField<MouseButtonMask>>::info();
	EXPECT_EQ(String(mask.class_name), String("MouseButtonMask"));
	EXPECT_EQ(mask.usage, 518u);
}
