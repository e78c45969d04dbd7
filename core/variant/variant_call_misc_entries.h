#pragma once

// The entry forms that the Callable, Signal and Dictionary methods add to the shared ones of
// variant_call_entries.h: variadic methods, fixed-arity methods without a result, and the kinds
// (const, static, mutating) a registration names. Included only by the files that register methods.

#include "core/math/vector2.h"
#include "core/math/vector3.h"
#include "core/os/memory.h"
#include "core/string/ustring.h"
#include "core/variant/variant_call_entries.h"

#include <cstdint>
#include <type_traits>

// What a method does to the value it is called on.
enum class BuiltinMethodKind {
	CONST, // Leaves the value unchanged.
	STATIC, // Never reads a value.
	MUTATING, // Works in place on the value (or on what it refers to).
};

// The general call of a fixed-arity method without a result: the result becomes Nil before anything
// else, so a caller never reads back what it passed in.
template <class Entries>
void builtin_call_without_result(Variant *p_base, const Variant **p_args, int p_argcount, Variant &r_ret,
		const Vector<Variant> &p_defaults, Callable::CallError &r_error) {
	r_ret = Variant();
	Entries::call(p_base, p_args, p_argcount, r_ret, p_defaults, r_error);
}

// The default lists of the transform types: a target point, and an up direction with the model-front
// flag.
inline Vector<Variant> defaults_vector2(const Vector2 &p_value) {
	return Vector<Variant>{ Variant(p_value) };
}
inline Vector<Variant> defaults_vector3_bool(const Vector3 &p_vector, bool p_flag) {
	return Vector<Variant>{ Variant(p_vector), Variant(p_flag) };
}

// Registers the fixed-arity method F of the type Held under p_name.
template <class Held, auto F>
void register_fixed_builtin_method(Variant::Type p_type, const char *p_name, BuiltinMethodKind p_kind,
		const Vector<Variant> &p_defaults = Vector<Variant>()) {
	using Entries = BuiltinMethodEntries<Held, F>;
	BuiltinMethodBinding binding = Entries::binding(p_type, p_name, p_kind == BuiltinMethodKind::CONST);
	if constexpr (std::is_void_v<typename Entries::R>) {
		binding.info.call = &builtin_call_without_result<Entries>;
	}
	register_builtin_method(binding, builtin_argument_names(), p_defaults);
}

// Registers the static method F of the type Held under p_name.
template <class Held, auto F>
void register_static_builtin_method(Variant::Type p_type, const char *p_name,
		const Vector<Variant> &p_defaults = Vector<Variant>()) {
	register_builtin_method(BuiltinStaticMethodEntries<Held, F>::binding(p_type, p_name, false),
			builtin_argument_names(), p_defaults);
}

// The entries of a variadic method. Op gives:
// - `Base`, the type held by the value the method is called on;
// - `RESULT_TYPE` and `HAS_RESULT`: Nil and false for a method without a result;
// - `ARGUMENT_COUNT`, the fixed leading parameters, and `ARGUMENT_TYPE`, the answer for every index;
// - `run(base, arguments, count, r_ret, r_error)`, which writes r_ret only when the method has a result
//   and r_error only when the operation reports a status.
// The arguments reach the operation as they came: no count check, no conversion, no defaults.
template <class Op>
struct BuiltinVarargEntries {
	using Base = typename Op::Base;

	static void call(Variant *p_base, const Variant **p_args, int p_argcount, Variant &r_ret,
			const Vector<Variant> &, Callable::CallError &r_error) {
		// A copy of the handle: the call may overwrite the value it was made on.
		const Base base = *VariantOpAccess::get<Base>(p_base);
		if constexpr (!Op::HAS_RESULT) {
			r_ret = Variant();
		}
		Op::run(base, p_args, p_argcount, r_ret, r_error);
	}

	static void validated_call(Variant *p_base, const Variant **p_args, int p_argcount, Variant *r_ret) {
		const Base base = *VariantOpAccess::get<Base>(p_base);
		Callable::CallError dropped;
		if constexpr (Op::HAS_RESULT) {
			Op::run(base, p_args, p_argcount, *r_ret, dropped);
		} else {
			Variant unused;
			Op::run(base, p_args, p_argcount, unused, dropped);
		}
	}

	// Pointer calls hand Variants as arguments; they are copied, and the arrays allocated only when
	// there is at least one.
	static void ptrcall(void *p_base, const void **p_args, void *r_ret, int p_argcount) {
		const Base base = *static_cast<const Base *>(p_base);
		Variant *copies = nullptr;
		const Variant **pointers = nullptr;
		if (p_argcount > 0) {
			copies = memnew_arr(Variant, p_argcount);
			pointers = memnew_arr(const Variant *, p_argcount);
			for (int i = 0; i < p_argcount; i++) {
				copies[i] = *static_cast<const Variant *>(p_args[i]);
				pointers[i] = &copies[i];
			}
		}
		Callable::CallError dropped;
		Variant result;
		Op::run(base, pointers, p_argcount, result, dropped);
		if constexpr (Op::HAS_RESULT) {
			if constexpr (Op::RESULT_TYPE == Variant::NIL) {
				*static_cast<Variant *>(r_ret) = result;
			} else {
				using Native = typename Op::Result;
				*static_cast<Native *>(r_ret) = static_cast<Native>(result);
			}
		}
		if (p_argcount > 0) {
			memdelete_arr(pointers);
			memdelete_arr(copies);
		}
	}

	static Variant::Type argument_type(int32_t) { return Op::ARGUMENT_TYPE; }

	static BuiltinMethodBinding binding(Variant::Type p_type, const char *p_name) {
		BuiltinMethodBinding binding;
		binding.base_type = p_type;
		binding.name = p_name;
		binding.info.call = &call;
		binding.info.validated_call = &validated_call;
		binding.info.ptrcall = &ptrcall;
		binding.info.is_const = true;
		binding.info.is_vararg = true;
		binding.info.has_return_type = Op::HAS_RESULT;
		binding.info.return_type = Op::RESULT_TYPE;
		binding.info.argument_count = Op::ARGUMENT_COUNT;
		binding.info.get_argument_type = &argument_type;
		return binding;
	}
};

template <class Op>
void register_vararg_builtin_method(Variant::Type p_type, const char *p_name,
		const Vector<String> &p_argument_names = Vector<String>()) {
	register_builtin_method(BuiltinVarargEntries<Op>::binding(p_type, p_name), p_argument_names, Vector<Variant>());
}
