#pragma once

// Calling the math types' built-in methods in tests: the record of a method, bit-exact comparison of
// results, and a table runner that checks the general call against the validated one.

#include "core/math/color.h"
#include "core/math/plane.h"
#include "core/math/quaternion.h"
#include "core/math/rect2.h"
#include "core/math/vector2.h"
#include "core/math/vector3.h"
#include "core/math/vector4.h"
#include "core/string/narrow_string.h"
#include "core/templates/list.h"
#include "core/variant/variant_call.h"
#include "core/variant/variant_call_tables.h"
#include "tests/core/variant/builtin_method_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace builtin_math_test {

inline std::vector<std::string> listed_names(Variant::Type p_type) {
	List<StringName> names;
	Variant::get_builtin_method_list(p_type, &names);
	std::vector<std::string> result;
	for (const List<StringName>::Element *E = names.front(); E != nullptr; E = E->next()) {
		result.push_back(String(E->get()).to_utf8_bytes().get_data());
	}
	return result;
}

inline const BuiltinMethodInfo &record(Variant::Type p_type, const char *p_name) {
	const BuiltinMethodInfo *method = find_builtin_method(p_type, StringName(p_name));
	EXPECT_NE(method, nullptr) << p_name;
	static const BuiltinMethodInfo none;
	return method != nullptr ? *method : none;
}

// Equal bits as far as a script can tell: NaN matches NaN, and the sign of a zero counts.
inline bool same_real(double p_a, double p_b) {
	if (std::isnan(p_a) || std::isnan(p_b)) {
		return std::isnan(p_a) && std::isnan(p_b);
	}
	return p_a == p_b && std::signbit(p_a) == std::signbit(p_b);
}

template <class T>
bool same_components(const T &p_a, const T &p_b, int p_count) {
	for (int i = 0; i < p_count; i++) {
		if (!same_real(p_a[i], p_b[i])) {
			return false;
		}
	}
	return true;
}

inline bool identical(const Variant &p_a, const Variant &p_b) {
	if (p_a.get_type() != p_b.get_type()) {
		return false;
	}
	switch (p_a.get_type()) {
		case Variant::FLOAT:
			return same_real(double(p_a), double(p_b));
		case Variant::VECTOR2: {
			const Vector2 a = p_a;
			const Vector2 b = p_b;
			return same_real(a.x, b.x) && same_real(a.y, b.y);
		}
		case Variant::VECTOR3: {
			const Vector3 a = p_a;
			const Vector3 b = p_b;
			return same_real(a.x, b.x) && same_real(a.y, b.y) && same_real(a.z, b.z);
		}
		case Variant::VECTOR4:
			return same_components(Vector4(p_a), Vector4(p_b), 4);
		case Variant::QUATERNION:
			return same_components(Quaternion(p_a), Quaternion(p_b), 4);
		case Variant::COLOR:
			return same_components(Color(p_a), Color(p_b), 4);
		case Variant::PLANE: {
			const Plane a = p_a;
			const Plane b = p_b;
			return same_components(a.normal, b.normal, 3) && same_real(a.d, b.d);
		}
		case Variant::RECT2: {
			const Rect2 a = p_a;
			const Rect2 b = p_b;
			return same_components(a.position, b.position, 2) && same_components(a.size, b.size, 2);
		}
		default:
			return same_variant(p_a, p_b);
	}
}

inline std::string text_of(const Variant &p_value) {
	return String(p_value).to_utf8_bytes().get_data();
}

struct MethodCase {
	Variant base;
	const char *name;
	std::vector<Variant> args;
	Variant expected;
	const char *why;
};

inline BuiltinCallResult call_with(const Variant &p_base, const char *p_name, const std::vector<Variant> &p_args) {
	std::vector<const Variant *> pointers;
	for (const Variant &arg : p_args) {
		pointers.push_back(&arg);
	}
	BuiltinCallResult result;
	Variant base = p_base;
	base.callp(StringName(p_name), pointers.data(), int(pointers.size()), result.value, result.error);
	return result;
}

// An argument converted to the declared type, as a compiler hands it to the validated call.
inline Variant as_declared(Variant::Type p_type, const Variant &p_value) {
	switch (p_type) {
		case Variant::FLOAT:
			return double(p_value);
		case Variant::VECTOR2:
			return Vector2(p_value);
		case Variant::VECTOR3:
			return Vector3(p_value);
		case Variant::INT:
			return int64_t(p_value);
		case Variant::BOOL:
			return bool(p_value);
		default:
			return p_value;
	}
}

// Each case through the general call, and through the validated call with arguments already of the
// declared types, which must give the same bits.
inline void expect_cases(const std::vector<MethodCase> &p_cases) {
	for (const MethodCase &c : p_cases) {
		const BuiltinCallResult result = call_with(c.base, c.name, c.args);
		EXPECT_EQ(result.error.error, Callable::CallError::CALL_OK) << c.why;
		EXPECT_TRUE(identical(result.value, c.expected))
				<< c.why << ": " << c.name << " gave " << text_of(result.value) << ", expected " << text_of(c.expected);

		const BuiltinMethodInfo &method = record(c.base.get_type(), c.name);
		std::vector<Variant> typed;
		// The validated form always receives every parameter: missing ones from the defaults.
		for (int32_t i = 0; i < method.argument_count; i++) {
			const Variant &arg = size_t(i) < c.args.size()
					? c.args[i]
					: method.default_arguments[i - method.argument_count + method.default_arguments.size()];
			typed.push_back(as_declared(method.get_argument_type(i), arg));
		}
		std::vector<const Variant *> pointers;
		for (const Variant &arg : typed) {
			pointers.push_back(&arg);
		}
		Variant base = c.base;
		Variant validated;
		Callable::CallError error;
		Variant::construct(c.expected.get_type(), validated, nullptr, 0, error);
		method.validated_call(&base, pointers.data(), int(pointers.size()), &validated);
		EXPECT_TRUE(identical(validated, c.expected))
				<< c.why << ": validated " << c.name << " gave " << text_of(validated);
	}
}

constexpr float INF = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

} // namespace builtin_math_test
