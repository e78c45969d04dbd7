// The named constants and enums of the value types, their queries' bounds, and the release of the
// constant tables.

#include "core/math/basis.h"
#include "core/math/color.h"
#include "core/math/plane.h"
#include "core/math/projection.h"
#include "core/math/quaternion.h"
#include "core/math/transform_2d.h"
#include "core/math/transform_3d.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3.h"
#include "core/math/vector3i.h"
#include "core/math/vector4.h"
#include "core/math/vector4i.h"
#include "core/os/memory.h"
#include "core/string/narrow_string.h"
#include "core/templates/list.h"
#include "core/variant/variant_call.h"
#include "core/variant/variant_call_constants.h"
#include "core/variant/variant_call_tables.h"
#include "tests/core/variant/builtin_method_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

std::vector<std::string> to_strings(const List<StringName> &p_names) {
	std::vector<std::string> result;
	for (const List<StringName>::Element *E = p_names.front(); E != nullptr; E = E->next()) {
		result.push_back(String(E->get()).to_utf8_bytes().get_data());
	}
	return result;
}

std::vector<std::string> constant_names(Variant::Type p_type) {
	List<StringName> names;
	Variant::get_constants_for_type(p_type, &names);
	return to_strings(names);
}

std::vector<std::string> enum_constant_names(Variant::Type p_type, const char *p_enum) {
	List<StringName> names;
	Variant::get_enumerations_for_enum(p_type, p_enum, &names);
	return to_strings(names);
}

Variant constant(Variant::Type p_type, const char *p_name) {
	bool valid = false;
	const Variant value = Variant::get_constant_value(p_type, p_name, &valid);
	EXPECT_TRUE(valid) << p_name;
	return value;
}

std::string type_name(Variant::Type p_type) {
	return Variant::get_type_name(p_type).to_utf8_bytes().get_data();
}

float channel(int32_t p_k) {
	return float(p_k) / 255.0f;
}

constexpr int32_t LOWEST = std::numeric_limits<int32_t>::min();
constexpr int32_t HIGHEST = std::numeric_limits<int32_t>::max();
constexpr real_t CONSTANTS_INF = std::numeric_limits<real_t>::infinity();

} // namespace

TEST(BuiltinConstants, ColorsFollowTheNamedColourTable) {
	const std::vector<std::string> names = constant_names(Variant::COLOR);
	ASSERT_EQ(names.size(), 146u);
	EXPECT_EQ(Variant::get_constants_count_for_type(Variant::COLOR), 146);
	EXPECT_EQ(names.front(), "ALICE_BLUE");
	EXPECT_EQ(names.back(), "YELLOW_GREEN");
	for (size_t i = 0; i < names.size(); i++) {
		EXPECT_EQ(names[i], Color::get_named_color_name(uint32_t(i)).to_utf8_bytes().get_data()) << i;
	}

	struct Row {
		const char *name;
		int32_t r, g, b, a;
	};
	const Row rows[] = {
		{ "ALICE_BLUE", 240, 248, 255, 255 },
		{ "BLACK", 0, 0, 0, 255 },
		{ "WHITE", 255, 255, 255, 255 },
		{ "TRANSPARENT", 255, 255, 255, 0 },
		{ "GRAY", 190, 190, 190, 255 },
		{ "WEB_GRAY", 128, 128, 128, 255 },
		{ "GREEN", 0, 255, 0, 255 },
		{ "WEB_GREEN", 0, 128, 0, 255 },
		{ "MAROON", 176, 48, 96, 255 },
		{ "WEB_MAROON", 128, 0, 0, 255 },
		{ "PURPLE", 160, 32, 240, 255 },
		{ "WEB_PURPLE", 128, 0, 128, 255 },
		{ "LIGHT_GOLDENROD", 250, 250, 210, 255 },
		{ "REBECCA_PURPLE", 102, 51, 153, 255 },
		{ "YELLOW_GREEN", 154, 205, 50, 255 },
	};
	for (const Row &row : rows) {
		const Variant value = constant(Variant::COLOR, row.name);
		ASSERT_EQ(value.get_type(), Variant::COLOR) << row.name;
		const Color color = value;
		EXPECT_EQ(color.r, channel(row.r)) << row.name;
		EXPECT_EQ(color.g, channel(row.g)) << row.name;
		EXPECT_EQ(color.b, channel(row.b)) << row.name;
		EXPECT_EQ(color.a, channel(row.a)) << row.name;
	}
	EXPECT_NE(Color(constant(Variant::COLOR, "GRAY")), Color(constant(Variant::COLOR, "WEB_GRAY")));
}

