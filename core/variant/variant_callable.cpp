#include "core/variant/variant_callable.h"

#include "core/string/vformat.h"
#include "core/templates/hashfuncs.h"

VariantCallable::VariantCallable(const Variant &p_variant, const StringName &p_method) :
		variant(p_variant), method(p_method) {
	h = variant.hash();
	h = hash_murmur3_one_32(Variant::get_builtin_method_hash(variant.get_type(), method), h);
	h = hash_murmur3_one_32(0, h);
}

// Equal hashes alone would make values that merely collide equal; the method and the value decide.
bool VariantCallable::_equal_func(const CallableCustom *p_a, const CallableCustom *p_b) {
	const VariantCallable *a = static_cast<const VariantCallable *>(p_a);
	const VariantCallable *b = static_cast<const VariantCallable *>(p_b);
	return a->h == b->h && a->method == b->method && a->variant.hash_compare(b->variant);
}

// By hash first; colliding hashes by method name record, then by value.
bool VariantCallable::_less_func(const CallableCustom *p_a, const CallableCustom *p_b) {
	const VariantCallable *a = static_cast<const VariantCallable *>(p_a);
	const VariantCallable *b = static_cast<const VariantCallable *>(p_b);
	if (a->h != b->h) {
		return a->h < b->h;
	}
	if (a->method != b->method) {
		return a->method < b->method;
	}
	if (a->variant.hash_compare(b->variant)) {
		return false;
	}
	return a->variant < b->variant;
}

String VariantCallable::get_as_text() const {
	return vformat("%s::%s", Variant::get_type_name(variant.get_type()), method);
}

bool VariantCallable::is_valid() const {
	return Variant::has_builtin_method(variant.get_type(), method);
}

void VariantCallable::call(const Variant **p_arguments, int p_argcount, Variant &r_return_value,
		Callable::CallError &r_call_error) const {
	Variant receiver = variant;
	receiver.callp(method, p_arguments, p_argcount, r_return_value, r_call_error);
}

int VariantCallable::get_argument_count(bool &r_is_valid) const {
	if (!is_valid()) {
		r_is_valid = false;
		return 0;
	}
	r_is_valid = true;
	return Variant::get_builtin_method_argument_count(variant.get_type(), method);
}
