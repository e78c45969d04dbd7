#pragma once

// The packed arrays as one family: what each of the ten element types brings to the built-in methods
// they share (PackedFamily), and the entries of a method that works in place on the array a value
// holds (PackedMethodEntries). Included only by the files that register packed-array methods.
//
// A packed-array method is a plain function whose first parameter is the array, `Vector<E> &` for a
// method that changes it and `const Vector<E> &` for one that only reads it. A parameter of the
// element type E receives the value argument: the general call converts it with the Variant conversion
// the type names (`from_variant`), the validated and pointer calls narrow the declared type's payload
// (`narrow`). Every other parameter travels as the shared entries carry it (see ptr_call_arg.h).

#include "core/math/color.h"
#include "core/math/vector2.h"
#include "core/math/vector3.h"
#include "core/math/vector4.h"
#include "core/string/ustring.h"
#include "core/templates/vector.h"
#include "core/variant/variant.h"
#include "core/variant/variant_call.h"
#include "core/variant/variant_call_entries.h"
#include "core/variant/variant_op_access.h"

#include <cstdint>
#include <type_traits>
#include <utility>

template <class E>
struct PackedFamily;

// The integer arrays: the argument is an `int`, kept to the element's low-order bits.
template <class E, class CheckedAs, Variant::Type ARRAY>
struct PackedIntegerFamily {
	using Element = E;
	using Argument = int64_t;
	static constexpr Variant::Type ARRAY_TYPE = ARRAY;
	static constexpr Variant::Type ARGUMENT_TYPE = Variant::INT;

	static E from_variant(const Variant &p_value) { return E(static_cast<CheckedAs>(p_value)); }
	// Two's complement: the low bits, whatever the value.
	static E narrow(int64_t p_value) { return E(std::make_unsigned_t<E>(uint64_t(p_value))); }
	static int64_t widen(E p_element) { return int64_t(p_element); }
	static bool equal(E p_a, E p_b) { return p_a == p_b; }
};

// The float arrays: the argument is a `float` (a double), rounded to nearest for 32-bit elements.
template <class E, Variant::Type ARRAY>
struct PackedFloatFamily {
	using Element = E;
	using Argument = double;
	static constexpr Variant::Type ARRAY_TYPE = ARRAY;
	static constexpr Variant::Type ARGUMENT_TYPE = Variant::FLOAT;

	static E from_variant(const Variant &p_value) { return static_cast<E>(p_value); }
	static E narrow(double p_value) { return E(p_value); }
	static double widen(E p_element) { return double(p_element); }
	// IEEE: exact, NaN equal to nothing, -0.0 equal to 0.0.
	static bool equal(E p_a, E p_b) { return p_a == p_b; }
};

// The value-type arrays: the argument is the element itself.
template <class E, Variant::Type ARRAY, Variant::Type ELEMENT>
struct PackedValueFamily {
	using Element = E;
	using Argument = E;
	static constexpr Variant::Type ARRAY_TYPE = ARRAY;
	static constexpr Variant::Type ARGUMENT_TYPE = ELEMENT;

	static E from_variant(const Variant &p_value) { return static_cast<E>(p_value); }
	static const E &narrow(const E &p_value) { return p_value; }
	static const E &widen(const E &p_element) { return p_element; }
	// Vectors and colours compare component by component with IEEE equality; strings by code points.
	static bool equal(const E &p_a, const E &p_b) { return p_a == p_b; }
};

#define OV_PACKED_FAMILY_NAMES(m_name)                                           \
	static constexpr const char *GET_FUNCTION = "func_" #m_name "_get";          \
	static constexpr const char *SET_FUNCTION = "func_" #m_name "_set";

