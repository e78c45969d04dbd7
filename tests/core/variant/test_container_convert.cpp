#include "core/variant/variant_container_convert.h"

#include "core/math/color.h"
#include "core/math/plane.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3.h"
#include "core/math/vector4.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/templates/rid.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"

#include "tests/core/variant/test_variant_access.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

template <class T>
Vector<T> packed(std::initializer_list<T> p_elements) {
	Vector<T> result;
	for (const T &element : p_elements) {
		result.push_back(element);
	}
	return result;
}

template <class T>
std::vector<T> elements(const Vector<T> &p_vector) {
	return std::vector<T>(p_vector.ptr(), p_vector.ptr() + p_vector.size());
}

// The value read as the container kind p_type, through the Variant's conversion.
Variant read_as(const Variant &p_value, Variant::Type p_type) {
	switch (p_type) {
		case Variant::ARRAY:
			return Array(p_value);
		case Variant::PACKED_BYTE_ARRAY:
			return PackedByteArray(p_value);
		case Variant::PACKED_INT32_ARRAY:
			return PackedInt32Array(p_value);
		case Variant::PACKED_INT64_ARRAY:
			return PackedInt64Array(p_value);
		case Variant::PACKED_FLOAT32_ARRAY:
			return PackedFloat32Array(p_value);
		case Variant::PACKED_FLOAT64_ARRAY:
			return PackedFloat64Array(p_value);
		case Variant::PACKED_STRING_ARRAY:
			return PackedStringArray(p_value);
		case Variant::PACKED_VECTOR2_ARRAY:
			return PackedVector2Array(p_value);
		case Variant::PACKED_VECTOR3_ARRAY:
			return PackedVector3Array(p_value);
		case Variant::PACKED_COLOR_ARRAY:
			return PackedColorArray(p_value);
		case Variant::PACKED_VECTOR4_ARRAY:
			return PackedVector4Array(p_value);
		default:
			return Variant();
	}
}

const Variant::Type CONTAINER_TYPES[] = { Variant::ARRAY, Variant::PACKED_BYTE_ARRAY, Variant::PACKED_INT32_ARRAY,
	Variant::PACKED_INT64_ARRAY, Variant::PACKED_FLOAT32_ARRAY, Variant::PACKED_FLOAT64_ARRAY,
	Variant::PACKED_STRING_ARRAY, Variant::PACKED_VECTOR2_ARRAY, Variant::PACKED_VECTOR3_ARRAY,
	Variant::PACKED_COLOR_ARRAY, Variant::PACKED_VECTOR4_ARRAY };

TEST(ContainerConvertTest, ArrayElementsFollowTheByteRule) {
	ErrorCapture errors;
	const Array source{ Variant(true), Variant(300), Variant(-1), Variant(2.9), Variant(-2.9), Variant("42"),
		Variant("x"), Variant(), Variant(Vector2(1, 2)) };
	const PackedByteArray bytes = Variant(source);
	EXPECT_EQ(elements(bytes), (std::vector<uint8_t>{ 1, 44, 255, 2, 254, 42, 0, 0, 0 }));
	EXPECT_TRUE(errors.empty());
	EXPECT_EQ(elements(convert_elements<PackedByteArray>(source)), elements(bytes));
}

TEST(ContainerConvertTest, FloatsTruncateAndOutOfRangeGivesTheMostNegative) {
	const Variant floats(packed<float>({ 1.5f, NAN, 3e9f }));
	EXPECT_EQ(elements(PackedInt32Array(floats)),
			(std::vector<int32_t>{ 1, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min() }));
	EXPECT_EQ(elements(PackedInt64Array(floats)),
			(std::vector<int64_t>{ 1, std::numeric_limits<int64_t>::min(), 3000000000 }));
	// Through a signed 32-bit value, so the most negative value leaves 0 in the low byte.
	EXPECT_EQ(elements(PackedByteArray(floats)), (std::vector<uint8_t>{ 1, 0, 0 }));

	const Variant doubles(packed<double>({ -0.5, 1e300, 16777217.0 }));
	EXPECT_EQ(elements(PackedInt64Array(doubles)), (std::vector<int64_t>{ 0, std::numeric_limits<int64_t>::min(), 16777217 }));
	EXPECT_EQ(elements(PackedFloat32Array(doubles)), (std::vector<float>{ -0.5f, INFINITY, 16777216.0f }));
}

