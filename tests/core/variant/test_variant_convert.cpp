#include "core/variant/variant.h"

#include "core/math/aabb.h"
#include "core/math/basis.h"
#include "core/math/color.h"
#include "core/math/face3.h"
#include "core/math/plane.h"
#include "core/math/projection.h"
#include "core/math/quaternion.h"
#include "core/math/rect2.h"
#include "core/math/rect2i.h"
#include "core/math/transform_2d.h"
#include "core/math/transform_3d.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3.h"
#include "core/math/vector3i.h"
#include "core/math/vector4.h"
#include "core/math/vector4i.h"
#include "core/object/object.h"
#include "core/string/node_path.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/templates/rid.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/dictionary.h"

#include "tests/core/string/string_name_test_access.h"
#include "tests/core/variant/test_variant_access.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

class VariantConvertTest : public testing::Test {
protected:
	static void SetUpTestSuite() { ensure_string_names_configured(); }
};

constexpr double CONVERT_NaN = std::numeric_limits<double>::quiet_NaN();

TEST_F(VariantConvertTest, FloatsToIntegersTruncateTowardZero) {
	EXPECT_EQ(int64_t(Variant(3.9)), 3);
	EXPECT_EQ(int64_t(Variant(-3.9)), -3);
	EXPECT_EQ(int32_t(Variant(-3.9)), -3);
	// 300 first, then its low 8 bits.
	EXPECT_EQ(uint8_t(Variant(300.7)), 44);
	EXPECT_EQ(int8_t(Variant(300.7)), 44);
	EXPECT_EQ(uint16_t(Variant(-1.5)), 0xFFFF);
	// The unsigned 64-bit target keeps values from 2^63 up, and the bits of negative ones.
	EXPECT_EQ(uint64_t(Variant(9223372036854775808.0 * 1.5)), uint64_t(13835058055282163712u));
	EXPECT_EQ(uint64_t(Variant(-2.0)), uint64_t(-2));
	// 32-bit unsigned targets go through a signed 64-bit value.
	EXPECT_EQ(uint32_t(Variant(4294967297.0)), 1u);
	EXPECT_EQ(char32_t(Variant(65.9)), U'A');
}

TEST_F(VariantConvertTest, NaNAndOutOfRangeGiveTheMostNegativeValueOfTheWidth) {
	EXPECT_EQ(int64_t(Variant(CONVERT_NaN)), std::numeric_limits<int64_t>::min());
	EXPECT_EQ(int32_t(Variant(CONVERT_NaN)), std::numeric_limits<int32_t>::min());
	EXPECT_EQ(int32_t(Variant(1e10)), std::numeric_limits<int32_t>::min());
	EXPECT_EQ(int64_t(Variant(-1e300)), std::numeric_limits<int64_t>::min());
	EXPECT_EQ(uint64_t(Variant(CONVERT_NaN)), uint64_t(1) << 63);
	EXPECT_EQ(uint64_t(Variant(1e30)), uint64_t(1) << 63);
	EXPECT_EQ(uint32_t(Variant(std::numeric_limits<double>::infinity())), 0u);
	// The narrow targets take the low bits of the most negative 32-bit value.
	EXPECT_EQ(int16_t(Variant(CONVERT_NaN)), 0);
}

TEST_F(VariantConvertTest, IntegersWrapToTheTargetWidth) {
	EXPECT_EQ(int32_t(Variant(int64_t(4294967297))), 1);
	EXPECT_EQ(int8_t(Variant(int64_t(-129))), 127);
	EXPECT_EQ(uint8_t(Variant(int64_t(-1))), 255);
	EXPECT_EQ(uint64_t(Variant(int64_t(-1))), std::numeric_limits<uint64_t>::max());
	EXPECT_EQ(int64_t(Variant(true)), 1);
	EXPECT_EQ(uint16_t(Variant(false)), 0);
	// Text is read as String::to_int reads it.
	EXPECT_EQ(int64_t(Variant("12abc")), String("12abc").to_int());
	EXPECT_EQ(int64_t(Variant("-42")), -42);
	EXPECT_EQ(int32_t(Variant("4294967297")), 1);
	// Other types give 0.
	EXPECT_EQ(int64_t(Variant(Vector2(3, 4))), 0);
	EXPECT_EQ(int64_t(Variant()), 0);
}

TEST_F(VariantConvertTest, FloatsAndBooleans) {
	EXPECT_EQ(float(Variant(int64_t(16777217))), 16777216.0f);
	EXPECT_EQ(double(Variant(int64_t(16777217))), 16777217.0);
	EXPECT_EQ(double(Variant(true)), 1.0);
	EXPECT_EQ(float(Variant(0.1)), 0.1f);
	EXPECT_EQ(double(Variant("2.5")), 2.5);
	EXPECT_EQ(float(Variant("1.1")), 1.1f);
	EXPECT_EQ(double(Variant(Vector2(1, 1))), 0.0);

	// Truth is "not the zero value", for every type.
	EXPECT_TRUE(bool(Variant("false")));
	EXPECT_TRUE(bool(Variant("0")));
	EXPECT_FALSE(bool(Variant(Array())));
	EXPECT_FALSE(bool(Variant(Transform3D())));
}

