#include "core/variant/variant.h"
#include "core/variant/variant_construct.h"
#include "core/variant/variant_op.h"
#include "core/variant/variant_type_tables.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

namespace {

void probe_operator(const Variant &, const Variant &, Variant &r_ret, bool &r_valid) {
	r_ret = Variant(true);
	r_valid = true;
}

// How many entries each table holds, read through the public queries.
struct TypeTableCounts {
	Variant::Type xor_return = Variant::NIL;
	int32_t string_methods = 0;
	int32_t vector2_members = 0;
	bool string_indexing = false;
	bool dictionary_keyed = false;
	int32_t vector3_constructors = 0;
	bool array_destructor = false;
	int32_t utility_functions = 0;

	static TypeTableCounts read() {
		TypeTableCounts counts;
		counts.xor_return = Variant::get_operator_return_type(Variant::OP_XOR, Variant::BOOL, Variant::BOOL);
		counts.string_methods = Variant::get_builtin_method_count(Variant::STRING);
		counts.vector2_members = Variant::get_member_count(Variant::VECTOR2);
		counts.string_indexing = Variant::has_indexing(Variant::STRING);
		counts.dictionary_keyed = Variant::is_keyed(Variant::DICTIONARY);
		counts.vector3_constructors = Variant::get_constructor_count(Variant::VECTOR3);
		counts.array_destructor = Variant::has_destructor(Variant::ARRAY);
		counts.utility_functions = Variant::get_utility_function_count();
		return counts;
	}
};

// The test main registers the tables as start-up does; the one routine fills every one of them.
TEST(VariantTypeTables, StartUpFillsEveryTable) {
	const TypeTableCounts counts = TypeTableCounts::read();
	EXPECT_EQ(counts.xor_return, Variant::BOOL);
	EXPECT_GT(counts.string_methods, 100);
	EXPECT_EQ(counts.vector2_members, 2);
	EXPECT_TRUE(counts.string_indexing);
	EXPECT_TRUE(counts.dictionary_keyed);
	EXPECT_GT(counts.vector3_constructors, 2);
	EXPECT_TRUE(counts.array_destructor);
	EXPECT_GT(counts.utility_functions, 100);
	EXPECT_TRUE(Variant::has_builtin_method(Variant::DICTIONARY, StringName("sort")));
	EXPECT_TRUE(Variant::has_utility_function(StringName("clamp")));
}

// Shut-down empties what must not outlive the name table, keeps the operators and constructors, and a second
// registration after it restores exactly what start-up made, with no report of a name seen twice.
TEST(VariantTypeTables, ShutDownThenRegistrationRestoresTheTables) {
	const TypeTableCounts before = TypeTableCounts::read();
	ErrorCapture errors;

	unregister_variant_type_tables();
	const TypeTableCounts emptied = TypeTableCounts::read();
	// The operator tables hold no names and stay until exit.
	EXPECT_EQ(emptied.xor_return, Variant::BOOL);
	EXPECT_EQ(emptied.string_methods, 0);
	EXPECT_EQ(emptied.vector2_members, 0);
	EXPECT_EQ(emptied.utility_functions, 0);
	EXPECT_EQ(emptied.vector3_constructors, before.vector3_constructors);
	EXPECT_TRUE(emptied.array_destructor);

	// A stray operator entry that registration must clear before filling the table.
	register_operator_evaluator(Variant::OP_XOR, Variant::RID, Variant::RID, Variant::BOOL, probe_operator, nullptr,
			nullptr);
	// The constructor lists were kept, so the one routine is run against empty lists as start-up does.
	unregister_variant_constructors();
	register_variant_type_tables();
	const TypeTableCounts after = TypeTableCounts::read();
	EXPECT_EQ(after.xor_return, before.xor_return);
	EXPECT_EQ(after.string_methods, before.string_methods);
	EXPECT_EQ(after.vector2_members, before.vector2_members);
	EXPECT_EQ(after.vector3_constructors, before.vector3_constructors);
	EXPECT_EQ(after.utility_functions, before.utility_functions);
	EXPECT_EQ(Variant::get_operator_return_type(Variant::OP_XOR, Variant::RID, Variant::RID), Variant::NIL);
	EXPECT_TRUE(errors.empty());
}

} // namespace
