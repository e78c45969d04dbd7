#include "core/variant/variant_type_tables.h"

#include "core/variant/variant_op.h"
#include "core/variant/variant_setget.h"

VariantTypeTableHooks &variant_type_table_hooks() {
	static VariantTypeTableHooks hooks;
	return hooks;
}

namespace {

void run_hook(void (*p_routine)()) {
	if (p_routine != nullptr) {
		p_routine();
	}
}

} // namespace

void register_variant_type_tables() {
	const VariantTypeTableHooks &hooks = variant_type_table_hooks();
	register_variant_operators();
	run_hook(hooks.register_builtin_methods);
	register_variant_setters_getters();
	run_hook(hooks.register_constructors);
	run_hook(hooks.register_destructors);
	run_hook(hooks.register_utility_functions);
}

void unregister_variant_type_tables() {
	const VariantTypeTableHooks &hooks = variant_type_table_hooks();
	unregister_variant_operators();
	run_hook(hooks.unregister_builtin_methods);
	unregister_variant_setters_getters();
	// The destructor tables need no clean-up.
	run_hook(hooks.unregister_utility_functions);
}
