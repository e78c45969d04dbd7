#include "core/math/color.h"
#include "core/math/vector2.h"
#include "core/string/ustring.h"
#include "core/variant/variant.h"

#include "tests/core/variant/builtin_method_test_support.h"
#include "tests/core/variant/packed_call_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

const double NAN_VALUE = std::numeric_limits<double>::quiet_NaN();

TEST(BuiltinCallPackedSearchTest, StartIndicesCountFromTheEndOnceAndAreNeverClamped) {
	struct StartCase {
		const char *method;
		int64_t from;
		int64_t expected;
	};
	// [w, v, v] for find and rfind from the middle; the same on every type.
	const std::vector<StartCase> on_three = {
		{ "find", 0, 1 },
		{ "find", -1, 2 },
		{ "find", -2, 1 },
		{ "find", -3, 1 },
		{ "find", -4, -1 },
		{ "find", 3, -1 },
		{ "rfind", -1, 2 },
		{ "rfind", 1, 1 },
		{ "rfind", 0, -1 },
		{ "rfind", 3, -1 },
		{ "rfind", 100, -1 },
		{ "rfind", -3, -1 },
		{ "rfind", -4, -1 },
	};
	for (const PackedTypeCase &type : packed_type_cases()) {
		SCOPED_TRACE(type.name);
		const Variant v = packed_sample(type.array, 0);
		const Variant w = packed_sample(type.array, 1);
		const Variant array = packed_of(type.array, Array({ w, v, v }));
		ASSERT_EQ(method(array, "size"), Variant(3));
		EXPECT_EQ(method(array, "has", { v }), Variant(true));
		EXPECT_EQ(method(array, "find", { v }), Variant(1));
		EXPECT_EQ(method(array, "rfind", { v }), Variant(2));
		EXPECT_EQ(method(array, "count", { v }), Variant(2));
		for (const StartCase &start : on_three) {
			EXPECT_EQ(method(array, start.method, { v, start.from }), Variant(start.expected))
					<< start.method << "(v, " << start.from << ")";
		}
		EXPECT_EQ(method(array, "rfind", { w, -3 }), Variant(0));

		const Variant empty = packed_of(type.array, Array());
		EXPECT_EQ(method(empty, "has", { v }), Variant(false));
		EXPECT_EQ(method(empty, "count", { v }), Variant(0));
		for (int64_t from : { int64_t(-1), int64_t(0), int64_t(1) }) {
			EXPECT_EQ(method(empty, "find", { v, from }), Variant(-1));
			EXPECT_EQ(method(empty, "rfind", { v, from }), Variant(-1));
		}
		EXPECT_EQ(method(empty, "erase", { v }), Variant(false));
	}

	const Variant pair = PackedInt32Array({ 4, 5 });
	EXPECT_EQ(method(pair, "find", { 4, -3 }), Variant(-1));
	EXPECT_EQ(method(pair, "find", { 4, -2 }), Variant(0));
	EXPECT_EQ(method(pair, "find", { 4, -1 }), Variant(-1));
	EXPECT_EQ(method(pair, "find", { 4, 2 }), Variant(-1));
}

TEST(BuiltinCallPackedSearchTest, FloatEqualityIsExactWithNanMatchingNothing) {
	const Variant with_nan = PackedFloat64Array({ NAN_VALUE, -0.0, 1.0 });
	EXPECT_EQ(method(with_nan, "has", { NAN_VALUE }), Variant(false));
	EXPECT_EQ(method(with_nan, "find", { NAN_VALUE }), Variant(-1));
	EXPECT_EQ(method(with_nan, "rfind", { NAN_VALUE }), Variant(-1));
	EXPECT_EQ(method(with_nan, "count", { NAN_VALUE }), Variant(0));
	EXPECT_EQ(method(with_nan, "erase", { NAN_VALUE }), Variant(false));
	EXPECT_EQ(method(with_nan, "count", { 0.0 }), Variant(1));
	EXPECT_EQ(method(with_nan, "size"), Variant(3));

	// -0.0 removes a stored 0.0.
	const Variant zeros = PackedFloat32Array({ 2.0f, 0.0f });
	EXPECT_EQ(method(zeros, "erase", { -0.0 }), Variant(true));
	EXPECT_TRUE(holds(zeros, PackedFloat32Array({ 2.0f })));

	// The value is rounded to single precision first.
	EXPECT_EQ(method(PackedFloat32Array({ 1.0f }), "has", { 1.00000001 }), Variant(true));
	EXPECT_EQ(method(PackedFloat64Array({ 1.0 }), "has", { 1.00000001 }), Variant(false));
	const Variant tenths = PackedFloat32Array({ 0.5f, 0.1f });
	EXPECT_EQ(method(tenths, "erase", { 0.1 }), Variant(true));
	EXPECT_EQ(method(PackedFloat32Array({ INFINITY }), "has", { 1e300 }), Variant(true));

	// Components compare exactly too.
	EXPECT_EQ(method(PackedVector2Array({ Vector2(NAN, 0) }), "has", { Vector2(NAN, 0) }), Variant(false));
	EXPECT_EQ(method(PackedColorArray({ Color(1, 0, 0, 1) }), "has", { Color(1, 0, 0, 0.999f) }), Variant(false));
	EXPECT_EQ(method(PackedVector2Array({ Vector2(-0.0f, 1) }), "find", { Vector2(0, 1) }), Variant(0));
}

