#include "core/math/color.h"
#include "core/math/vector4.h"
#include "core/os/memory.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/variant/variant.h"

#include "tests/core/variant/builtin_method_test_support.h"
#include "tests/core/variant/packed_call_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using CallError = Callable::CallError;

uint64_t capacity_of(const Variant &p_value) {
	return PackedInt32Array(p_value).capacity();
}

// A call by name during which the heap refuses `p_count` requests after `p_skip` granted ones (none with
// a count of 0). Names and argument pointers are made before the refusals start.
Variant call_with_refusals(const Variant &p_base, const char *p_method, const std::vector<Variant> &p_args,
		uint32_t p_skip = 0, uint32_t p_count = 1) {
	const StringName name(p_method);
	std::vector<const Variant *> pointers;
	for (const Variant &arg : p_args) {
		pointers.push_back(&arg);
	}
	Variant base = p_base;
	Variant result;
	Callable::CallError error;
	memory_fail_allocations(p_skip, p_count);
	base.callp(name, pointers.data(), int(pointers.size()), result, error);
	memory_fail_allocations(0, 0);
	EXPECT_EQ(error.error, CallError::CALL_OK);
	return result;
}

TEST(BuiltinCallPackedStorageTest, ResizeGrowsByHalfAgainAndShrinksBelowAQuarter) {
	const Variant value = PackedInt32Array();
	const std::vector<std::pair<int64_t, uint64_t>> steps = { { 1, 2 }, { 2, 2 }, { 3, 3 }, { 4, 5 }, { 5, 5 },
		{ 6, 8 }, { 7, 8 }, { 9, 12 }, { 10, 12 }, { 14, 18 } };
	for (const auto &[size, capacity] : steps) {
		EXPECT_EQ(method(value, "resize", { size }), Variant(OK));
		EXPECT_EQ(method(value, "size"), Variant(size));
		EXPECT_EQ(capacity_of(value), capacity) << "after resizing to " << size;
	}

	const Variant large = PackedInt32Array();
	method(large, "resize", { 100 });
	ASSERT_EQ(capacity_of(large), 100u);
	const std::vector<std::pair<int64_t, uint64_t>> shrinks = { { 30, 100 }, { 25, 100 }, { 24, 36 }, { 1, 2 } };
	for (const auto &[size, capacity] : shrinks) {
		method(large, "resize", { size });
		EXPECT_EQ(capacity_of(large), capacity) << "after shrinking to " << size;
	}
}

TEST(BuiltinCallPackedStorageTest, RemovalReallocatesOnlyBelowAQuarter) {
	const Variant value = PackedInt32Array();
	for (int i = 0; i < 28; i++) {
		method(value, "push_back", { i });
	}
	ASSERT_EQ(capacity_of(value), 41u);
	method(value, "resize", { 10 });
	ASSERT_EQ(capacity_of(value), 41u);
	method(value, "remove_at", { 0 });
	EXPECT_EQ(method(value, "size"), Variant(9));
	EXPECT_EQ(capacity_of(value), 14u);
	EXPECT_EQ(PackedInt32Array(value)[0], 1);

	// The only element gone, the buffer goes too; the next append starts again at 2.
	const Variant single = PackedInt32Array({ 4 });
	method(single, "remove_at", { 0 });
	EXPECT_EQ(PackedInt32Array(single).ptr(), nullptr);
	method(single, "push_back", { 5 });
	EXPECT_EQ(capacity_of(single), 2u);
}

TEST(BuiltinCallPackedStorageTest, ResizeRefusesNegativeSizesAndLeavesEqualSizesShared) {
	const Variant value = PackedInt32Array({ 7, 8 });
	const PackedInt32Array sharer = value;
	ErrorCapture errors;
	EXPECT_EQ(method(value, "resize", { -1 }), Variant(ERR_INVALID_PARAMETER));
	EXPECT_TRUE(errors.has_error("Condition \"p_size < 0\" is true. Returning: ERR_INVALID_PARAMETER", "resize"));
	EXPECT_EQ(method(value, "resize", { 2 }), Variant(OK));
	EXPECT_EQ(errors.count(), 1u);
	EXPECT_EQ(PackedInt32Array(value).ptr(), sharer.ptr());

	// Growing and shrinking give the value its own buffer; the sharer keeps its contents.
	method(value, "resize", { 4 });
	EXPECT_TRUE(holds(value, PackedInt32Array({ 7, 8, 0, 0 })));
	method(value, "resize", { 1 });
	EXPECT_TRUE(holds(value, PackedInt32Array({ 7 })));
	method(value, "clear");
	EXPECT_TRUE(bool(method(value, "is_empty")));
	EXPECT_TRUE(holds(sharer, PackedInt32Array({ 7, 8 })));
}

