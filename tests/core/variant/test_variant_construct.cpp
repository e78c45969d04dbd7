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
#include "core/object/object.h"
#include "core/object/property_info.h"
#include "core/string/node_path.h"
#include "core/string/string_name.h"
#include "core/templates/list.h"
#include "core/templates/rid.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"
#include "core/variant/variant_construct.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using CallError = Callable::CallError;

// The test process registers the lists once at its start, as start-up does, and keeps them until exit.
class VariantConstructTest : public testing::Test {
protected:
	// Runs Variant::construct into r_base with a status that starts at OK.
	static CallError construct_into(Variant &r_base, Variant::Type p_type, const std::vector<Variant> &p_args) {
		std::vector<const Variant *> pointers;
		for (const Variant &arg : p_args) {
			pointers.push_back(&arg);
		}
		CallError error;
		Variant::construct(p_type, r_base, pointers.data(), int32_t(pointers.size()), error);
		return error;
	}

	static Variant build(Variant::Type p_type, const std::vector<Variant> &p_args) {
		Variant result;
		const CallError error = construct_into(result, p_type, p_args);
		EXPECT_EQ(error.error, CallError::CALL_OK);
		return result;
	}
};

void expect_invalid_argument(const CallError &p_error, int32_t p_argument, int32_t p_expected) {
	EXPECT_EQ(p_error.error, CallError::CALL_ERROR_INVALID_ARGUMENT);
	EXPECT_EQ(p_error.argument, p_argument);
	EXPECT_EQ(p_error.expected, p_expected);
}

TEST_F(VariantConstructTest, CountsPerTypeMatchTheCatalogue) {
	const int32_t expected[Variant::VARIANT_MAX] = { 2, 4, 5, 5, 4, 4, 4, 5, 5, 4, 4, 5, 4, 4, 7, 6, 3, 5, 5, 4, 7,
		3, 3, 2, 3, 3, 3, 3, 13, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3 };
	int32_t total = 0;
	for (int32_t type = 0; type < Variant::VARIANT_MAX; type++) {
		EXPECT_EQ(Variant::get_constructor_count(Variant::Type(type)), expected[type]) << type;
		total += Variant::get_constructor_count(Variant::Type(type));
		// Row 0 takes nothing and row 1 one argument of the type itself (any value for Nil).
		EXPECT_EQ(Variant::get_constructor_argument_count(Variant::Type(type), 0), 0);
		EXPECT_EQ(Variant::get_constructor_argument_count(Variant::Type(type), 1), 1);
		EXPECT_EQ(Variant::get_constructor_argument_type(Variant::Type(type), 1, 0),
				type == Variant::OBJECT ? Variant::OBJECT : Variant::Type(type));
	}
	EXPECT_EQ(total, 159);
}

TEST_F(VariantConstructTest, ArgumentNamesAndTypesAreExact) {
	EXPECT_EQ(Variant::get_constructor_argument_type(Variant::TRANSFORM3D, 4, 0), Variant::PROJECTION);
	EXPECT_EQ(Variant::get_constructor_argument_type(Variant::PROJECTION, 2, 0), Variant::TRANSFORM3D);
	EXPECT_EQ(Variant::get_constructor_argument_name(Variant::PLANE, 5, 2), String("point3"));
	EXPECT_EQ(Variant::get_constructor_argument_name(Variant::DICTIONARY, 2, 6), String("value_script"));
	EXPECT_EQ(Variant::get_constructor_argument_name(Variant::TRANSFORM2D, 3, 2), String("skew"));
	EXPECT_EQ(Variant::get_constructor_argument_name(Variant::QUATERNION, 4, 1), String("arc_to"));
	EXPECT_EQ(Variant::get_constructor_argument_name(Variant::ARRAY, 2, 2), String("class_name"));
	EXPECT_EQ(Variant::get_constructor_argument_type(Variant::ARRAY, 2, 3), Variant::NIL);
	EXPECT_EQ(Variant::get_constructor_argument_type(Variant::DICTIONARY, 2, 5), Variant::STRING_NAME);
	EXPECT_EQ(Variant::get_constructor_argument_type(Variant::CALLABLE, 2, 1), Variant::STRING_NAME);
	EXPECT_EQ(Variant::get_constructor_argument_type(Variant::ARRAY, 12, 0), Variant::PACKED_VECTOR4_ARRAY);
}

TEST_F(VariantConstructTest, ConstructorListAppendsOneDescriptionPerRow) {
	List<MethodInfo> list;
	list.push_back(MethodInfo("earlier"));
	Variant::get_constructor_list(Variant::VECTOR2, &list);
	ASSERT_EQ(list.size(), 5);
	std::vector<MethodInfo> infos;
	for (const List<MethodInfo>::Element *e = list.front(); e != nullptr; e = e->next()) {
		infos.push_back(e->get());
	}
	EXPECT_EQ(infos[0].name, String("earlier"));
	for (size_t i = 1; i < infos.size(); i++) {
		EXPECT_EQ(infos[i].name, String("Vector2"));
		EXPECT_EQ(infos[i].return_val.type, Variant::VECTOR2);
		EXPECT_EQ(infos[i].flags, uint32_t(METHOD_FLAG_NORMAL));
	}
	const MethodInfo &components = infos[4];
	ASSERT_EQ(components.arguments.size(), 2);
	EXPECT_EQ(components.arguments[0].name, String("x"));
	EXPECT_EQ(components.arguments[0].type, Variant::FLOAT);
	EXPECT_EQ(components.arguments[1].name, String("y"));
	EXPECT_EQ(components.arguments[1].type, Variant::FLOAT);
	EXPECT_EQ(components.arguments[0].usage, uint32_t(PROPERTY_USAGE_DEFAULT));
}

