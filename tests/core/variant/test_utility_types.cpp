// The type, object and identity utility functions, called by name.

#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector4.h"
#include "core/object/object.h"
#include "core/object/property_info.h"
#include "core/object/ref_counted.h"
#include "core/string/narrow_string.h"
#include "core/templates/rid.h"
#include "core/variant/array.h"
#include "tests/core/object/object_test_access.h"
#include "tests/core/variant/utility_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

using CallError = Callable::CallError;

namespace {

std::string types_text_of(const Variant &p_value) {
	return String(p_value).to_utf8_bytes().get_data();
}

} // namespace

class UtilityTypes : public UtilityFunctionTest {
protected:
	static void SetUpTestSuite() {
		ensure_object_model_ready();
		UtilityFunctionTest::SetUpTestSuite();
	}
};

TEST_F(UtilityTypes, RegistrationRows) {
	EXPECT_TRUE(Variant::has_utility_function("typeof"));
	EXPECT_FALSE(Variant::has_utility_function("_typeof"));
	EXPECT_EQ(Variant::get_utility_function_type("typeof"), UTILITY_CATEGORY_GENERAL);
	EXPECT_EQ(Variant::get_utility_function_return_type("typeof"), Variant::INT);
	EXPECT_EQ(Variant::get_utility_function_argument_type("type_convert", 1), Variant::INT);
	EXPECT_EQ(Variant::get_utility_function_argument_type("type_convert", 0), Variant::NIL);
	EXPECT_TRUE(Variant::is_utility_function_vararg("str"));
	EXPECT_EQ(Variant::get_utility_function_argument_count("str"), 1);
	EXPECT_EQ(Variant::get_utility_function_return_type("str"), Variant::STRING);
	EXPECT_EQ(Variant::get_utility_function_return_type("instance_from_id"), Variant::OBJECT);
	EXPECT_EQ(Variant::get_utility_function_return_type("rid_from_int64"), Variant::RID);
	EXPECT_EQ(Variant::get_utility_function_argument_count("rid_allocate_id"), 0);
	EXPECT_EQ(types_text_of(Variant::get_utility_function_argument_name("is_same", 1)), "b");

	// weakref returns any value: Nil with the flag that says so.
	const MethodInfo weakref_info = Variant::get_utility_function_info("weakref");
	EXPECT_EQ(weakref_info.return_val.type, Variant::NIL);
	EXPECT_NE(weakref_info.return_val.usage & PROPERTY_USAGE_NIL_IS_VARIANT, 0u);
}

TEST_F(UtilityTypes, WeakrefOfNilOfAnIntAndOfAFreedObject) {
	const Variant of_nil = utility("weakref", { Variant() });
	WeakRef *empty = Object::cast_to<WeakRef>(of_nil.get_live_object());
	ASSERT_NE(empty, nullptr);
	EXPECT_EQ(empty->get_ref().get_type(), Variant::NIL);

	const UtilityCallResult of_int = call_utility("weakref", { Variant(int64_t(3)) });
	EXPECT_EQ(of_int.error.error, CallError::CALL_ERROR_INVALID_ARGUMENT);
	EXPECT_EQ(of_int.error.argument, 0);
	EXPECT_EQ(of_int.error.expected, int32_t(Variant::OBJECT));
	EXPECT_EQ(of_int.value.get_type(), Variant::NIL);

	Object *object = memnew(Object);
	const Variant held(object);
	memdelete(object);
	const Variant of_freed = utility("weakref", { held });
	WeakRef *stale = Object::cast_to<WeakRef>(of_freed.get_live_object());
	ASSERT_NE(stale, nullptr);
	EXPECT_EQ(stale->get_ref().get_type(), Variant::NIL);
}

TEST_F(UtilityTypes, TypeofGivesTheTypeIndex) {
	EXPECT_TRUE(same_value(utility("typeof", { Variant() }), Variant(int64_t(0))));
	EXPECT_TRUE(same_value(utility("typeof", { 1.5 }), Variant(int64_t(3))));
	EXPECT_TRUE(same_value(utility("typeof", { PackedVector4Array() }), Variant(int64_t(38))));
}

