#include "core/math/math_funcs.h"
#include "core/object/object.h"
#include "core/variant/variant_op_forms.h"

// `in`: keys of dictionaries, elements of arrays and packed arrays, texts within texts and property
// names of objects.

namespace {

String text_of(const String &p_text) {
	return p_text;
}
String text_of(const StringName &p_name) {
	return p_name;
}

// The empty text is never found.
template <class S, class C>
bool text_in_text(const S &p_sought, const C &p_container) {
	const String sought = text_of(p_sought);
	return !sought.is_empty() && text_of(p_container).find(sought) != -1;
}

template <class S>
bool text_in_strings(const S &p_sought, const PackedStringArray &p_container) {
	const String sought = text_of(p_sought);
	for (int64_t i = 0; i < p_container.size(); i++) {
		if (p_container[i] == sought) {
			return true;
		}
	}
	return false;
}

// The value sought brought to the element type once: integers keep their low bits, floats are
// truncated toward zero (through 32 bits for the narrow integer types) or rounded.
template <class E, class N>
E element_of(N p_value) {
	if constexpr (std::is_same_v<N, double> && std::is_integral_v<E>) {
		if constexpr (sizeof(E) < sizeof(int64_t)) {
			return E(Math::float_to_int<int32_t>(p_value));
		} else {
			return Math::float_to_int<int64_t>(p_value);
		}
	} else if constexpr (std::is_integral_v<E>) {
		return E(uint64_t(p_value));
	} else {
		return E(p_value);
	}
}

template <class N, class E>
bool number_in_packed(const N &p_sought, const Vector<E> &p_container) {
	const E sought = element_of<E>(p_sought);
	for (int64_t i = 0; i < p_container.size(); i++) {
		if (p_container[i] == sought) {
			return true;
		}
	}
	return false;
}

template <class T>
bool vector_in_packed(const T &p_sought, const Vector<T> &p_container) {
	for (int64_t i = 0; i < p_container.size(); i++) {
		if (p_container[i] == p_sought) {
			return true;
		}
	}
	return false;
}

template <class C>
bool found(const Variant &p_sought, const C &p_container) {
	if constexpr (std::is_same_v<C, Array>) {
		return p_container.find(p_sought, 0) != -1;
	} else {
		return p_container.has(p_sought);
	}
}

// Any value in an Array or a Dictionary; the pointer form rebuilds the value from its raw storage,
// a missing Object pointer being the null object.
template <class T>
Variant value_from_raw(const void *p_value) {
	if constexpr (std::is_same_v<T, NilOperand>) {
		return Variant();
	} else if constexpr (std::is_same_v<T, ObjectOperand>) {
		return Variant(p_value == nullptr ? static_cast<const Object *>(nullptr) : *static_cast<const Object *const *>(p_value));
	} else {
		return Variant(*static_cast<const T *>(p_value));
	}
}

template <class T, class C>
struct ValueInContainerForms {
	static void evaluate(const Variant &p_a, const Variant &p_b, Variant &r_ret, bool &r_valid) {
		const bool result = found(p_a, *VariantOpAccess::get<C>(&p_b));
		retype_result(r_ret, Variant::BOOL);
		*VariantOpAccess::get<bool>(&r_ret) = result;
		r_valid = true;
	}
	static void validated_evaluate(const Variant *p_a, const Variant *p_b, Variant *r_ret) {
		*VariantOpAccess::get<bool>(r_ret) = found(*p_a, *VariantOpAccess::get<C>(p_b));
	}
	static void ptr_evaluate(const void *p_a, const void *p_b, void *r_ret) {
		*static_cast<bool *>(r_ret) = found(value_from_raw<T>(p_a), *static_cast<const C *>(p_b));
	}
	static void register_under() {
		register_operator_evaluator(Variant::OP_IN, VariantOpAccess::type_of<T>(), VariantOpAccess::type_of<C>(),
				Variant::BOOL, evaluate, validated_evaluate, ptr_evaluate);
	}
};

template <class C, class... T>
void register_values_in() {
	(ValueInContainerForms<T, C>::register_under(), ...);
}

template <class C>
void register_every_value_in() {
	register_values_in<C, NilOperand, bool, int64_t, double, String, Vector2, Vector2i, Rect2, Rect2i, Vector3,
			Vector3i, Transform2D, Vector4, Vector4i, Plane, Quaternion, ::AABB, Basis, Transform3D, Projection, Color,
			StringName, NodePath, ::RID, ObjectOperand, Callable, Signal, Dictionary, Array>();
	register_values_in<C, PackedByteArray, PackedInt32Array, PackedInt64Array, PackedFloat32Array,
			PackedFloat64Array, PackedStringArray, PackedVector2Array, PackedVector3Array, PackedColorArray,
			PackedVector4Array>();
}

const char *const INVALID_BASE = "Invalid base object for 'in'";

// A property name in an object: true when the object reads the property.
template <class S>
bool property_in_object(const S &p_name, const Object &p_object) {
	bool valid = false;
	p_object.get(StringName(p_name), &valid);
	return valid;
}

template <class S>
struct NameInObjectForms {
	static void evaluate(const Variant &p_a, const Variant &p_b, Variant &r_ret, bool &r_valid) {
		const Object *object = p_b.get_live_object();
		if (object == nullptr) {
			r_ret = String(INVALID_BASE);
			r_valid = false;
			return;
		}
		r_ret = property_in_object(*VariantOpAccess::get<S>(&p_a), *object);
		r_valid = true;
	}
	static void validated_evaluate(const Variant *p_a, const Variant *p_b, Variant *r_ret) {
		const Object *object = p_b->get_live_object();
		if (object == nullptr) {
			*VariantOpAccess::get<bool>(r_ret) = false;
			report_error("validated_evaluate", __FILE__, __LINE__, "Method/function failed.",
					"Invalid base object for 'in'.");
			return;
		}
		*VariantOpAccess::get<bool>(r_ret) = property_in_object(*VariantOpAccess::get<S>(p_a), *object);
	}
	// A null object, or a null pointer to it, is the null object, which has no properties.
	static void ptr_evaluate(const void *p_a, const void *p_b, void *r_ret) {
		const Object *object = p_b == nullptr ? nullptr : *static_cast<const Object *const *>(p_b);
		*static_cast<bool *>(r_ret) = object != nullptr && property_in_object(*static_cast<const S *>(p_a), *object);
	}
	static void register_under() {
		register_operator_evaluator(Variant::OP_IN, VariantOpAccess::type_of<S>(), Variant::OBJECT, Variant::BOOL,
				evaluate, validated_evaluate, ptr_evaluate);
	}
};

template <class C>
void register_numbers_in() {
	register_operator<&number_in_packed<int64_t, typename IsPackedArray<C>::Element>>(Variant::OP_IN);
	register_operator<&number_in_packed<double, typename IsPackedArray<C>::Element>>(Variant::OP_IN);
}

} // namespace

void register_containment_operators() {
	register_every_value_in<Dictionary>();
	register_every_value_in<Array>();
	register_operator<&text_in_text<String, String>>(Variant::OP_IN);
	register_operator<&text_in_text<StringName, String>>(Variant::OP_IN);
	register_operator<&text_in_text<String, StringName>>(Variant::OP_IN);
	register_operator<&text_in_text<StringName, StringName>>(Variant::OP_IN);
	register_numbers_in<PackedByteArray>();
	register_numbers_in<PackedInt32Array>();
	register_numbers_in<PackedInt64Array>();
	register_numbers_in<PackedFloat32Array>();
	register_numbers_in<PackedFloat64Array>();
	register_operator<&text_in_strings<String>>(Variant::OP_IN);
	register_operator<&text_in_strings<StringName>>(Variant::OP_IN);
	register_operator<&vector_in_packed<Vector2>>(Variant::OP_IN);
	register_operator<&vector_in_packed<Vector3>>(Variant::OP_IN);
	register_operator<&vector_in_packed<Color>>(Variant::OP_IN);
	register_operator<&vector_in_packed<Vector4>>(Variant::OP_IN);
	NameInObjectForms<String>::register_under();
	NameInObjectForms<StringName>::register_under();
}
