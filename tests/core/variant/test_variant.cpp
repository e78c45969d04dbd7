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
#include "tests/core/variant/test_variant_objects.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

class VariantTest : public testing::Test {
protected:
	static void SetUpTestSuite() { ensure_string_names_configured(); }
};

// A value of each type that is not its zero value where the type allows one without an object.
Variant sample_value(Variant::Type p_type) {
	switch (p_type) {
		case Variant::NIL:
			return Variant();
		case Variant::BOOL:
			return Variant(true);
		case Variant::INT:
			return Variant(int64_t(-7));
		case Variant::FLOAT:
			return Variant(2.5);
		case Variant::STRING:
			return Variant(String("text"));
		case Variant::VECTOR2:
			return Variant(Vector2(1, 2));
		case Variant::VECTOR2I:
			return Variant(Vector2i(3, 4));
		case Variant::RECT2:
			return Variant(Rect2(1, 2, 3, 4));
		case Variant::RECT2I:
			return Variant(Rect2i(1, 2, 3, 4));
		case Variant::VECTOR3:
			return Variant(Vector3(1, 2, 3));
		case Variant::VECTOR3I:
			return Variant(Vector3i(1, 2, 3));
		case Variant::TRANSFORM2D:
			return Variant(Transform2D(1, 2, 3, 4, 5, 6));
		case Variant::VECTOR4:
			return Variant(Vector4(1, 2, 3, 4));
		case Variant::VECTOR4I:
			return Variant(Vector4i(1, 2, 3, 4));
		case Variant::PLANE:
			return Variant(Plane(1, 0, 0, 2));
		case Variant::QUATERNION:
			return Variant(Quaternion(0, 1, 0, 0));
		case Variant::AABB:
			return Variant(AABB(Vector3(1, 2, 3), Vector3(4, 5, 6)));
		case Variant::BASIS:
			return Variant(Basis(2, 0, 0, 0, 2, 0, 0, 0, 2));
		case Variant::TRANSFORM3D:
			return Variant(Transform3D(Basis(), Vector3(1, 2, 3)));
		case Variant::PROJECTION:
			return Variant(Projection(Vector4(2, 0, 0, 0), Vector4(0, 2, 0, 0), Vector4(0, 0, 2, 0), Vector4(0, 0, 0, 1)));
		case Variant::COLOR:
			return Variant(Color(1, 0, 0, 1));
		case Variant::STRING_NAME:
			return Variant(StringName("sample name"));
		case Variant::NODE_PATH:
			return Variant(NodePath(String("a/b:c")));
		case Variant::RID:
			return Variant(RID::from_uint64(42));
		case Variant::OBJECT:
			return Variant(static_cast<Object *>(nullptr));
		case Variant::CALLABLE:
			return Variant(Callable());
		case Variant::SIGNAL:
			return Variant(Signal());
		case Variant::DICTIONARY:
			return Variant(Dictionary());
		case Variant::ARRAY:
			return Variant({ Variant(1), Variant("two") });
		case Variant::PACKED_BYTE_ARRAY:
			return Variant(PackedByteArray({ 1, 2 }));
		case Variant::PACKED_INT32_ARRAY:
			return Variant(PackedInt32Array({ 1, 2 }));
		case Variant::PACKED_INT64_ARRAY:
			return Variant(PackedInt64Array({ 1, 2 }));
		case Variant::PACKED_FLOAT32_ARRAY:
			return Variant(PackedFloat32Array({ 1, 2 }));
		case Variant::PACKED_FLOAT64_ARRAY:
			return Variant(PackedFloat64Array({ 1, 2 }));
		case Variant::PACKED_STRING_ARRAY:
			return Variant(PackedStringArray({ String("a"), String("b") }));
		case Variant::PACKED_VECTOR2_ARRAY:
			return Variant(PackedVector2Array({ Vector2(1, 2) }));
		case Variant::PACKED_VECTOR3_ARRAY:
			return Variant(PackedVector3Array({ Vector3(1, 2, 3) }));
		case Variant::PACKED_COLOR_ARRAY:
			return Variant(PackedColorArray({ Color(1, 1, 1) }));
		case Variant::PACKED_VECTOR4_ARRAY:
			return Variant(PackedVector4Array({ Vector4(1, 2, 3, 4) }));
		case Variant::VARIANT_MAX:
			break;
	}
	return Variant();
}

