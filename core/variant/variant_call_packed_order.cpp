#include "core/variant/variant_call_packed_order.h"

#include "core/math/color.h"
#include "core/math/vector2.h"
#include "core/math/vector3.h"
#include "core/math/vector4.h"
#include "core/reporting/error_macros.h"
#include "core/string/ustring.h"
#include "core/templates/vector.h"
#include "core/variant/variant_call.h"
#include "core/variant/variant_call_entries.h"
#include "core/variant/variant_call_packed_bytes.h"
#include "core/variant/variant_call_packed_sort.h"
#include "core/variant/variant_op_access.h"

#include <cstdint>
#include <type_traits>
#include <utility>

namespace {

// The buffer is made the array's own first, whenever there is one, so that a value sharing it keeps
// the old order.
template <class T>
void packed_reverse(Vector<T> &p_array) {
	const int64_t count = p_array.size();
	T *elements = p_array.ptrw();
	for (int64_t i = 0; i < count / 2; i++) {
		std::swap(elements[i], elements[count - 1 - i]);
	}
}

template <class T>
void packed_sort(Vector<T> &p_array) {
	const int64_t count = p_array.size();
	if (count == 0) {
		return;
	}
	PackedIntrosort<T>(p_array.ptrw()).sort(count);
}

// P is the parameter as the argument arrives (the integer width of the Variant conversion the
// array uses, or the element type itself); the value is brought to the element once, up front.
template <class T, class P>
int64_t packed_bsearch(const Vector<T> &p_array, P p_value, bool p_before) {
	const T value = T(p_value);
	return packed_bisect(p_array.ptr(), uint64_t(p_array.size()), value, p_before);
}

template <class T>
Vector<T> packed_slice(const Vector<T> &p_array, int64_t p_begin, int64_t p_end) {
	return p_array.slice(p_begin, p_end);
}

// A new array over the same buffer; the first write through either side copies it.
template <class T>
Vector<T> packed_duplicate(const Vector<T> &p_array) {
	return p_array;
}

// The entries of an operation that rearranges the array in place and returns nothing. The array
// is the one inside the value's holder, so every copy of the value sees the change.
template <class T, void (*F)(Vector<T> &)>
struct PackedInPlaceEntries {
	static void call(Variant *p_base, const Variant **, int, Variant &r_ret, const Vector<Variant> &,
			Callable::CallError &r_error) {
		r_error.error = Callable::CallError::CALL_OK;
		F(*VariantOpAccess::get<Vector<T>>(p_base));
		// Cleared after the work: the result may be the very value the method ran on.
		r_ret = Variant();
	}
	static void validated_call(Variant *p_base, const Variant **, int, Variant *) {
		F(*VariantOpAccess::get<Vector<T>>(p_base));
	}
	static void ptrcall(void *p_base, const void **, void *, int) { F(*static_cast<Vector<T> *>(p_base)); }
	static Variant::Type argument_type(int32_t) { return Variant::NIL; }