TEST(BuiltinConstants, VectorConstantsInRowOrder) {
	EXPECT_EQ(constant_names(Variant::VECTOR3),
			(std::vector<std::string>{ "ZERO", "ONE", "INF", "LEFT", "RIGHT", "UP", "DOWN", "FORWARD", "BACK",
					"MODEL_LEFT", "MODEL_RIGHT", "MODEL_TOP", "MODEL_BOTTOM", "MODEL_FRONT", "MODEL_REAR" }));
	EXPECT_EQ(constant_names(Variant::VECTOR2),
			(std::vector<std::string>{ "ZERO", "ONE", "INF", "LEFT", "RIGHT", "UP", "DOWN" }));
	EXPECT_EQ(constant_names(Variant::VECTOR2I),
			(std::vector<std::string>{ "ZERO", "ONE", "MIN", "MAX", "LEFT", "RIGHT", "UP", "DOWN" }));
	EXPECT_EQ(constant_names(Variant::VECTOR3I),
			(std::vector<std::string>{ "ZERO", "ONE", "MIN", "MAX", "LEFT", "RIGHT", "UP", "DOWN", "FORWARD", "BACK" }));
	EXPECT_EQ(constant_names(Variant::VECTOR4), (std::vector<std::string>{ "ZERO", "ONE", "INF" }));
	EXPECT_EQ(constant_names(Variant::VECTOR4I), (std::vector<std::string>{ "ZERO", "ONE", "MIN", "MAX" }));
	// No integer constants: the count is the number of value constants.
	EXPECT_EQ(Variant::get_constants_count_for_type(Variant::VECTOR3), 15);
	EXPECT_EQ(Variant::get_constants_count_for_type(Variant::VECTOR2I), 8);
}

TEST(BuiltinConstants, VectorConstantValues) {
	struct Case {
		Variant::Type type;
		const char *name;
		Variant expected;
	};
	const Case cases[] = {
		// Up points down the screen in 2D, along +Y in 3D.
		{ Variant::VECTOR2, "UP", Vector2(0, -1) },
		{ Variant::VECTOR2I, "UP", Vector2i(0, -1) },
		{ Variant::VECTOR3, "UP", Vector3(0, 1, 0) },
		{ Variant::VECTOR3I, "UP", Vector3i(0, 1, 0) },
		{ Variant::VECTOR2, "DOWN", Vector2(0, 1) },
		{ Variant::VECTOR3, "FORWARD", Vector3(0, 0, -1) },
		{ Variant::VECTOR3I, "BACK", Vector3i(0, 0, 1) },
		{ Variant::VECTOR3, "LEFT", Vector3(-1, 0, 0) },
		{ Variant::VECTOR3, "MODEL_LEFT", Vector3(1, 0, 0) },
		{ Variant::VECTOR3, "MODEL_RIGHT", Vector3(-1, 0, 0) },
		{ Variant::VECTOR3, "MODEL_TOP", Vector3(0, 1, 0) },
		{ Variant::VECTOR3, "MODEL_BOTTOM", Vector3(0, -1, 0) },
		{ Variant::VECTOR2, "INF", Vector2(CONSTANTS_INF, CONSTANTS_INF) },
		{ Variant::VECTOR4, "INF", Vector4(CONSTANTS_INF, CONSTANTS_INF, CONSTANTS_INF, CONSTANTS_INF) },
		{ Variant::VECTOR4, "ONE", Vector4(1, 1, 1, 1) },
		{ Variant::VECTOR2I, "MIN", Vector2i(LOWEST, LOWEST) },
		{ Variant::VECTOR2I, "MAX", Vector2i(HIGHEST, HIGHEST) },
		{ Variant::VECTOR3I, "MIN", Vector3i(LOWEST, LOWEST, LOWEST) },
		{ Variant::VECTOR3I, "MAX", Vector3i(HIGHEST, HIGHEST, HIGHEST) },
		{ Variant::VECTOR4I, "MIN", Vector4i(LOWEST, LOWEST, LOWEST, LOWEST) },
		{ Variant::VECTOR4I, "MAX", Vector4i(HIGHEST, HIGHEST, HIGHEST, HIGHEST) },
		{ Variant::VECTOR4I, "ZERO", Vector4i(0, 0, 0, 0) },
	};
	for (const Case &c : cases) {
		EXPECT_TRUE(same_variant(constant(c.type, c.name), c.expected)) << type_name(c.type) << " " << c.name;
	}
	EXPECT_TRUE(same_variant(constant(Variant::VECTOR3, "MODEL_FRONT"), constant(Variant::VECTOR3, "BACK")));
	EXPECT_TRUE(same_variant(constant(Variant::VECTOR3, "MODEL_REAR"), constant(Variant::VECTOR3, "FORWARD")));
	EXPECT_FALSE(Variant::has_constant(Variant::VECTOR3I, "MODEL_LEFT"));
	EXPECT_FALSE(Variant::has_constant(Variant::VECTOR4, "LEFT"));
}

