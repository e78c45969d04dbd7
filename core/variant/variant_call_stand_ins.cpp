// Stand-in: the few built-in methods of other groups that calls on values and value-bound callables
// need before their own registrations exist (Array's size and push_back). Each group that registers
// the real method removes its stand-in here.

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

} // namespace

void register_builtin_method_stand_ins() {
	register_builtin_method(BuiltinMethodEntries<Array, array_size>::binding(Variant::ARRAY, "size", true),
			Vector<String>(), Vector<Variant>());
	register_builtin_method(BuiltinMethodEntries<Array, array_push_back>::binding(Variant::ARRAY, "push_back", false),
			Vector<String>(), Vector<Variant>());
}