TEST(ContainerConvertTest, IntegersWrapToTheElementWidth) {
	const Variant wide(packed<int64_t>({ (int64_t(1) << 32) + 1 }));
	EXPECT_EQ(elements(PackedInt32Array(wide)), std::vector<int32_t>{ 1 });
	EXPECT_EQ(elements(PackedByteArray(wide)), std::vector<uint8_t>{ 1 });

	const Array from_bytes = Variant(packed<uint8_t>({ 255 }));
	ASSERT_EQ(from_bytes.size(), 1);
	EXPECT_EQ(from_bytes[0].get_type(), Variant::INT);
	EXPECT_EQ(int64_t(from_bytes[0]), 255);
	EXPECT_FALSE(from_bytes.is_typed());

	const Array from_int32 = Variant(packed<int32_t>({ -1 }));
	EXPECT_EQ(int64_t(from_int32[0]), -1);

	const PackedFloat32Array from_int64 = Variant(packed<int64_t>({ 16777217 }));
	EXPECT_EQ(from_int64[0], 16777216.0f);
}

TEST(ContainerConvertTest, ColoursFromIntegersAndTexts) {
	const PackedColorArray from_ints = Variant(packed<int32_t>({ 255, -1 }));
	EXPECT_EQ(elements(from_ints), (std::vector<Color>{ Color(0, 0, 0, 1), Color(1, 1, 1, 1) }));

	ErrorCapture errors;
	const Variant texts(packed<String>({ "#ff0000", "zzz" }));
	const PackedColorArray colors = texts;
	EXPECT_EQ(elements(colors), (std::vector<Color>{ Color(1, 0, 0, 1), Color(0, 0, 0, 1) }));
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().message, "Invalid color name: zzz.");
	EXPECT_EQ(elements(PackedInt64Array(texts)), (std::vector<int64_t>{ 0, 0 }));

	// Only String text is parsed: a StringName gives the default colour without a report.
	errors.clear();
	const PackedColorArray from_name = Variant(Array{ Variant(StringName("#ff0000")) });
	EXPECT_EQ(elements(from_name), std::vector<Color>{ Color(0, 0, 0, 1) });
	EXPECT_TRUE(errors.empty());
}

TEST(ContainerConvertTest, VectorsKeepTheirFirstComponents) {
	const Variant vectors3(packed<Vector3>({ Vector3(1, 2, 3) }));
	EXPECT_EQ(elements(PackedVector2Array(vectors3)), std::vector<Vector2>{ Vector2(1, 2) });
	EXPECT_EQ(elements(PackedVector4Array(vectors3)), std::vector<Vector4>{ Vector4(1, 2, 3, 0) });
	EXPECT_EQ(elements(PackedColorArray(vectors3)), std::vector<Color>{ Color(0, 0, 0, 1) });

	const Variant colors(packed<Color>({ Color(0.1f, 0.2f, 0.3f, 0.4f) }));
	EXPECT_EQ(elements(PackedVector4Array(colors)), std::vector<Vector4>{ Vector4() });
	const Variant vectors4(packed<Vector4>({ Vector4(1, 2, 3, 4), Vector4() }));
	EXPECT_EQ(elements(PackedColorArray(vectors4)), (std::vector<Color>{ Color(0, 0, 0, 1), Color(0, 0, 0, 1) }));

	EXPECT_EQ(elements(PackedVector3Array(Variant(Array{ Variant(Vector2i(3, 4)) }))),
			std::vector<Vector3>{ Vector3(3, 4, 0) });
}

TEST(ContainerConvertTest, TextsAreTheElementsPrintedForms) {
	const PackedStringArray texts = Variant(Array{ Variant(1), Variant(), Variant("a"), Variant(Array{ Variant(2) }) });
	EXPECT_EQ(elements(texts), (std::vector<String>{ "1", "<null>", "a", "[2]" }));

	const PackedStringArray from_floats = Variant(packed<float>({ 0.5f }));
	EXPECT_EQ(elements(from_floats), std::vector<String>{ "0.5" });

	// A String element keeps its buffer.
	const String shared = "shared";
	const PackedStringArray from_array = Variant(Array{ Variant(shared) });
	EXPECT_EQ(from_array[0].ptr(), shared.ptr());
}

