#pragma once

// Tables of String method calls, each run on a String base and on a StringName base with the same
// text: both must give the same value, of the same type.

#include "core/string/narrow_string.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/variant/variant.h"
#include "tests/core/variant/builtin_method_test_support.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

struct StringMethodCase {
	const char32_t *base;
	const char *name;
	std::vector<Variant> args;
	Variant expected;
};

inline std::string utf8_of(const Variant &p_value) {
	return String(p_value).to_utf8_bytes().get_data();
}

// The general call of `p_name` on `p_base` with `p_args`.
inline Variant call_string_method(const Variant &p_base, const char *p_name, const std::vector<Variant> &p_args) {
	std::vector<const Variant *> pointers;
	for (const Variant &arg : p_args) {
		pointers.push_back(&arg);
	}
	Variant result;
	Callable::CallError error;
	Variant(p_base).callp(StringName(p_name), pointers.data(), int(pointers.size()), result, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK) << p_name;
	return result;
}

inline void expect_string_cases(const std::vector<StringMethodCase> &p_cases) {
	for (const StringMethodCase &c : p_cases) {
		const String text = String(c.base);
		for (const Variant &base : { Variant(text), Variant(StringName(text)) }) {
			const Variant result = call_string_method(base, c.name, c.args);
			EXPECT_TRUE(same_variant(result, c.expected))
					<< "'" << text.to_utf8_bytes().get_data() << "'." << c.name << " on type " << base.get_type()
					<< ": got '" << utf8_of(result) << "' (type " << result.get_type() << "), expected '"
					<< utf8_of(c.expected) << "'";
		}
	}
}

inline Variant texts(std::initializer_list<const char32_t *> p_texts) {
	PackedStringArray array;
	for (const char32_t *text : p_texts) {
		array.push_back(String(text));
	}
	return array;
}

inline Variant floats(std::initializer_list<double> p_values) {
	PackedFloat64Array array;
	for (const double value : p_values) {
		array.push_back(value);
	}
	return array;
}

inline Variant bytes(std::initializer_list<uint8_t> p_values) {
	PackedByteArray array;
	for (const uint8_t value : p_values) {
		array.push_back(value);
	}
	return array;
}

inline Variant text(const char32_t *p_text) {
	return String(p_text);
}
