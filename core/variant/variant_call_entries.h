#pragma once

// The four entries of a built-in method, made from the C++ signature of its operation. Included only
// by the files that register methods; each instantiates the entries of its own group.
//
// An operation is one of:
// - a function that takes the base value first, R f(const B &base, P...);
// - a const member of the base type, R (B::*)(P...) const;
// - for a static method (BuiltinStaticMethodEntries), a plain function R f(P...) that never sees a base.
//
// Every method shares the same conversions: `call` converts each argument with Variant's own
// conversions (never refusing one) and fills missing trailing parameters from the defaults;
// `validated_call` reads the payloads of arguments that already hold the declared types and writes
// only the payload of a result that already holds the return type; `ptrcall` works on native values
// (see ptr_call_arg.h). Floats travel as doubles and are narrowed to the operation's 32 bits on the way
// in, and widened on the way out. Integers likewise: an int parameter takes the low bits its operation
// declares (int32_t, uint32_t ...), and an int result is widened with its sign, or with zeros when the
// operation's result is unsigned. The general call of a method without a result leaves Nil in the
// result, except through `call_keeping_result`.

#include "core/math/color.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/variant/ptr_call_arg.h"
#include "core/variant/variant_call.h"
#include "core/variant/variant_op_forms.h"

#include <cstdint>
#include <type_traits>
#include <utility>

// Parameter i takes argument i, else the default at i - N + D; surplus arguments are ignored. False,
// with the too-few error, when even the defaults cannot complete the call.
inline bool take_arguments_with_defaults(const Variant **p_args, int p_argcount, const Vector<Variant> &p_defaults,
		int32_t p_parameter_count, const Variant **r_taken, Callable::CallError &r_error) {
	const int64_t default_count = p_defaults.size();
	for (int32_t i = 0; i < p_parameter_count; i++) {
		if (i < p_argcount) {
			r_taken[i] = p_args[i];
			continue;
		}
		const int64_t default_index = int64_t(i) - p_parameter_count + default_count;
		if (default_index < 0) {
			r_error.error = Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS;
			r_error.expected = p_parameter_count;
			return false;
		}
		r_taken[i] = &p_defaults[default_index];
	}
	return true;
}

// How the base arrives: as the value of the registered type, or, for the STRING_NAME twins of the
// String methods, as a StringName whose text stands in for the String.
template <class B, class Held>
struct BuiltinBase {
	static B from_variant(const Variant *p_base) { return static_cast<B>(*p_base); }
	static const B &from_payload(const Variant *p_base) { return *VariantOpAccess::get<B>(p_base); }
	static const B &from_ptr(const void *p_base) { return *static_cast<const B *>(p_base); }
};

template <>
struct BuiltinBase<String, StringName> {
	static String from_variant(const Variant *p_base) { return String(static_cast<StringName>(*p_base)); }
	static String from_payload(const Variant *p_base) { return String(*VariantOpAccess::get<StringName>(p_base)); }
	static String from_ptr(const void *p_base) { return String(*static_cast<const StringName *>(p_base)); }
};

// A parameter of declared type T read from a Variant that already holds that type, as a validated call
// receives it: numbers and booleans straight from the payload (narrowed as the pointer form does),
// value types by reference to the payload, the rest through the conversion.
template <class T>
decltype(auto) validated_argument(const Variant *p_value) {
	using Arg = PtrArg<T>;
	using Plain = std::remove_cv_t<std::remove_reference_t<T>>;
	using Encoded = typename Arg::Encoded;
	if constexpr (std::is_same_v<Plain, bool>) {
		return bool(*VariantOpAccess::get<bool>(p_value));
	} else if constexpr (std::is_same_v<Encoded, int64_t> || std::is_same_v<Encoded, double>) {
		return Arg::from_ptr(VariantOpAccess::get<Encoded>(p_value));
	} else if constexpr (std::is_same_v<Encoded, Plain> && !std::is_same_v<Plain, Variant> &&
			!std::is_same_v<Plain, Object *>) {
		return static_cast<const Plain &>(*VariantOpAccess::get<Plain>(p_value));
	} else {
		return Arg::from_variant(*p_value);
	}
}

// A result written into a Variant that already holds the return type: only the payload changes. For a
// Nil return type (any value) the whole Variant is assigned.
template <class R>
void store_validated_return(Variant *r_ret, const R &p_value) {
	using Arg = PtrArg<R>;
	using Encoded = typename Arg::Encoded;
	if constexpr (std::is_same_v<R, bool>) {
		*VariantOpAccess::get<bool>(r_ret) = p_value;
	} else if constexpr (std::is_same_v<Encoded, int64_t> || std::is_same_v<Encoded, double>) {
		Arg::to_ptr(p_value, VariantOpAccess::get<Encoded>(r_ret));
	} else if constexpr (std::is_same_v<Encoded, R> && !std::is_same_v<R, Variant> && !std::is_same_v<R, Object *>) {
		store_validated_result(r_ret, p_value);
	} else {
		*r_ret = Arg::to_variant(p_value);
	}
}