TEST(BuiltinConstants, MatrixPlaneAndQuaternionConstants) {
	EXPECT_EQ(constant_names(Variant::TRANSFORM2D), (std::vector<std::string>{ "IDENTITY", "FLIP_X", "FLIP_Y" }));
	EXPECT_EQ(constant_names(Variant::TRANSFORM3D),
			(std::vector<std::string>{ "IDENTITY", "FLIP_X", "FLIP_Y", "FLIP_Z" }));
	EXPECT_EQ(constant_names(Variant::BASIS), (std::vector<std::string>{ "IDENTITY", "FLIP_X", "FLIP_Y", "FLIP_Z" }));
	EXPECT_EQ(constant_names(Variant::PLANE), (std::vector<std::string>{ "PLANE_YZ", "PLANE_XZ", "PLANE_XY" }));
	EXPECT_EQ(constant_names(Variant::QUATERNION), (std::vector<std::string>{ "IDENTITY" }));

	const Basis flip_y(1, 0, 0, 0, -1, 0, 0, 0, 1);
	const Basis flip_z(1, 0, 0, 0, 1, 0, 0, 0, -1);
	EXPECT_EQ(Transform2D(constant(Variant::TRANSFORM2D, "FLIP_Y")), Transform2D(1, 0, 0, -1, 0, 0));
	EXPECT_EQ(Transform2D(constant(Variant::TRANSFORM2D, "IDENTITY")), Transform2D(1, 0, 0, 1, 0, 0));
	EXPECT_EQ(Transform3D(constant(Variant::TRANSFORM3D, "FLIP_Z")), Transform3D(flip_z, Vector3()));
	EXPECT_EQ(Basis(constant(Variant::BASIS, "FLIP_Y")), flip_y);
	EXPECT_EQ(Plane(constant(Variant::PLANE, "PLANE_XZ")), Plane(Vector3(0, 1, 0), 0));
	EXPECT_EQ(Quaternion(constant(Variant::QUATERNION, "IDENTITY")), Quaternion(0, 0, 0, 1));
}

TEST(BuiltinConstants, AxisEnumsAreNotConstants) {
	struct Case {
		Variant::Type type;
		std::vector<std::string> axes;
	};
	const Case cases[] = {
		{ Variant::VECTOR2, { "AXIS_X", "AXIS_Y" } },
		{ Variant::VECTOR2I, { "AXIS_X", "AXIS_Y" } },
		{ Variant::VECTOR3, { "AXIS_X", "AXIS_Y", "AXIS_Z" } },
		{ Variant::VECTOR3I, { "AXIS_X", "AXIS_Y", "AXIS_Z" } },
		{ Variant::VECTOR4, { "AXIS_X", "AXIS_Y", "AXIS_Z", "AXIS_W" } },
		{ Variant::VECTOR4I, { "AXIS_X", "AXIS_Y", "AXIS_Z", "AXIS_W" } },
	};
	for (const Case &c : cases) {
		const std::string name = type_name(c.type);
		EXPECT_TRUE(Variant::has_enum(c.type, "Axis")) << name;
		EXPECT_EQ(enum_constant_names(c.type, "Axis"), c.axes) << name;
		for (size_t i = 0; i < c.axes.size(); i++) {
			const StringName axis(c.axes[i].c_str());
			bool valid = false;
			EXPECT_EQ(Variant::get_enum_value(c.type, "Axis", axis, &valid), int(i)) << name;
			EXPECT_TRUE(valid);
			EXPECT_EQ(Variant::get_enum_for_enumeration(c.type, axis), StringName("Axis")) << name;
			EXPECT_FALSE(Variant::has_constant(c.type, axis)) << name;
		}
	}
	bool valid = true;
	EXPECT_EQ(Variant::get_enum_value(Variant::VECTOR2, "Axis", "AXIS_Z", &valid), -1);
	EXPECT_FALSE(valid);
	EXPECT_TRUE(Variant::get_constant_value(Variant::VECTOR3, "AXIS_X", &valid) == Variant(int64_t(-1)));
	EXPECT_FALSE(valid);
}