TEST_F(VariantConstructTest, NoArgumentsGiveTheEmptyValue) {
	EXPECT_EQ(int64_t(build(Variant::INT, {})), 0);
	EXPECT_EQ(Color(build(Variant::COLOR, {})), Color(0, 0, 0, 1));
	EXPECT_EQ(Transform2D(build(Variant::TRANSFORM2D, {})), Transform2D());
	EXPECT_EQ(Quaternion(build(Variant::QUATERNION, {})), Quaternion(0, 0, 0, 1));
	EXPECT_EQ(build(Variant::NIL, {}).get_type(), Variant::NIL);

	Variant object = build(Variant::OBJECT, {});
	EXPECT_EQ(object.get_type(), Variant::OBJECT);
	EXPECT_TRUE(object.has_no_object());

	// A new array: whoever shared the destination's old array keeps it as it was.
	Array shared{ Variant(1) };
	Variant destination = shared;
	EXPECT_EQ(construct_into(destination, Variant::ARRAY, {}).error, CallError::CALL_OK);
	EXPECT_EQ(Array(destination).size(), 0);
	EXPECT_EQ(shared.size(), 1);
	EXPECT_FALSE(Array(destination).shares_data_with(shared));

	Dictionary dictionary;
	dictionary.set(Variant(1), Variant(2));
	Variant dictionary_holder = dictionary;
	EXPECT_EQ(construct_into(dictionary_holder, Variant::DICTIONARY, {}).error, CallError::CALL_OK);
	EXPECT_EQ(Dictionary(dictionary_holder).size(), 0);
	EXPECT_EQ(dictionary.size(), 1);
}

TEST_F(VariantConstructTest, ChoosesTheFirstFittingRow) {
	EXPECT_EQ(int64_t(build(Variant::INT, { Variant("42") })), 42);
	EXPECT_EQ(int64_t(build(Variant::INT, { Variant(StringName("42")) })), 42);
	EXPECT_DOUBLE_EQ(double(build(Variant::FLOAT, { Variant("2.5") })), 2.5);

	// A NodePath converts strictly to String, so int row 4 is chosen and refuses it.
	Variant destination = 7;
	expect_invalid_argument(construct_into(destination, Variant::INT, { Variant(NodePath("a/b")) }), 0,
			Variant::STRING);
	EXPECT_EQ(int64_t(destination), 7);

	// Nothing takes a Vector2.
	const CallError no_fit = construct_into(destination, Variant::INT, { Variant(Vector2(1, 2)) });
	EXPECT_EQ(no_fit.error, CallError::CALL_ERROR_INVALID_METHOD);
	EXPECT_EQ(no_fit.argument, 0);
	EXPECT_EQ(int64_t(destination), 7);

	// Too many arguments fit nothing either.
	EXPECT_EQ(construct_into(destination, Variant::BOOL, { Variant(1), Variant(2) }).error,
			CallError::CALL_ERROR_INVALID_METHOD);
}

TEST_F(VariantConstructTest, NilAndObjectRows) {
	Variant destination = 5;
	expect_invalid_argument(construct_into(destination, Variant::NIL, { Variant(3) }), 0, Variant::NIL);
	EXPECT_EQ(destination.get_type(), Variant::INT);
	EXPECT_EQ(construct_into(destination, Variant::NIL, { Variant() }).error, CallError::CALL_OK);
	EXPECT_EQ(destination.get_type(), Variant::NIL);

	// An int falls through Object row 1 to row 2, which refuses it but still leaves no object.
	Variant object_destination = 5;
	expect_invalid_argument(construct_into(object_destination, Variant::OBJECT, { Variant(1) }), 0, Variant::NIL);
	EXPECT_EQ(object_destination.get_type(), Variant::OBJECT);
	EXPECT_TRUE(object_destination.has_no_object());

	Variant from_nil = 5;
	EXPECT_EQ(construct_into(from_nil, Variant::OBJECT, { Variant() }).error, CallError::CALL_OK);
	EXPECT_EQ(from_nil.get_type(), Variant::OBJECT);
	EXPECT_TRUE(from_nil.has_no_object());

	Object *object = memnew(Object);
	const Variant held(object);
	const Variant *object_args[] = { &held };
	CallError error;
	Variant copy;
	Variant::construct(Variant::OBJECT, copy, object_args, 1, error);
	EXPECT_EQ(error.error, CallError::CALL_OK);
	EXPECT_EQ(copy.get_live_object(), object);
	copy = Variant();
	memdelete(object);
}

