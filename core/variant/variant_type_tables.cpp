#include "core/variant/variant_type_tables.h"

#include "core/variant/variant_call.h"
#include "core/variant/variant_construct.h"
#include "core/variant/variant_destruct.h"
#include "core/variant/variant_op.h"
#include "core/variant/variant_setget.h"
#include "core/variant/variant_utility.h"

void register_variant_type_tables() {
	register_variant_operators();
	register_variant_methods();
	register_variant_setters_getters();
	register_variant_constructors();
	register_variant_destructors();
	register_utility_functions();
}

void unregister_variant_type_tables() {
	unregister_variant_operators();
	unregister_variant_methods();
	unregister_variant_setters_getters();
	// The constructor lists stay filled until exit: values built during shut-down still use them.
	unregister_variant_destructors();
	unregister_utility_functions();
}