	static BuiltinMethodBinding binding(Variant::Type p_type, const char *p_name) {
		BuiltinMethodBinding binding;
		binding.base_type = p_type;
		binding.name = p_name;
		binding.info.call = &call;
		binding.info.validated_call = &validated_call;
		binding.info.ptrcall = &ptrcall;
		binding.info.argument_count = 0;
		binding.info.get_argument_type = &argument_type;
		return binding;
	}
};

template <class T, void (*F)(Vector<T> &)>
void register_in_place(Variant::Type p_type, const char *p_name) {
	register_builtin_method(PackedInPlaceEntries<T, F>::binding(p_type, p_name), builtin_argument_names(),
			Vector<Variant>());
}

template <class T, auto F>
void register_const(Variant::Type p_type, const char *p_name, const Vector<Variant> &p_defaults = Vector<Variant>()) {
	register_builtin_method(BuiltinMethodEntries<Vector<T>, F>::binding(p_type, p_name, true),
			builtin_argument_names(), p_defaults);
}

// The older form of a method: the same operation, registered as not const.
template <class T, auto F>
void register_compat(Variant::Type p_type, const char *p_name, const Vector<Variant> &p_defaults = Vector<Variant>()) {
	register_builtin_compat_method(BuiltinMethodEntries<Vector<T>, F>::binding(p_type, p_name, false),
			builtin_argument_names(), p_defaults);
}

template <class T>
void register_to_byte_array(Variant::Type p_type) {
	if constexpr (!std::is_same_v<T, uint8_t>) {
		register_const<T, &packed_to_byte_array<T>>(p_type, "to_byte_array");
	} else {
		(void)p_type;
	}
}

// P: how bsearch's value argument is taken from a Variant before it is narrowed to T.
template <class T, class P>
void register_order_and_copy(Variant::Type p_type) {
	register_in_place<T, &packed_reverse<T>>(p_type, "reverse");
	register_const<T, &packed_slice<T>>(p_type, "slice", defaults_int(2147483647));
	register_to_byte_array<T>(p_type);
	register_in_place<T, &packed_sort<T>>(p_type, "sort");
	register_const<T, &packed_bsearch<T, P>>(p_type, "bsearch", defaults_bool(true));
	register_const<T, &packed_duplicate<T>>(p_type, "duplicate");
	register_compat<T, &packed_duplicate<T>>(p_type, "duplicate");
	register_compat<T, &packed_bsearch<T, P>>(p_type, "bsearch", defaults_bool(true));
}

} // namespace

void register_packed_order_and_copy_methods(Variant::Type p_type) {
	switch (p_type) {
		case Variant::PACKED_BYTE_ARRAY:
			register_order_and_copy<uint8_t, uint8_t>(p_type);
			break;
		case Variant::PACKED_INT32_ARRAY:
			// Through the unsigned conversion, so that any int keeps its low 32 bits.
			register_order_and_copy<int32_t, uint32_t>(p_type);
			break;
		case Variant::PACKED_INT64_ARRAY:
			register_order_and_copy<int64_t, int64_t>(p_type);
			break;
		case Variant::PACKED_FLOAT32_ARRAY:
			register_order_and_copy<float, float>(p_type);
			break;
		case Variant::PACKED_FLOAT64_ARRAY:
			register_order_and_copy<double, double>(p_type);
			break;
		case Variant::PACKED_STRING_ARRAY:
			register_order_and_copy<String, const String &>(p_type);
			break;
		case Variant::PACKED_VECTOR2_ARRAY:
			register_order_and_copy<Vector2, const Vector2 &>(p_type);
			break;
		case Variant::PACKED_VECTOR3_ARRAY:
			register_order_and_copy<Vector3, const Vector3 &>(p_type);
			break;
		case Variant::PACKED_COLOR_ARRAY:
			register_order_and_copy<Color, const Color &>(p_type);
			break;
		case Variant::PACKED_VECTOR4_ARRAY:
			register_order_and_copy<Vector4, const Vector4 &>(p_type);
			break;
		default:
			REPORT_ERROR("Not a packed array type: " + Variant::get_type_name(p_type) + ".");
			break;
	}
}

void register_packed_byte_array_reinterpretations() {
	constexpr Variant::Type BYTES = Variant::PACKED_BYTE_ARRAY;
	register_const<uint8_t, &func_PackedByteArray_decode_s32_array>(BYTES, "to_int32_array");
	register_const<uint8_t, &func_PackedByteArray_decode_s64_array>(BYTES, "to_int64_array");
	register_const<uint8_t, &func_PackedByteArray_decode_float_array>(BYTES, "to_float32_array");
	register_const<uint8_t, &func_PackedByteArray_decode_double_array>(BYTES, "to_float64_array");
	register_const<uint8_t, &func_PackedByteArray_decode_vector2_array>(BYTES, "to_vector2_array");
	register_const<uint8_t, &func_PackedByteArray_decode_vector3_array>(BYTES, "to_vector3_array");
	register_const<uint8_t, &func_PackedByteArray_decode_vector4_array>(BYTES, "to_vector4_array");
	register_const<uint8_t, &func_PackedByteArray_decode_color_array>(BYTES, "to_color_array");
}