TEST(BuiltinConstants, ProjectionPlanesAndConstants) {
	EXPECT_EQ(enum_constant_names(Variant::PROJECTION, "Planes"),
			(std::vector<std::string>{ "PLANE_NEAR", "PLANE_FAR", "PLANE_LEFT", "PLANE_TOP", "PLANE_RIGHT",
					"PLANE_BOTTOM" }));
	EXPECT_EQ(Variant::get_enum_value(Variant::PROJECTION, "Planes", "PLANE_BOTTOM"), 5);
	EXPECT_EQ(Variant::get_enum_for_enumeration(Variant::PROJECTION, "PLANE_TOP"), StringName("Planes"));
	EXPECT_FALSE(Variant::has_constant(Variant::PROJECTION, "PLANE_NEAR"));
	List<StringName> enums;
	Variant::get_enums_for_type(Variant::PROJECTION, &enums);
	EXPECT_EQ(to_strings(enums), (std::vector<std::string>{ "Planes" }));

	EXPECT_EQ(constant_names(Variant::PROJECTION), (std::vector<std::string>{ "IDENTITY", "ZERO" }));
	const Projection identity(Vector4(1, 0, 0, 0), Vector4(0, 1, 0, 0), Vector4(0, 0, 1, 0), Vector4(0, 0, 0, 1));
	const Projection zero(Vector4(0, 0, 0, 0), Vector4(0, 0, 0, 0), Vector4(0, 0, 0, 0), Vector4(0, 0, 0, 0));
	EXPECT_EQ(Projection(constant(Variant::PROJECTION, "IDENTITY")), identity);
	EXPECT_EQ(Projection(constant(Variant::PROJECTION, "ZERO")), zero);
}

TEST(BuiltinConstants, TypesWithoutEntriesAreEmpty) {
	const Variant::Type types[] = { Variant::NIL, Variant::BOOL, Variant::INT, Variant::FLOAT, Variant::STRING,
		Variant::RECT2, Variant::RECT2I, Variant::AABB, Variant::RID, Variant::OBJECT, Variant::ARRAY,
		Variant::PACKED_VECTOR4_ARRAY };
	for (Variant::Type type : types) {
		const std::string name = type_name(type);
		EXPECT_EQ(Variant::get_constants_count_for_type(type), 0) << name;
		EXPECT_TRUE(constant_names(type).empty()) << name;
		List<StringName> enums;
		Variant::get_enums_for_type(type, &enums);
		EXPECT_EQ(enums.size(), 0) << name;
		EXPECT_FALSE(Variant::has_constant(type, "ZERO")) << name;
	}
}

