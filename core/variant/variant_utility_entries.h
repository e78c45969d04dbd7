#pragma once

// The four entries of a utility function, made from its C++ signature. Included only by the files
// that register utility functions; each instantiates the entries of its own group.
//
// Three shapes of function:
// - typed, R f(P...): arguments converted to their declared types, never a call error;
// - checked, Variant f(Callable::CallError &, P...): Nil-declared arguments the function inspects
//   itself; the general call hands it the caller's status, the other calls a scratch one;
// - vararg, R f(const Variant **, int32_t, Callable::CallError &): every argument count.

#include "core/os/memory.h"
#include "core/reporting/error_macros.h"
#include "core/variant/ptr_call_arg.h"
#include "core/variant/variant_utility.h"

#include <cstdint>
#include <type_traits>
#include <utility>

namespace utility_entries {

template <class T>
Variant::Type result_type() {
	if constexpr (std::is_void_v<T>) {
		return Variant::NIL;
	} else {
		return PtrArg<T>::VARIANT_TYPE;
	}
}

inline Variant::Type any_argument_type(int32_t) {
	return Variant::NIL;
}

template <class R>
UtilityFunctionInfo make_info(int32_t p_argcount, bool p_vararg, UtilityFunctionArgType p_arg_type,
		UtilityFunctionCategory p_category) {
	UtilityFunctionInfo info;
	info.argcount = p_argcount;
	info.is_vararg = p_vararg;
	info.returns_value = !std::is_void_v<R>;
	info.return_type = result_type<R>();
	info.get_arg_type = p_arg_type;
	info.category = p_category;
	return info;
}

} // namespace utility_entries

template <auto F>
struct TypedUtilityEntries;

template <class R, class... P, R (*F)(P...)>
struct TypedUtilityEntries<F> {
	template <size_t... I>
	static void _call(Variant *r_ret, const Variant **p_args, std::index_sequence<I...>) {
		if constexpr (std::is_void_v<R>) {
			F(PtrArg<P>::from_variant(*p_args[I])...);
		} else {
			*r_ret = PtrArg<R>::to_variant(F(PtrArg<P>::from_variant(*p_args[I])...));
		}
	}
	template <size_t... I>
	static void _ptr_call(void *r_ret, const void **p_args, std::index_sequence<I...>) {
		if constexpr (std::is_void_v<R>) {
			F(PtrArg<P>::from_ptr(p_args[I])...);
		} else {
			PtrArg<R>::to_ptr(F(PtrArg<P>::from_ptr(p_args[I])...), r_ret);
		}
	}

	static void call(Variant *r_ret, const Variant **p_args, int32_t, Callable::CallError &r_error) {
		r_error.error = Callable::CallError::CALL_OK;
		_call(r_ret, p_args, std::index_sequence_for<P...>());
	}
	static void validated_call(Variant *r_ret, const Variant **p_args, int32_t) {
		_call(r_ret, p_args, std::index_sequence_for<P...>());
	}
	static void ptr_call(void *r_ret, const void **p_args, int32_t) {
		_ptr_call(r_ret, p_args, std::index_sequence_for<P...>());
	}

	static UtilityFunctionInfo info(UtilityFunctionCategory p_category) {
		UtilityFunctionInfo info = utility_entries::make_info<R>(int32_t(sizeof...(P)), false,
				&declared_argument_type<P...>, p_category);
		info.call_utility = &call;
		info.validated_call_utility = &validated_call;
		info.ptr_call_utility = &ptr_call;
		return info;
	}
};

template <auto F>
struct CheckedUtilityEntries;

template <class... P, Variant (*F)(Callable::CallError &, P...)>
struct CheckedUtilityEntries<F> {
	template <size_t... I>
	static Variant _run(Callable::CallError &r_error, const Variant **p_args, std::index_sequence<I...>) {
		r_error.error = Callable::CallError::CALL_OK;
		return F(r_error, PtrArg<P>::from_variant(*p_args[I])...);
	}
	template <size_t... I>
	static Variant _run_ptr(const void **p_args, std::index_sequence<I...>) {
		Callable::CallError scratch;
		return F(scratch, PtrArg<P>::from_ptr(p_args[I])...);
	}