TEST_F(VariantConstructTest, CallableAndSignalRows) {
	Object *object = memnew(Object);
	const Variant held(object);

	const Callable callable = build(Variant::CALLABLE, { held, Variant("run") });
	EXPECT_TRUE(callable.is_standard());

	Variant destination;
	EXPECT_EQ(construct_into(destination, Variant::CALLABLE, { held, Variant(3) }).error,
			CallError::CALL_ERROR_INVALID_METHOD);

	{
		ErrorCapture errors;
		Variant empty_name;
		EXPECT_EQ(construct_into(empty_name, Variant::CALLABLE, { held, Variant(StringName()) }).error,
				CallError::CALL_OK);
		EXPECT_EQ(errors.count(), 1u);
		EXPECT_EQ(errors.last().message, "Method argument to Callable constructor must be a non-empty string.");
		EXPECT_EQ(empty_name.get_type(), Variant::CALLABLE);
		EXPECT_TRUE(Callable(empty_name).is_null());
	}

	const Callable nil_target = build(Variant::CALLABLE, { Variant(), Variant("m") });
	EXPECT_TRUE(nil_target.is_standard());

	const Signal signal = build(Variant::SIGNAL, { held, Variant(StringName("done")) });
	EXPECT_EQ(signal.get_object_id(), object->get_instance_id());
	EXPECT_EQ(signal.get_name(), StringName("done"));
	const Signal nil_signal = build(Variant::SIGNAL, { Variant(), Variant("m") });
	EXPECT_TRUE(nil_signal.get_object_id().is_null());
	EXPECT_EQ(nil_signal.get_name(), StringName("m"));

	// The generic form tests the object argument before anything else.
	CallError error;
	const Variant number(1);
	const Variant name("m");
	const Variant *args[] = { &number, &name };
	Variant untouched = 9;
	Variant::construct(Variant::SIGNAL, untouched, args, 2, error);
	EXPECT_EQ(error.error, CallError::CALL_ERROR_INVALID_METHOD); // int does not convert strictly to Object.
	EXPECT_EQ(int64_t(untouched), 9);

	// The pointer forms refuse a null object.
	{
		ErrorCapture errors;
		const StringName method("m");
		const Object *null_object = nullptr;
		const void *raw_args[] = { &null_object, &method };
		alignas(Callable) unsigned char storage[sizeof(Callable)];
		Variant::get_ptr_constructor(Variant::CALLABLE, 2)(storage, raw_args);
		Callable *raw = reinterpret_cast<Callable *>(storage);
		EXPECT_TRUE(raw->is_null());
		raw->~Callable();
		EXPECT_EQ(errors.last().message, "Object argument to Callable constructor must be non-null.");
		alignas(Signal) unsigned char signal_storage[sizeof(Signal)];
		Variant::get_ptr_constructor(Variant::SIGNAL, 2)(signal_storage, raw_args);
		Signal *raw_signal = reinterpret_cast<Signal *>(signal_storage);
		EXPECT_TRUE(raw_signal->is_null());
		raw_signal->~Signal();
		EXPECT_EQ(errors.last().message, "Object argument to Signal constructor must be non-null.");
	}
	memdelete(object);
}

TEST_F(VariantConstructTest, TypedContainerRowsTestTheirArguments) {
	Variant destination = 1;
	expect_invalid_argument(construct_into(destination, Variant::DICTIONARY,
									{ Variant(Dictionary()), Variant(int64_t(Variant::INT)), Variant("Node"), Variant(),
											Variant(int64_t(Variant::INT)), Variant(StringName()), Variant() }),
			2, Variant::STRING_NAME);
	EXPECT_EQ(int64_t(destination), 1);

	const Array base{ Variant(1), Variant(2) };
	Variant typed = build(Variant::ARRAY, { Variant(base), Variant(int64_t(Variant::INT)), Variant(""), Variant() });
	EXPECT_EQ(typed.get_type(), Variant::ARRAY);
	EXPECT_EQ(Array(typed).size(), 2);
	EXPECT_EQ(Array(typed).get_typed_builtin(), uint32_t(Variant::INT));
	EXPECT_FALSE(Array(typed).shares_data_with(base));

	expect_invalid_argument(construct_into(destination, Variant::ARRAY,
									{ Variant(base), Variant(2.0), Variant(StringName()), Variant() }),
			1, Variant::INT);
	EXPECT_EQ(int64_t(destination), 1);

	Dictionary entries;
	entries.set(Variant("k"), Variant(4));
	const Dictionary copied = build(Variant::DICTIONARY,
			{ Variant(entries), Variant(int64_t(0)), Variant(StringName()), Variant(), Variant(int64_t(0)),
					Variant(StringName()), Variant() });
	EXPECT_EQ(copied.size(), 1);
	EXPECT_FALSE(copied.shares_data_with(entries));
}

