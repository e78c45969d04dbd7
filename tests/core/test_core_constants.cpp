#include "core/core_constants.h"

#include "core/string/ustring.h"

#include "tests/core/string/string_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

class CoreConstantsTest : public testing::Test {
protected:
	void SetUp() override { register_global_constants(); }
	void TearDown() override { unregister_global_constants(); }

	static std::vector<std::pair<std::string, int64_t>> pairs_of(const HashMap<StringName, int64_t> &p_map) {
		std::vector<std::pair<std::string, int64_t>> pairs;
		for (const KeyValue<StringName, int64_t> &E : p_map) {
			pairs.emplace_back(bytes_of(String(E.key).to_utf8_bytes()), E.value);
		}
		return pairs;
	}
};

TEST_F(CoreConstantsTest, EveryConstantHasItsFixedPlace) {
	ASSERT_EQ(CoreConstants::get_global_constant_count(), 528);
	const struct {
		const char *name;
		int index;
		const char *enum_name;
		int64_t value;
	} cases[] = {
		{ "SIDE_LEFT", 0, "Side", 0 },
		{ "VERTICAL", 8, "Orientation", 1 },
		{ "INLINE_ALIGNMENT_CENTER", 29, "InlineAlignment", 5 },
		{ "EULER_ORDER_ZYX", 38, "EulerOrder", 5 },
		{ "KEY_NONE", 39, "Key", 0 },
		{ "KEY_SPECIAL", 40, "Key", 4194304 },
		{ "KEY_F1", 68, "Key", 4194332 },
		{ "KEY_F12", 79, "Key", 4194343 },
		{ "KEY_KP_9", 117, "Key", 4194447 },
		{ "KEY_JIS_KANA", 159, "Key", 4194419 },
		{ "KEY_UNKNOWN", 160, "Key", 8388607 },
		{ "KEY_A", 194, "Key", 65 },
		{ "KEY_SECTION", 231, "Key", 167 },
		{ "KEY_CODE_MASK", 232, "KeyModifierMask", 8388607 },
		{ "KEY_MASK_GROUP_SWITCH", 240, "KeyModifierMask", 1073741824 },
		{ "KEY_LOCATION_RIGHT", 243, "KeyLocation", 2 },
		{ "MOUSE_BUTTON_NONE", 244, "MouseButton", 0 },
		{ "MOUSE_BUTTON_MASK_MB_XBUTTON2", 258, "MouseButtonMask", 256 },
		{ "JOY_BUTTON_INVALID", 259, "JoyButton", -1 },
		{ "JOY_BUTTON_SDL_MAX", 286, "JoyButton", 26 },
		{ "JOY_BUTTON_MAX", 287, "JoyButton", 128 },
		{ "JOY_AXIS_INVALID", 288, "JoyAxis", -1 },
		{ "JOY_AXIS_SDL_MAX", 295, "JoyAxis", 6 },
		{ "JOY_AXIS_MAX", 296, "JoyAxis", 10 },
		{ "MIDI_MESSAGE_NONE", 297, "MIDIMessage", 0 },
		{ "MIDI_MESSAGE_SYSTEM_RESET", 315, "MIDIMessage", 255 },
		{ "OK", 316, "Error", 0 },
		{ "ERR_PRINTER_ON_FIRE", 364, "Error", 48 },
		{ "PROPERTY_HINT_NONE", 365, "PropertyHint", 0 },
		{ "PROPERTY_HINT_LAYERS_AVOIDANCE", 378, "PropertyHint", 37 },
		{ "PROPERTY_HINT_MAX", 409, "PropertyHint", 45 },
		{ "PROPERTY_USAGE_NONE", 410, "PropertyUsageFlags", 0 },
		{ "PROPERTY_USAGE_CLASS_IS_BITFIELD", 419, "PropertyUsageFlags", 512 },
		{ "PROPERTY_USAGE_CLASS_IS_ENUM", 426, "PropertyUsageFlags", 65536 },
		{ "PROPERTY_USAGE_SECRET", 439, "PropertyUsageFlags", 536870912 },
		{ "PROPERTY_USAGE_NO_EDITOR", 441, "PropertyUsageFlags", 2 },
		{ "METHOD_FLAG_NORMAL", 442, "MethodFlags", 1 },
		{ "METHOD_FLAGS_DEFAULT", 450, "MethodFlags", 1 },
		{ "UINT8_MAX", 451, "", 255 },
		{ "UINT32_MAX", 453, "", 4294967295 },
		{ "INT32_MIN", 458, "", -2147483648LL },
		{ "INT64_MIN", 460, "", INT64_MIN },
		{ "INT64_MAX", 461, "", INT64_MAX },
		{ "TYPE_NIL", 462, "Variant.Type", 0 },
		{ "TYPE_PACKED_VECTOR4_ARRAY", 500, "Variant.Type", 38 },
		{ "TYPE_MAX", 501, "Variant.Type", 39 },
		{ "OP_EQUAL", 502, "Variant.Operator", 0 },
		{ "OP_MAX", 527, "Variant.Operator", 25 },
	};
	for (const auto &c : cases) {
		ASSERT_TRUE(CoreConstants::is_global_constant(c.name)) << c.name;
		const int index = CoreConstants::get_global_constant_index(c.name);
		EXPECT_EQ(index, c.index) << c.name;
		EXPECT_STREQ(CoreConstants::get_global_constant_name(index), c.name);
		EXPECT_EQ(CoreConstants::get_global_constant_enum(index), StringName(c.enum_name)) << c.name;
		EXPECT_EQ(CoreConstants::get_global_constant_value(index), c.value) << c.name;
		EXPECT_FALSE(CoreConstants::is_global_constant_bitfield(index));
		EXPECT_FALSE(CoreConstants::is_global_constant_hidden_in_docs(index));
	}
}

