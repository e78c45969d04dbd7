#pragma once

// The four entries of a built-in method, made from the C++ signature of a function that takes the
// base value first: R f(const B &base, P...). Included only by the files that register methods;
// each instantiates the entries of its own group.

#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/variant/ptr_call_arg.h"
#include "core/variant/variant_call.h"

#include <cstdint>
#include <type_traits>
#include <utility>

// How the base arrives: as the value of the registered type, or, for the STRING_NAME twins of the
// String methods, as a StringName whose text stands in for the String.
template <class B, class Held>
struct BuiltinBase {
	static B from_variant(const Variant *p_base) { return static_cast<B>(*p_base); }
	static const B &from_ptr(const void *p_base) { return *static_cast<const B *>(p_base); }
};

template <>
struct BuiltinBase<String, StringName> {
	static String from_variant(const Variant *p_base) { return String(static_cast<StringName>(*p_base)); }
	static String from_ptr(const void *p_base) { return String(*static_cast<const StringName *>(p_base)); }
};

template <class Held, auto F>
struct BuiltinMethodEntries;

template <class Held, class R, class B, class... P, R (*F)(const B &, P...)>
struct BuiltinMethodEntries<Held, F> {
	static constexpr int32_t ARGUMENT_COUNT = int32_t(sizeof...(P));

	template <size_t... I>
	static void _run(const B &p_base, const Variant **p_args, Variant &r_ret, std::index_sequence<I...>) {
		if constexpr (std::is_void_v<R>) {
			F(p_base, PtrArg<P>::from_variant(*p_args[I])...);
		} else {
			r_ret = PtrArg<R>::to_variant(F(p_base, PtrArg<P>::from_variant(*p_args[I])...));
		}
	}
	template <size_t... I>
	static void _run_ptr(const void *p_base, const void **p_args, void *r_ret, std::index_sequence<I...>) {
		if constexpr (std::is_void_v<R>) {
			F(BuiltinBase<B, Held>::from_ptr(p_base), PtrArg<P>::from_ptr(p_args[I])...);
		} else {
			PtrArg<R>::to_ptr(F(BuiltinBase<B, Held>::from_ptr(p_base), PtrArg<P>::from_ptr(p_args[I])...), r_ret);
		}
	}

	// Missing trailing arguments come from the defaults; a call that even the defaults cannot
	// complete is refused before anything runs, and extra arguments are ignored.
	static void call(Variant *p_base, const Variant **p_args, int p_argcount, Variant &r_ret,
			const Vector<Variant> &p_defaults, Callable::CallError &r_error) {
		r_error.error = Callable::CallError::CALL_OK;
		const Variant *taken[ARGUMENT_COUNT + 1] = {};
		for (int32_t i = 0; i < ARGUMENT_COUNT; i++) {
			if (i < p_argcount) {
				taken[i] = p_args[i];
				continue;
			}
			const int64_t default_index = int64_t(i) - ARGUMENT_COUNT + p_defaults.size();
			if (default_index < 0) {
				r_error.error = Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS;
				r_error.expected = ARGUMENT_COUNT;
				return;
			}
			taken[i] = &p_defaults[default_index];
		}
		_run(BuiltinBase<B, Held>::from_variant(p_base), taken, r_ret, std::index_sequence_for<P...>());
	}
	static void validated_call(Variant *p_base, const Variant **p_args, int, Variant *r_ret) {
		_run(BuiltinBase<B, Held>::from_variant(p_base), p_args, *r_ret, std::index_sequence_for<P...>());
	}
	static void ptrcall(void *p_base, const void **p_args, void *r_ret, int) {
		_run_ptr(p_base, p_args, r_ret, std::index_sequence_for<P...>());
	}

	static BuiltinMethodBinding binding(Variant::Type p_type, const char *p_name, bool p_const) {
		BuiltinMethodBinding binding;
		binding.base_type = p_type;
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
		binding.info.get_argument_type = &declared_argument_type<P...>;
		return binding;
	}
};
