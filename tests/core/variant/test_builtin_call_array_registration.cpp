// Registering into Array's method table beside its methods (duplicates and older forms), and the
// release of every table at exit. Runs in its own process: it changes and then drops the shared
// tables.

#include "core/templates/list.h"
#include "core/variant/array.h"
#include "core/variant/variant_call.h"
#include "core/variant/variant_call_entries.h"
#include "core/variant/variant_call_tables.h"
#include "tests/core/variant/builtin_method_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

namespace {

int64_t older_slice(const Array &p_base, int32_t p_begin) {
	return p_base.size() - p_begin;
}

Array oldest_slice(const Array &p_base, int32_t p_begin, int32_t p_end) {
	return p_base.slice(p_begin, p_end);
}

int count_listed(const char *p_name) {
	List<StringName> names;
	Variant::get_builtin_method_list(Variant::ARRAY, &names);
	int count = 0;
	for (const List<StringName>::Element *E = names.front(); E != nullptr; E = E->next()) {
		count += E->get() == StringName(p_name) ? 1 : 0;
	}
	return count;
}

} // namespace

TEST(IsolatedBuiltinArrayRegistration, OlderFormsAreReachedByHashOnly) {
	const int method_count = Variant::get_builtin_method_count(Variant::ARRAY);
	ErrorCapture errors;

	// Before its current form: refused, nothing added.
	register_builtin_compat_method(BuiltinMethodEntries<Array, older_slice>::binding(Variant::ARRAY, "sliced", true),
			builtin_argument_names(), Vector<Variant>());
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"!builtin_method_info[T::get_base_type()].has(name)\" is true.");
	EXPECT_EQ(errors.last().function, "register_builtin_compat_method");
	EXPECT_FALSE(Variant::has_builtin_method(Variant::ARRAY, "sliced"));
	EXPECT_TRUE(Variant::get_builtin_method_compatibility_hashes(Variant::ARRAY, "sliced").is_empty());

	// After it: kept in order, never listed, and calls by name still reach the current form.
	const BuiltinMethodBinding older = BuiltinMethodEntries<Array, older_slice>::binding(Variant::ARRAY, "slice", true);
	const BuiltinMethodBinding oldest = BuiltinMethodEntries<Array, oldest_slice>::binding(Variant::ARRAY, "slice", true);
	register_builtin_compat_method(older, builtin_argument_names(), Vector<Variant>());
	register_builtin_compat_method(oldest, builtin_argument_names(), Vector<Variant>{ Variant(int64_t(2)) });
	EXPECT_EQ(errors.count(), 1u);
	EXPECT_EQ(Variant::get_builtin_method_count(Variant::ARRAY), method_count);
	EXPECT_EQ(count_listed("slice"), 1);
	const Variant sliced = method(Array{ Variant(1), Variant(2), Variant(3) }, "slice", { 1 });
	ASSERT_EQ(sliced.get_type(), Variant::ARRAY);
	EXPECT_EQ(Array(sliced).size(), 2);

	const Vector<uint32_t> hashes = Variant::get_builtin_method_compatibility_hashes(Variant::ARRAY, "slice");
	ASSERT_EQ(hashes.size(), 2);
	EXPECT_EQ(hashes[0], builtin_method_hash(older.info));
	EXPECT_EQ(hashes[1], builtin_method_hash(oldest.info));
	EXPECT_EQ(Variant::get_ptr_builtin_method_with_compatibility(Variant::ARRAY, "slice", hashes[1]), oldest.info.ptrcall);
	EXPECT_EQ(Variant::get_ptr_builtin_method_with_compatibility(Variant::ARRAY, "slice",
					  Variant::get_builtin_method_hash(Variant::ARRAY, "slice")),
			Variant::get_ptr_builtin_method(Variant::ARRAY, "slice"));

	// A second registration of a current name: refused, the first record stays listed once.
	const uint32_t size_hash = Variant::get_builtin_method_hash(Variant::ARRAY, "size");
	register_builtin_method(older, builtin_argument_names(), Vector<Variant>());
	register_builtin_method(BuiltinMethodEntries<Array, older_slice>::binding(Variant::ARRAY, "size", true),
			builtin_argument_names(), Vector<Variant>());
	EXPECT_EQ(errors.count(), 3u);
	EXPECT_EQ(errors.last().error, "Condition \"builtin_method_info[T::get_base_type()].has(name)\" is true.");
	EXPECT_EQ(errors.last().function, "register_builtin_method");
	EXPECT_EQ(Variant::get_builtin_method_hash(Variant::ARRAY, "size"), size_hash);
	EXPECT_EQ(count_listed("size"), 1);
}

TEST(IsolatedBuiltinArrayRegistration, ReleaseGivesBackEveryTableAndRegistrationCanRunAgain) {
	register_builtin_compat_method(BuiltinMethodEntries<Array, older_slice>::binding(Variant::ARRAY, "slice", true),
			builtin_argument_names(), Vector<Variant>());
	ASSERT_GT(builtin_method_tables().builtin_method_info[Variant::ARRAY].get_capacity(), 16u);

	ErrorCapture errors;
	unregister_variant_methods();
	const BuiltinMethodTables &tables = builtin_method_tables();
	for (int type = 0; type < Variant::VARIANT_MAX; type++) {
		SCOPED_TRACE(type);
		EXPECT_EQ(tables.builtin_method_info[type].size(), 0u);
		EXPECT_EQ(tables.builtin_method_info[type].get_capacity(), 16u);
		EXPECT_EQ(tables.builtin_compat_method_info[type].size(), 0u);
		EXPECT_EQ(tables.builtin_compat_method_info[type].get_capacity(), 16u);
		EXPECT_EQ(tables.builtin_method_names[type].size(), 0);
	}
	EXPECT_FALSE(Variant::has_builtin_method(Variant::ARRAY, "size"));

	// The engine registers once per run; a second run of start-up after a release finds clean tables.
	register_variant_methods();
	EXPECT_TRUE(errors.empty());
	EXPECT_TRUE(Variant::get_builtin_method_compatibility_hashes(Variant::ARRAY, "slice").is_empty());
	EXPECT_TRUE(same_variant(method(Array{ Variant(1) }, "size"), Variant(int64_t(1))));
}
