// Every constructor row of every type run through its generic, validated and pointer forms with the
// same arguments: the three must build the same value and make the same reports.

#include "core/math/basis.h"
#include "core/math/color.h"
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
#include "core/string/narrow_string.h"
#include "core/string/node_path.h"
#include "core/string/string_name.h"
#include "core/templates/rid.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"
#include "core/variant/variant_construct.h"
#include "core/variant/variant_op_access.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

namespace {

using CallError = Callable::CallError;

// A value of each declared argument type, none of them empty, so that a form that drops or misreads
// an argument shows.
Variant construct_forms_sample(Variant::Type p_type, Object *p_object) {
	switch (p_type) {
		case Variant::NIL:
			return Variant();
		case Variant::BOOL:
			return true;
		case Variant::INT:
			return 3;
		case Variant::FLOAT:
			return 0.75;
		case Variant::STRING:
			return "#336699";
		case Variant::VECTOR2:
			return Vector2(1.5f, -2);
		case Variant::VECTOR2I:
			return Vector2i(4, -5);
		case Variant::RECT2:
			return Rect2(1, 2, 3, 4);
		case Variant::RECT2I:
			return Rect2i(1, 2, 3, 4);
		case Variant::VECTOR3:
			return Vector3(1, 2, 2);
		case Variant::VECTOR3I:
			return Vector3i(1, -2, 3);
		case Variant::TRANSFORM2D:
			return Transform2D(Vector2(1, 2), Vector2(3, 4), Vector2(5, 6));
		case Variant::VECTOR4:
			return Vector4(1, 2, 3, 4);
		case Variant::VECTOR4I:
			return Vector4i(1, 2, 3, 4);
		case Variant::PLANE:
			return Plane(0, 1, 0, 2);
		case Variant::QUATERNION:
			return Quaternion(0, 0.6f, 0, 0.8f);
		case Variant::AABB:
			return ::AABB(Vector3(1, 2, 3), Vector3(4, 5, 6));
		case Variant::BASIS:
			return Basis(1, 2, 3, 4, 5, 6, 7, 8, 10);
		case Variant::TRANSFORM3D:
			return Transform3D(Basis(1, 0, 0, 0, 2, 0, 0, 0, 3), Vector3(4, 5, 6));
		case Variant::PROJECTION:
			return Projection(Vector4(1, 2, 3, 4), Vector4(5, 6, 7, 8), Vector4(9, 10, 11, 12), Vector4(13, 14, 15, 16));
		case Variant::COLOR:
			return Color(0.1f, 0.2f, 0.3f, 0.4f);
		case Variant::STRING_NAME:
			return StringName("name");
		case Variant::NODE_PATH:
			return NodePath("a/b:c");
		case Variant::RID:
			return RID::from_uint64(77);
		case Variant::OBJECT:
			return Variant(p_object);
		case Variant::CALLABLE:
			return Callable(p_object->get_instance_id(), StringName("run"));
		case Variant::SIGNAL:
			return Signal(p_object->get_instance_id(), StringName("done"));
		case Variant::DICTIONARY: {
			Dictionary dictionary;
			dictionary[Variant(1)] = Variant("one");
			return dictionary;
		}
		case Variant::ARRAY:
			return Array{ Variant(1), Variant(2.5) };
		case Variant::PACKED_BYTE_ARRAY:
			return PackedByteArray({ 1, 2 });
		case Variant::PACKED_INT32_ARRAY:
			return PackedInt32Array({ -1, 2 });
		case Variant::PACKED_INT64_ARRAY:
			return PackedInt64Array({ int64_t(1) << 40, 2 });
		case Variant::PACKED_FLOAT32_ARRAY:
			return PackedFloat32Array({ 0.5f, 2 });
		case Variant::PACKED_FLOAT64_ARRAY:
			return PackedFloat64Array({ 0.25, 2 });
		case Variant::PACKED_STRING_ARRAY:
			return PackedStringArray({ String("a"), String("b") });
		case Variant::PACKED_VECTOR2_ARRAY:
			return PackedVector2Array({ Vector2(1, 2) });
		case Variant::PACKED_VECTOR3_ARRAY:
			return PackedVector3Array({ Vector3(1, 2, 3) });
		case Variant::PACKED_COLOR_ARRAY:
			return PackedColorArray({ Color(1, 0, 0, 1) });
		case Variant::PACKED_VECTOR4_ARRAY:
			return PackedVector4Array({ Vector4(1, 2, 3, 4) });
		default:
			ADD_FAILURE() << "no sample for type " << int(p_type);
			return Variant();
	}
}

// One form's result and the report texts it made.
struct ConstructFormResult {
	Variant value;
	std::vector<std::string> reports;
};

std::vector<std::string> construct_forms_report_texts(const ErrorCapture &p_errors) {
	std::vector<std::string> texts;
	for (const CapturedError &report : p_errors.reports()) {
		texts.push_back(report.text());
	}
	return texts;
}

// The pointer form: arguments in the pointer-call encoding (the Variant itself for a Nil-declared
// argument, otherwise the raw value, for an Object the address of its pointer), the result built in
// the raw storage of a Variant of the row's type.
ConstructFormResult run_pointer_form(Variant::Type p_type, const ConstructorEntry &p_entry,
		std::vector<Variant> &p_args) {
	std::vector<const void *> raw_args;
	for (int32_t i = 0; i < p_entry.argument_count; i++) {
		const bool declared_nil = p_entry.get_argument_type(i) == Variant::NIL;
		raw_args.push_back(declared_nil ? &p_args[i] : VariantOpAccess::raw_value(&p_args[i]));
	}
	ConstructFormResult result;
	ErrorCapture errors;
	if (p_type == Variant::NIL) {
		alignas(Variant) unsigned char storage[sizeof(Variant)];
		p_entry.ptr_construct(storage, raw_args.data());
		Variant *built = reinterpret_cast<Variant *>(storage);
		result.value = *built;
		built->~Variant();
	} else if (p_type == Variant::OBJECT) {
		Object *built = reinterpret_cast<Object *>(uintptr_t(1));
		p_entry.ptr_construct(&built, raw_args.data());
		result.value = Variant(static_cast<const Object *>(built));
	} else {
		// The row writes a fresh value over raw storage: release the empty value held there first.
		CallError error;
		Variant::construct(p_type, result.value, nullptr, 0, error);
		void *raw = VariantOpAccess::raw_value(&result.value);
		if (const Variant::ValueDestructor destructor = Variant::get_ptr_destructor(p_type)) {
			destructor(raw);
		}
		p_entry.ptr_construct(raw, raw_args.data());
	}
	result.reports = construct_forms_report_texts(errors);
	return result;
}

testing::AssertionResult SameConstructed(const Variant &p_expected, const Variant &p_actual) {
	if (p_expected.get_type() == p_actual.get_type() && p_expected.hash_compare(p_actual)) {
		return testing::AssertionSuccess();
	}
	return testing::AssertionFailure() << "expected " << p_expected.stringify().to_utf8_bytes().get_data() << " (type "
									   << int(p_expected.get_type()) << "), got "
									   << p_actual.stringify().to_utf8_bytes().get_data() << " (type "
									   << int(p_actual.get_type()) << ")";
}

TEST(VariantConstructForms, EveryRowAgreesAcrossItsThreeForms) {
	Object *object = memnew(Object);
	int32_t rows = 0;
	for (int32_t type = 0; type < Variant::VARIANT_MAX; type++) {
		const Variant::Type t = Variant::Type(type);
		for (int32_t row = 0; row < Variant::get_constructor_count(t); row++) {
			SCOPED_TRACE(std::string(Variant::get_type_name(t).to_utf8_bytes().get_data()) + " row " + std::to_string(row));
			const ConstructorEntry *entry = get_constructor_entry(t, row);
			ASSERT_NE(entry, nullptr);
			rows++;
			std::vector<Variant> args;
			for (int32_t i = 0; i < entry->argument_count; i++) {
				args.push_back(construct_forms_sample(entry->get_argument_type(i), object));
			}
			std::vector<const Variant *> pointers;
			for (const Variant &arg : args) {
				pointers.push_back(&arg);
			}

			ConstructFormResult generic;
			{
				ErrorCapture errors;
				CallError error;
				entry->construct(generic.value, pointers.data(), error);
				EXPECT_EQ(error.error, CallError::CALL_OK);
				generic.reports = construct_forms_report_texts(errors);
			}
			EXPECT_EQ(generic.value.get_type(), t);

			ConstructFormResult validated;
			{
				ErrorCapture errors;
				entry->validated_construct(&validated.value, pointers.data());
				validated.reports = construct_forms_report_texts(errors);
			}
			EXPECT_TRUE(SameConstructed(generic.value, validated.value));
			EXPECT_EQ(validated.reports, generic.reports);

			// Nil row 0 has no pointer form; it only reports.
			if (t == Variant::NIL && row == 0) {
				continue;
			}
			const ConstructFormResult pointer = run_pointer_form(t, *entry, args);
			EXPECT_TRUE(SameConstructed(generic.value, pointer.value));
			EXPECT_EQ(pointer.reports, generic.reports);
		}
	}
	EXPECT_EQ(rows, 159);
	memdelete(object);
}

// The object rows read their pointer argument as the address of the object pointer, as every other
// pointer form does; a null object arrives as a null pointer behind that address.
TEST(VariantConstructForms, ObjectRowsReadThePointerBehindTheArgument) {
	Object *object = memnew(Object);
	Object *null_object = nullptr;

	Object *built = nullptr;
	const void *object_args[] = { &object };
	Variant::get_ptr_constructor(Variant::OBJECT, 1)(&built, object_args);
	EXPECT_EQ(built, object);
	const void *null_args[] = { &null_object };
	Variant::get_ptr_constructor(Variant::OBJECT, 1)(&built, null_args);
	EXPECT_EQ(built, nullptr);

	const StringName name("run");
	const void *named_args[] = { &object, &name };
	Callable callable;
	callable.~Callable();
	Variant::get_ptr_constructor(Variant::CALLABLE, 2)(&callable, named_args);
	EXPECT_EQ(callable.get_object_id(), object->get_instance_id());
	EXPECT_EQ(callable.get_method(), name);

	Signal signal;
	signal.~Signal();
	Variant::get_ptr_constructor(Variant::SIGNAL, 2)(&signal, named_args);
	EXPECT_EQ(signal.get_object_id(), object->get_instance_id());
	EXPECT_EQ(signal.get_name(), name);

	// A null object behind the address is refused with the report, never read as an id.
	ErrorCapture errors;
	const void *null_named_args[] = { &null_object, &name };
	signal.~Signal();
	Variant::get_ptr_constructor(Variant::SIGNAL, 2)(&signal, null_named_args);
	EXPECT_TRUE(signal.is_null());
	EXPECT_EQ(errors.last().message, "Object argument to Signal constructor must be non-null.");
	memdelete(object);
}

} // namespace
