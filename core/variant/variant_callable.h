#pragma once

#include "core/variant/callable.h"
#include "core/variant/variant.h"

// A built-in method of a value, as a callable: each call runs the method on a fresh copy of the
// value, so methods that modify their receiver leave the stored value as it was (shared contents of
// arrays and dictionaries still see the change). Its hash is computed once.
class VariantCallable : public CallableCustom {
	Variant variant;
	StringName method;
	uint32_t h = 0;

	static bool _equal_func(const CallableCustom *p_a, const CallableCustom *p_b);
	static bool _less_func(const CallableCustom *p_a, const CallableCustom *p_b);

public:
	VariantCallable(const Variant &p_variant, const StringName &p_method);

	uint32_t hash() const override { return h; }
	// "Type::method".
	String get_as_text() const override;
	CompareEqualFunc get_equal_comparator() const override { return &_equal_func; }
	CompareLessFunc get_less_comparator() const override { return &_less_func; }
	// Whether the value's type has the method.
	bool is_valid() const override;
	StringName get_method() const override { return method; }
	ObjectID get_object() const override { return ObjectID(); }
	void call(const Variant **p_arguments, int p_argcount, Variant &r_return_value,
			Callable::CallError &r_call_error) const override;
	int get_argument_count(bool &r_is_valid) const override;
};