// Extensions pass raw type numbers: negative ones and those past the last type are reported with the
// number given, under the query's name, and get the query's fallback.
TEST(BuiltinConstants, TypesOutOfRangeAreReported) {
	for (int32_t number : { 39, -1, 1000 }) {
		const Variant::Type type = Variant::Type(number);
		const std::string text =
				"Index p_type = " + std::to_string(number) + " is out of bounds (Variant::VARIANT_MAX = 39).";
		ErrorCapture errors;
		List<StringName> names;
		Variant::get_constants_for_type(type, &names);
		EXPECT_EQ(names.size(), 0);
		EXPECT_TRUE(errors.has_error(text, "get_constants_for_type")) << number;
		EXPECT_EQ(Variant::get_constants_count_for_type(type), -1);
		EXPECT_TRUE(errors.has_error(text, "get_constants_count_for_type")) << number;
		EXPECT_FALSE(Variant::has_constant(type, "ZERO"));
		EXPECT_TRUE(errors.has_error(text, "has_constant")) << number;
		bool valid = true;
		EXPECT_TRUE(same_variant(Variant::get_constant_value(type, "ZERO", &valid), Variant(int64_t(0))));
		EXPECT_FALSE(valid);
		EXPECT_TRUE(errors.has_error(text, "get_constant_value")) << number;
		Variant::get_enums_for_type(type, &names);
		Variant::get_enumerations_for_enum(type, "Axis", &names);
		EXPECT_EQ(names.size(), 0);
		EXPECT_TRUE(errors.has_error(text, "get_enums_for_type")) << number;
		EXPECT_TRUE(errors.has_error(text, "get_enumerations_for_enum")) << number;
		valid = true;
		EXPECT_EQ(Variant::get_enum_value(type, "Axis", "AXIS_X", &valid), -1);
		EXPECT_FALSE(valid);
		EXPECT_TRUE(errors.has_error(text, "get_enum_value")) << number;
		EXPECT_FALSE(Variant::has_enum(type, "Axis"));
		EXPECT_TRUE(errors.has_error(text, "has_enum")) << number;
		EXPECT_TRUE(Variant::get_enum_for_enumeration(type, "AXIS_X").is_empty());
		EXPECT_TRUE(errors.has_error(text, "get_enum_for_enumeration")) << number;
		EXPECT_EQ(errors.count(), 9u);
	}
}

// A name registered again keeps its place and takes the new value; running the whole registration
// again therefore changes nothing but restores the values.
TEST(BuiltinConstants, RepeatedNamesKeepTheirPlace) {
	const std::vector<std::string> before = constant_names(Variant::VECTOR2);
	register_builtin_constant(Variant::VECTOR2, "ZERO", Variant(Vector2(5, 5)));
	register_builtin_enum_value(Variant::VECTOR2, "Axis", "AXIS_X", 7);
	EXPECT_EQ(constant_names(Variant::VECTOR2), before);
	EXPECT_EQ(Vector2(constant(Variant::VECTOR2, "ZERO")), Vector2(5, 5));
	EXPECT_EQ(Variant::get_enum_value(Variant::VECTOR2, "Axis", "AXIS_X"), 7);
	EXPECT_EQ(enum_constant_names(Variant::VECTOR2, "Axis"), (std::vector<std::string>{ "AXIS_X", "AXIS_Y" }));

	ErrorCapture errors;
	register_builtin_constants();
	EXPECT_EQ(errors.count(), 0u);
	EXPECT_EQ(constant_names(Variant::VECTOR2), before);
	EXPECT_EQ(Vector2(constant(Variant::VECTOR2, "ZERO")), Vector2(0, 0));
	EXPECT_EQ(Variant::get_enum_value(Variant::VECTOR2, "Axis", "AXIS_X"), 0);
	EXPECT_EQ(Variant::get_constants_count_for_type(Variant::COLOR), 146);
	EXPECT_EQ(enum_constant_names(Variant::PROJECTION, "Planes").size(), 6u);
}

// Heap-held payloads (transforms, projections, strings) go with the table; a second release finds
// nothing left to free.
TEST(BuiltinConstants, ReleaseFreesEveryValue) {
	const uint64_t usage_before = get_static_usage();
	{
		BuiltinConstants table;
		table.variant_value.insert("T3", Transform3D(Basis(2, 0, 0, 0, 2, 0, 0, 0, 2), Vector3(1, 2, 3)));
		table.variant_value.insert("P", Projection());
		table.variant_value.insert("T2", Transform2D(1, 2, 3, 4, 5, 6));
		table.variant_value.insert("B", Basis());
		table.variant_value.insert("S", String("a held text"));
		table.value.insert("I", 4);
		release_constant_table(table);
		EXPECT_TRUE(table.variant_value.is_empty());
		EXPECT_TRUE(table.value.is_empty());
		EXPECT_EQ(get_static_usage(), usage_before);
		release_constant_table(table);
		EXPECT_EQ(get_static_usage(), usage_before);
	}
	EXPECT_EQ(get_static_usage(), usage_before);
}
