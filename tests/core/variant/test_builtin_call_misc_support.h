#pragma once

// Calling the built-in methods of the transform, box and path types in tests: static calls, and the
// validated and pointer forms with a result that already holds the return type.

#include "core/string/string_name.h"
#include "core/variant/variant.h"
#include "core/variant/variant_call.h"
#include "tests/core/variant/builtin_method_test_support.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace builtin_misc_test {

// A static call through the registry, which passes no base.
inline BuiltinCallResult call_static_method(Variant::Type p_type, const char *p_method,
		std::initializer_list<Variant> p_args) {
	std::vector<const Variant *> pointers;
	for (const Variant &arg : p_args) {
		pointers.push_back(&arg);
	}
	BuiltinCallResult result;
	Variant::call_static(p_type, StringName(p_method), pointers.data(), int(pointers.size()), result.value,
			result.error);
	return result;
}

inline Variant static_method(Variant::Type p_type, const char *p_method, std::initializer_list<Variant> p_args) {
	const BuiltinCallResult result = call_static_method(p_type, p_method, p_args);
	EXPECT_EQ(result.error.error, Callable::CallError::CALL_OK) << p_method;
	return result.value;
}

// The validated form, given arguments of the declared types, into a result made beforehand as a
// value of the return type (Nil for a method that may return anything).
inline Variant validated_method(Variant p_base, const char *p_method, std::initializer_list<Variant> p_args) {
	const StringName name(p_method);
	std::vector<const Variant *> pointers;
	for (const Variant &arg : p_args) {
		pointers.push_back(&arg);
	}
	Variant result;
	Callable::CallError error;
	Variant::construct(Variant::get_builtin_method_return_type(p_base.get_type(), name), result, nullptr, 0, error);
	Variant::get_validated_builtin_method(p_base.get_type(), name)(&p_base, pointers.data(), int(pointers.size()),
			&result);
	return result;
}

} // namespace builtin_misc_test
