#include "core/math/aabb.h"
#include "core/math/basis.h"
#include "core/math/color.h"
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
#include "core/string/narrow_string.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/templates/list.h"
#include "core/templates/vector.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant_op.h"
#include "core/variant/variant_op_access.h"
#include "tests/core/variant/setget_test_support.h"
#include "tests/support/error_capture.h"

#include <cstdint>
#include <string>

// The validated and pointer forms must do what the generic form does, for every member and every
// indexable type; the pointer forms carry a float as double and an int as int64_t.

namespace {

class ValueAccessFormsTest : public SetGetFixture {};

// A fresh value of each type with distinct, non-default contents. Containers are new each time, so
// that writes through one form do not show in the value another form starts from.
Variant sample(Variant::Type p_type) {
	switch (p_type) {
		case Variant::NIL:
			return "element";
		case Variant::INT:
			return int64_t(4294967296LL + 200); // Its low 32 (and 8) bits differ from its 64.
		case Variant::FLOAT:
			return 0.3; // Not exact in 32 bits.
		case Variant::STRING:
			return U"h\u00e9llo";
		case Variant::VECTOR2:
			return Vector2(1.5f, -2.25f);
		case Variant::VECTOR2I:
			return Vector2i(3, -4);
		case Variant::RECT2:
			return Rect2(1, 2, 3, 4);
		case Variant::RECT2I:
			return Rect2i(1, 2, 3, 4);
		case Variant::VECTOR3:
			return Vector3(1, 2, 3);
		case Variant::VECTOR3I:
			return Vector3i(-1, -2, -3);
		case Variant::TRANSFORM2D:
			return Transform2D(1, 2, 3, 4, 5, 6);
		case Variant::VECTOR4:
			return Vector4(1, 2, 3, 4);
		case Variant::VECTOR4I:
			return Vector4i(5, 6, 7, 8);
		case Variant::PLANE:
			return Plane(0.5f, 0.25f, 0.125f, 2);
		case Variant::QUATERNION:
			return Quaternion(0.1f, 0.2f, 0.35f, 0.4f);
		case Variant::AABB:
			return AABB(Vector3(7, 8, 9), Vector3(4, 5, 6));
		case Variant::BASIS:
			return Basis(1, 2, 3, 4, 5, 6, 7, 8, 9);
		case Variant::TRANSFORM3D:
			return Transform3D(Basis(2, 0, 0, 0, 2, 0, 0, 0, 2), Vector3(10, 11, 12));
		case Variant::PROJECTION:
			return Projection(Vector4(5, 6, 7, 8), Vector4(9, 10, 11, 12), Vector4(13, 14, 15, 16), Vector4(17, 18, 19, 20));
		case Variant::COLOR:
			return Color(0.2f, 0.4f, 0.6f, 0.8f);
		case Variant::DICTIONARY: {
			Dictionary dictionary;
			dictionary[Variant(0)] = "zero";
			dictionary[Variant(1)] = 1.5;
			dictionary[Variant(2)] = Vector2(2, 2);
			return dictionary;
		}
		case Variant::ARRAY:
			return Array{ 1, "two", 3.5 };
		case Variant::PACKED_BYTE_ARRAY:
			return PackedByteArray{ 0, 128, 255 };
		case Variant::PACKED_INT32_ARRAY:
			return PackedInt32Array{ -1, INT32_MAX, 7 };
		case Variant::PACKED_INT64_ARRAY:
			return PackedInt64Array{ INT64_MIN, 0, 9 };
		case Variant::PACKED_FLOAT32_ARRAY:
			return PackedFloat32Array{ 0.1f, -2, 3 };
		case Variant::PACKED_FLOAT64_ARRAY:
			return PackedFloat64Array{ 0.1, -2, 3 };
		case Variant::PACKED_STRING_ARRAY:
			return PackedStringArray{ "a", U"\u00e9", "" };
		case Variant::PACKED_VECTOR2_ARRAY:
			return PackedVector2Array{ Vector2(1, 2), Vector2(3, 4) };
		case Variant::PACKED_VECTOR3_ARRAY:
			return PackedVector3Array{ Vector3(4, 5, 6) };
		case Variant::PACKED_COLOR_ARRAY:
			return PackedColorArray{ Color(1, 0, 0), Color(0, 1, 0, 0.5f) };
		case Variant::PACKED_VECTOR4_ARRAY:
			return PackedVector4Array{ Vector4(5, 6, 7, 8), Vector4() };
		default:
			ADD_FAILURE() << "no sample for type " << p_type;
			return Variant();
	}
}

// A value holding p_type's default, ready for the validated and pointer getters to overwrite.
Variant typed_result(Variant::Type p_type) {
	Variant result;
	retype_result(result, p_type);
	return result;
}

// Where a pointer form finds a value: elements of Array and Dictionary travel as whole Variants.
void *raw(Variant &r_value, bool p_whole_variant) {
	return p_whole_variant ? static_cast<void *>(&r_value) : VariantOpAccess::raw_value(&r_value);
}

std::string label(Variant::Type p_type, const StringName &p_name) {
	return std::string("type ") + std::to_string(p_type) + " member " + String(p_name).to_utf8_bytes().get_data();
}

TEST_F(ValueAccessFormsTest, EveryMemberAgreesInAllThreeForms) {
	ErrorCapture errors;
	int32_t members = 0;
	for (int32_t t = 0; t < Variant::VARIANT_MAX; t++) {
		const Variant::Type type = Variant::Type(t);
		List<StringName> names;
		Variant::get_member_list(type, &names);
		for (const List<StringName>::Element *e = names.front(); e != nullptr; e = e->next()) {
			const StringName &name = e->get();
			const std::string where = label(type, name);
			const Variant::Type member_type = Variant::get_member_type(type, name);
			members++;

			Variant base = sample(type);
			bool valid = false;
			const Variant generic = base.get_named(name, valid);
			ASSERT_TRUE(valid) << where;
			ASSERT_EQ(generic.get_type(), member_type) << where;
			Variant validated = typed_result(member_type);
			Variant::get_member_validated_getter(type, name)(&base, &validated);
			EXPECT_EQ(validated, generic) << where;
			Variant pointer = typed_result(member_type);
			Variant::get_member_ptr_getter(type, name)(VariantOpAccess::raw_value(&base), raw(pointer, false));
			EXPECT_EQ(pointer, generic) << where;

			Variant value = sample(member_type);
			Variant set_generic = sample(type);
			set_generic.set_named(name, value, valid);
			EXPECT_TRUE(valid) << where;
			EXPECT_NE(set_generic, sample(type)) << where;
			Variant set_validated = sample(type);
			Variant::get_member_validated_setter(type, name)(&set_validated, &value);
			EXPECT_EQ(set_validated, set_generic) << where;
			Variant set_pointer = sample(type);
			Variant::get_member_ptr_setter(type, name)(VariantOpAccess::raw_value(&set_pointer), raw(value, false));
			EXPECT_EQ(set_pointer, set_generic) << where;
		}
	}
	EXPECT_EQ(members, 62);
	EXPECT_EQ(errors.count(), 0);
}

TEST_F(ValueAccessFormsTest, EveryIndexedTypeAgreesInAllThreeForms) {
	ErrorCapture errors;
	for (int32_t t = 0; t < Variant::VARIANT_MAX; t++) {
		const Variant::Type type = Variant::Type(t);
		if (!Variant::has_indexing(type)) {
			continue;
		}
		const Variant::Type element_type = Variant::get_indexed_element_type(type);
		const bool whole_variant = element_type == Variant::NIL;
		const int64_t size = int64_t(sample(type).get_indexed_size());
		ASSERT_GT(size, 0) << type;
		for (int64_t index = 0; index < size; index++) {
			const std::string where = "type " + std::to_string(type) + " index " + std::to_string(index);
			Variant base = sample(type);
			bool valid = false;
			bool oob = true;
			const Variant generic = base.get_indexed(index, valid, oob);
			ASSERT_TRUE(valid) << where;
			Variant validated = typed_result(element_type);
			Variant::get_member_validated_indexed_getter(type)(&base, index, &validated, &oob);
			EXPECT_FALSE(oob) << where;
			EXPECT_EQ(validated, generic) << where;
			Variant pointer = typed_result(element_type);
			Variant::get_member_ptr_indexed_getter(type)(VariantOpAccess::raw_value(&base), index,
					raw(pointer, whole_variant));
			EXPECT_EQ(pointer, generic) << where;

			// A character other than the sample text's first, so that every write changes the base.
			Variant value = element_type == Variant::STRING ? Variant("Z") : sample(element_type);
			Variant set_generic = sample(type);
			set_generic.set_indexed(index, value, valid, oob);
			EXPECT_TRUE(valid) << where;
			EXPECT_FALSE(oob) << where;
			EXPECT_NE(set_generic, sample(type)) << where;
			Variant set_validated = sample(type);
			Variant::get_member_validated_indexed_setter(type)(&set_validated, index, &value, &oob);
			EXPECT_FALSE(oob) << where;
			EXPECT_EQ(set_validated, set_generic) << where;
			Variant set_pointer = sample(type);
			Variant::get_member_ptr_indexed_setter(type)(VariantOpAccess::raw_value(&set_pointer), index,
					raw(value, whole_variant));
			EXPECT_EQ(set_pointer, set_generic) << where;
		}
	}
	EXPECT_EQ(errors.count(), 0);
}

// The pointer encoding in one place: an int arrives as 64 bits and leaves its low 32 in the component,
// which reads back sign-extended; a float component reads back as the exact double of its 32 bits.
TEST_F(ValueAccessFormsTest, PointerEncodingOfNumbers) {
	Vector2i vector(0, 0);
	const int64_t wide = 4294967296LL - 7;
	Variant::get_member_ptr_setter(Variant::VECTOR2I, StringName("x"))(&vector, &wide);
	Variant::get_member_ptr_indexed_setter(Variant::VECTOR2I)(&vector, 1, &wide);
	EXPECT_EQ(vector, Vector2i(-7, -7));
	int64_t read = 0;
	Variant::get_member_ptr_indexed_getter(Variant::VECTOR2I)(&vector, 0, &read);
	EXPECT_EQ(read, -7);

	Color color;
	const double real = 0.1;
	Variant::get_member_ptr_indexed_setter(Variant::COLOR)(&color, 2, &real);
	double real_read = 0;
	Variant::get_member_ptr_getter(Variant::COLOR, StringName("b"))(&color, &real_read);
	EXPECT_EQ(real_read, double(0.1f));

	PackedByteArray bytes = { 0 };
	const int64_t byte = -56;
	Variant::get_member_ptr_indexed_setter(Variant::PACKED_BYTE_ARRAY)(&bytes, -1, &byte);
	Variant::get_member_ptr_indexed_getter(Variant::PACKED_BYTE_ARRAY)(&bytes, 0, &read);
	EXPECT_EQ(read, 200);
}

} // namespace