TEST_F(VariantConstructTest, TypedDictionaryRowTypesAndConvertsTheBase) {
	Dictionary base;
	base.set(Variant(1.9), Variant(StringName("v")));
	const Dictionary typed = build(Variant::DICTIONARY,
			{ Variant(base), Variant(int64_t(Variant::INT)), Variant(StringName()), Variant(),
					Variant(int64_t(Variant::STRING)), Variant(StringName()), Variant() });
	EXPECT_EQ(typed.get_typed_key_builtin(), uint32_t(Variant::INT));
	EXPECT_EQ(typed.get_typed_value_builtin(), uint32_t(Variant::STRING));
	ASSERT_EQ(typed.size(), 1);
	EXPECT_EQ(typed.key_at_position(0).get_type(), Variant::INT);
	EXPECT_EQ(int64_t(typed.key_at_position(0)), 1);
	EXPECT_EQ(typed.value_at_position(0).get_type(), Variant::STRING);
	EXPECT_FALSE(typed.shares_data_with(base));

	// The validated and pointer forms build the same typed dictionary.
	const Variant base_value(base), key_type(int64_t(Variant::INT)), value_type(int64_t(Variant::STRING));
	const Variant no_class = StringName();
	const Variant no_script;
	const Variant *args[] = { &base_value, &key_type, &no_class, &no_script, &value_type, &no_class, &no_script };
	Variant validated;
	Variant::get_validated_constructor(Variant::DICTIONARY, 2)(&validated, args);
	EXPECT_TRUE(Dictionary(validated).is_same_typed(typed));

	const int64_t raw_key_type = Variant::INT, raw_value_type = Variant::STRING;
	const StringName raw_class;
	const void *raw_args[] = { &base, &raw_key_type, &raw_class, &no_script, &raw_value_type, &raw_class, &no_script };
	alignas(Dictionary) unsigned char storage[sizeof(Dictionary)];
	Variant::get_ptr_constructor(Variant::DICTIONARY, 2)(storage, raw_args);
	Dictionary *raw = reinterpret_cast<Dictionary *>(storage);
	EXPECT_TRUE(raw->is_same_typed(typed));
	EXPECT_EQ(raw->size(), 1);
	raw->~Dictionary();

	// A key the types refuse leaves the new dictionary typed and empty.
	ErrorCapture errors;
	Dictionary bad;
	bad.set(Variant("text"), 1);
	const Dictionary refused = build(Variant::DICTIONARY,
			{ Variant(bad), Variant(int64_t(Variant::INT)), Variant(StringName()), Variant(), Variant(int64_t(0)),
					Variant(StringName()), Variant() });
	EXPECT_TRUE(refused.is_typed_key());
	EXPECT_TRUE(refused.is_empty());
	EXPECT_EQ(errors.last().message, "Unable to convert key from \"String\" to \"int\".");
}

// With one packed argument, Variant::construct takes Array row 1, whose conversion builds the elements.
TEST_F(VariantConstructTest, ArrayFromPackedArraysThroughRowOne) {
	PackedByteArray bytes;
	bytes.push_back(0);
	bytes.push_back(255);
	const Array from_bytes = build(Variant::ARRAY, { Variant(bytes) });
	ASSERT_EQ(from_bytes.size(), 2);
	EXPECT_EQ(from_bytes[1].get_type(), Variant::INT);
	EXPECT_EQ(int64_t(from_bytes[0]), 0);
	EXPECT_EQ(int64_t(from_bytes[1]), 255);
	EXPECT_FALSE(from_bytes.is_typed());

	PackedStringArray texts;
	texts.push_back("a");
	const Array from_texts = build(Variant::ARRAY, { Variant(texts) });
	ASSERT_EQ(from_texts.size(), 1);
	EXPECT_EQ(String(from_texts[0]), "a");

	// And back: packed row 1 converts an Array's elements.
	const PackedInt32Array numbers = build(Variant::PACKED_INT32_ARRAY, { Variant(Array{ Variant(3.7), Variant("9") }) });
	ASSERT_EQ(numbers.size(), 2);
	EXPECT_EQ(numbers[0], 3);
	EXPECT_EQ(numbers[1], 9);
}

// The rows that test their arguments write no status when they succeed: a preset kind survives.
TEST_F(VariantConstructTest, TestingRowsLeaveTheStatusAloneOnSuccess) {
	Object *object = memnew(Object);
	const Variant held(object);
	struct Case {
		Variant::Type type;
		std::vector<Variant> args;
	};
	const std::vector<Case> cases = {
		{ Variant::INT, { Variant("1") } },
		{ Variant::FLOAT, { Variant(StringName("1")) } },
		{ Variant::CALLABLE, { held, Variant("m") } },
		{ Variant::SIGNAL, { held, Variant("m") } },
		{ Variant::ARRAY, { Variant(Array()), Variant(int64_t(0)), Variant(StringName()), Variant() } },
		{ Variant::DICTIONARY, { Variant(Dictionary()), Variant(int64_t(0)), Variant(StringName()), Variant(),
									   Variant(int64_t(0)), Variant(StringName()), Variant() } },
	};
	for (const Case &c : cases) {
		std::vector<const Variant *> pointers;
		for (const Variant &arg : c.args) {
			pointers.push_back(&arg);
		}
		CallError error;
		error.error = CallError::CALL_ERROR_TOO_FEW_ARGUMENTS;
		Variant result;
		Variant::construct(c.type, result, pointers.data(), int32_t(pointers.size()), error);
		EXPECT_EQ(error.error, CallError::CALL_ERROR_TOO_FEW_ARGUMENTS) << c.type;
		EXPECT_EQ(result.get_type(), c.type);

		EXPECT_EQ(construct_into(result, c.type, c.args).error, CallError::CALL_OK) << c.type;
	}
	// A converting row sets OK itself.
	const Variant one(1.0);
	const Variant *args[] = { &one, &one };
	CallError error;
	error.error = CallError::CALL_ERROR_TOO_FEW_ARGUMENTS;
	Variant vector;
	Variant::construct(Variant::VECTOR2, vector, args, 2, error);
	EXPECT_EQ(error.error, CallError::CALL_OK);
	memdelete(object);
}