TEST_F(UtilityTypes, TypeConvertCutsTheTypeTo32BitsAndReportsOnlyTheEndMarker) {
	ErrorCapture errors;
	const Variant value = String("12");
	EXPECT_TRUE(same_value(utility("type_convert", { value, int64_t(2) }), Variant(int64_t(12))));
	EXPECT_TRUE(same_value(utility("type_convert", { 1.75, int64_t(1) }), Variant(true)));
	EXPECT_TRUE(same_value(utility("type_convert", { Variant(Vector2i(3, -4)), int64_t(5) }), Variant(Vector2(3, -4))));
	EXPECT_EQ(utility("type_convert", { value, int64_t(21) }).get_type(), Variant::STRING_NAME);
	EXPECT_EQ(utility("type_convert", { value, int64_t(0) }).get_type(), Variant::NIL);
	// Not an object: an Object-typed value holding none.
	const Variant as_object = utility("type_convert", { value, int64_t(24) });
	EXPECT_EQ(as_object.get_type(), Variant::OBJECT);
	EXPECT_EQ(as_object.get_live_object(), nullptr);
	EXPECT_TRUE(errors.empty());

	EXPECT_TRUE(same_value(utility("type_convert", { value, int64_t(100) }), value));
	EXPECT_TRUE(same_value(utility("type_convert", { value, int64_t(-1) }), value));
	EXPECT_TRUE(errors.empty());

	EXPECT_TRUE(same_value(utility("type_convert", { value, int64_t(39) }), value));
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().function, "type_convert");
	EXPECT_EQ(errors.last().message,
			"Invalid type argument to type_convert(), use the TYPE_* constants. Returning the unconverted Variant.");

	// 4294967300 is 4 in its low 32 bits.
	EXPECT_TRUE(same_value(utility("type_convert", { Variant(int64_t(7)), int64_t(4294967300) }), Variant("7")));
	EXPECT_EQ(errors.count(), 1u);
}

TEST_F(UtilityTypes, StrJoinsWithoutSeparatorAndNeedsOneArgument) {
	EXPECT_TRUE(same_value(utility("str", { Variant(int64_t(1)), Variant("a") }), Variant("1a")));
	EXPECT_TRUE(same_value(utility("str", { Variant(), Variant(true) }), Variant("<null>true")));

	const UtilityCallResult none = call_utility("str", {});
	EXPECT_EQ(none.error.error, CallError::CALL_ERROR_TOO_FEW_ARGUMENTS);
	EXPECT_EQ(none.error.expected, 1);
	EXPECT_TRUE(same_value(none.value, Variant(String())));

	Variant validated = Variant(int64_t(9));
	Variant::get_validated_utility_function("str")(&validated, nullptr, 0);
	EXPECT_TRUE(same_value(validated, Variant(String())));
}

TEST_F(UtilityTypes, ErrorAndTypeNames) {
	struct Case {
		const char *function;
		int64_t argument;
		const char *text;
	};
	const Case cases[] = {
		{ "error_string", 0, "OK" },
		{ "error_string", 48, "Printer on fire" },
		{ "error_string", 49, "(invalid error code)" },
		{ "error_string", -1, "(invalid error code)" },
		{ "error_string", int64_t(1) << 32, "OK" }, // Only the low 32 bits count.
		{ "type_string", 0, "Nil" },
		{ "type_string", 21, "StringName" },
		{ "type_string", 38, "PackedVector4Array" },
	};
	ErrorCapture errors;
	for (const Case &c : cases) {
		EXPECT_EQ(types_text_of(utility(c.function, { Variant(c.argument) })), c.text) << c.function << " " << c.argument;
	}
	EXPECT_TRUE(errors.empty());

	for (const int64_t type : { int64_t(39), int64_t(-1) }) {
		errors.clear();
		EXPECT_EQ(types_text_of(utility("type_string", { Variant(type) })), "<invalid type>");
		ASSERT_EQ(errors.count(), 1u);
		EXPECT_EQ(errors.last().function, "type_string");
		EXPECT_EQ(errors.last().error,
				"Index (int)p_type = " + std::to_string(type) + " is out of bounds ((int)Variant::VARIANT_MAX = 39).");
		EXPECT_EQ(errors.last().message, "Invalid type argument to type_string(), use the TYPE_* constants.");
	}
}

