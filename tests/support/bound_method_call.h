#pragma once

#include "core/object/class_db.h"
#include "core/object/method_bind.h"
#include "core/variant/variant.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

// Calls a bound method of a registered class as a script would; the call itself must succeed.
inline Variant call_bound(Object *p_object, const char *p_class, const char *p_method,
		std::initializer_list<Variant> p_args) {
	MethodBind *bind = ClassDB::get_method(p_class, p_method);
	EXPECT_NE(bind, nullptr) << p_class << "." << p_method;
	if (bind == nullptr) {
		return Variant();
	}
	std::vector<const Variant *> pointers;
	for (const Variant &arg : p_args) {
		pointers.push_back(&arg);
	}
	Callable::CallError error;
	const Variant result = bind->call(p_object, pointers.data(), int(pointers.size()), error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK) << p_class << "." << p_method;
	return result;
}