// Every constructor stores the type its row of the type table names.
TEST_F(VariantTest, SampleValuesHaveTheirTypes) {
	for (int type = 0; type < Variant::VARIANT_MAX; type++) {
		EXPECT_EQ(sample_value(Variant::Type(type)).get_type(), type) << "type " << type;
	}
}

TEST_F(VariantTest, IntegersKeepTheirValueOrBitPattern) {
	EXPECT_EQ(int64_t(Variant(int8_t(-5))), -5);
	EXPECT_EQ(int64_t(Variant(int16_t(-300))), -300);
	EXPECT_EQ(int64_t(Variant(int32_t(-70000))), -70000);
	EXPECT_EQ(int64_t(Variant(uint8_t(200))), 200);
	EXPECT_EQ(int64_t(Variant(uint16_t(60000))), 60000);
	EXPECT_EQ(int64_t(Variant(uint32_t(4000000000u))), 4000000000);

	// Above the signed range the bits are kept: the int reads as negative.
	const uint64_t big = (uint64_t(1) << 63) + 5;
	const Variant v(big);
	EXPECT_EQ(v.get_type(), Variant::INT);
	EXPECT_EQ(int64_t(v), std::numeric_limits<int64_t>::min() + 5);
	EXPECT_EQ(uint64_t(v), big);

	const Variant id(ObjectID(uint64_t(1234)));
	EXPECT_EQ(id.get_type(), Variant::INT);
	EXPECT_EQ(uint64_t(ObjectID(id)), 1234u);

	const Variant single(0.1f);
	EXPECT_EQ(single.get_type(), Variant::FLOAT);
	EXPECT_EQ(double(single), double(0.1f));
}

TEST_F(VariantTest, TextConstructors) {
	EXPECT_EQ(String(Variant("Latin-1 \xe9")), String(U"Latin-1 é"));
	EXPECT_EQ(String(Variant(U"κόσμε")), String(U"κόσμε"));
	const Variant from_null(static_cast<const char *>(nullptr));
	EXPECT_EQ(from_null.get_type(), Variant::STRING);
	EXPECT_TRUE(from_null.is_zero_value());
}

TEST_F(VariantTest, TypeNames) {
	EXPECT_EQ(Variant::get_type_by_name("Vector2i"), Variant::VECTOR2I);
	EXPECT_EQ(Variant::get_type_by_name("Vector2i"), 6);
	EXPECT_EQ(Variant::get_type_by_name("vector2i"), Variant::VARIANT_MAX);
	EXPECT_EQ(Variant::get_type_by_name(""), Variant::VARIANT_MAX);
	EXPECT_EQ(Variant::get_type_name(Variant::VARIANT_MAX), "");
	EXPECT_EQ(Variant::get_type_name(Variant::Type(-1)), "");
	EXPECT_EQ(Variant::get_type_name(Variant::PACKED_VECTOR4_ARRAY), "PackedVector4Array");
	// Every name leads back to its number.
	for (int type = 0; type < Variant::VARIANT_MAX; type++) {
		EXPECT_EQ(Variant::get_type_by_name(Variant::get_type_name(Variant::Type(type))), type);
	}
}

struct ZeroCase {
	const char *label;
	Variant value;
	bool zero;
};

TEST_F(VariantTest, ZeroValues) {
	const double nan = std::numeric_limits<double>::quiet_NaN();
	const ZeroCase cases[] = {
		{ "nil", Variant(), true },
		{ "false", Variant(false), true },
		{ "true", Variant(true), false },
		{ "0", Variant(0), true },
		{ "-0.0", Variant(-0.0), true },
		{ "NaN", Variant(nan), false },
		{ "-0.5", Variant(-0.5), false },
		{ "empty string", Variant(String()), true },
		{ "string 0", Variant("0"), false },
		{ "zero Vector2", Variant(Vector2()), true },
		{ "Vector2 with -0.0", Variant(Vector2(-0.0f, 0)), true },
		{ "opaque black", Variant(Color(0, 0, 0, 1)), true },
		{ "transparent black", Variant(Color(0, 0, 0, 0)), false },
		{ "identity quaternion", Variant(Quaternion()), true },
		{ "zero quaternion", Variant(Quaternion(0, 0, 0, 0)), false },
		{ "identity Transform2D", Variant(Transform2D()), true },
		{ "identity Transform3D", Variant(Transform3D()), true },
		{ "moved Transform3D", Variant(Transform3D(Basis(), Vector3(0, 0, 1))), false },
		{ "identity Basis", Variant(Basis()), true },
		{ "identity Projection", Variant(Projection()), true },
		{ "zero AABB", Variant(AABB()), true },
		{ "zero Plane", Variant(Plane()), true },
		{ "empty name", Variant(StringName()), true },
		{ "empty path", Variant(NodePath()), true },
		{ "null RID", Variant(RID()), true },
		{ "null object", Variant(static_cast<Object *>(nullptr)), true },
		{ "null callable", Variant(Callable()), true },
		{ "null signal", Variant(Signal()), true },
		{ "empty dictionary", Variant(Dictionary()), true },
		{ "empty array", Variant(Array()), true },
		{ "array", Variant({ Variant(1) }), false },
		{ "empty packed array", Variant(PackedInt32Array()), true },
		{ "packed array", Variant(PackedInt32Array({ 0 })), false },
	};
	for (const ZeroCase &c : cases) {
		EXPECT_EQ(c.value.is_zero_value(), c.zero) << c.label;
		EXPECT_EQ(bool(c.value), !c.zero) << c.label;
		EXPECT_EQ(c.value.booleanize(), !c.zero) << c.label;
	}
}