TEST_F(VariantConstructTest, NumericRowsNarrowAndTruncate) {
	EXPECT_EQ(Vector2i(build(Variant::VECTOR2I, { Variant(Vector2(-1.7f, 2.9f)) })), Vector2i(-1, 2));
	EXPECT_EQ(Vector2i(build(Variant::VECTOR2I, { Variant(int64_t(4294967297)), Variant(-1) })), Vector2i(1, -1));
	EXPECT_EQ(Rect2i(build(Variant::RECT2I, { Variant(int64_t(4294967298)), Variant(1), Variant(2), Variant(3) })),
			Rect2i(2, 1, 2, 3));
	EXPECT_EQ(int64_t(build(Variant::INT, { Variant(3.99) })), 3);
	EXPECT_EQ(int64_t(build(Variant::INT, { Variant(-3.99) })), -3);
	EXPECT_TRUE(bool(build(Variant::BOOL, { Variant(std::nan("")) })));
	EXPECT_FALSE(bool(build(Variant::BOOL, { Variant(-0.0) })));
	EXPECT_TRUE(bool(build(Variant::BOOL, { Variant(int64_t(-5)) })));
	EXPECT_DOUBLE_EQ(double(build(Variant::FLOAT, { Variant(true) })), 1.0);

	// Out-of-range reals give the most negative integer, without undefined behaviour.
	const double bad[] = { std::nan(""), std::numeric_limits<double>::infinity(), 1e300, -1e300 };
	for (double value : bad) {
		EXPECT_EQ(int64_t(build(Variant::INT, { Variant(value) })), std::numeric_limits<int64_t>::min());
		EXPECT_EQ(Vector3i(build(Variant::VECTOR3I, { Variant(Vector3(float(value), 1, 1)) })).x,
				std::numeric_limits<int32_t>::min());
	}
}

TEST_F(VariantConstructTest, GeometryRows) {
	EXPECT_EQ(Quaternion(build(Variant::QUATERNION, { Variant(Vector3()), Variant(1.0) })), Quaternion(0, 0, 0, 0));
	EXPECT_EQ(Quaternion(build(Variant::QUATERNION, { Variant(Vector3(2, 0, 0)), Variant(Vector3(5, 0, 0)) })),
			Quaternion());
	const Quaternion opposite =
			build(Variant::QUATERNION, { Variant(Vector3(1, 0, 0)), Variant(Vector3(-1, 0, 0)) });
	EXPECT_FLOAT_EQ(opposite.x, 0);
	EXPECT_FLOAT_EQ(opposite.y, 0);
	EXPECT_FLOAT_EQ(std::abs(opposite.z), 1);
	EXPECT_FLOAT_EQ(opposite.w, 0);
	EXPECT_EQ(Quaternion(build(Variant::QUATERNION, { Variant(Vector3()), Variant(Vector3(0, 1, 0)) })),
			Quaternion());
	const Quaternion quarter = build(Variant::QUATERNION, { Variant(Vector3(1, 0, 0)), Variant(Vector3(0, 1, 0)) });
	EXPECT_NEAR(quarter.z, std::sqrt(0.5f), 1e-6);
	EXPECT_NEAR(quarter.w, std::sqrt(0.5f), 1e-6);

	const Plane collinear =
			build(Variant::PLANE, { Variant(Vector3(0, 0, 0)), Variant(Vector3(1, 1, 1)), Variant(Vector3(2, 2, 2)) });
	EXPECT_EQ(collinear.normal, Vector3());
	EXPECT_EQ(collinear.d, 0);
	const Plane through = build(Variant::PLANE, { Variant(Vector3(0, 0, 1)), Variant(Vector3(1, 0, 1)),
												  Variant(Vector3(0, 1, 1)) });
	EXPECT_NEAR(std::abs(through.normal.z), 1, 1e-6);
	EXPECT_NEAR(through.d * through.normal.z, 1, 1e-6);
	const Plane from_point = build(Variant::PLANE, { Variant(Vector3(0, 0, 2)), Variant(Vector3(0, 0, 3)) });
	EXPECT_EQ(from_point.normal, Vector3(0, 0, 2));
	EXPECT_EQ(from_point.d, 6);

	const Basis columns = build(Variant::BASIS,
			{ Variant(Vector3(1, 2, 3)), Variant(Vector3(4, 5, 6)), Variant(Vector3(7, 8, 9)) });
	EXPECT_EQ(columns.get_column(0), Vector3(1, 2, 3));
	EXPECT_EQ(columns.get_column(2), Vector3(7, 8, 9));

	const Projection projection(Vector4(1, 2, 3, 4), Vector4(5, 6, 7, 8), Vector4(9, 10, 11, 12),
			Vector4(13, 14, 15, 16));
	const Transform3D affine = build(Variant::TRANSFORM3D, { Variant(projection) });
	EXPECT_EQ(affine.basis.get_column(0), Vector3(1, 2, 3));
	EXPECT_EQ(affine.origin, Vector3(13, 14, 15));
	const Projection back = build(Variant::PROJECTION, { Variant(affine) });
	EXPECT_EQ(back.columns[3], Vector4(13, 14, 15, 1));
	EXPECT_EQ(back.columns[0], Vector4(1, 2, 3, 0));

	const Transform2D rotated = build(Variant::TRANSFORM2D, { Variant(0.0), Variant(Vector2(3, 4)) });
	EXPECT_EQ(rotated, Transform2D(Vector2(1, 0), Vector2(0, 1), Vector2(3, 4)));
}

