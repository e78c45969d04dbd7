#include "core/math/basis.h"
#include "core/math/color.h"
#include "core/math/projection.h"
#include "core/math/quaternion.h"
#include "core/math/rect2.h"
#include "core/math/transform_2d.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3.h"
#include "core/math/vector4.h"
#include "core/object/property_info.h"
#include "core/string/ustring.h"
#include "core/templates/vector.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "tests/core/variant/setget_test_support.h"
#include "tests/support/error_capture.h"

#include <cmath>
#include <cstdint>

namespace {

class VariantIndexedTest : public SetGetFixture {};

struct Flags {
	bool valid = false;
	bool oob = false;
};

Flags set_at(Variant &r_base, int64_t p_index, const Variant &p_value) {
	Flags flags{ true, true };
	r_base.set_indexed(p_index, p_value, flags.valid, flags.oob);
	return flags;
}

Variant get_at(const Variant &p_base, int64_t p_index, Flags *r_flags = nullptr) {
	Flags flags{ true, true };
	Variant result = p_base.get_indexed(p_index, flags.valid, flags.oob);
	if (r_flags != nullptr) {
		*r_flags = flags;
	} else {
		EXPECT_TRUE(flags.valid) << p_index;
		EXPECT_FALSE(flags.oob) << p_index;
	}
	return result;
}

TEST_F(VariantIndexedTest, QueriesDescribeTheIndexableTypes) {
	const Variant::Type indexable[] = { Variant::STRING, Variant::VECTOR2, Variant::VECTOR2I, Variant::VECTOR3,
		Variant::VECTOR3I, Variant::TRANSFORM2D, Variant::VECTOR4, Variant::VECTOR4I, Variant::QUATERNION, Variant::BASIS,
		Variant::PROJECTION, Variant::COLOR, Variant::DICTIONARY, Variant::ARRAY, Variant::PACKED_BYTE_ARRAY,
		Variant::PACKED_INT32_ARRAY, Variant::PACKED_INT64_ARRAY, Variant::PACKED_FLOAT32_ARRAY,
		Variant::PACKED_FLOAT64_ARRAY, Variant::PACKED_STRING_ARRAY, Variant::PACKED_VECTOR2_ARRAY,
		Variant::PACKED_VECTOR3_ARRAY, Variant::PACKED_COLOR_ARRAY, Variant::PACKED_VECTOR4_ARRAY };
	ErrorCapture errors;
	int32_t count = 0;
	for (int32_t type = 0; type < Variant::VARIANT_MAX; type++) {
		bool expected = false;
		for (Variant::Type t : indexable) {
			expected = expected || t == type;
		}
		count += expected ? 1 : 0;
		EXPECT_EQ(Variant::has_indexing(Variant::Type(type)), expected) << type;
		EXPECT_EQ(Variant::get_member_ptr_indexed_getter(Variant::Type(type)) != nullptr, expected) << type;
		EXPECT_EQ(Variant::get_member_validated_indexed_setter(Variant::Type(type)) != nullptr, expected) << type;
		const uint32_t usage = type == Variant::ARRAY ? PROPERTY_USAGE_NIL_IS_VARIANT : PROPERTY_USAGE_DEFAULT;
		EXPECT_EQ(Variant::get_indexed_element_usage(Variant::Type(type)), usage) << type;
	}
	EXPECT_EQ(count, 24);

	const struct {
		Variant::Type type;
		Variant::Type element;
	} elements[] = {
		{ Variant::STRING, Variant::STRING },
		{ Variant::VECTOR2, Variant::FLOAT },
		{ Variant::VECTOR3I, Variant::INT },
		{ Variant::COLOR, Variant::FLOAT },
		{ Variant::TRANSFORM2D, Variant::VECTOR2 },
		{ Variant::BASIS, Variant::VECTOR3 },
		{ Variant::PROJECTION, Variant::VECTOR4 },
		{ Variant::ARRAY, Variant::NIL },
		{ Variant::DICTIONARY, Variant::NIL },
		{ Variant::PACKED_BYTE_ARRAY, Variant::INT },
		{ Variant::PACKED_FLOAT32_ARRAY, Variant::FLOAT },
		{ Variant::PACKED_STRING_ARRAY, Variant::STRING },
		{ Variant::PACKED_COLOR_ARRAY, Variant::COLOR },
		{ Variant::RECT2, Variant::NIL },
	};
	for (const auto &e : elements) {
		EXPECT_EQ(Variant::get_indexed_element_type(e.type), e.element) << e.type;
	}
	EXPECT_EQ(Variant::get_indexed_element_usage(Variant::ARRAY), 131072u);
	EXPECT_EQ(errors.count(), 0);

	EXPECT_FALSE(Variant::has_indexing(Variant::VARIANT_MAX));
	EXPECT_TRUE(errors.has_error("Index p_type = 39 is out of bounds (Variant::VARIANT_MAX = 39).", "has_indexing"));
	EXPECT_EQ(Variant::get_indexed_element_type(Variant::Type(-1)), Variant::VARIANT_MAX);
	EXPECT_TRUE(errors.has_error("Index p_type = -1 is out of bounds (Variant::VARIANT_MAX = 39).",
			"get_indexed_element_type"));
	EXPECT_EQ(Variant::get_indexed_element_usage(Variant::VARIANT_MAX), 6u);
	EXPECT_EQ(Variant::get_member_validated_indexed_getter(Variant::VARIANT_MAX), nullptr);
	EXPECT_EQ(Variant::get_member_ptr_indexed_setter(Variant::Type(-1)), nullptr);
	EXPECT_EQ(errors.count(), 5);
}

// Which test comes first decides the flags when both the index and the value's type are wrong:
// components test the index first; strings, columns and compound packed arrays the type first.
TEST_F(VariantIndexedTest, FlagsFollowTheOrderOfTheTests) {
	const struct {
		const char *label;
		Variant base;
		int64_t index;
		Variant value;
		bool valid;
		bool oob;
	} cases[] = {
		{ "component in range", Vector2(1, 2), 0, 3, true, false },
		{ "component past the end", Vector2(1, 2), 2, 3, false, true },
		{ "component negative", Vector2(1, 2), -1, 3.0, false, true },
		{ "component wrong type", Vector2(1, 2), 0, "x", false, false },
		{ "component both wrong", Vector2(1, 2), 5, "x", false, true },
		{ "colour wrong type", Color(), 3, Vector2(), false, false },
		{ "string both wrong", "abc", 10, 1, false, false },
		{ "string past the end", "abc", 3, "z", false, true },
		{ "string too negative", "abc", -4, "z", false, true },
		{ "column wrong type", Transform2D(), 1, Vector3(), false, false },
		{ "column both wrong", Basis(), 7, 1.0, false, false },
		{ "column past the end", Projection(), 4, Vector4(), false, true },
		{ "column negative", Basis(), -1, Vector3(), false, true },
		{ "numeric packed both wrong", PackedInt32Array{ 1, 2 }, 2, "x", false, true },
		{ "numeric packed wrong type", PackedInt32Array{ 1, 2 }, 1, Vector2(), false, false },
		{ "compound packed both wrong", PackedVector2Array{ Vector2(), Vector2() }, 5, Vector3(), false, false },
		{ "compound packed past the end", PackedVector2Array{ Vector2(), Vector2() }, 2, Vector2(), false, true },
		{ "compound packed no conversion", PackedVector2Array{ Vector2() }, 0, Vector2i(), false, false },
		{ "array past the end", Array{ 1, 2 }, 2, 0, false, true },
		{ "array too negative", Array{ 1, 2 }, -3, 0, false, true },
		{ "nil", Variant(), 0, 1, false, false },
		{ "int", 5, 0, 1, false, false },
		{ "rect", Rect2(), 0, 1.0, false, false },
	};
	ErrorCapture errors;
	for (const auto &c : cases) {
		Variant base = c.base;
		// Containers share their data with the table's value, so the text keeps the old contents.
		const String before = base.stringify();
		const Flags flags = set_at(base, c.index, c.value);
		EXPECT_EQ(flags.valid, c.valid) << c.label;
		EXPECT_EQ(flags.oob, c.oob) << c.label;
		if (!c.valid) {
			EXPECT_TRUE(base.stringify() == before) << c.label;
		}
	}
	EXPECT_EQ(errors.count(), 0);
}

TEST_F(VariantIndexedTest, TypesWithoutIndexingReadNil) {
	for (const Variant &base : { Variant(), Variant(5), Variant(Rect2(1, 2, 3, 4)) }) {
		Flags flags;
		const Variant result = get_at(base, 0, &flags);
		EXPECT_EQ(result.get_type(), Variant::NIL);
		EXPECT_FALSE(flags.valid);
		EXPECT_FALSE(flags.oob);
		EXPECT_EQ(base.get_indexed_size(), 0u);
	}
}

TEST_F(VariantIndexedTest, ComponentsConvertNumbers) {
	Variant vector = Vector2(1, 2);
	EXPECT_TRUE(set_at(vector, 0, 3).valid);
	EXPECT_EQ(vector, Variant(Vector2(3, 2)));
	EXPECT_EQ(get_at(vector, 1), Variant(2.0));
	// A double is rounded to the component's 32 bits.
	EXPECT_TRUE(set_at(vector, 1, 0.1).valid);
	EXPECT_EQ(get_at(vector, 1), Variant(double(0.1f)));

	const struct {
		Variant value;
		int32_t stored;
	} integers[] = {
		{ -2.7, -2 },
		{ int64_t(4294967297LL), 1 },
		{ int64_t(-4294967296LL - 3), -3 },
		{ NAN, INT32_MIN },
		{ -1e30, INT32_MIN },
	};
	for (const auto &c : integers) {
		Variant base = Vector2i(9, 9);
		EXPECT_TRUE(set_at(base, 1, c.value).valid) << double(c.value);
		EXPECT_EQ(base, Variant(Vector2i(9, c.stored))) << double(c.value);
		EXPECT_EQ(get_at(base, 1), Variant(int64_t(c.stored)));
	}

	// A result of another type, holding pooled storage, is retyped.
	Variant result = Basis();
	bool oob = true;
	Variant::get_member_validated_indexed_getter(Variant::QUATERNION)(&vector, 0, &result, &oob);
	Variant quaternion = Quaternion(1, 2, 3, 4);
	Variant::get_member_validated_indexed_getter(Variant::QUATERNION)(&quaternion, 3, &result, &oob);
	EXPECT_FALSE(oob);
	EXPECT_EQ(result, Variant(4.0));
	// Out of range leaves the result as it was.
	Variant::get_member_validated_indexed_getter(Variant::QUATERNION)(&quaternion, 4, &result, &oob);
	EXPECT_TRUE(oob);
	EXPECT_EQ(result, Variant(4.0));
}

TEST_F(VariantIndexedTest, ColumnsAreTheStoredColumns) {
	Variant transform = Transform2D(1, 2, 3, 4, 5, 6);
	EXPECT_FALSE(set_at(transform, 1, Vector3(9, 9, 9)).valid);
	EXPECT_TRUE(set_at(transform, 1, Vector2(7, 8)).valid);
	EXPECT_EQ(transform, Variant(Transform2D(1, 2, 7, 8, 5, 6)));
	EXPECT_EQ(get_at(transform, 2), Variant(Vector2(5, 6)));

	Variant basis = Basis(1, 2, 3, 4, 5, 6, 7, 8, 9);
	EXPECT_EQ(get_at(basis, 0), Variant(Vector3(1, 4, 7)));
	EXPECT_TRUE(set_at(basis, 2, Vector3(0, 0, 0)).valid);
	EXPECT_EQ(basis, Variant(Basis(1, 2, 0, 4, 5, 0, 7, 8, 0)));

	Projection identity;
	EXPECT_EQ(get_at(identity, 3), Variant(Vector4(0, 0, 0, 1)));
}

TEST_F(VariantIndexedTest, StringCharacters) {
	const Variant abc = "abc";
	EXPECT_EQ(get_at(abc, -1), Variant("c"));
	EXPECT_EQ(get_at(abc, 0), Variant("a"));
	for (int64_t index : { int64_t(3), int64_t(-4), INT64_MIN, INT64_MAX }) {
		Flags flags;
		Variant result = get_at(abc, index, &flags);
		EXPECT_FALSE(flags.valid) << index;
		EXPECT_TRUE(flags.oob) << index;
		EXPECT_EQ(result.get_type(), Variant::NIL);
	}
	Flags empty_flags;
	get_at(Variant(""), 0, &empty_flags);
	EXPECT_TRUE(empty_flags.oob);

	Variant replaced = abc;
	EXPECT_TRUE(set_at(replaced, 1, "xyz").valid);
	EXPECT_EQ(replaced, Variant("axc"));
	EXPECT_EQ(abc, Variant("abc")); // The copy's characters were its own.

	Variant shortened = abc;
	EXPECT_TRUE(set_at(shortened, 1, "").valid);
	EXPECT_EQ(shortened, Variant("ac"));
	EXPECT_TRUE(set_at(shortened, -2, "").valid);
	EXPECT_EQ(shortened, Variant("c"));
	EXPECT_EQ(shortened.get_indexed_size(), 1u);

	Variant unicode = U"h\u00e9\U0001F600";
	EXPECT_EQ(get_at(unicode, 2), Variant(U"\U0001F600"));
	EXPECT_EQ(unicode.get_indexed_size(), 3u);
}

TEST_F(VariantIndexedTest, PackedNumbersConvertToTheirWidth) {
	Variant bytes = PackedByteArray{ 1, 2, 200 };
	EXPECT_EQ(get_at(bytes, 2), Variant(int64_t(200)));
	EXPECT_TRUE(set_at(bytes, -1, 300).valid);
	EXPECT_EQ(get_at(bytes, 2), Variant(int64_t(44)));
	EXPECT_TRUE(set_at(bytes, 0, 2.9).valid);
	EXPECT_TRUE(set_at(bytes, 1, NAN).valid);
	EXPECT_EQ(bytes, Variant(PackedByteArray{ 2, 0, 44 }));
	const Flags past = set_at(bytes, 3, 1);
	EXPECT_FALSE(past.valid);
	EXPECT_TRUE(past.oob);
	EXPECT_EQ(bytes.get_indexed_size(), 3u);

	Variant ints = PackedInt32Array{ 0 };
	EXPECT_TRUE(set_at(ints, 0, int64_t(-4294967296LL - 1)).valid);
	EXPECT_EQ(get_at(ints, 0), Variant(int64_t(-1)));
	Variant longs = PackedInt64Array{ 0 };
	EXPECT_TRUE(set_at(longs, 0, 1e19).valid);
	EXPECT_EQ(get_at(longs, 0), Variant(INT64_MIN));
	Variant floats = PackedFloat32Array{ 0 };
	EXPECT_TRUE(set_at(floats, 0, 0.1).valid);
	EXPECT_EQ(get_at(floats, 0), Variant(double(0.1f)));
	Variant doubles = PackedFloat64Array{ 0 };
	EXPECT_TRUE(set_at(doubles, 0, int64_t(3)).valid);
	EXPECT_EQ(get_at(doubles, 0), Variant(3.0));
}

TEST_F(VariantIndexedTest, PackedWritesLeaveEarlierCopiesAlone) {
	const PackedInt32Array source = { 1, 2, 3 };
	Variant packed = source;
	const PackedInt32Array taken_out = packed;
	EXPECT_TRUE(set_at(packed, 0, 10).valid);
	EXPECT_EQ(source[0], 1);
	EXPECT_EQ(taken_out[0], 1);
	EXPECT_EQ(get_at(packed, 0), Variant(int64_t(10)));

	Variant strings = PackedStringArray{ "a", "b" };
	EXPECT_TRUE(set_at(strings, -2, "z").valid);
	EXPECT_EQ(strings, Variant(PackedStringArray{ "z", "b" }));
	EXPECT_FALSE(set_at(strings, 0, StringName("q")).valid);
}

TEST_F(VariantIndexedTest, ArrayElements) {
	Variant array = Array{ 1, "two", 3.0 };
	EXPECT_EQ(get_at(array, -2), Variant("two"));
	EXPECT_TRUE(set_at(array, -1, Vector2(1, 1)).valid);
	EXPECT_EQ(get_at(array, 2), Variant(Vector2(1, 1)));
	EXPECT_EQ(array.get_indexed_size(), 3u);

	Array locked = { 1, 2 };
	locked.make_read_only();
	Variant read_only = locked;
	ErrorCapture errors;
	for (int64_t index : { int64_t(0), int64_t(5) }) {
		const Flags flags = set_at(read_only, index, 9);
		EXPECT_FALSE(flags.valid) << index;
		EXPECT_TRUE(flags.oob) << index;
	}
	EXPECT_EQ(get_at(read_only, 1), Variant(2));
	EXPECT_EQ(errors.count(), 0);
}

// A typed array's refusal shows in the flags: invalid but in range, the element kept, the report made.
TEST_F(VariantIndexedTest, TypedArrayRefusalIsAnInvalidWrite) {
	Array typed;
	typed.set_typed(Variant::INT, StringName(), Variant());
	typed.push_back(7);
	Variant base = typed;
	ErrorCapture errors;
	const Flags refused = set_at(base, 0, "text");
	EXPECT_FALSE(refused.valid);
	EXPECT_FALSE(refused.oob);
	EXPECT_EQ(get_at(base, 0), Variant(7));
	EXPECT_TRUE(errors.has_error("Method/function failed. Returning: false"));
	EXPECT_NE(errors.last().message.find("Attempted to set a variable of type 'String'"), std::string::npos);

	errors.clear();
	const Flags converted = set_at(base, 0, 2.5);
	EXPECT_TRUE(converted.valid);
	EXPECT_EQ(get_at(base, 0), Variant(2));
	EXPECT_EQ(errors.count(), 0);
}

TEST_F(VariantIndexedTest, DictionaryByIntegerKey) {
	Dictionary dictionary;
	dictionary[Variant(1)] = "one";
	dictionary[Variant("1")] = "text key";
	Variant base = dictionary;
	EXPECT_EQ(get_at(base, 1), Variant("one"));
	Flags flags;
	get_at(base, 0, &flags);
	EXPECT_FALSE(flags.valid);
	EXPECT_TRUE(flags.oob);

	const Flags inserted = set_at(base, -5, "minus five");
	EXPECT_TRUE(inserted.valid);
	EXPECT_FALSE(inserted.oob);
	EXPECT_TRUE(dictionary.has(Variant(-5)));
	EXPECT_EQ(base.get_indexed_size(), 3u);

	dictionary.make_read_only();
	ErrorCapture errors;
	const Flags refused = set_at(base, 2, 0);
	EXPECT_FALSE(refused.valid);
	EXPECT_TRUE(refused.oob);
	EXPECT_TRUE(errors.has_error("Condition \"_p->read_only\" is true. Returning: false"));
	EXPECT_EQ(errors.last().message, "Dictionary is in read-only state.");
}

// Raw callers promise a valid index; when they break it nothing outside the value is touched.
TEST_F(VariantIndexedTest, PointerFormsOutsideTheirRange) {
	ErrorCapture errors;
	Vector2 vector(1, 2);
	const double component = 5;
	double read = -1;
	for (int64_t index : { int64_t(2), int64_t(-1), INT64_MIN }) {
		Variant::get_member_ptr_indexed_setter(Variant::VECTOR2)(&vector, index, &component);
		Variant::get_member_ptr_indexed_getter(Variant::VECTOR2)(&vector, index, &read);
	}
	Basis basis;
	Vector3 column(7, 7, 7);
	Variant::get_member_ptr_indexed_setter(Variant::BASIS)(&basis, 3, &column);
	Variant::get_member_ptr_indexed_getter(Variant::BASIS)(&basis, -1, &column);
	EXPECT_EQ(vector, Vector2(1, 2));
	EXPECT_EQ(read, -1);
	EXPECT_EQ(basis, Basis());
	EXPECT_EQ(column, Vector3(7, 7, 7));
	EXPECT_EQ(errors.count(), 0);

	// Containers adjust a negative index once, then report an index still outside them.
	String text = "ab";
	String character = "z";
	Variant::get_member_ptr_indexed_setter(Variant::STRING)(&text, -3, &character);
	Variant::get_member_ptr_indexed_getter(Variant::STRING)(&text, 2, &character);
	EXPECT_EQ(text, "ab");
	EXPECT_EQ(character, "z");
	Variant::get_member_ptr_indexed_getter(Variant::STRING)(&text, -1, &character);
	EXPECT_EQ(character, "b");

	PackedFloat32Array floats = { 1.0f };
	Variant::get_member_ptr_indexed_setter(Variant::PACKED_FLOAT32_ARRAY)(&floats, 1, &component);
	Variant::get_member_ptr_indexed_getter(Variant::PACKED_FLOAT32_ARRAY)(&floats, -2, &read);
	EXPECT_EQ(floats[0], 1.0f);
	EXPECT_EQ(read, -1);

	Array array = { 1 };
	Variant element = 2;
	Variant::get_member_ptr_indexed_setter(Variant::ARRAY)(&array, 1, &element);
	Variant::get_member_ptr_indexed_getter(Variant::ARRAY)(&array, -2, &element);
	EXPECT_EQ(array.size(), 1);
	EXPECT_EQ(element, Variant(2));
	EXPECT_EQ(errors.count(), 6);
	EXPECT_TRUE(errors.has_error("Index p_index = -1 is out of bounds (length = 2).", "ptr_set"));
	EXPECT_TRUE(errors.has_error("Index p_index = 1 is out of bounds (size = 1).", "ptr_set"));

	errors.clear();
	Dictionary dictionary;
	Variant result = 5;
	Variant::get_member_ptr_indexed_getter(Variant::DICTIONARY)(&dictionary, 3, &result);
	EXPECT_EQ(result.get_type(), Variant::NIL);
	EXPECT_EQ(errors.count(), 0);
}

} // namespace