TEST_F(VariantTest, OneValues) {
	EXPECT_TRUE(Variant().is_one_value());
	EXPECT_TRUE(Variant(true).is_one_value());
	EXPECT_TRUE(Variant(1).is_one_value());
	EXPECT_FALSE(Variant(2).is_one_value());
	EXPECT_TRUE(Variant(1.0).is_one_value());
	EXPECT_TRUE(Variant(Vector3i(1, 1, 1)).is_one_value());
	EXPECT_FALSE(Variant(Vector3i(1, 1, 0)).is_one_value());
	EXPECT_TRUE(Variant(Color(1, 1, 1, 1)).is_one_value());
	EXPECT_TRUE(Variant(Plane(1, 1, 1, 1)).is_one_value());
	// Other types: not the zero value.
	EXPECT_TRUE(Variant("x").is_one_value());
	EXPECT_FALSE(Variant(Transform2D()).is_one_value());
}

TEST_F(VariantTest, ObjectQueriesAndSharing) {
	EXPECT_TRUE(Variant(5).has_no_object());
	EXPECT_TRUE(Variant(static_cast<Object *>(nullptr)).has_no_object());
	EXPECT_FALSE(Variant(5).holds_ref_counted_object());

	EXPECT_TRUE(Variant::type_shares_on_copy(Variant::OBJECT));
	EXPECT_TRUE(Variant::type_shares_on_copy(Variant::ARRAY));
	EXPECT_TRUE(Variant::type_shares_on_copy(Variant::DICTIONARY));
	EXPECT_TRUE(Variant::type_shares_on_copy(Variant::PACKED_VECTOR4_ARRAY));
	EXPECT_FALSE(Variant::type_shares_on_copy(Variant::STRING));
	EXPECT_FALSE(Variant::type_shares_on_copy(Variant::CALLABLE));
	EXPECT_FALSE(Variant::type_shares_on_copy(Variant::VARIANT_MAX));
	EXPECT_FALSE(Variant::type_shares_on_copy(Variant::Type(1000)));
	EXPECT_TRUE(Variant(PackedByteArray()).shares_on_copy());
	EXPECT_FALSE(Variant(Transform3D()).shares_on_copy());

	EXPECT_FALSE(Variant(Array()).is_read_only());
	EXPECT_FALSE(Variant(5).is_read_only());

	// Not an object at all: no object, nothing freed.
	bool was_freed = true;
	EXPECT_EQ(Variant(5).get_live_object(was_freed), nullptr);
	EXPECT_FALSE(was_freed);
	EXPECT_EQ(static_cast<Object *>(Variant(5)), nullptr);
	EXPECT_EQ(uint64_t(ObjectID(Variant("5"))), 0u);
}