TEST_F(VariantConstructTest, ColorRows) {
	EXPECT_EQ(Color(build(Variant::COLOR, { Variant("#ff000080"), Variant(0.25) })), Color(1, 0, 0, 0.25f));
	EXPECT_EQ(Color(build(Variant::COLOR, { Variant(Color(0.5f, 0.5f, 0.5f, 0.1f)), Variant(1.0) })),
			Color(0.5f, 0.5f, 0.5f, 1));
	EXPECT_EQ(Color(build(Variant::COLOR, { Variant(0.5), Variant(0.25), Variant(1.0) })), Color(0.5f, 0.25f, 1, 1));
	ErrorCapture errors;
	EXPECT_EQ(Color(build(Variant::COLOR, { Variant("no such colour") })), Color(0, 0, 0, 1));
	EXPECT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().text(), "Invalid color name: no such colour.");
}

TEST_F(VariantConstructTest, CopiesShareOnlyWhereTheTypeShares) {
	Array array{ Variant(1) };
	Array copy = build(Variant::ARRAY, { Variant(array) });
	EXPECT_TRUE(copy.shares_data_with(array));

	Dictionary dictionary;
	const Dictionary dictionary_copy = build(Variant::DICTIONARY, { Variant(dictionary) });
	EXPECT_TRUE(dictionary_copy.shares_data_with(dictionary));

	PackedInt32Array packed;
	packed.push_back(1);
	const Variant holder(packed);
	Variant packed_copy = build(Variant::PACKED_INT32_ARRAY, { holder });
	PackedInt32Array changed = packed_copy;
	changed.push_back(2);
	packed_copy = changed;
	EXPECT_EQ(PackedInt32Array(holder).size(), 1);

	PackedByteArray bytes;
	bytes.push_back(0);
	bytes.push_back(255);
	// Row 3 turns bytes into ints from 0 to 255.
	const Variant bytes_value(bytes);
	const Variant *args[] = { &bytes_value };
	Variant through_row;
	Variant::get_validated_constructor(Variant::ARRAY, 3)(&through_row, args);
	const Array row_array = through_row;
	ASSERT_EQ(row_array.size(), 2);
	EXPECT_EQ(row_array[0].get_type(), Variant::INT);
	EXPECT_EQ(int64_t(row_array[1]), 255);

	PackedFloat32Array floats;
	floats.push_back(0.1f);
	const Variant floats_value(floats);
	const Variant *float_args[] = { &floats_value };
	Variant float_array;
	Variant::get_validated_constructor(Variant::ARRAY, 6)(&float_array, float_args);
	EXPECT_EQ(double(Array(float_array)[0]), double(0.1f));

	const Array numbers{ Variant(1), Variant(2.7) };
	const Variant numbers_value(numbers);
	const Variant *number_args[] = { &numbers_value };
	Variant converted_value;
	Variant::get_validated_constructor(Variant::PACKED_INT64_ARRAY, 2)(&converted_value, number_args);
	const PackedInt64Array converted = converted_value;
	ASSERT_EQ(converted.size(), 2);
	EXPECT_EQ(converted[1], 2);
}

TEST_F(VariantConstructTest, OutOfRangeTypesAndIndicesAreReported) {
	for (int32_t type : { int32_t(Variant::VARIANT_MAX), -1 }) {
		ErrorCapture errors;
		Variant destination = 3;
		CallError error;
		Variant::construct(Variant::Type(type), destination, nullptr, 0, error);
		EXPECT_EQ(errors.count(), 1u);
		EXPECT_TRUE(errors.has_error(
				"Index p_type = " + std::to_string(type) + " is out of bounds (Variant::VARIANT_MAX = 39).", "construct"));
		EXPECT_EQ(int64_t(destination), 3);
		EXPECT_EQ(error.error, CallError::CALL_ERROR_INVALID_METHOD);

		EXPECT_EQ(Variant::get_constructor_count(Variant::Type(type)), -1);
		EXPECT_EQ(Variant::get_validated_constructor(Variant::Type(type), 0), nullptr);
		EXPECT_EQ(Variant::get_ptr_constructor(Variant::Type(type), 0), nullptr);
		EXPECT_EQ(Variant::get_constructor_argument_count(Variant::Type(type), 0), -1);
		EXPECT_EQ(Variant::get_constructor_argument_type(Variant::Type(type), 0, 0), Variant::VARIANT_MAX);
		EXPECT_EQ(Variant::get_constructor_argument_name(Variant::Type(type), 0, 0), String());
		List<MethodInfo> list;
		Variant::get_constructor_list(Variant::Type(type), &list);
		EXPECT_EQ(list.size(), 0);
		EXPECT_EQ(errors.count(), 8u);
		EXPECT_TRUE(errors.has_error(
				"Index p_type = " + std::to_string(type) + " is out of bounds (Variant::VARIANT_MAX = 39).",
				"get_constructor_list"));
	}

	ErrorCapture errors;
	EXPECT_EQ(Variant::get_constructor_argument_count(Variant::VECTOR2, 4), -1);
	EXPECT_TRUE(errors.has_error("Index p_constructor = 4 is out of bounds ((int)construct_data[p_type].size() = 4).",
			"get_constructor_argument_count"));
	EXPECT_EQ(Variant::get_constructor_argument_type(Variant::VECTOR2, 4, 0), Variant::VARIANT_MAX);
	EXPECT_EQ(Variant::get_constructor_argument_name(Variant::VECTOR2, -1, 0), String());
	EXPECT_EQ(Variant::get_validated_constructor(Variant::VECTOR2, 4), nullptr);
	EXPECT_EQ(Variant::get_ptr_constructor(Variant::VECTOR2, 4), nullptr);
	EXPECT_EQ(errors.count(), 5u);

	// Argument positions outside a row: a name query reports, a type query answers from the family.
	errors.clear();
	EXPECT_EQ(Variant::get_constructor_argument_name(Variant::VECTOR2, 3, 2), String());
	EXPECT_EQ(Variant::get_constructor_argument_name(Variant::VECTOR2, 3, -1), String());
	EXPECT_EQ(errors.count(), 2u);
	EXPECT_TRUE(errors.has_error("Index p_argument = 2 is out of bounds (arg_names.size() = 2).",
			"get_constructor_argument_name"));
	errors.clear();
	EXPECT_EQ(Variant::get_constructor_argument_type(Variant::VECTOR2, 3, 2), Variant::NIL);
	EXPECT_EQ(Variant::get_constructor_argument_type(Variant::VECTOR2, 3, -1), Variant::NIL);
	EXPECT_EQ(Variant::get_constructor_argument_type(Variant::INT, 4, 7), Variant::STRING);
	EXPECT_EQ(Variant::get_constructor_argument_type(Variant::CALLABLE, 2, 5), Variant::STRING_NAME);
	EXPECT_EQ(Variant::get_constructor_argument_type(Variant::DICTIONARY, 2, -3), Variant::NIL);
	EXPECT_EQ(errors.count(), 0u);
}

