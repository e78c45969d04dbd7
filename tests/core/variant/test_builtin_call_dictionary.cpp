#include "core/math/vector2.h"
#include "core/string/ustring.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"

#include "tests/core/variant/builtin_method_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using CallError = Callable::CallError;

Dictionary int_keyed() {
	Dictionary dictionary;
	dictionary.set_typed(uint32_t(Variant::INT), StringName(), Variant(), uint32_t(Variant::NIL), StringName(),
			Variant());
	return dictionary;
}

TEST(BuiltinCallDictionaryTest, MutatingMethodsChangeTheSharedContents) {
	Dictionary contents{ { "a", 1 }, { "b", 2 } };
	Variant first = contents;
	const Variant second = first;

	const BuiltinCallResult cleared = call_method(first, "clear", {}, Variant("sentinel"));
	EXPECT_EQ(cleared.error.error, CallError::CALL_OK);
	EXPECT_EQ(cleared.value.get_type(), Variant::NIL);
	EXPECT_EQ(method(second, "size"), Variant(0));
	EXPECT_TRUE(bool(method(second, "is_empty")));

	EXPECT_EQ(method(first, "set", { "k", 5 }), Variant(true));
	EXPECT_EQ(method(second, "get", { "k" }), Variant(5));
	EXPECT_EQ(method(first, "erase", { "k" }), Variant(true));
	EXPECT_EQ(method(first, "erase", { "k" }), Variant(false));

	method(first, "assign", { Dictionary{ { 3, "c" }, { 1, "a" } } });
	method(first, "sort");
	EXPECT_EQ(Array(method(second, "keys")), Array({ 1, 3 }));
	EXPECT_EQ(Array(method(second, "values")), Array({ "a", "c" }));

	// Through the pointer form too: the handle at the base pointer is the caller's own.
	Dictionary native = contents;
	const Variant key = "p";
	const Variant value = 9;
	const void *args[] = { &key, &value };
	bool stored = false;
	Variant::get_ptr_builtin_method(Variant::DICTIONARY, "set")(&native, args, &stored, 2);
	EXPECT_TRUE(stored);
	EXPECT_EQ(contents["p"], Variant(9));
}

TEST(BuiltinCallDictionaryTest, MergeKeepsOrReplacesAndMergedCopies) {
	const Dictionary base{ { "a", 1 }, { "b", 2 } };
	const Dictionary other{ { "b", 20 }, { "c", 30 } };

	Dictionary kept = base.duplicate();
	method(kept, "merge", { other });
	EXPECT_EQ(kept.keys(), Array({ "a", "b", "c" }));
	EXPECT_EQ(kept.values(), Array({ 1, 2, 30 }));

	Dictionary replaced = base.duplicate();
	method(replaced, "merge", { other, true });
	EXPECT_EQ(replaced.keys(), Array({ "a", "b", "c" }));
	EXPECT_EQ(replaced.values(), Array({ 1, 20, 30 }));

	Dictionary locked = base.duplicate();
	locked.make_read_only();
	const Dictionary merged = method(locked, "merged", { other, true });
	EXPECT_EQ(merged.values(), Array({ 1, 20, 30 }));
	EXPECT_FALSE(merged.is_read_only());
	EXPECT_EQ(locked.size(), 2);
}

TEST(BuiltinCallDictionaryTest, ReadOnlyContentsRefuseChangesWithAReport) {
	Dictionary dictionary{ { "a", 1 } };
	method(dictionary, "make_read_only");
	EXPECT_TRUE(bool(method(dictionary, "is_read_only")));

	ErrorCapture errors;
	method(dictionary, "merge", { Dictionary{ { "z", 0 } } });
	EXPECT_EQ(errors.last().message, "Dictionary is in read-only state.");
	EXPECT_EQ(errors.last().function, "merge");
	errors.clear();
	EXPECT_EQ(method(dictionary, "set", { "a", 2 }), Variant(false));
	EXPECT_EQ(errors.last().message, "Dictionary is in read-only state.");
	errors.clear();
	EXPECT_EQ(method(dictionary, "get_or_add", { "new", 7 }), Variant(7));
	EXPECT_EQ(errors.last().message, "Dictionary is in read-only state.");
	EXPECT_EQ(errors.last().function, "get_or_add");
	EXPECT_EQ(dictionary.size(), 1);
	EXPECT_FALSE(dictionary.has("new"));

	// A present key is simply read.
	errors.clear();
	EXPECT_EQ(method(dictionary, "get_or_add", { "a", 7 }), Variant(1));
	EXPECT_EQ(errors.count(), 0u);

	// assign does not look at the read-only state.
	method(dictionary, "assign", { Dictionary{ { "b", 2 } } });
	EXPECT_EQ(dictionary.keys(), Array({ "b" }));
}