TEST_F(VariantTest, FreedPlainObjectReadsAsNull) {
	Object *object = memnew(Object);
	const ObjectID id = object->get_instance_id();
	Variant held(object);
	EXPECT_EQ(held.get_type(), Variant::OBJECT);
	EXPECT_FALSE(held.holds_ref_counted_object());
	EXPECT_EQ(held.get_live_object(), object);
	EXPECT_FALSE(held.is_zero_value());
	EXPECT_FALSE(held.has_no_object());
	EXPECT_EQ(ObjectID(held), id);

	memdelete(object);

	ErrorCapture errors;
	bool was_freed = false;
	EXPECT_EQ(held.get_live_object(was_freed), nullptr);
	EXPECT_TRUE(was_freed);
	EXPECT_TRUE(held.is_zero_value());
	EXPECT_FALSE(bool(held));
	// The record still has the pointer it was given.
	EXPECT_FALSE(held.has_no_object());
	EXPECT_TRUE(errors.empty());

	// The null object is no freed object.
	const Variant null_object(static_cast<Object *>(nullptr));
	EXPECT_EQ(null_object.get_live_object(was_freed), nullptr);
	EXPECT_FALSE(was_freed);
}

TEST_F(VariantTest, RefCountedObjectLivesWhileHeld) {
	bool destroyed = false;
	DestructionProbe *probe = memnew(DestructionProbe(&destroyed));
	{
		// The first holder adopts the creator's reference.
		Variant first(probe);
		EXPECT_TRUE(first.holds_ref_counted_object());
		EXPECT_TRUE(VariantTestAccess::held_object(first).id.is_ref_counted());
		EXPECT_EQ(probe->get_reference_count(), 1);

		Variant second(first);
		EXPECT_EQ(probe->get_reference_count(), 2);
		Variant third;
		third = second;
		EXPECT_EQ(probe->get_reference_count(), 3);
		third = second; // The same object again: nothing changes.
		EXPECT_EQ(probe->get_reference_count(), 3);
		third = Variant(5);
		EXPECT_EQ(probe->get_reference_count(), 2);
		second.clear();
		EXPECT_EQ(probe->get_reference_count(), 1);
		EXPECT_FALSE(destroyed);
	}
	EXPECT_TRUE(destroyed);
}

TEST_F(VariantTest, AssigningAnotherObjectMovesTheReference) {
	bool first_destroyed = false;
	bool second_destroyed = false;
	DestructionProbe *first = memnew(DestructionProbe(&first_destroyed));
	DestructionProbe *second = memnew(DestructionProbe(&second_destroyed));
	Variant a(first);
	Variant b(second);
	Variant keep_second(b);
	a = b;
	EXPECT_TRUE(first_destroyed);
	EXPECT_EQ(a.get_live_object(), second);
	EXPECT_EQ(second->get_reference_count(), 3);

	// A plain object replaced by a ref-counted one, and back.
	Object *plain = memnew(Object);
	Variant c(plain);
	c = b;
	EXPECT_EQ(second->get_reference_count(), 4);
	c = Variant(plain);
	EXPECT_EQ(second->get_reference_count(), 3);
	memdelete(plain);
	a.clear();
	b.clear();
	EXPECT_FALSE(second_destroyed);
	keep_second.clear();
	EXPECT_TRUE(second_destroyed);
}

// The raw record: type word, padding and payload.
struct RecordBytes {
	uint8_t bytes[sizeof(Variant)];
	explicit RecordBytes(const Variant &p_variant) { memcpy(bytes, static_cast<const void *>(&p_variant), sizeof(Variant)); }
	bool operator==(const RecordBytes &p_other) const { return memcmp(bytes, p_other.bytes, sizeof(bytes)) == 0; }
};

TEST_F(VariantTest, SelfAssignmentChangesNothingForEveryType) {
	for (int type = 0; type < Variant::VARIANT_MAX; type++) {
		Variant value = sample_value(Variant::Type(type));
		const RecordBytes before(value);
		const bool was_zero = value.is_zero_value();
		Variant &alias = value;
		value = alias;
		value.copy_from(alias);
		EXPECT_TRUE(RecordBytes(value) == before) << "type " << type;
		EXPECT_EQ(value.is_zero_value(), was_zero);
	}
}

// Copies and assignments between every pair of types leave independent owners: the sanitizer sees
// any double release or leak.
TEST_F(VariantTest, CopyAndAssignAcrossAllTypes) {
	for (int from = 0; from < Variant::VARIANT_MAX; from++) {
		const Variant source = sample_value(Variant::Type(from));
		const Variant copy(source);
		EXPECT_EQ(copy.get_type(), from);
		EXPECT_EQ(copy.is_zero_value(), source.is_zero_value());
		for (int to = 0; to < Variant::VARIANT_MAX; to++) {
			Variant target = sample_value(Variant::Type(to));
			target = source;
			EXPECT_EQ(target.get_type(), from);
			EXPECT_EQ(target.is_zero_value(), source.is_zero_value());
			Variant moved(std::move(target));
			EXPECT_EQ(target.get_type(), Variant::NIL);
			EXPECT_EQ(moved.get_type(), from);
			target = std::move(moved);
			EXPECT_EQ(target.get_type(), from);
		}
	}
}