TEST_F(VariantConstructTest, NameCountMismatchRegistersNothing) {
	ErrorCapture errors;
	ConstructorEntry entry;
	entry.argument_count = 2;
	entry.arg_names.push_back(String("only"));
	const int32_t before = Variant::get_constructor_count(Variant::RID);
	add_constructor(Variant::RID, entry);
	EXPECT_EQ(Variant::get_constructor_count(Variant::RID), before);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().function, "add_constructor");
	EXPECT_EQ(errors.last().error, "Condition \"arg_names.size() != T::get_argument_count()\" is true.");
	EXPECT_EQ(errors.last().message, "Argument names size mismatch for 'RID'.");
}

TEST_F(VariantConstructTest, NilPointerFormWritesNothing) {
	ErrorCapture errors;
	unsigned char storage[8] = { 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB };
	Variant::get_ptr_constructor(Variant::NIL, 0)(storage, nullptr);
	EXPECT_TRUE(errors.has_error("Method/function failed.", "ptr_construct"));
	EXPECT_EQ(errors.last().message, "Cannot ptrcall nil constructor");
	for (unsigned char byte : storage) {
		EXPECT_EQ(byte, 0xAB);
	}
}

// A sample value of each declared type, for the table over every row.
Variant sample_of(Variant::Type p_type) {
	switch (p_type) {
		case Variant::BOOL:
			return true;
		case Variant::INT:
			return 3;
		case Variant::FLOAT:
			return 0.75;
		case Variant::STRING:
			return "#336699";
		case Variant::STRING_NAME:
			return StringName("name");
		case Variant::NODE_PATH:
			return NodePath("a/b");
		case Variant::VECTOR2:
			return Vector2(1.5f, -2);
		case Variant::VECTOR2I:
			return Vector2i(4, -5);
		case Variant::VECTOR3:
			return Vector3(1, 2, 2);
		case Variant::VECTOR3I:
			return Vector3i(1, -2, 3);
		case Variant::VECTOR4:
			return Vector4(1, 2, 3, 4);
		case Variant::VECTOR4I:
			return Vector4i(1, 2, 3, 4);
		case Variant::RECT2:
			return Rect2(1, 2, 3, 4);
		case Variant::RECT2I:
			return Rect2i(1, 2, 3, 4);
		case Variant::QUATERNION:
			return Quaternion(0, 0.6f, 0, 0.8f);
		case Variant::COLOR:
			return Color(0.1f, 0.2f, 0.3f, 0.4f);
		case Variant::TRANSFORM2D:
			return Transform2D(Vector2(1, 2), Vector2(3, 4), Vector2(5, 6));
		case Variant::BASIS:
			return Basis(1, 2, 3, 4, 5, 6, 7, 8, 10);
		case Variant::TRANSFORM3D:
			return Transform3D(Basis(1, 0, 0, 0, 2, 0, 0, 0, 3), Vector3(4, 5, 6));
		case Variant::PROJECTION:
			return Projection(Vector4(1, 2, 3, 4), Vector4(5, 6, 7, 8), Vector4(9, 10, 11, 12), Vector4(13, 14, 15, 16));
		default: {
			// Containers and the rest: the type's empty value.
			Variant value;
			CallError error;
			Variant::construct(p_type, value, nullptr, 0, error);
			return value;
		}
	}
}