TEST_F(CoreConstantsTest, NamesAreUniqueAndSharedValuesStaySeparate) {
	const int count = CoreConstants::get_global_constant_count();
	for (int i = 0; i < count; i++) {
		EXPECT_EQ(CoreConstants::get_global_constant_index(CoreConstants::get_global_constant_name(i)), i);
	}
	const char *const zero_alignments[] = { "INLINE_ALIGNMENT_TOP_TO", "INLINE_ALIGNMENT_TO_TOP", "INLINE_ALIGNMENT_TOP" };
	for (const char *name : zero_alignments) {
		EXPECT_EQ(CoreConstants::get_global_constant_value(CoreConstants::get_global_constant_index(name)), 0);
	}
	EXPECT_NE(CoreConstants::get_global_constant_index("KEY_SPECIAL"),
			CoreConstants::get_global_constant_index("PROPERTY_USAGE_NODE_PATH_FROM_SCENE_ROOT"));
}

TEST_F(CoreConstantsTest, EnumerationsByTheirTypeNames) {
	const struct {
		const char *name;
		bool known;
	} cases[] = {
		{ "Variant.Type", true },
		{ "Variant.Operator", true },
		{ "KeyModifierMask", true },
		{ "MouseButtonMask", true },
		{ "PropertyUsageFlags", true },
		{ "Error", true },
		{ "Variant::Type", false },
		{ "", false },
		{ "JoyHatDirection", false },
	};
	for (const auto &c : cases) {
		EXPECT_EQ(CoreConstants::is_global_enum(c.name), c.known) << c.name;
	}

	HashMap<StringName, int64_t> orientation;
	CoreConstants::get_enum_values("Orientation", &orientation);
	EXPECT_EQ(pairs_of(orientation), (std::vector<std::pair<std::string, int64_t>>{ { "VERTICAL", 1 }, { "HORIZONTAL", 0 } }));

	HashMap<StringName, int64_t> types;
	CoreConstants::get_enum_values("Variant.Type", &types);
	ASSERT_EQ(types.size(), 40u);
	EXPECT_EQ(pairs_of(types).front(), (std::pair<std::string, int64_t>{ "TYPE_NIL", 0 }));
	EXPECT_EQ(pairs_of(types).back(), (std::pair<std::string, int64_t>{ "TYPE_MAX", 39 }));

	HashMap<StringName, int64_t> hints;
	CoreConstants::get_enum_values("PropertyHint", &hints);
	EXPECT_EQ(pairs_of(hints)[13], (std::pair<std::string, int64_t>{ "PROPERTY_HINT_LAYERS_AVOIDANCE", 37 }));

	// Every enumeration's members together: all but the eleven plain constants.
	size_t members = 0;
	const char *const enums[] = { "Side", "Corner", "Orientation", "ClockDirection", "HorizontalAlignment",
		"VerticalAlignment", "InlineAlignment", "EulerOrder", "Key", "KeyModifierMask", "KeyLocation", "MouseButton",
		"MouseButtonMask", "JoyButton", "JoyAxis", "MIDIMessage", "Error", "PropertyHint", "PropertyUsageFlags",
		"MethodFlags", "Variant.Type", "Variant.Operator" };
	for (const char *name : enums) {
		HashMap<StringName, int64_t> values;
		CoreConstants::get_enum_values(name, &values);
		EXPECT_GT(values.size(), 0u) << name;
		members += values.size();
	}
	EXPECT_EQ(members, 517u);
}