TEST_F(UtilityTypes, HashIsTheUnsignedValueHash) {
	const Variant values[] = { Variant(), Variant(int64_t(-1)), Variant("text"), Variant(-0.0), Variant(Vector2(1, 2)),
		Variant(std::numeric_limits<double>::quiet_NaN()), Variant(Array()) };
	for (const Variant &value : values) {
		const Variant hashed = utility("hash", { value });
		ASSERT_EQ(hashed.get_type(), Variant::INT);
		EXPECT_EQ(int64_t(hashed), int64_t(value.hash())) << types_text_of(value);
		EXPECT_GE(int64_t(hashed), 0);
	}
}

TEST_F(UtilityTypes, ObjectsByIdAndLiveness) {
	ErrorCapture errors;
	Object *object = memnew(Object);
	const int64_t id = int64_t(uint64_t(object->get_instance_id()));
	const Variant found = utility("instance_from_id", { Variant(id) });
	EXPECT_EQ(found.get_live_object(), object);
	EXPECT_TRUE(bool(utility("is_instance_id_valid", { Variant(id) })));
	EXPECT_TRUE(bool(utility("is_instance_valid", { Variant(object) })));
	const Variant held(object);
	memdelete(object);

	const Variant gone = utility("instance_from_id", { Variant(id) });
	EXPECT_EQ(gone.get_type(), Variant::OBJECT);
	EXPECT_EQ(gone.get_live_object(), nullptr);
	EXPECT_FALSE(bool(utility("is_instance_id_valid", { Variant(id) })));
	EXPECT_FALSE(bool(utility("is_instance_valid", { held })));
	EXPECT_FALSE(bool(utility("is_instance_valid", { Variant("not an object") })));
	EXPECT_FALSE(bool(utility("is_instance_valid", { Variant() })));
	EXPECT_FALSE(bool(utility("is_instance_id_valid", { Variant(int64_t(0)) })));
	EXPECT_TRUE(errors.empty());

	// A slot beyond the table: the object database's own report.
	EXPECT_EQ(utility("instance_from_id", { Variant(int64_t(0xFFFFFF)) }).get_live_object(), nullptr);
	EXPECT_FALSE(bool(utility("is_instance_id_valid", { Variant(int64_t(-1)) })));
	EXPECT_EQ(errors.count(), 2u);
	EXPECT_TRUE(errors.has_error("Condition \"slot >= slot_max\" is true. Returning: nullptr", "get_instance"));
}

TEST_F(UtilityTypes, InstanceFromIdHoldsACountedObject) {
	Ref<RefCounted> counted;
	counted.instantiate();
	const int64_t id = int64_t(uint64_t(counted->get_instance_id()));
	{
		const Variant found = utility("instance_from_id", { Variant(id) });
		EXPECT_EQ(counted->get_reference_count(), 2);
	}
	EXPECT_EQ(counted->get_reference_count(), 1);
}

TEST_F(UtilityTypes, RidIds) {
	const int64_t first = int64_t(utility("rid_allocate_id", {}));
	const int64_t second = int64_t(utility("rid_allocate_id", {}));
	EXPECT_GT(first, 0);
	EXPECT_GT(second, first);

	const Variant rid = utility("rid_from_int64", { Variant(int64_t(-2)) });
	ASSERT_EQ(rid.get_type(), Variant::RID);
	EXPECT_EQ(::RID(rid).get_id(), uint64_t(0xFFFFFFFFFFFFFFFEull));
}

TEST_F(UtilityTypes, IsSameComparesIdentity) {
	const Array shared;
	const Variant nan = std::numeric_limits<double>::quiet_NaN();
	struct Case {
		Variant a;
		Variant b;
		bool same;
	};
	const Case cases[] = {
		{ Variant(int64_t(1)), Variant(1.0), false },
		{ Array(), Array(), false },
		{ shared, shared, true },
		{ Variant("equal"), Variant("equal"), true },
		{ nan, nan, true },
		{ PackedByteArray(), PackedByteArray(), false },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(bool(utility("is_same", { c.a, c.b })), c.same) << types_text_of(c.a) << " / " << types_text_of(c.b);
	}
}