// A result stored by the general call. The result is replaced whatever it held; when it already holds
// a plain value of the return type, writing the payload in place gives the same value without the
// release and move of a whole Variant (the common case of a call repeated into one result).
template <class R>
void store_call_return(Variant &r_ret, const R &p_value) {
	using Arg = PtrArg<R>;
	using Encoded = typename Arg::Encoded;
	constexpr bool IN_PLACE = std::is_same_v<R, bool> || std::is_same_v<Encoded, int64_t> ||
			std::is_same_v<Encoded, double> ||
			(std::is_same_v<Encoded, R> && std::is_trivially_copyable_v<R> && !std::is_same_v<R, Object *>);
	if constexpr (IN_PLACE) {
		if (r_ret.get_type() == Arg::VARIANT_TYPE) {
			store_validated_return<R>(&r_ret, p_value);
			return;
		}
	}
	r_ret = Arg::to_variant(p_value);
}

// The parameter types of an operation.
template <class... P>
struct BuiltinParameters {};

// What the entries need of an operation F: its result, base and parameter types, and how to run it.
template <auto F>
struct BuiltinOperation;

template <class R, class B, class... P, R (*F)(const B &, P...)>
struct BuiltinOperation<F> {
	using Result = R;
	using Base = B;
	using Parameters = BuiltinParameters<P...>;
	static constexpr bool IS_STATIC = false;
	template <class... A>
	static R run(const B &p_base, A &&...p_args) {
		return F(p_base, std::forward<A>(p_args)...);
	}
};

template <class R, class B, class... P, R (B::*F)(P...) const>
struct BuiltinOperation<F> {
	using Result = R;
	using Base = B;
	using Parameters = BuiltinParameters<P...>;
	static constexpr bool IS_STATIC = false;
	template <class... A>
	static R run(const B &p_base, A &&...p_args) {
		return (p_base.*F)(std::forward<A>(p_args)...);
	}
};

// A static method's operation: a plain function that takes no base.
template <auto F>
struct BuiltinStaticOperation;

template <class R, class... P, R (*F)(P...)>
struct BuiltinStaticOperation<F> {
	using Result = R;
	using Base = void;
	using Parameters = BuiltinParameters<P...>;
	static constexpr bool IS_STATIC = true;
	template <class... A>
	static R run(A &&...p_args) {
		return F(std::forward<A>(p_args)...);
	}
};

// Placeholder base type for static methods, which never read one.
struct BuiltinNoBase {
	static BuiltinNoBase from_variant(const Variant *) { return {}; }
	static BuiltinNoBase from_payload(const Variant *) { return {}; }
	static BuiltinNoBase from_ptr(const void *) { return {}; }
};

template <class Held, class Op, class Parameters = typename Op::Parameters>
struct BuiltinEntries;

template <class Held, class Op, class... P>
struct BuiltinEntries<Held, Op, BuiltinParameters<P...>> {
	using R = typename Op::Result;
	using BaseAccess = std::conditional_t<Op::IS_STATIC, BuiltinNoBase, BuiltinBase<typename Op::Base, Held>>;
	static constexpr int32_t ARGUMENT_COUNT = int32_t(sizeof...(P));

	template <class B, class... A>
	static R _invoke(const B &p_base, A &&...p_args) {
		if constexpr (Op::IS_STATIC) {
			return Op::run(std::forward<A>(p_args)...);
		} else {
			return Op::run(p_base, std::forward<A>(p_args)...);
		}
	}

	template <size_t... I>
	static void _call(const Variant *p_base, const Variant *const *p_args, Variant &r_ret, std::index_sequence<I...>) {
		if constexpr (std::is_void_v<R>) {
			_invoke(BaseAccess::from_variant(p_base), PtrArg<P>::from_variant(*p_args[I])...);
		} else {
			store_call_return<R>(r_ret,
					_invoke(BaseAccess::from_variant(p_base), PtrArg<P>::from_variant(*p_args[I])...));
		}
	}
	template <size_t... I>
	static void _validated(const Variant *p_base, const Variant **p_args, Variant *r_ret, std::index_sequence<I...>) {
		if constexpr (std::is_void_v<R>) {
			_invoke(BaseAccess::from_payload(p_base), validated_argument<P>(p_args[I])...);
		} else {
			store_validated_return<R>(r_ret,
					_invoke(BaseAccess::from_payload(p_base), validated_argument<P>(p_args[I])...));
		}
	}
	template <size_t... I>
	static void _ptr(const void *p_base, const void **p_args, void *r_ret, std::index_sequence<I...>) {
		if constexpr (std::is_void_v<R>) {
			_invoke(BaseAccess::from_ptr(p_base), PtrArg<P>::from_ptr(p_args[I])...);
		} else {
			PtrArg<R>::to_ptr(_invoke(BaseAccess::from_ptr(p_base), PtrArg<P>::from_ptr(p_args[I])...), r_ret);
		}
	}