TEST_F(CoreConstantsTest, EnumValuesGoIntoTheCallersMap) {
	HashMap<StringName, int64_t> keys;
	keys["EARLIER"] = 7;
	keys["KEY_A"] = -1;
	CoreConstants::get_enum_values("Key", &keys);
	ASSERT_EQ(keys.size(), 194u);
	const std::vector<std::pair<std::string, int64_t>> pairs = pairs_of(keys);
	EXPECT_EQ(pairs[0], (std::pair<std::string, int64_t>{ "EARLIER", 7 }));
	EXPECT_EQ(pairs[1], (std::pair<std::string, int64_t>{ "KEY_A", 65 }));
	EXPECT_EQ(pairs[2], (std::pair<std::string, int64_t>{ "KEY_NONE", 0 }));
	EXPECT_EQ(pairs.back(), (std::pair<std::string, int64_t>{ "KEY_SECTION", 167 }));

	HashMap<StringName, int64_t> fresh;
	CoreConstants::get_enum_values("Key", &fresh);
	EXPECT_EQ(fresh.size(), 193u);
}

TEST_F(CoreConstantsTest, UnknownNamesAndNullMaps) {
	ErrorCapture errors;
	EXPECT_FALSE(CoreConstants::is_global_constant("KEY_NOT_A_KEY"));
	EXPECT_FALSE(CoreConstants::is_global_enum("NotAnEnum"));
	EXPECT_TRUE(errors.empty());

	EXPECT_EQ(CoreConstants::get_global_constant_index("KEY_NOT_A_KEY"), -1);
	CoreConstants::get_enum_values("Key", nullptr);
	HashMap<StringName, int64_t> untouched;
	untouched["KEEP"] = 1;
	CoreConstants::get_enum_values("NotAnEnum", &untouched);
	EXPECT_EQ(untouched.size(), 1u);

	ASSERT_EQ(errors.count(), 3u);
	EXPECT_EQ(errors.reports()[0].function, "get_global_constant_index");
	EXPECT_EQ(errors.reports()[0].error, "Condition \"!_global_constants_map.has(p_name)\" is true. Returning: -1");
	EXPECT_EQ(errors.reports()[0].message, "Trying to get index of non-existing constant.");
	EXPECT_EQ(errors.reports()[1].function, "get_enum_values");
	EXPECT_EQ(errors.reports()[1].error, "Parameter \"p_values\" is null.");
	EXPECT_EQ(errors.reports()[1].message, "Trying to get enum values with null map.");
	EXPECT_EQ(errors.reports()[2].function, "get_enum_values");
	EXPECT_EQ(errors.reports()[2].error, "Condition \"!_global_enums.has(p_enum)\" is true.");
	EXPECT_EQ(errors.reports()[2].message, "Trying to get values of non-existing enum.");
}

TEST_F(CoreConstantsTest, UnregisteringEmptiesAndRegisteringRefills) {
	unregister_global_constants();
	EXPECT_EQ(CoreConstants::get_global_constant_count(), 0);
	EXPECT_FALSE(CoreConstants::is_global_constant("KEY_A"));
	EXPECT_FALSE(CoreConstants::is_global_enum("Key"));

	register_global_constants();
	EXPECT_EQ(CoreConstants::get_global_constant_count(), 528);
	EXPECT_EQ(CoreConstants::get_global_constant_index("KEY_A"), 194);
	HashMap<StringName, int64_t> sides;
	CoreConstants::get_enum_values("Side", &sides);
	EXPECT_EQ(sides.size(), 4u);
}

} // namespace