TEST(BuiltinCallPackedStorageTest, NewElementsAreZeroExceptOpaqueBlackColours) {
	const Variant colors = PackedColorArray();
	method(colors, "resize", { 3 });
	EXPECT_TRUE(holds(colors, PackedColorArray({ Color(0, 0, 0, 1), Color(0, 0, 0, 1), Color(0, 0, 0, 1) })));

	const Variant vectors = PackedVector4Array({ Vector4(1, 1, 1, 1) });
	method(vectors, "resize", { 2 });
	EXPECT_TRUE(holds(vectors, PackedVector4Array({ Vector4(1, 1, 1, 1), Vector4(0, 0, 0, 0) })));

	const Variant strings = PackedStringArray();
	method(strings, "resize", { 2 });
	EXPECT_TRUE(holds(strings, PackedStringArray({ String(), String() })));
}

TEST(BuiltinCallPackedStorageTest, ClearAndResizeToZeroDropTheBuffer) {
	for (const char *way : { "clear", "resize" }) {
		const Variant value = PackedStringArray({ "a", "b" });
		const PackedStringArray sharer = value;
		ErrorCapture errors;
		if (std::string(way) == "clear") {
			EXPECT_EQ(call_method(value, "clear", {}, Variant("sentinel")).value, Variant());
			method(value, "clear");
		} else {
			method(value, "resize", { 0 });
			method(value, "resize", { 0 });
		}
		EXPECT_TRUE(errors.empty());
		EXPECT_EQ(PackedStringArray(value).ptr(), nullptr) << way;
		EXPECT_EQ(method(value, "size"), Variant(0));
		EXPECT_TRUE(holds(sharer, PackedStringArray({ "a", "b" })));
	}
}

TEST(BuiltinCallPackedStorageTest, FillNarrowsOnceAndLeavesEmptyArraysWithoutBuffer) {
	const Variant bytes = PackedByteArray({ 1, 2 });
	method(bytes, "fill", { 300 });
	EXPECT_TRUE(holds(bytes, PackedByteArray({ 44, 44 })));
	method(bytes, "fill", { -1 });
	EXPECT_TRUE(holds(bytes, PackedByteArray({ 255, 255 })));

	const Variant ints = PackedInt32Array({ 1, 2, 3 });
	const PackedInt32Array sharer = ints;
	method(ints, "fill", { (int64_t(1) << 32) + 5 });
	EXPECT_TRUE(holds(ints, PackedInt32Array({ 5, 5, 5 })));
	EXPECT_TRUE(holds(sharer, PackedInt32Array({ 1, 2, 3 })));
	EXPECT_EQ(capacity_of(ints), sharer.capacity());

	const Variant floats = PackedFloat32Array({ 0.0f });
	method(floats, "fill", { 0.1 });
	EXPECT_EQ(method(floats, "get", { 0 }), Variant(0.100000001490116119384765625));

	// Every string ends up on the one text of the value.
	const String text = "fill";
	const Variant strings = PackedStringArray({ "a", "b" });
	method(strings, "fill", { text });
	EXPECT_EQ(PackedStringArray(strings)[0].ptr(), text.ptr());
	EXPECT_EQ(PackedStringArray(strings)[1].ptr(), text.ptr());

	// No heap request at all: a refused one would be reported.
	const Variant empty = PackedColorArray();
	ErrorCapture errors;
	call_with_refusals(empty, "fill", { Color(1, 1, 1) }, 0, 8);
	EXPECT_TRUE(errors.empty());
	EXPECT_EQ(PackedColorArray(empty).ptr(), nullptr);
}

TEST(BuiltinCallPackedStorageTest, PushBackAndInsertNarrowAndReportSuccessAsFalseAndOk) {
	const Variant bytes = PackedByteArray();
	EXPECT_EQ(method(bytes, "push_back", { 300 }), Variant(false));
	EXPECT_EQ(method(bytes, "append", { -1 }), Variant(false));
	EXPECT_TRUE(holds(bytes, PackedByteArray({ 44, 255 })));

	const Variant ints = PackedInt32Array();
	method(ints, "push_back", { int64_t(4294967297) });
	EXPECT_TRUE(holds(ints, PackedInt32Array({ 1 })));

	// Position size appends; 0 on an empty array makes a one-element array.
	const Variant strings = PackedStringArray();
	EXPECT_EQ(method(strings, "insert", { 0, "b" }), Variant(OK));
	EXPECT_EQ(method(strings, "insert", { 1, "c" }), Variant(OK));
	EXPECT_EQ(method(strings, "insert", { 0, "a" }), Variant(OK));
	EXPECT_TRUE(holds(strings, PackedStringArray({ "a", "b", "c" })));
}