template <>
struct PackedFamily<uint8_t> : PackedIntegerFamily<uint8_t, uint8_t, Variant::PACKED_BYTE_ARRAY> {
	OV_PACKED_FAMILY_NAMES(PackedByteArray)
};
template <>
struct PackedFamily<int32_t> : PackedIntegerFamily<int32_t, uint32_t, Variant::PACKED_INT32_ARRAY> {
	OV_PACKED_FAMILY_NAMES(PackedInt32Array)
};
template <>
struct PackedFamily<int64_t> : PackedIntegerFamily<int64_t, int64_t, Variant::PACKED_INT64_ARRAY> {
	OV_PACKED_FAMILY_NAMES(PackedInt64Array)
};
template <>
struct PackedFamily<float> : PackedFloatFamily<float, Variant::PACKED_FLOAT32_ARRAY> {
	OV_PACKED_FAMILY_NAMES(PackedFloat32Array)
};
template <>
struct PackedFamily<double> : PackedFloatFamily<double, Variant::PACKED_FLOAT64_ARRAY> {
	OV_PACKED_FAMILY_NAMES(PackedFloat64Array)
};
template <>
struct PackedFamily<String> : PackedValueFamily<String, Variant::PACKED_STRING_ARRAY, Variant::STRING> {
	OV_PACKED_FAMILY_NAMES(PackedStringArray)
};
template <>
struct PackedFamily<Vector2> : PackedValueFamily<Vector2, Variant::PACKED_VECTOR2_ARRAY, Variant::VECTOR2> {
	OV_PACKED_FAMILY_NAMES(PackedVector2Array)
};
template <>
struct PackedFamily<Vector3> : PackedValueFamily<Vector3, Variant::PACKED_VECTOR3_ARRAY, Variant::VECTOR3> {
	OV_PACKED_FAMILY_NAMES(PackedVector3Array)
};
template <>
struct PackedFamily<Color> : PackedValueFamily<Color, Variant::PACKED_COLOR_ARRAY, Variant::COLOR> {
	OV_PACKED_FAMILY_NAMES(PackedColorArray)
};
template <>
struct PackedFamily<Vector4> : PackedValueFamily<Vector4, Variant::PACKED_VECTOR4_ARRAY, Variant::VECTOR4> {
	OV_PACKED_FAMILY_NAMES(PackedVector4Array)
};

#undef OV_PACKED_FAMILY_NAMES

// Calls p_function.template operator()<E>() once for each element type E, in the order in which the
// registrations list the array types (by their names: Byte, Color, Float32, Float64, Int32, ...).
template <class F>
void for_each_packed_element_type(F &&p_function) {
	p_function.template operator()<uint8_t>();
	p_function.template operator()<Color>();
	p_function.template operator()<float>();
	p_function.template operator()<double>();
	p_function.template operator()<int32_t>();
	p_function.template operator()<int64_t>();
	p_function.template operator()<String>();
	p_function.template operator()<Vector2>();
	p_function.template operator()<Vector3>();
	p_function.template operator()<Vector4>();
}

// How parameter P of a method of the E array arrives through each entry.
template <class E, class P, bool IS_ELEMENT = std::is_same_v<std::remove_cv_t<std::remove_reference_t<P>>, E>>
struct PackedParameter {
	using Arg = PtrArg<P>;
	static constexpr Variant::Type VARIANT_TYPE = Arg::VARIANT_TYPE;
	static decltype(auto) from_variant(const Variant &p_value) { return Arg::from_variant(p_value); }
	static decltype(auto) from_validated(const Variant *p_value) { return validated_argument<P>(p_value); }
	static decltype(auto) from_ptr(const void *p_value) { return Arg::from_ptr(p_value); }
};

template <class E, class P>
struct PackedParameter<E, P, true> {
	using Family = PackedFamily<E>;
	using Argument = typename Family::Argument;
	static constexpr Variant::Type VARIANT_TYPE = Family::ARGUMENT_TYPE;
	static E from_variant(const Variant &p_value) { return Family::from_variant(p_value); }
	static E from_validated(const Variant *p_value) { return Family::narrow(*VariantOpAccess::get<Argument>(p_value)); }
	static E from_ptr(const void *p_value) { return Family::narrow(*static_cast<const Argument *>(p_value)); }
};

// What the entries need of a packed-array operation F.
template <auto F>
struct PackedOperation;

template <class R, class E, class... P, R (*F)(Vector<E> &, P...)>
struct PackedOperation<F> {
	using Result = R;
	using Element = E;
	using Parameters = BuiltinParameters<P...>;
	template <class... A>
	static R run(Vector<E> &p_array, A &&...p_args) {
		return F(p_array, std::forward<A>(p_args)...);
	}
};

template <class R, class E, class... P, R (*F)(const Vector<E> &, P...)>
struct PackedOperation<F> {
	using Result = R;
	using Element = E;
	using Parameters = BuiltinParameters<P...>;
	template <class... A>
	static R run(Vector<E> &p_array, A &&...p_args) {
		return F(p_array, std::forward<A>(p_args)...);
	}
};

// Whether the general call of a method without a result clears the caller's result first. Methods
// bound to an operation of the array do; the registry's own functions (get and set) leave it.
enum class PackedResultHandling {
	CLEAR_WITHOUT_RESULT,
	KEEP_WITHOUT_RESULT,
};

template <class Op, PackedResultHandling HANDLING, class Parameters = typename Op::Parameters>
struct PackedEntries;

template <class Op, PackedResultHandling HANDLING, class... P>
struct PackedEntries<Op, HANDLING, BuiltinParameters<P...>> {
	using R = typename Op::Result;
	using E = typename Op::Element;
	static constexpr int32_t ARGUMENT_COUNT = int32_t(sizeof...(P));

	// The array inside the value: every value that shares the holder sees a change.
	static Vector<E> &array_of(Variant *p_base) { return *VariantOpAccess::get<Vector<E>>(p_base); }