TEST_F(VariantConvertTest, NamesAndPaths) {
	EXPECT_EQ(StringName(Variant("node")), StringName("node"));
	EXPECT_EQ(StringName(Variant(StringName("same"))), StringName("same"));
	EXPECT_TRUE(StringName(Variant(5)).is_empty());
	EXPECT_EQ(NodePath(Variant("a/b:c")), NodePath(String("a/b:c")));
	EXPECT_TRUE(NodePath(Variant(5)).is_empty());
	EXPECT_EQ(String(Variant("text")), "text");
}

TEST_F(VariantConvertTest, Vectors) {
	EXPECT_EQ(Vector2i(Variant(Vector4(1.9f, -1.9f, 5, 6))), Vector2i(1, -1));
	EXPECT_EQ(Vector3(Variant(Vector2i(3, 4))), Vector3(3, 4, 0));
	EXPECT_EQ(Vector4(Variant(Color(1, 1, 1, 1))), Vector4(0, 0, 0, 0));
	EXPECT_EQ(Vector2(Variant(Vector3(1, 2, 3))), Vector2(1, 2));
	EXPECT_EQ(Vector4i(Variant(Vector3(1.5f, -2.5f, 3.5f))), Vector4i(1, -2, 3, 0));
	EXPECT_EQ(Vector3i(Variant(Vector4i(1, 2, 3, 4))), Vector3i(1, 2, 3));
	EXPECT_EQ(Vector4(Variant(Vector2(1, 2))), Vector4(1, 2, 0, 0));
	EXPECT_EQ(Vector2i(Variant(Vector2(std::nanf(""), 1e20f))),
			Vector2i(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()));
	EXPECT_EQ(Rect2i(Variant(Rect2(1.9f, -1.9f, 3.5f, 4.5f))), Rect2i(1, -1, 3, 4));
	EXPECT_EQ(Rect2(Variant(Rect2i(1, 2, 3, 4))), Rect2(1, 2, 3, 4));
	EXPECT_EQ(Rect2(Variant(5)), Rect2());
	EXPECT_EQ(Plane(Variant(Vector3(1, 2, 3))), Plane());
	EXPECT_EQ(AABB(Variant(Plane(1, 2, 3, 4))), AABB());
}

TEST_F(VariantConvertTest, Transforms) {
	const Transform3D moved(Basis(), Vector3(5, 6, 7));
	EXPECT_EQ(Transform2D(Variant(moved)), Transform2D(1, 0, 0, 1, 5, 6));
	EXPECT_EQ(Transform2D(Variant(5)), Transform2D());

	const Transform2D flat(1, 2, 3, 4, 5, 6);
	const Transform3D embedded = Variant(flat);
	EXPECT_EQ(embedded.basis, Basis(1, 3, 0, 2, 4, 0, 0, 0, 1));
	EXPECT_EQ(embedded.origin, Vector3(5, 6, 0));
	EXPECT_EQ(Transform2D(Variant(embedded)), flat);

	const Basis scaled(2, 0, 0, 0, 3, 0, 0, 0, 4);
	EXPECT_EQ(Transform3D(Variant(scaled)), Transform3D(scaled, Vector3()));
	EXPECT_EQ(Basis(Variant(Transform3D(scaled, Vector3(1, 1, 1)))), scaled);
	EXPECT_EQ(Basis(Variant(Quaternion())), Basis());
	EXPECT_EQ(Quaternion(Variant(Basis())), Quaternion());
	EXPECT_EQ(Quaternion(Variant(7)), Quaternion());
	EXPECT_EQ(Projection(Variant(moved)), Projection(moved));
	EXPECT_EQ(Transform3D(Variant(Projection(moved))), moved);
	EXPECT_EQ(Projection(Variant(flat)), Projection(embedded));
	EXPECT_EQ(Projection(Variant("x")), Projection());
	EXPECT_EQ(Transform3D(Variant(Vector3())), Transform3D());
}

TEST_F(VariantConvertTest, Colors) {
	EXPECT_EQ(Color(Variant(int64_t(0xFF0000FF))), Color(1, 0, 0, 1));
	EXPECT_EQ(Color(Variant("#ff0000")), Color(1, 0, 0, 1));
	EXPECT_EQ(Color(Variant("red")), Color::named("red"));
	EXPECT_EQ(Color(Variant(Vector4(1, 1, 1, 1))), Color(0, 0, 0, 1));

	ErrorCapture errors;
	EXPECT_EQ(Color(Variant("zzz")), Color(0, 0, 0, 1));
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().message, "Invalid color name: zzz.");
}

