#include "core/variant/callable_bind.h"

#include "core/string/ustring.h"
#include "core/variant/call_argument_pointers.h"

#include <algorithm>

// Bind.

CallableCustomBind::CallableCustomBind(const Callable &p_callable, const Vector<Variant> &p_binds) :
		callable(p_callable), binds(p_binds) {}

bool CallableCustomBind::_equal_func(const CallableCustom *p_a, const CallableCustom *p_b) {
	const CallableCustomBind *a = static_cast<const CallableCustomBind *>(p_a);
	const CallableCustomBind *b = static_cast<const CallableCustomBind *>(p_b);
	return a->callable == b->callable && a->binds.size() == b->binds.size();
}

bool CallableCustomBind::_less_func(const CallableCustom *p_a, const CallableCustom *p_b) {
	const CallableCustomBind *a = static_cast<const CallableCustomBind *>(p_a);
	const CallableCustomBind *b = static_cast<const CallableCustomBind *>(p_b);
	if (a->callable < b->callable) {
		return true;
	}
	if (b->callable < a->callable) {
		return false;
	}
	return a->binds.size() < b->binds.size();
}

uint32_t CallableCustomBind::hash() const {
	return callable.hash();
}

String CallableCustomBind::get_as_text() const {
	return callable;
}

bool CallableCustomBind::is_valid() const {
	return callable.is_valid();
}

StringName CallableCustomBind::get_method() const {
	return callable.get_method();
}

ObjectID CallableCustomBind::get_object() const {
	return callable.get_object_id();
}

// Fills `r_pointers` with the call's arguments followed by the bound values; returns the count.
static int gather_bound_call(const Variant **p_arguments, int p_argcount, const Vector<Variant> &p_binds,
		CallArgumentPointers &r_pointers) {
	const int argcount = std::max(p_argcount, 0);
	for (int i = 0; i < argcount; i++) {
		r_pointers[i] = p_arguments[i];
	}
	const Variant *bound = p_binds.ptr();
	for (int64_t i = 0; i < p_binds.size(); i++) {
		r_pointers[argcount + i] = &bound[i];
	}
	return int(argcount + p_binds.size());
}

void CallableCustomBind::call(const Variant **p_arguments, int p_argcount, Variant &r_return_value,
		Callable::CallError &r_call_error) const {
	CallArgumentPointers pointers(int64_t(std::max(p_argcount, 0)) + binds.size());
	const int count = gather_bound_call(p_arguments, p_argcount, binds, pointers);
	callable.callp(pointers.ptr(), count, r_return_value, r_call_error);
}

Error CallableCustomBind::rpc(int p_peer_id, const Variant **p_arguments, int p_argcount,
		Callable::CallError &r_call_error) const {
	CallArgumentPointers pointers(int64_t(std::max(p_argcount, 0)) + binds.size());
	const int count = gather_bound_call(p_arguments, p_argcount, binds, pointers);
	return callable.rpcp(p_peer_id, pointers.ptr(), count, r_call_error);
}

const Callable *CallableCustomBind::get_base_comparator() const {
	return callable.get_base_comparator();
}

int CallableCustomBind::get_argument_count(bool &r_is_valid) const {
	const int count = callable.get_argument_count(&r_is_valid);
	if (!r_is_valid) {
		return 0;
	}
	return count - int(binds.size());
}

int CallableCustomBind::get_bound_arguments_count() const {
	const int added = std::max(0, int(binds.size()) - callable.get_unbound_arguments_count());
	return callable.get_bound_arguments_count() + added;
}

void CallableCustomBind::get_bound_arguments(Vector<Variant> &r_arguments) const {
	Vector<Variant> inner_binds;
	callable.get_bound_arguments_ref(inner_binds);
	const int inner_unbinds = callable.get_unbound_arguments_count();
	if (inner_binds.is_empty() && inner_unbinds == 0) {
		r_arguments = binds;
		return;
	}
	// The target drops the trailing values that the unbinds further in take away.
	const int added = std::max(0, int(binds.size()) - inner_unbinds);
	if (added == 0) {
		r_arguments = inner_binds;
		return;
	}
	r_arguments.resize(added + inner_binds.size());
	Variant *write = r_arguments.ptrw();
	for (int i = 0; i < added; i++) {
		write[i] = binds[i];
	}
	for (int64_t i = 0; i < inner_binds.size(); i++) {
		write[added + i] = inner_binds[i];
	}
}

int CallableCustomBind::get_unbound_arguments_count() const {
	return std::max(0, callable.get_unbound_arguments_count() - int(binds.size()));
}

// Unbind.

CallableCustomUnbind::CallableCustomUnbind(const Callable &p_callable, int p_argcount) :
		callable(p_callable), argcount(p_argcount) {}

bool CallableCustomUnbind::_equal_func(const CallableCustom *p_a, const CallableCustom *p_b) {
	const CallableCustomUnbind *a = static_cast<const CallableCustomUnbind *>(p_a);
	const CallableCustomUnbind *b = static_cast<const CallableCustomUnbind *>(p_b);
	return a->callable == b->callable && a->argcount == b->argcount;
}

bool CallableCustomUnbind::_less_func(const CallableCustom *p_a, const CallableCustom *p_b) {
	const CallableCustomUnbind *a = static_cast<const CallableCustomUnbind *>(p_a);
	const CallableCustomUnbind *b = static_cast<const CallableCustomUnbind *>(p_b);
	if (a->callable < b->callable) {
		return true;
	}
	if (b->callable < a->callable) {
		return false;
	}
	return a->argcount < b->argcount;
}

uint32_t CallableCustomUnbind::hash() const {
	return callable.hash();
}

String CallableCustomUnbind::get_as_text() const {
	return callable;
}

bool CallableCustomUnbind::is_valid() const {
	return callable.is_valid();
}

StringName CallableCustomUnbind::get_method() const {
	return callable.get_method();
}

ObjectID CallableCustomUnbind::get_object() const {
	return callable.get_object_id();
}

void CallableCustomUnbind::call(const Variant **p_arguments, int p_argcount, Variant &r_return_value,
		Callable::CallError &r_call_error) const {
	if (p_argcount < argcount) {
		r_call_error.error = Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS;
		r_call_error.expected = argcount;
		return;
	}
	callable.callp(p_arguments, p_argcount - argcount, r_return_value, r_call_error);
}

Error CallableCustomUnbind::rpc(int p_peer_id, const Variant **p_arguments, int p_argcount,
		Callable::CallError &r_call_error) const {
	if (p_argcount < argcount) {
		r_call_error.error = Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS;
		r_call_error.expected = argcount;
		return ERR_UNCONFIGURED;
	}
	return callable.rpcp(p_peer_id, p_arguments, p_argcount - argcount, r_call_error);
}

const Callable *CallableCustomUnbind::get_base_comparator() const {
	return callable.get_base_comparator();
}

int CallableCustomUnbind::get_argument_count(bool &r_is_valid) const {
	const int count = callable.get_argument_count(&r_is_valid);
	if (!r_is_valid) {
		return 0;
	}
	return count + argcount;
}

int CallableCustomUnbind::get_bound_arguments_count() const {
	return callable.get_bound_arguments_count();
}

void CallableCustomUnbind::get_bound_arguments(Vector<Variant> &r_arguments) const {
	callable.get_bound_arguments_ref(r_arguments);
}

int CallableCustomUnbind::get_unbound_arguments_count() const {
	return callable.get_unbound_arguments_count() + argcount;
}