TEST(BuiltinCallDictionaryTest, GetAndGetOrAddWithTheirDefaults) {
	Dictionary dictionary{ { "a", 1 } };
	EXPECT_EQ(method(dictionary, "get", { "a" }), Variant(1));
	EXPECT_EQ(method(dictionary, "get", { "x" }).get_type(), Variant::NIL);
	EXPECT_EQ(method(dictionary, "get", { "x", 4 }), Variant(4));
	EXPECT_EQ(dictionary.size(), 1);

	EXPECT_EQ(method(dictionary, "get_or_add", { "x" }).get_type(), Variant::NIL);
	EXPECT_EQ(dictionary.size(), 2);
	EXPECT_TRUE(dictionary.has("x"));
	EXPECT_EQ(method(dictionary, "get_or_add", { "y", 8 }), Variant(8));
	EXPECT_EQ(dictionary["y"], Variant(8));
	EXPECT_EQ(method(dictionary, "get_or_add", { "y", 9 }), Variant(8));
}

TEST(BuiltinCallDictionaryTest, TypedKeysRefuseOtherKeysWithAReport) {
	Dictionary dictionary = int_keyed();
	dictionary[1] = "one";
	EXPECT_TRUE(bool(method(dictionary, "is_typed")));
	EXPECT_TRUE(bool(method(dictionary, "is_typed_key")));
	EXPECT_FALSE(bool(method(dictionary, "is_typed_value")));
	EXPECT_EQ(method(dictionary, "get_typed_key_builtin"), Variant(int64_t(Variant::INT)));
	EXPECT_EQ(method(dictionary, "get_typed_value_builtin"), Variant(0));
	EXPECT_TRUE(bool(method(dictionary, "is_same_typed", { int_keyed() })));
	EXPECT_FALSE(bool(method(dictionary, "is_same_typed_key", { Dictionary() })));

	ErrorCapture errors;
	EXPECT_EQ(method(dictionary, "get", { Vector2(1, 2), "fallback" }), Variant("fallback"));
	EXPECT_GT(errors.count(), 0u);
	errors.clear();
	EXPECT_EQ(method(dictionary, "has", { Vector2(1, 2) }), Variant(false));
	EXPECT_GT(errors.count(), 0u);
	errors.clear();
	EXPECT_EQ(method(dictionary, "set", { Vector2(1, 2), 0 }), Variant(false));
	EXPECT_GT(errors.count(), 0u);
	EXPECT_EQ(dictionary.size(), 1);
}

TEST(BuiltinCallDictionaryTest, QueriesAnswerThroughTheMethods) {
	const Dictionary dictionary{ { "a", 1 }, { "b", 2 }, { "c", 1 } };
	EXPECT_EQ(method(dictionary, "has", { "b" }), Variant(true));
	EXPECT_EQ(method(dictionary, "has_all", { Array() }), Variant(true));
	EXPECT_EQ(method(dictionary, "has_all", { Array({ "a", "z" }) }), Variant(false));
	EXPECT_EQ(method(dictionary, "find_key", { 1 }), Variant("a"));
	EXPECT_EQ(method(dictionary, "find_key", { 7 }).get_type(), Variant::NIL);

	const int64_t hash = int64_t(method(dictionary, "hash"));
	EXPECT_EQ(hash, int64_t(dictionary.hash()));
	EXPECT_GE(hash, 0);
}

TEST(BuiltinCallDictionaryTest, RecursiveEqualStopsAtTheDepthLimit) {
	const Dictionary left{ { "a", 1 } };
	const Dictionary right{ { "a", 2 } };
	EXPECT_EQ(method(left, "recursive_equal", { right, 100 }), Variant(false));
	ErrorCapture errors;
	EXPECT_EQ(method(left, "recursive_equal", { right, 101 }), Variant(true));
	EXPECT_TRUE(errors.has_error("Max recursion reached", "recursive_equal"));
	EXPECT_EQ(method(left, "recursive_equal", { Dictionary(), 101 }), Variant(false));
}

TEST(BuiltinCallDictionaryTest, DuplicatesAreShallowUnlessAskedAndModesAreChecked) {
	const Array nested({ 1 });
	const Dictionary dictionary{ { "list", nested } };

	const Dictionary shallow = method(dictionary, "duplicate");
	Array(shallow["list"]).push_back(2);
	EXPECT_EQ(nested.size(), 2);

	const Dictionary deep = method(dictionary, "duplicate", { true });
	Array(deep["list"]).push_back(3);
	EXPECT_EQ(nested.size(), 2);

	const Dictionary deep_default = method(dictionary, "duplicate_deep");
	Array(deep_default["list"]).push_back(4);
	EXPECT_EQ(nested.size(), 2);
	EXPECT_EQ(deep_default.size(), 1);

	for (int64_t mode : { int64_t(-1), int64_t(3) }) {
		ErrorCapture errors;
		const Dictionary refused = method(dictionary, "duplicate_deep", { mode });
		EXPECT_TRUE(refused.is_empty()) << mode;
		EXPECT_EQ(errors.last().function, "duplicate_deep");
		EXPECT_NE(errors.last().error.find("p_deep_subresources_mode"), std::string::npos) << errors.last().error;
		EXPECT_NE(errors.last().error.find("RESOURCE_DEEP_DUPLICATE_MAX"), std::string::npos);
	}
	EXPECT_EQ(Dictionary(method(dictionary, "duplicate_deep", { 2 })).size(), 1);
}

} // namespace
