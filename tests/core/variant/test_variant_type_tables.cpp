#include "core/string/string_name.h"
#include "core/variant/variant_op.h"
#include "core/variant/variant_setget.h"
#include "core/variant/variant_type_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> calls;

void record_operator_probe(const Variant &, const Variant &, Variant &r_ret, bool &r_valid) {
	r_ret = Variant(true);
	r_valid = true;
}

template <const char *NAME>
void note() {
	calls.push_back(NAME);
}

constexpr char register_methods[] = "register methods";
constexpr char unregister_methods[] = "unregister methods";
constexpr char register_constructors[] = "register constructors";
constexpr char register_destructors[] = "register destructors";
constexpr char register_utilities[] = "register utilities";
constexpr char unregister_utilities[] = "unregister utilities";

// Notes whether the operator tables were emptied before the first hook ran.
void register_methods_after_operators() {
	const bool operators_reset =
			Variant::get_operator_return_type(Variant::OP_XOR, Variant::RID, Variant::RID) == Variant::NIL;
	calls.push_back(operators_reset ? "operators registered" : "operators not registered");
	note<register_methods>();
}

// The member tables are filled between the built-in methods and the constructors, and emptied
// between the built-in methods and the utility functions.
bool members_registered() {
	return Variant::has_member(Variant::VECTOR2, StringName("x")) && Variant::has_indexing(Variant::STRING) &&
			Variant::is_keyed(Variant::DICTIONARY);
}

void register_constructors_after_members() {
	calls.push_back(members_registered() ? "members registered" : "members not registered");
	note<register_constructors>();
}

void unregister_utilities_after_members() {
	calls.push_back(Variant::has_member(Variant::VECTOR2, StringName("x")) ? "members kept" : "members emptied");
	note<unregister_utilities>();
}

TEST(VariantTypeTables, RegistrationRunsInItsFixedOrder) {
	VariantTypeTableHooks &hooks = variant_type_table_hooks();
	const VariantTypeTableHooks saved = hooks;
	hooks.register_builtin_methods = register_methods_after_operators;
	hooks.unregister_builtin_methods = note<unregister_methods>;
	hooks.register_constructors = register_constructors_after_members;
	hooks.register_destructors = note<register_destructors>;
	hooks.register_utility_functions = note<register_utilities>;
	hooks.unregister_utility_functions = unregister_utilities_after_members;
	unregister_members();

	// A stray entry that the operator registration must clear first.
	register_operator_evaluator(Variant::OP_XOR, Variant::RID, Variant::RID, Variant::BOOL, record_operator_probe,
			nullptr, nullptr);
	calls.clear();
	register_variant_type_tables();
	EXPECT_EQ(calls, (std::vector<std::string>{ "operators registered", register_methods, "members registered",
							 register_constructors, register_destructors, register_utilities }));

	calls.clear();
	unregister_variant_type_tables();
	EXPECT_EQ(calls, (std::vector<std::string>{ unregister_methods, "members emptied", unregister_utilities }));

	hooks = saved;
}

TEST(VariantTypeTables, UnsetRoutinesAreSkipped) {
	VariantTypeTableHooks &hooks = variant_type_table_hooks();
	const VariantTypeTableHooks saved = hooks;
	hooks = VariantTypeTableHooks();
	register_operator_evaluator(Variant::OP_XOR, Variant::RID, Variant::RID, Variant::BOOL, record_operator_probe,
			nullptr, nullptr);
	register_variant_type_tables();
	EXPECT_EQ(Variant::get_operator_return_type(Variant::OP_XOR, Variant::RID, Variant::RID), Variant::NIL);
	unregister_variant_type_tables();
	hooks = saved;
}

} // namespace