TEST(ContainerConvertTest, NonContainersGiveEmptyContainersSilently) {
	ErrorCapture errors;
	const Variant sources[] = { Variant(), Variant(5), Variant("text"), Variant(Vector2(1, 2)), Variant(Dictionary()) };
	for (const Variant &source : sources) {
		const Array array = source;
		EXPECT_TRUE(array.is_empty());
		EXPECT_FALSE(array.is_typed());
		for (Variant::Type type : CONTAINER_TYPES) {
			EXPECT_EQ(read_as(source, type).get_type(), type);
			EXPECT_EQ(Array(read_as(source, type)).size(), 0) << type;
		}
	}
	EXPECT_TRUE(errors.empty());
}

// Every pair of kinds: the result has the destination's kind, one element per source element, and an
// empty source gives an empty result.
TEST(ContainerConvertTest, EveryPairKeepsTheElementCount) {
	const Variant sources[] = {
		Variant(Array{ Variant(1), Variant("2"), Variant(Vector3(1, 2, 3)) }),
		Variant(packed<uint8_t>({ 1, 2, 3 })),
		Variant(packed<int32_t>({ 1, 2, 3 })),
		Variant(packed<int64_t>({ 1, 2, 3 })),
		Variant(packed<float>({ 1, 2, 3 })),
		Variant(packed<double>({ 1, 2, 3 })),
		Variant(packed<String>({ "1", "2", "3" })),
		Variant(packed<Vector2>({ Vector2(1, 1), Vector2(2, 2), Vector2(3, 3) })),
		Variant(packed<Vector3>({ Vector3(1, 1, 1), Vector3(2, 2, 2), Vector3(3, 3, 3) })),
		Variant(packed<Color>({ Color(1, 1, 1), Color(0, 0, 0), Color(1, 0, 0) })),
		Variant(packed<Vector4>({ Vector4(1, 1, 1, 1), Vector4(), Vector4() })),
	};
	for (const Variant &source : sources) {
		for (Variant::Type type : CONTAINER_TYPES) {
			const Variant result = read_as(source, type);
			EXPECT_EQ(result.get_type(), type);
			EXPECT_EQ(Array(result).size(), 3) << source.get_type() << " -> " << type;
			const Variant empty = read_as(read_as(Variant(), source.get_type()), type);
			EXPECT_EQ(Array(empty).size(), 0) << source.get_type() << " -> " << type;
		}
	}
}

TEST(ContainerConvertTest, SameKindShares) {
	const PackedByteArray bytes = packed<uint8_t>({ 1, 2 });
	const Variant holder(bytes);
	PackedByteArray read = holder;
	EXPECT_EQ(read.ptr(), bytes.ptr());
	read.set(0, 9);
	EXPECT_EQ(PackedByteArray(holder)[0], 1);

	Array array{ Variant(1) };
	const Variant array_holder(array);
	Array read_array = array_holder;
	EXPECT_TRUE(read_array.shares_data_with(array));
	read_array.push_back(2);
	EXPECT_EQ(array.size(), 2);

	// A converted result shares nothing with its source.
	Array converted = Variant(bytes);
	converted.set(0, 7);
	EXPECT_EQ(bytes[0], 1);
}

TEST(ContainerConvertTest, VectorsOfRidsPlanesAndValues) {
	const Array mixed{ Variant(RID::from_uint64(5)), Variant(Plane(0, 1, 0, 2)), Variant(3) };
	const Variant value(mixed);

	const Vector<RID> rids = value;
	ASSERT_EQ(rids.size(), 3);
	EXPECT_EQ(rids[0].get_id(), 5u);
	EXPECT_EQ(rids[1].get_id(), 0u);

	const Vector<Plane> planes = value;
	ASSERT_EQ(planes.size(), 3);
	EXPECT_EQ(planes[1], Plane(0, 1, 0, 2));
	EXPECT_EQ(planes[0], Plane());

	const Vector<Variant> values = value;
	ASSERT_EQ(values.size(), 3);
	EXPECT_EQ(int64_t(values[2]), 3);

	// And back: an ARRAY with one value per element.
	const Array from_rids = Variant(rids);
	ASSERT_EQ(from_rids.size(), 3);
	EXPECT_EQ(RID(from_rids[0]).get_id(), 5u);
	const Array from_planes = Variant(planes);
	EXPECT_EQ(Plane(from_planes[1]), Plane(0, 1, 0, 2));
	const Array from_values = Variant(values);
	EXPECT_EQ(int64_t(from_values[2]), 3);

	// Through an Array: a packed array of ints gives one Variant per element.
	const Vector<Variant> from_packed = Variant(packed<int32_t>({ 4, 5 }));
	ASSERT_EQ(from_packed.size(), 2);
	EXPECT_EQ(int64_t(from_packed[1]), 5);
}

} // namespace
