// RID and NodePath methods by name: the id bit for bit, the cached unsigned hash, and the path
// queries with their defaults and reports.

#include "core/string/node_path.h"
#include "core/string/string_name.h"
#include "core/templates/rid.h"
#include "tests/core/variant/builtin_method_test_support.h"
#include "tests/core/variant/test_builtin_call_misc_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

using namespace builtin_misc_test;

namespace {

TEST(BuiltinCallRidTest, IdIsReadBitForBit) {
	EXPECT_EQ(method(RID(), "is_valid"), Variant(false));
	EXPECT_EQ(method(RID(), "get_id"), Variant(int64_t(0)));

	const RID high = RID::from_uint64(0x8000000000000005ULL);
	EXPECT_EQ(method(high, "is_valid"), Variant(true));
	EXPECT_EQ(method(high, "get_id"), Variant(INT64_MIN + 5));

	// Pointer calls carry an RID as its id.
	const uint64_t id = 0xFFFFFFFFFFFFFFFFULL;
	int64_t native = 0;
	Variant::get_ptr_builtin_method(Variant::RID, "get_id")(const_cast<uint64_t *>(&id), nullptr, &native, 0);
	EXPECT_EQ(native, -1);
	EXPECT_EQ(validated_method(high, "get_id", {}), Variant(INT64_MIN + 5));
}

TEST(BuiltinCallNodePathTest, HashIsUnsignedCachedAndZeroForTheEmptyPath) {
	ErrorCapture errors;
	EXPECT_EQ(method(NodePath(), "hash"), Variant(int64_t(0)));
	EXPECT_TRUE(errors.empty());

	// An absolute path and its relative twin hash to complements, so one of them has the top bit set.
	const NodePath relative("a/b:c");
	const NodePath absolute("/a/b:c");
	const int64_t relative_hash = method(relative, "hash");
	const int64_t absolute_hash = method(absolute, "hash");
	EXPECT_EQ(uint32_t(relative_hash), ~uint32_t(absolute_hash));
	for (int64_t hash : { relative_hash, absolute_hash }) {
		EXPECT_GE(hash, 0);
		EXPECT_LE(hash, int64_t(UINT32_MAX));
	}
	EXPECT_GE(relative_hash > absolute_hash ? relative_hash : absolute_hash, int64_t(1) << 31);

	// Later calls, through every form and through copies sharing the path, give the cached value.
	EXPECT_EQ(method(relative, "hash"), Variant(relative_hash));
	EXPECT_EQ(validated_method(NodePath(relative), "hash", {}), Variant(relative_hash));
	int64_t native = 0;
	Variant::get_ptr_builtin_method(Variant::NODE_PATH, "hash")(const_cast<NodePath *>(&relative), nullptr, &native,
			0);
	EXPECT_EQ(native, relative_hash);
	EXPECT_EQ(int64_t(relative.hash()), relative_hash);
	EXPECT_TRUE(errors.empty());
}

// Paths are shared between threads: the first hash of a shared path may be taken by several at once,
// and every one of them, like every later reader, sees the one value.
TEST(BuiltinCallNodePathTest, SharedPathHashesAlikeOnEveryThread) {
	constexpr int THREAD_COUNT = 4;
	constexpr int ROUNDS = 50;
	const uint32_t expected = NodePath("/root/level:position:x").hash();
	for (int round = 0; round < ROUNDS; round++) {
		const Variant shared = NodePath("/root/level:position:x");
		std::vector<int64_t> seen(THREAD_COUNT, -1);
		std::vector<std::thread> threads;
		for (int i = 0; i < THREAD_COUNT; i++) {
			threads.emplace_back([&shared, &seen, i] {
				Variant result = int64_t(0);
				Variant::get_validated_builtin_method(Variant::NODE_PATH, "hash")(const_cast<Variant *>(&shared),
						nullptr, 0, &result);
				seen[i] = result;
			});
		}
		for (std::thread &thread : threads) {
			thread.join();
		}
		for (int i = 0; i < THREAD_COUNT; i++) {
			ASSERT_EQ(seen[i], int64_t(expected)) << "round " << round << ", thread " << i;
		}
		EXPECT_EQ(method(shared, "hash"), Variant(int64_t(expected)));
	}
}

TEST(BuiltinCallNodePathTest, QueriesAndSlices) {
	const NodePath path("/a/b:c:d");
	EXPECT_EQ(method(path, "is_absolute"), Variant(true));
	EXPECT_EQ(method(path, "get_name_count"), Variant(2));
	EXPECT_EQ(method(path, "get_subname_count"), Variant(2));
	EXPECT_EQ(method(path, "get_name", { 1 }), Variant(StringName("b")));
	EXPECT_EQ(method(path, "get_subname", { 0 }), Variant(StringName("c")));
	EXPECT_EQ(method(path, "get_concatenated_names"), Variant(StringName("a/b")));
	EXPECT_EQ(method(path, "get_concatenated_subnames"), Variant(StringName("c:d")));
	EXPECT_EQ(method(path, "get_as_property_path"), Variant(NodePath(":a/b:c:d")));
	EXPECT_EQ(method(path, "is_empty"), Variant(false));
	EXPECT_EQ(method(NodePath(), "is_empty"), Variant(true));

	// The index reaches the path as the low 32 bits of the script's integer.
	EXPECT_EQ(method(path, "get_name", { (int64_t(1) << 32) + 1 }), Variant(StringName("b")));

	const NodePath short_path("a/b:c");
	const Variant one_argument = method(short_path, "slice", { 1 });
	EXPECT_EQ(one_argument, method(short_path, "slice", { 1, 2147483647 }));
	EXPECT_EQ(NodePath(one_argument), NodePath("b:c"));
	EXPECT_EQ(NodePath(method(short_path, "slice", { -1 })), NodePath(":c"));
}

TEST(BuiltinCallNodePathTest, BadIndicesReportAndGiveEmptyNames) {
	ErrorCapture errors;
	const NodePath path("a/b");
	EXPECT_EQ(method(path, "get_name", { 5 }), Variant(StringName()));
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Index p_idx = 5 is out of bounds (data->path.size() = 2).");
	EXPECT_EQ(errors.last().function, "get_name");

	errors.clear();
	EXPECT_EQ(method(path, "get_subname", { -1 }), Variant(StringName()));
	EXPECT_EQ(errors.count(), 1u);
	errors.clear();
	EXPECT_EQ(method(NodePath(), "get_concatenated_names"), Variant(StringName()));
	EXPECT_TRUE(errors.has_error("Parameter \"data\" is null.", "get_concatenated_names"));
}

} // namespace