TEST_F(VariantConvertTest, Handles) {
	EXPECT_EQ(RID(Variant(RID::from_uint64(77))).get_id(), 77u);
	EXPECT_TRUE(RID(Variant(77)).is_null());
	EXPECT_TRUE(RID(Variant(static_cast<Object *>(nullptr))).is_null());
	EXPECT_TRUE(Callable(Variant(5)).is_null());
	EXPECT_TRUE(Signal(Variant(5)).is_null());
	EXPECT_TRUE(Dictionary(Variant(5)).is_empty());
}

TEST_F(VariantConvertTest, ContainersOfTheSameTypeAreShared) {
	const Variant array_value({ Variant(1), Variant(2) });
	EXPECT_EQ(Array(array_value).size(), 2);
	EXPECT_TRUE(Array(Variant(5)).is_empty());

	const Variant bytes(PackedByteArray({ 1, 2, 3 }));
	const PackedByteArray shared = bytes;
	EXPECT_EQ(shared.ptr(), VariantTestAccess::wrapped_array<uint8_t>(bytes).ptr());
	PackedByteArray written = bytes;
	written.set(0, 9);
	EXPECT_NE(written.ptr(), shared.ptr());
	EXPECT_EQ(PackedByteArray(bytes)[0], 1);
	// Another kind is converted element by element into a container of its own.
	const PackedInt32Array converted = bytes;
	ASSERT_EQ(converted.size(), 3);
	EXPECT_EQ(converted[2], 3);
}

TEST_F(VariantConvertTest, FacesAndNames) {
	PackedVector3Array seven;
	for (int i = 0; i < 7; i++) {
		seven.push_back(Vector3(float(i), 0, 0));
	}
	const Vector<Face3> faces = Variant(seven);
	ASSERT_EQ(faces.size(), 2);
	EXPECT_EQ(faces[1].vertex[0], Vector3(3, 0, 0));
	EXPECT_EQ(faces[1].vertex[2], Vector3(5, 0, 0));
	EXPECT_TRUE(Vector<Face3>(Variant(5)).is_empty());

	const Vector<StringName> names = Variant(PackedStringArray({ String("x"), String("y") }));
	ASSERT_EQ(names.size(), 2);
	EXPECT_EQ(names[0], StringName("x"));
}

struct AdmissionCase {
	Variant::Type from;
	Variant::Type to;
	bool loose;
	bool strict;
};

TEST_F(VariantConvertTest, Admissibility) {
	const AdmissionCase cases[] = {
		{ Variant::NIL, Variant::OBJECT, true, true },
		{ Variant::NIL, Variant::INT, false, false },
		{ Variant::INT, Variant::NIL, true, true },
		{ Variant::OBJECT, Variant::OBJECT, true, true },
		{ Variant::STRING, Variant::INT, true, false },
		{ Variant::FLOAT, Variant::INT, true, true },
		{ Variant::STRING, Variant::BOOL, true, false },
		{ Variant::INT, Variant::STRING, true, false },
		{ Variant::OBJECT, Variant::STRING, false, false },
		{ Variant::STRING_NAME, Variant::STRING, true, true },
		{ Variant::NODE_PATH, Variant::STRING, true, true },
		{ Variant::VECTOR3, Variant::VECTOR2, false, false },
		{ Variant::VECTOR2I, Variant::VECTOR2, true, true },
		{ Variant::TRANSFORM3D, Variant::TRANSFORM2D, true, true },
		{ Variant::PROJECTION, Variant::TRANSFORM3D, true, true },
		{ Variant::QUATERNION, Variant::TRANSFORM3D, true, true },
		{ Variant::TRANSFORM2D, Variant::PROJECTION, false, false },
		{ Variant::INT, Variant::COLOR, true, true },
		{ Variant::STRING, Variant::NODE_PATH, true, true },
		{ Variant::OBJECT, Variant::RID, true, true },
		{ Variant::INT, Variant::PLANE, false, false },
		{ Variant::PACKED_COLOR_ARRAY, Variant::ARRAY, true, true },
		{ Variant::ARRAY, Variant::PACKED_BYTE_ARRAY, true, true },
		{ Variant::PACKED_BYTE_ARRAY, Variant::PACKED_INT32_ARRAY, false, false },
		{ Variant::ARRAY, Variant::DICTIONARY, false, false },
		{ Variant::INT, Variant::VARIANT_MAX, false, false },
		{ Variant::Type(-1), Variant::STRING, false, false },
		{ Variant::Type(500), Variant::BOOL, false, false },
	};
	for (const AdmissionCase &c : cases) {
		EXPECT_EQ(Variant::can_convert(c.from, c.to), c.loose) << c.from << " -> " << c.to;
		EXPECT_EQ(Variant::can_convert_strict(c.from, c.to), c.strict) << c.from << " -> " << c.to;
	}
}

} // namespace