	// A call that even the defaults cannot complete is refused before anything runs, leaving the result
	// alone.
	// A method without a result leaves Nil in it when CLEAR_VOID_RESULT, else what the caller passed.
	template <bool CLEAR_VOID_RESULT>
	static void _checked_call(Variant *p_base, const Variant **p_args, int p_argcount, Variant &r_ret,
			const Vector<Variant> &p_defaults, Callable::CallError &r_error) {
		if constexpr (ARGUMENT_COUNT == 0) {
			r_error.error = Callable::CallError::CALL_OK;
			if constexpr (CLEAR_VOID_RESULT && std::is_void_v<R>) {
				r_ret = Variant();
			}
			_call(p_base, nullptr, r_ret, std::index_sequence<>());
		} else {
			const Variant *taken[ARGUMENT_COUNT];
			if (!take_arguments_with_defaults(p_args, p_argcount, p_defaults, ARGUMENT_COUNT, taken, r_error)) {
				return;
			}
			r_error.error = Callable::CallError::CALL_OK;
			if constexpr (CLEAR_VOID_RESULT && std::is_void_v<R>) {
				r_ret = Variant();
			}
			_call(p_base, taken, r_ret, std::index_sequence_for<P...>());
		}
	}
	// The general call of a method bound to an operation of its value type.
	static void call(Variant *p_base, const Variant **p_args, int p_argcount, Variant &r_ret,
			const Vector<Variant> &p_defaults, Callable::CallError &r_error) {
		_checked_call<true>(p_base, p_args, p_argcount, r_ret, p_defaults, r_error);
	}
	// The general call of a method without a result bound to a free function of the registry, which
	// leaves the caller's result as it was.
	static void call_keeping_result(Variant *p_base, const Variant **p_args, int p_argcount, Variant &r_ret,
			const Vector<Variant> &p_defaults, Callable::CallError &r_error) {
		_checked_call<false>(p_base, p_args, p_argcount, r_ret, p_defaults, r_error);
	}
	static void validated_call(Variant *p_base, const Variant **p_args, int, Variant *r_ret) {
		_validated(p_base, p_args, r_ret, std::index_sequence_for<P...>());
	}
	static void ptrcall(void *p_base, const void **p_args, void *r_ret, int) {
		_ptr(p_base, p_args, r_ret, std::index_sequence_for<P...>());
	}
	static Variant::Type argument_type(int32_t p_argument) { return declared_argument_type<P...>(p_argument); }

	// The record's constants; a static method is never const.
	static BuiltinMethodBinding binding(Variant::Type p_type, const char *p_name, bool p_const) {
		BuiltinMethodBinding binding;
		binding.base_type = p_type;
		binding.name = p_name;
		binding.info.call = &call;
		binding.info.validated_call = &validated_call;
		binding.info.ptrcall = &ptrcall;
		binding.info.is_const = p_const && !Op::IS_STATIC;
		binding.info.is_static = Op::IS_STATIC;
		binding.info.has_return_type = !std::is_void_v<R>;
		if constexpr (!std::is_void_v<R>) {
			binding.info.return_type = PtrArg<R>::VARIANT_TYPE;
		}
		binding.info.argument_count = ARGUMENT_COUNT;
		binding.info.get_argument_type = &argument_type;
		return binding;
	}
};

// The entries of a method whose operation takes the base (held by values of type Held).
template <class Held, auto F>
struct BuiltinMethodEntries : BuiltinEntries<Held, BuiltinOperation<F>> {};

// The entries of a static method of the type Held: the base is never read and may be absent.
template <class Held, auto F>
struct BuiltinStaticMethodEntries : BuiltinEntries<Held, BuiltinStaticOperation<F>> {};

// The default lists, one builder per combination the registrations use: one Variant per defaulted
// parameter, in parameter order.
inline Vector<Variant> defaults_float(double p_value) {
	return Vector<Variant>{ Variant(p_value) };
}
inline Vector<Variant> defaults_int(int64_t p_value) {
	return Vector<Variant>{ Variant(p_value) };
}
inline Vector<Variant> defaults_int32(int32_t p_value) {
	return Vector<Variant>{ Variant(int64_t(p_value)) };
}
inline Vector<Variant> defaults_bool(bool p_value) {
	return Vector<Variant>{ Variant(p_value) };
}
inline Vector<Variant> defaults_colors(const Color &p_first, const Color &p_second) {
	return Vector<Variant>{ Variant(p_first), Variant(p_second) };
}

// The argument names of every built-in method: none (the queries make "arg1"... instead).
inline Vector<String> builtin_argument_names() {
	return Vector<String>();
}