TEST_F(VariantTest, CopiesAreIndependentOwners) {
	Variant a(String("left"));
	Variant b(a);
	b = Variant(String("right"));
	EXPECT_EQ(String(a), "left");

	Variant t(Transform2D(1, 2, 3, 4, 5, 6));
	Variant u(t);
	// Pooled blocks are never shared.
	EXPECT_NE(VariantTestAccess::payload_pointer(t), VariantTestAccess::payload_pointer(u));
	u = Variant(Transform2D());
	EXPECT_EQ(Transform2D(t), Transform2D(1, 2, 3, 4, 5, 6));
}

TEST_F(VariantTest, SameTypePooledAssignmentKeepsItsBlock) {
	Variant target = Transform2D();
	const void *block = VariantTestAccess::payload_pointer(target);
	const Variant source(Transform2D(1, 2, 3, 4, 5, 6));
	target = source;
	EXPECT_EQ(VariantTestAccess::payload_pointer(target), block);
	EXPECT_EQ(Transform2D(target), Transform2D(1, 2, 3, 4, 5, 6));

	// Another type takes a block of its own; clearing gives it back, and the pool hands the most
	// recently returned block out next.
	Variant other(7);
	other = source;
	const void *taken = VariantTestAccess::payload_pointer(other);
	EXPECT_NE(taken, block);
	other.clear();
	EXPECT_EQ(other.get_type(), Variant::NIL);
	const Variant again(AABB(Vector3(1, 1, 1), Vector3(2, 2, 2)));
	EXPECT_EQ(VariantTestAccess::payload_pointer(again), taken);

	for (Variant::Type type : { Variant::BASIS, Variant::TRANSFORM3D, Variant::PROJECTION, Variant::AABB }) {
		Variant in_place = sample_value(type);
		const void *own = VariantTestAccess::payload_pointer(in_place);
		const Variant other = sample_value(type);
		in_place = other;
		EXPECT_EQ(VariantTestAccess::payload_pointer(in_place), own);
	}
}

TEST_F(VariantTest, PackedCopiesShareTheWrapperAndConversionsCopyOnWrite) {
	Variant first(PackedInt32Array({ 1, 2, 3 }));
	Variant second(first);
	EXPECT_EQ(VariantTestAccess::wrapper(first), VariantTestAccess::wrapper(second));
	EXPECT_EQ(VariantTestAccess::wrapper(first)->refcount.get(), 2u);

	// A change through the copy's wrapper is seen through the first record.
	VariantTestAccess::wrapped_array<int32_t>(second).set(0, 9);
	EXPECT_EQ(PackedInt32Array(first)[0], 9);

	// A converted result is its own copy-on-write vector.
	PackedInt32Array converted = first;
	converted.set(1, 50);
	EXPECT_EQ(PackedInt32Array(first)[1], 2);
	EXPECT_EQ(PackedInt32Array(second)[1], 2);

	// Assignment between packed values re-points the wrapper; the old one goes with its last holder.
	Variant third(PackedInt32Array({ 7 }));
	third = first;
	EXPECT_EQ(VariantTestAccess::wrapper(third), VariantTestAccess::wrapper(first));
	EXPECT_EQ(VariantTestAccess::wrapper(first)->refcount.get(), 3u);
	third.clear();
	second.clear();
	EXPECT_EQ(VariantTestAccess::wrapper(first)->refcount.get(), 1u);
}

TEST_F(VariantTest, ResetToZeroValueKeepsTheType) {
	for (int type = 0; type < Variant::VARIANT_MAX; type++) {
		Variant value = sample_value(Variant::Type(type));
		value.reset_to_zero_value();
		EXPECT_EQ(value.get_type(), type) << "type " << type;
		EXPECT_TRUE(value.is_zero_value()) << "type " << type;
	}
	// A packed value gets an empty wrapper of its own; the shared one stays with its other holder.
	Variant shared(PackedByteArray({ 1, 2 }));
	Variant reset(shared);
	reset.reset_to_zero_value();
	EXPECT_NE(VariantTestAccess::wrapper(reset), VariantTestAccess::wrapper(shared));
	EXPECT_EQ(PackedByteArray(shared).size(), 2);
}