// The row Variant::construct picks for these arguments.
int32_t first_fitting_row(Variant::Type p_type, const std::vector<Variant> &p_args) {
	for (int32_t row = 0; row < Variant::get_constructor_count(p_type); row++) {
		if (Variant::get_constructor_argument_count(p_type, row) != int32_t(p_args.size())) {
			continue;
		}
		bool fits = true;
		for (size_t i = 0; i < p_args.size() && fits; i++) {
			fits = Variant::can_convert_strict(p_args[i].get_type(),
					Variant::get_constructor_argument_type(p_type, row, int32_t(i)));
		}
		if (fits) {
			return row;
		}
	}
	return -1;
}

// Validated forms build what generic forms build, for arguments of the declared types.
TEST_F(VariantConstructTest, ValidatedFormsMatchGenericForms) {
	int32_t rows = 0;
	for (int32_t type = 0; type < Variant::VARIANT_MAX; type++) {
		const Variant::Type t = Variant::Type(type);
		for (int32_t row = 0; row < Variant::get_constructor_count(t); row++) {
			rows++;
			std::vector<Variant> args;
			for (int32_t i = 0; i < Variant::get_constructor_argument_count(t, row); i++) {
				const Variant::Type declared = Variant::get_constructor_argument_type(t, row, i);
				args.push_back(declared == Variant::NIL ? Variant() : sample_of(declared));
			}
			std::vector<const Variant *> pointers;
			for (const Variant &arg : args) {
				pointers.push_back(&arg);
			}
			if (type == Variant::CALLABLE && row == 2) {
				continue; // A nil object is not an Object argument; covered by CallableAndSignalRows.
			}
			Variant generic;
			Variant validated;
			{
				ErrorCapture quiet;
				CallError error;
				// Find the generic form through the registry: it runs the first fitting row.
				const Variant::ValidatedConstructor form = Variant::get_validated_constructor(t, row);
				ASSERT_NE(form, nullptr);
				form(&validated, pointers.data());
				Variant::construct(t, generic, pointers.data(), int32_t(pointers.size()), error);
			}
			EXPECT_EQ(validated.get_type(), t) << type << " row " << row;
			// Compare where argument matching lands on this very row and the values compare by content.
			if (first_fitting_row(t, args) == row && !Variant::type_shares_on_copy(t) && t != Variant::CALLABLE &&
					t != Variant::SIGNAL) {
				EXPECT_TRUE(generic.hash_compare(validated)) << type << " row " << row;
			}
		}
	}
	EXPECT_EQ(rows, 159);
}

// Pointer forms of the value rows give what the generic forms give.
TEST_F(VariantConstructTest, PointerFormsMatchGenericForms) {
	// Raw int and float arguments are 64-bit; a Vector2 is itself.
	const int64_t x = int64_t(4294967297);
	const int64_t y = -1;
	const void *int_args[] = { &x, &y };
	Vector2i vector2i;
	Variant::get_ptr_constructor(Variant::VECTOR2I, 3)(&vector2i, int_args);
	EXPECT_EQ(vector2i, Vector2i(1, -1));

	const double angle = 0.0;
	const Vector3 axis(0, 0, 0);
	const void *axis_args[] = { &axis, &angle };
	Quaternion quaternion;
	Variant::get_ptr_constructor(Variant::QUATERNION, 3)(&quaternion, axis_args);
	EXPECT_EQ(quaternion, Quaternion(0, 0, 0, 0));

	const String text("42");
	const void *text_args[] = { &text };
	int64_t number = 0;
	Variant::get_ptr_constructor(Variant::INT, 4)(&number, text_args);
	EXPECT_EQ(number, 42);

	const double real = -3.99;
	const void *real_args[] = { &real };
	Variant::get_ptr_constructor(Variant::INT, 2)(&number, real_args);
	EXPECT_EQ(number, -3);

	const Array base{ Variant(1), Variant(2) };
	const void *array_args[] = { &base };
	alignas(PackedInt64Array) unsigned char storage[sizeof(PackedInt64Array)];
	Variant::get_ptr_constructor(Variant::PACKED_INT64_ARRAY, 2)(storage, array_args);
	PackedInt64Array *packed = reinterpret_cast<PackedInt64Array *>(storage);
	EXPECT_EQ(packed->size(), 2);
	packed->~PackedInt64Array();

	alignas(String) unsigned char string_storage[sizeof(String)];
	Variant::get_ptr_constructor(Variant::STRING, 0)(string_storage, nullptr);
	String *empty = reinterpret_cast<String *>(string_storage);
	EXPECT_TRUE(empty->is_empty());
	empty->~String();

	Object *object_pointer = reinterpret_cast<Object *>(uintptr_t(1));
	Variant::get_ptr_constructor(Variant::OBJECT, 0)(&object_pointer, nullptr);
	EXPECT_EQ(object_pointer, nullptr);

	const Projection projection(Vector4(1, 2, 3, 4), Vector4(5, 6, 7, 8), Vector4(9, 10, 11, 12),
			Vector4(13, 14, 15, 16));
	const void *projection_args[] = { &projection };
	Transform3D transform;
	Variant::get_ptr_constructor(Variant::TRANSFORM3D, 4)(&transform, projection_args);
	EXPECT_EQ(transform, Transform3D(build(Variant::TRANSFORM3D, { Variant(projection) })));
}

} // namespace