TEST(BuiltinCallPackedStorageTest, OutOfRangePositionsAndIndicesAreReportedAndChangeNothing) {
	struct RangeCase {
		const char *method;
		Variant array;
		std::vector<Variant> args;
		Variant result;
		const char *error;
	};
	const std::vector<RangeCase> cases = {
		{ "insert", PackedInt64Array({ 1, 2, 3 }), { -1, 9 }, Variant(ERR_INVALID_PARAMETER),
				"Index p_pos = -1 is out of bounds (new_size = 4)." },
		{ "insert", PackedInt64Array({ 1, 2, 3 }), { 5, 9 }, Variant(ERR_INVALID_PARAMETER),
				"Index p_pos = 5 is out of bounds (new_size = 4)." },
		{ "insert", PackedInt64Array(), { 1, 9 }, Variant(ERR_INVALID_PARAMETER),
				"Index p_pos = 1 is out of bounds (new_size = 1)." },
		{ "remove_at", PackedInt64Array({ 1, 2, 3 }), { -1 }, Variant(),
				"Index p_index = -1 is out of bounds (prev_size = 3)." },
		{ "remove_at", PackedInt64Array(), { 0 }, Variant(), "Index p_index = 0 is out of bounds (prev_size = 0)." },
	};
	for (const RangeCase &range : cases) {
		SCOPED_TRACE(range.error);
		const PackedInt64Array before = range.array;
		ErrorCapture errors;
		EXPECT_EQ(call_with_refusals(range.array, range.method, range.args, 0, 0), range.result);
		EXPECT_TRUE(errors.has_error(range.error, range.method));
		EXPECT_EQ(errors.count(), 1u);
		// Unchanged, and still on the same (shared) buffer.
		EXPECT_EQ(PackedInt64Array(range.array).ptr(), before.ptr());
	}
}

TEST(BuiltinCallPackedStorageTest, AppendArrayCopiesTheOtherAsItWasOnEntry) {
	const Variant value = PackedInt32Array({ 1, 2 });
	method(value, "append_array", { value });
	EXPECT_TRUE(holds(value, PackedInt32Array({ 1, 2, 1, 2 })));

	// Converted arguments, and an empty one that leaves a shared buffer shared.
	const Variant strings = PackedStringArray({ "a" });
	method(strings, "append_array", { Array({ "b", 3 }) });
	EXPECT_TRUE(holds(strings, PackedStringArray({ "a", "b", "3" })));
	const PackedStringArray sharer = strings;
	method(strings, "append_array", { PackedStringArray() });
	EXPECT_EQ(PackedStringArray(strings).ptr(), sharer.ptr());
	EXPECT_EQ(call_method(strings, "append_array", { PackedStringArray() }, Variant(3)).value, Variant());
}

TEST(BuiltinCallPackedStorageTest, ChangesThroughOneValueLeaveBufferSharersAlone) {
	const Variant value = PackedFloat64Array({ 1, 2, 3 });
	const Variant copy = value;
	const PackedFloat64Array sharer = value;
	method(value, "push_back", { 4.0 });
	method(value, "insert", { 0, 0.5 });
	method(value, "remove_at", { 1 });
	EXPECT_EQ(method(value, "erase", { 3.0 }), Variant(true));
	EXPECT_TRUE(holds(copy, PackedFloat64Array({ 0.5, 2, 4 })));
	EXPECT_TRUE(holds(sharer, PackedFloat64Array({ 1, 2, 3 })));
}

