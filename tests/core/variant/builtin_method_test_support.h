#pragma once

#include "core/string/string_name.h"
#include "core/variant/variant.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

// The test main registers the methods before any test runs, as start-up does.

struct BuiltinCallResult {
	Variant value;
	Callable::CallError error;
};

// A general call by name on a value, the result starting as the given sentinel.
inline BuiltinCallResult call_method(Variant p_base, const char *p_method, std::initializer_list<Variant> p_args,
		const Variant &p_initial = Variant()) {
	std::vector<const Variant *> pointers;
	for (const Variant &arg : p_args) {
		pointers.push_back(&arg);
	}
	BuiltinCallResult result;
	result.value = p_initial;
	result.error.argument = -7;
	result.error.expected = -7;
	p_base.callp(StringName(p_method), pointers.data(), int(pointers.size()), result.value, result.error);
	return result;
}

// The value of a call that must succeed.
inline Variant method(const Variant &p_base, const char *p_method, std::initializer_list<Variant> p_args = {}) {
	const BuiltinCallResult result = call_method(p_base, p_method, p_args);
	EXPECT_EQ(result.error.error, Callable::CallError::CALL_OK) << p_method;
	return result.value;
}

inline bool same_variant(const Variant &p_a, const Variant &p_b) {
	return p_a.get_type() == p_b.get_type() && p_a.hash_compare(p_b);
}