	static void call(Variant *r_ret, const Variant **p_args, int32_t, Callable::CallError &r_error) {
		*r_ret = _run(r_error, p_args, std::index_sequence_for<P...>());
	}
	static void validated_call(Variant *r_ret, const Variant **p_args, int32_t) {
		Callable::CallError scratch;
		*r_ret = _run(scratch, p_args, std::index_sequence_for<P...>());
	}
	static void ptr_call(void *r_ret, const void **p_args, int32_t) {
		*static_cast<Variant *>(r_ret) = _run_ptr(p_args, std::index_sequence_for<P...>());
	}

	static UtilityFunctionInfo info(UtilityFunctionCategory p_category) {
		UtilityFunctionInfo info = utility_entries::make_info<Variant>(int32_t(sizeof...(P)), false,
				&declared_argument_type<P...>, p_category);
		info.call_utility = &call;
		info.validated_call_utility = &validated_call;
		info.ptr_call_utility = &ptr_call;
		return info;
	}
};

template <auto F>
struct VarargUtilityEntries;

template <class R, R (*F)(const Variant **, int32_t, Callable::CallError &)>
struct VarargUtilityEntries<F> {
	static void _run(Variant *r_ret, const Variant **p_args, int32_t p_argcount, Callable::CallError &r_error) {
		r_error.error = Callable::CallError::CALL_OK;
		if constexpr (std::is_void_v<R>) {
			F(p_args, p_argcount, r_error);
		} else {
			*r_ret = F(p_args, p_argcount, r_error);
		}
	}

	static void call(Variant *r_ret, const Variant **p_args, int32_t p_argcount, Callable::CallError &r_error) {
		_run(r_ret, p_args, p_argcount, r_error);
	}
	static void validated_call(Variant *r_ret, const Variant **p_args, int32_t p_argcount) {
		Callable::CallError scratch;
		_run(r_ret, p_args, p_argcount, scratch);
	}
	// The arguments address Variants; their pointers are re-typed into a local list, on the stack
	// for the usual short lists.
	static void ptr_call(void *r_ret, const void **p_args, int32_t p_argcount) {
		static constexpr int32_t STACK_ARGUMENTS = 16;
		const int32_t count = p_argcount > 0 ? p_argcount : 0;
		const Variant *stack_args[STACK_ARGUMENTS];
		const Variant **args = stack_args;
		if (count > STACK_ARGUMENTS) {
			args = static_cast<const Variant **>(memalloc(sizeof(const Variant *) * size_t(count)));
			FAIL_NULL(args);
		}
		for (int32_t i = 0; i < count; i++) {
			args[i] = static_cast<const Variant *>(p_args[i]);
		}
		Callable::CallError scratch;
		scratch.error = Callable::CallError::CALL_OK;
		if constexpr (std::is_void_v<R>) {
			F(args, p_argcount, scratch);
		} else {
			// The result is written in its declared type's pointer form: a String result is a String.
			PtrArg<R>::to_ptr(F(args, p_argcount, scratch), r_ret);
		}
		if (args != stack_args) {
			memfree(args);
		}
	}

	static UtilityFunctionInfo info(int32_t p_declared_argcount, UtilityFunctionCategory p_category) {
		UtilityFunctionInfo info = utility_entries::make_info<R>(p_declared_argcount, true,
				&utility_entries::any_argument_type, p_category);
		info.call_utility = &call;
		info.validated_call_utility = &validated_call;
		info.ptr_call_utility = &ptr_call;
		return info;
	}
};

// Registration helpers: the name, the argument names in order, the category.
template <auto F, class... N>
void register_typed_utility(UtilityFunctionCategory p_category, const char *p_name, N... p_argnames) {
	register_utility_function(p_name, Vector<String>{ String(p_argnames)... },
			TypedUtilityEntries<F>::info(p_category));
}

template <auto F, class... N>
void register_checked_utility(UtilityFunctionCategory p_category, const char *p_name, N... p_argnames) {
	register_utility_function(p_name, Vector<String>{ String(p_argnames)... },
			CheckedUtilityEntries<F>::info(p_category));
}

template <auto F>
void register_vararg_utility(UtilityFunctionCategory p_category, const char *p_name, int32_t p_declared_argcount) {
	register_utility_function(p_name, Vector<String>(), VarargUtilityEntries<F>::info(p_declared_argcount, p_category));
}

// The groups, in registration order.
void register_utility_math_functions();
void register_utility_interpolation_functions();
void register_utility_range_functions();
void register_utility_random_functions();
// weakref (registered by the object model) comes here.
void register_utility_type_functions();
void register_utility_print_functions();
void register_utility_serialize_functions();
void register_utility_identity_functions();