TEST(BuiltinCallPackedStorageTest, RefusedAllocationsLeaveTheArrayAsItWas) {
	struct OutOfMemoryCase {
		const char *method;
		std::vector<Variant> args;
		Variant result;
	};
	const std::vector<OutOfMemoryCase> cases = {
		{ "resize", { 40 }, Variant(ERR_OUT_OF_MEMORY) },
		{ "insert", { 0, 5 }, Variant(ERR_OUT_OF_MEMORY) },
		{ "push_back", { 5 }, Variant(true) },
		{ "append", { 5 }, Variant(true) },
		{ "append_array", { PackedInt32Array({ 8, 9 }) }, Variant() },
	};
	struct Start {
		const char *what;
		PackedInt32Array contents;
		bool shared;
	};
	const std::vector<Start> starts = {
		{ "no buffer", PackedInt32Array(), false },
		{ "full private buffer", PackedInt32Array({ 1, 2, 3 }), false },
		{ "shared buffer", PackedInt32Array({ 1, 2, 3 }), true },
	};
	for (const OutOfMemoryCase &refused : cases) {
		for (const Start &start : starts) {
			SCOPED_TRACE(std::string(refused.method) + " on " + start.what);
			// The initialiser list makes an exact buffer, so any growth needs the heap. Built from a
			// temporary, the value holds the only reference to it.
			const Variant value = start.shared ? Variant(start.contents)
											   : start.contents.is_empty() ? Variant(PackedInt32Array())
																		   : Variant(PackedInt32Array({ 1, 2, 3 }));
			const int32_t *before = PackedInt32Array(value).ptr();
			ErrorCapture errors;
			EXPECT_EQ(call_with_refusals(value, refused.method, refused.args), refused.result);
			EXPECT_TRUE(errors.has_error("Parameter \"mem_new\" is null."));
			EXPECT_TRUE(holds(value, start.contents));
			EXPECT_EQ(PackedInt32Array(value).ptr(), before);
		}
	}
}

TEST(BuiltinCallPackedStorageTest, SizesBeyondTheAddressSpaceAreOutOfMemory) {
	for (const int64_t start_size : { 0, 2 }) {
		PackedInt32Array start;
		start.resize(start_size);
		const Variant value = start;
		ErrorCapture errors;
		EXPECT_EQ(method(value, "resize", { int64_t(1) << 62 }), Variant(ERR_OUT_OF_MEMORY));
		EXPECT_EQ(method(value, "resize", { INT64_MAX }), Variant(ERR_OUT_OF_MEMORY));
		// Representable, but more than any heap gives.
		EXPECT_EQ(method(value, "resize", { int64_t(1) << 45 }), Variant(ERR_OUT_OF_MEMORY));
		EXPECT_EQ(method(value, "insert", { 0, 1 }), Variant(OK));
		EXPECT_EQ(method(value, "size"), Variant(start_size + 1));
		EXPECT_TRUE(errors.has_error("Parameter \"mem_new\" is null."));
	}
}

TEST(BuiltinCallPackedStorageTest, AFailedShrinkKeepsTheLargerBufferAndFinishes) {
	const Variant value = PackedStringArray();
	method(value, "resize", { 100 });
	method(value, "set", { 23, "kept" });
	method(value, "set", { 50, "dropped" });
	ErrorCapture errors;
	EXPECT_EQ(call_with_refusals(value, "resize", { 24 }), Variant(OK));
	EXPECT_TRUE(errors.has_error("Parameter \"mem_new\" is null.", "_realloc_exact"));
	EXPECT_EQ(method(value, "size"), Variant(24));
	EXPECT_EQ(PackedStringArray(value).capacity(), 100u);
	EXPECT_EQ(method(value, "get", { 23 }), Variant("kept"));

	// Removal below a quarter: the element goes, the buffer stays.
	errors.clear();
	method(value, "resize", { 25 });
	call_with_refusals(value, "remove_at", { 0 });
	EXPECT_TRUE(errors.has_error("Parameter \"mem_new\" is null.", "_realloc_exact"));
	EXPECT_EQ(method(value, "size"), Variant(24));
	EXPECT_EQ(PackedStringArray(value).capacity(), 100u);
	EXPECT_EQ(method(value, "get", { 22 }), Variant("kept"));
	EXPECT_EQ(call_with_refusals(value, "erase", { "kept" }), Variant(true));
	EXPECT_EQ(method(value, "size"), Variant(23));

	// A shared buffer has no buffer of its own to keep: shrinking needs a private copy, and without
	// one the array stays as it was, still shared.
	const PackedStringArray sharer = value;
	errors.clear();
	EXPECT_EQ(call_with_refusals(value, "resize", { 2 }), Variant(ERR_OUT_OF_MEMORY));
	EXPECT_TRUE(errors.has_error("Parameter \"mem_new\" is null.", "_alloc_exact"));
	EXPECT_EQ(method(value, "size"), Variant(23));
	EXPECT_EQ(PackedStringArray(value).ptr(), sharer.ptr());
}