	template <size_t... I>
	static void _call(Vector<E> &p_array, const Variant *const *p_args, Variant &r_ret, std::index_sequence<I...>) {
		if constexpr (std::is_void_v<R>) {
			Op::run(p_array, PackedParameter<E, P>::from_variant(*p_args[I])...);
		} else {
			store_call_return<R>(r_ret, Op::run(p_array, PackedParameter<E, P>::from_variant(*p_args[I])...));
		}
	}

	// Missing trailing parameters come from the defaults; a call that even the defaults cannot complete
	// is refused as too few before anything runs. Surplus arguments are ignored.
	static void call(Variant *p_base, const Variant **p_args, int p_argcount, Variant &r_ret,
			const Vector<Variant> &p_defaults, Callable::CallError &r_error) {
		const Variant *taken[ARGUMENT_COUNT > 0 ? ARGUMENT_COUNT : 1] = {};
		if (!take_arguments_with_defaults(p_args, p_argcount, p_defaults, ARGUMENT_COUNT, taken, r_error)) {
			return;
		}
		if constexpr (std::is_void_v<R> && HANDLING == PackedResultHandling::CLEAR_WITHOUT_RESULT) {
			r_ret = Variant();
		}
		r_error.error = Callable::CallError::CALL_OK;
		_call(array_of(p_base), taken, r_ret, std::index_sequence_for<P...>());
	}

	template <size_t... I>
	static void _validated(Variant *p_base, const Variant **p_args, Variant *r_ret, std::index_sequence<I...>) {
		if constexpr (std::is_void_v<R>) {
			Op::run(array_of(p_base), PackedParameter<E, P>::from_validated(p_args[I])...);
		} else {
			store_validated_return<R>(r_ret,
					Op::run(array_of(p_base), PackedParameter<E, P>::from_validated(p_args[I])...));
		}
	}
	static void validated_call(Variant *p_base, const Variant **p_args, int, Variant *r_ret) {
		_validated(p_base, p_args, r_ret, std::index_sequence_for<P...>());
	}

	template <size_t... I>
	static void _ptr(void *p_base, const void **p_args, void *r_ret, std::index_sequence<I...>) {
		Vector<E> &array = *static_cast<Vector<E> *>(p_base);
		if constexpr (std::is_void_v<R>) {
			Op::run(array, PackedParameter<E, P>::from_ptr(p_args[I])...);
		} else {
			PtrArg<R>::to_ptr(Op::run(array, PackedParameter<E, P>::from_ptr(p_args[I])...), r_ret);
		}
	}
	static void ptrcall(void *p_base, const void **p_args, void *r_ret, int) {
		_ptr(p_base, p_args, r_ret, std::index_sequence_for<P...>());
	}

	static Variant::Type argument_type(int32_t p_argument) {
		if constexpr (ARGUMENT_COUNT == 0) {
			return Variant::NIL;
		} else {
			static constexpr Variant::Type types[] = { PackedParameter<E, P>::VARIANT_TYPE... };
			return uint32_t(p_argument) < uint32_t(ARGUMENT_COUNT) ? types[p_argument] : Variant::NIL;
		}
	}

	static BuiltinMethodBinding binding(const char *p_name, bool p_const) {
		BuiltinMethodBinding binding;
		binding.base_type = PackedFamily<E>::ARRAY_TYPE;
		binding.name = p_name;
		binding.info.call = &call;
		binding.info.validated_call = &validated_call;
		binding.info.ptrcall = &ptrcall;
		binding.info.is_const = p_const;
		binding.info.has_return_type = !std::is_void_v<R>;
		if constexpr (!std::is_void_v<R>) {
			binding.info.return_type = PtrArg<R>::VARIANT_TYPE;
		}
		binding.info.argument_count = ARGUMENT_COUNT;
		binding.info.get_argument_type = &argument_type;
		return binding;
	}
};

// The entries of the packed-array method F.
template <auto F, PackedResultHandling HANDLING = PackedResultHandling::CLEAR_WITHOUT_RESULT>
struct PackedMethodEntries : PackedEntries<PackedOperation<F>, HANDLING> {};

// Whether a method changes the array it is called on.
enum class PackedMethodKind {
	CONST,
	MUTATING,
};

// Registers the packed-array method F under p_name on its array type.
template <auto F, PackedResultHandling HANDLING = PackedResultHandling::CLEAR_WITHOUT_RESULT>
void register_packed_method(const char *p_name, PackedMethodKind p_kind,
		const Vector<Variant> &p_defaults = Vector<Variant>()) {
	register_builtin_method(PackedMethodEntries<F, HANDLING>::binding(p_name, p_kind == PackedMethodKind::CONST),
			builtin_argument_names(), p_defaults);
}