TEST_F(VariantTest, ClearReleasesAndZeroes) {
	Variant value = Projection();
	value.clear();
	EXPECT_EQ(value.get_type(), Variant::NIL);
	EXPECT_EQ(VariantTestAccess::payload_pointer(value), nullptr);
	value = Variant(String("again"));
	EXPECT_EQ(String(value), "again");
}

TEST_F(VariantTest, CollectionConstructors) {
	const Variant names(Vector<StringName>({ StringName("a"), StringName("b") }));
	EXPECT_EQ(names.get_type(), Variant::PACKED_STRING_ARRAY);
	const PackedStringArray texts = names;
	ASSERT_EQ(texts.size(), 2);
	EXPECT_EQ(texts[1], "b");

	const Face3 face(Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1));
	const Variant faces(Vector<Face3>({ face, face }));
	EXPECT_EQ(faces.get_type(), Variant::PACKED_VECTOR3_ARRAY);
	const PackedVector3Array vertices = faces;
	ASSERT_EQ(vertices.size(), 6);
	EXPECT_EQ(vertices[4], Vector3(0, 1, 0));

	EXPECT_EQ(Variant({ Variant(1), Variant(2) }).get_type(), Variant::ARRAY);
	EXPECT_EQ(Array(Variant({ Variant(1), Variant(2) })).size(), 2);
}

// A wrapper whose count already reached 0 is being destroyed by its last holder: a copy starts an
// empty array of its own, an assignment keeps what it had.
TEST_F(VariantTest, WrapperBeingDestroyedIsNotShared) {
	Variant dying(PackedInt32Array({ 1, 2 }));
	Variant::PackedArrayRefBase *wrapper = VariantTestAccess::wrapper(dying);
	wrapper->refcount.init(0);

	const Variant copy(dying);
	EXPECT_EQ(copy.get_type(), Variant::PACKED_INT32_ARRAY);
	EXPECT_NE(VariantTestAccess::wrapper(copy), wrapper);
	EXPECT_TRUE(PackedInt32Array(copy).is_empty());

	Variant assigned(PackedInt32Array({ 5 }));
	Variant::PackedArrayRefBase *own = VariantTestAccess::wrapper(assigned);
	assigned = dying;
	EXPECT_EQ(VariantTestAccess::wrapper(assigned), own);
	EXPECT_EQ(PackedInt32Array(assigned)[0], 5);

	wrapper->refcount.init(1);
}

// An object that answers "get_rid" as a script or class method would.
class RIDOwner : public Object {
public:
	bool answer = true;

	Variant callp(const StringName &p_method, const Variant **p_args, int p_argcount,
			Callable::CallError &r_error) override {
		if (answer && p_method == StringName("get_rid")) {
			r_error.error = Callable::CallError::CALL_OK;
			return Variant(RID::from_uint64(99));
		}
		r_error.error = Callable::CallError::CALL_ERROR_INVALID_METHOD;
		return Variant();
	}
};

TEST_F(VariantTest, RIDFromAnObjectAsksForIt) {
	RIDOwner *owner = memnew(RIDOwner);
	const Variant held(static_cast<Object *>(owner));
	EXPECT_EQ(RID(held).get_id(), 99u);
	owner->answer = false;
	EXPECT_TRUE(RID(held).is_null());
	memdelete(owner);
	// A freed object is not asked.
	EXPECT_TRUE(RID(held).is_null());
}

// Assigning a value that lives inside what the target owns: the target's old payload is released
// only after the value was copied out of it.
TEST_F(VariantTest, AssigningFromInsideTheOldPayload) {
	ValueHolder *holder = memnew(ValueHolder);
	holder->value = Variant(String("kept after its holder is gone"));
	Variant target(static_cast<Object *>(holder));
	target = holder->value;
	EXPECT_EQ(target.get_type(), Variant::STRING);
	EXPECT_EQ(String(target), "kept after its holder is gone");

	ValueHolder *second = memnew(ValueHolder);
	second->value = Variant(Transform2D(1, 2, 3, 4, 5, 6));
	target = Variant(static_cast<Object *>(second));
	target.copy_from(second->value);
	EXPECT_EQ(Transform2D(target), Transform2D(1, 2, 3, 4, 5, 6));
}

} // namespace
