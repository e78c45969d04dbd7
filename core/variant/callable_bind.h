#pragma once

#include "core/templates/vector.h"
#include "core/variant/callable.h"
#include "core/variant/variant.h"

// A callable that appends fixed values to every call's arguments: bound with (b1, b2) and called
// with (a1), it calls its target with (a1, b1, b2). Its identity is its target's plus the number of
// bound values; the values themselves are not compared or hashed.
class CallableCustomBind : public CallableCustom {
	Callable callable; // The target.
	Vector<Variant> binds; // Appended in this order.

	static bool _equal_func(const CallableCustom *p_a, const CallableCustom *p_b);
	static bool _less_func(const CallableCustom *p_a, const CallableCustom *p_b);

public:
	CallableCustomBind(const Callable &p_callable, const Vector<Variant> &p_binds);

	uint32_t hash() const override;
	String get_as_text() const override;
	CompareEqualFunc get_equal_comparator() const override { return &_equal_func; }
	CompareLessFunc get_less_comparator() const override { return &_less_func; }
	bool is_valid() const override;
	StringName get_method() const override;
	ObjectID get_object() const override;
	void call(const Variant **p_arguments, int p_argcount, Variant &r_return_value,
			Callable::CallError &r_call_error) const override;
	Error rpc(int p_peer_id, const Variant **p_arguments, int p_argcount,
			Callable::CallError &r_call_error) const override;
	const Callable *get_base_comparator() const override;
	// The target's count less the bound values; may come out negative.
	int get_argument_count(bool &r_is_valid) const override;
	int get_bound_arguments_count() const override;
	// The bound values the target really receives once unbinds further in are applied.
	void get_bound_arguments(Vector<Variant> &r_arguments) const override;
	int get_unbound_arguments_count() const override;

	const Callable &get_callable() const { return callable; }
	const Vector<Variant> &get_binds() const { return binds; }
};

// A callable that drops the last `argcount` arguments of every call before calling its target.
class CallableCustomUnbind : public CallableCustom {
	Callable callable; // The target.
	int argcount; // At least 1.

	static bool _equal_func(const CallableCustom *p_a, const CallableCustom *p_b);
	static bool _less_func(const CallableCustom *p_a, const CallableCustom *p_b);

public:
	CallableCustomUnbind(const Callable &p_callable, int p_argcount);

	uint32_t hash() const override;
	String get_as_text() const override;
	CompareEqualFunc get_equal_comparator() const override { return &_equal_func; }
	CompareLessFunc get_less_comparator() const override { return &_less_func; }
	bool is_valid() const override;
	StringName get_method() const override;
	ObjectID get_object() const override;
	// Fewer than `argcount` arguments: CALL_ERROR_TOO_FEW_ARGUMENTS, nothing called.
	void call(const Variant **p_arguments, int p_argcount, Variant &r_return_value,
			Callable::CallError &r_call_error) const override;
	Error rpc(int p_peer_id, const Variant **p_arguments, int p_argcount,
			Callable::CallError &r_call_error) const override;
	const Callable *get_base_comparator() const override;
	int get_argument_count(bool &r_is_valid) const override;
	int get_bound_arguments_count() const override;
	void get_bound_arguments(Vector<Variant> &r_arguments) const override;
	int get_unbound_arguments_count() const override;

	const Callable &get_callable() const { return callable; }
	int get_unbinds() const { return argcount; }
};
