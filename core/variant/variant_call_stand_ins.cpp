// Stand-in: the few built-in methods of other groups that calls on values and value-bound callables
// need before their own registrations exist (Array's size and push_back, String's static num). Each
// group that registers the real method removes its stand-in here.

#include "core/string/ustring.h"
#include "core/variant/array.h"
#include "core/variant/variant_call_entries.h"
#include "core/variant/variant_call_tables.h"

namespace {

int64_t array_size(const Array &p_base) {
	return p_base.size();
}

// Arrays share their elements, so the base value sees the new one.
void array_push_back(const Array &p_base, const Variant &p_value) {
	Array array = p_base;
	array.push_back(p_value);
}

// String.num(number, decimals = -1), static: no base value.
void string_num_call(Variant *, const Variant **p_args, int p_argcount, Variant &r_ret, const Vector<Variant> &p_defaults,
		Callable::CallError &r_error) {
	if (p_argcount < 1) {
		r_error.error = Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS;
		r_error.expected = 2;
		return;
	}
	r_error.error = Callable::CallError::CALL_OK;
	const Variant &decimals = p_argcount > 1 ? *p_args[1] : p_defaults[0];
	r_ret = String::num(double(*p_args[0]), int32_t(decimals));
}

void string_num_validated(Variant *, const Variant **p_args, int, Variant *r_ret) {
	*r_ret = String::num(double(*p_args[0]), int32_t(*p_args[1]));
}

void string_num_ptr(void *, const void **p_args, void *r_ret, int) {
	*static_cast<String *>(r_ret) = String::num(*static_cast<const double *>(p_args[0]),
			int32_t(*static_cast<const int64_t *>(p_args[1])));
}

} // namespace

void register_builtin_method_stand_ins() {
	register_builtin_method(BuiltinMethodEntries<Array, array_size>::binding(Variant::ARRAY, "size", true),
			Vector<String>(), Vector<Variant>());
	register_builtin_method(BuiltinMethodEntries<Array, array_push_back>::binding(Variant::ARRAY, "push_back", false),
			Vector<String>(), Vector<Variant>());

	BuiltinMethodBinding num;
	num.base_type = Variant::STRING;
	num.name = "num";
	num.info.call = &string_num_call;
	num.info.validated_call = &string_num_validated;
	num.info.ptrcall = &string_num_ptr;
	num.info.is_static = true;
	num.info.has_return_type = true;
	num.info.return_type = Variant::STRING;
	num.info.argument_count = 2;
	num.info.get_argument_type = &declared_argument_type<double, int32_t>;
	register_builtin_method(num, Vector<String>(), Vector<Variant>{ Variant(-1) });
}