// Compiled scripts and extensions call these entries in tight loops: on an array with room to spare
// they must not touch the heap at all, so every request is refused while they run.
TEST(BuiltinCallPackedStorageTest, ValidatedAndPointerEntriesUseTheHeapOnlyToGrow) {
	struct EntryCase {
		const char *method;
		std::vector<Variant> args;
	};
	// Applied in turn to [1, 2, 3] with capacity 4; none of them needs a new buffer.
	const std::vector<EntryCase> cases = {
		{ "get", { 1 } },
		{ "set", { 0, 5 } },
		{ "size", {} },
		{ "is_empty", {} },
		{ "has", { 2 } },
		{ "find", { 3, 0 } },
		{ "rfind", { 3, -1 } },
		{ "count", { 5 } },
		{ "push_back", { 6 } },
		{ "fill", { 7 } },
		{ "remove_at", { 0 } },
		{ "insert", { 1, 8 } },
		{ "erase", { 8 } },
		{ "append_array", { PackedInt32Array() } },
	};
	Variant value = PackedInt32Array({ 1, 2, 3, 4 });
	method(value, "resize", { 3 });
	ASSERT_EQ(capacity_of(value), 4u);
	for (const EntryCase &entry : cases) {
		SCOPED_TRACE(entry.method);
		const StringName name(entry.method);
		std::vector<const Variant *> pointers;
		for (const Variant &arg : entry.args) {
			pointers.push_back(&arg);
		}
		Variant result;
		if (Variant::has_builtin_method_return_value(Variant::PACKED_INT32_ARRAY, name)) {
			Callable::CallError made;
			Variant::construct(Variant::get_builtin_method_return_type(Variant::PACKED_INT32_ARRAY, name), result,
					nullptr, 0, made);
		}
		const BuiltinMethodValidatedCall validated = Variant::get_validated_builtin_method(Variant::PACKED_INT32_ARRAY, name);
		ErrorCapture errors;
		memory_fail_allocations(0, 1000);
		validated(&value, pointers.data(), int(pointers.size()), &result);
		memory_fail_allocations(0, 0);
		EXPECT_TRUE(errors.empty());
	}
	EXPECT_TRUE(holds(value, PackedInt32Array({ 7, 7, 7 })));

	// The pointer entries on a raw array, strings included: reading and replacing share the text.
	PackedStringArray strings = { "a", "b", "c" };
	const String text = "b";
	const int64_t index = 2;
	const int64_t from = -1;
	const void *set_args[] = { &index, &text };
	const void *find_args[] = { &text, &from };
	String read;
	int64_t found = -9;
	int64_t counted = -9;
	const auto entry = [](const char *p_method) {
		return Variant::get_ptr_builtin_method(Variant::PACKED_STRING_ARRAY, StringName(p_method));
	};
	const BuiltinMethodPtrCall set = entry("set");
	const BuiltinMethodPtrCall get = entry("get");
	const BuiltinMethodPtrCall rfind = entry("rfind");
	const BuiltinMethodPtrCall count = entry("count");
	ErrorCapture errors;
	memory_fail_allocations(0, 1000);
	set(&strings, set_args, nullptr, 2);
	get(&strings, set_args, &read, 1);
	rfind(&strings, find_args, &found, 2);
	count(&strings, find_args, &counted, 1);
	memory_fail_allocations(0, 0);
	EXPECT_TRUE(errors.empty());
	EXPECT_EQ(read.ptr(), text.ptr());
	EXPECT_EQ(found, 2);
	EXPECT_EQ(counted, 2);
}

TEST(BuiltinCallPackedStorageDeathTest, CopyOnWriteFailuresOfSetAndFillStopTheProcess) {
	const char *fatal = "FATAL: Condition \"_copy_on_write\\(\\)\" is true\\.";
	EXPECT_DEATH(
			{
				const Variant value = PackedInt32Array({ 1, 2 });
				const PackedInt32Array sharer = value;
				call_with_refusals(value, "set", { 0, 5 });
			},
			fatal);
	EXPECT_DEATH(
			{
				const Variant value = PackedStringArray({ "a" });
				const PackedStringArray sharer = value;
				call_with_refusals(value, "fill", { "b" });
			},
			fatal);
	// Removal from a shared buffer needs a private copy too; unlike a shrink there is no buffer of its
	// own to fall back on.
	EXPECT_DEATH(
			{
				const Variant value = PackedInt32Array({ 1, 2, 3 });
				const PackedInt32Array sharer = value;
				call_with_refusals(value, "remove_at", { 0 });
			},
			"FATAL: Condition \"err\" is true\\.");
}

} // namespace