TEST(BuiltinCallPackedSearchTest, IntegerValuesAreNarrowedBeforeComparing) {
	const Variant bytes = PackedByteArray({ 0, 255 });
	EXPECT_EQ(method(bytes, "find", { 256 }), Variant(0));
	EXPECT_EQ(method(bytes, "find", { -1 }), Variant(1));
	EXPECT_EQ(method(bytes, "count", { 511 }), Variant(1));
	EXPECT_EQ(method(PackedInt32Array({ -1 }), "has", { int64_t(4294967295) }), Variant(true));
	EXPECT_EQ(method(PackedInt32Array({ 0 }), "has", { int64_t(4294967296) }), Variant(true));

	const Variant erasing = PackedByteArray({ 0, 1, 0 });
	EXPECT_EQ(method(erasing, "erase", { 256 }), Variant(true));
	EXPECT_TRUE(holds(erasing, PackedByteArray({ 1, 0 })));
}

TEST(BuiltinCallPackedSearchTest, TheGeneralCallConvertsItsArguments) {
	EXPECT_EQ(method(PackedInt64Array({ 7 }), "has", { "7" }), Variant(true));
	EXPECT_EQ(method(PackedStringArray({ "5" }), "has", { 5 }), Variant(true));
	EXPECT_EQ(method(PackedInt32Array({ 3, 3, 3 }), "find", { 3, 1.9 }), Variant(1));

	// Without the value the call is refused before anything runs.
	const BuiltinCallResult missing = call_method(PackedInt32Array({ 1 }), "find", {}, Variant("untouched"));
	EXPECT_EQ(missing.error.error, Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS);
	EXPECT_EQ(missing.error.expected, 2);
	EXPECT_EQ(missing.value, Variant("untouched"));
}

TEST(BuiltinCallPackedSearchTest, StringsCompareByCodePointsAndEraseTakesTheFirst) {
	const Variant strings = PackedStringArray({ "a", "A", String(U"é"), "a" });
	EXPECT_EQ(method(strings, "count", { "a" }), Variant(2));
	EXPECT_EQ(method(strings, "find", { String(U"é") }), Variant(2));
	EXPECT_EQ(method(strings, "has", { "" }), Variant(false));
	EXPECT_EQ(method(strings, "erase", { "A" }), Variant(true));
	EXPECT_EQ(method(strings, "erase", { String(U"É") }), Variant(false));
	EXPECT_TRUE(holds(strings, PackedStringArray({ "a", String(U"é"), "a" })));

	const Variant ints = PackedInt64Array({ 1, 2, 1 });
	EXPECT_EQ(method(ints, "erase", { 1 }), Variant(true));
	EXPECT_TRUE(holds(ints, PackedInt64Array({ 2, 1 })));

	// No match leaves a shared buffer shared.
	const PackedInt64Array sharer = ints;
	EXPECT_EQ(method(ints, "erase", { 5 }), Variant(false));
	EXPECT_EQ(PackedInt64Array(ints).ptr(), sharer.ptr());
}

TEST(BuiltinCallPackedSearchTest, ValidatedAndPointerSearchesNarrowTheirValue) {
	const StringName count("count");
	Variant bytes = PackedByteArray({ 4, 4, 5 });
	const Variant value = 260;
	const Variant *args[] = { &value };
	Variant result = int64_t(-9);
	Variant::get_validated_builtin_method(Variant::PACKED_BYTE_ARRAY, count)(&bytes, args, 1, &result);
	EXPECT_EQ(result, Variant(2));

	PackedFloat32Array floats = { 0.1f, 0.2f };
	const double raw_value = 0.2;
	const int64_t raw_from = -1;
	const void *ptr_args[] = { &raw_value, &raw_from };
	int64_t found = -9;
	Variant::get_ptr_builtin_method(Variant::PACKED_FLOAT32_ARRAY, StringName("rfind"))(&floats, ptr_args, &found, 2);
	EXPECT_EQ(found, 1);
}

} // namespace
