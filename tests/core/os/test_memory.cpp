#include "core/os/memory.h"

#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

// More than any heap can give, so the run-time heap refuses it.
static constexpr size_t IMPOSSIBLE_SIZE = SIZE_MAX / 2;

TEST(Memory, HeaderHoldsRequestedSizeAcrossResizes) {
	uint8_t *block = static_cast<uint8_t *>(alloc_static(100, true));
	ASSERT_NE(block, nullptr);
	EXPECT_EQ(*memory_size_word(block), 100u);
	EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
	memset(block, 0xAB, 100);

	block = static_cast<uint8_t *>(realloc_static(block, 300, true));
	ASSERT_NE(block, nullptr);
	EXPECT_EQ(*memory_size_word(block), 300u);
	EXPECT_EQ(block[99], 0xAB); // The old contents moved with the block.
	free_static(block, true);
}

TEST(Memory, ClearedBlockIsZeroWithSizeInHeader) {
	uint8_t *block = static_cast<uint8_t *>(alloc_static_cleared(64, true));
	ASSERT_NE(block, nullptr);
	EXPECT_EQ(*memory_size_word(block), 64u);
	EXPECT_EQ(*memory_element_count_word(block), 0u);
	for (int i = 0; i < 64; i++) {
		ASSERT_EQ(block[i], 0);
	}
	free_static(block, true);
}

TEST(Memory, ResizeToZeroFreesSilently) {
	ErrorCapture errors;
	EXPECT_EQ(realloc_static(alloc_static(10, true), 0, true), nullptr);
	EXPECT_EQ(realloc_static(alloc_static(10, false), 0, false), nullptr);
	EXPECT_TRUE(errors.empty());
}

TEST(Memory, RefusalsAreReportedUnderTheOperationName) {
	struct Case {
		const char *what;
		void *(*attempt)();
		const char *function;
		const char *error;
	};
	const Case cases[] = {
		{ "plain", [] { return alloc_static(IMPOSSIBLE_SIZE); }, "alloc_static", "Parameter \"mem\" is null." },
		{ "header", [] { return alloc_static(IMPOSSIBLE_SIZE, true); }, "alloc_static", "Parameter \"mem\" is null." },
		{ "header overflow", [] { return alloc_static(SIZE_MAX - 3, true); }, "alloc_static", "Parameter \"mem\" is null." },
		{ "cleared", [] { return alloc_static_cleared(IMPOSSIBLE_SIZE, true); }, "alloc_static", "Parameter \"mem\" is null." },
		{ "realloc of null", [] { return realloc_static(nullptr, IMPOSSIBLE_SIZE, true); }, "alloc_static", "Parameter \"mem\" is null." },
		{ "single object", [] { return memnew_allocate(IMPOSSIBLE_SIZE); }, "alloc_static", "Parameter \"mem\" is null." },
	};
	for (const Case &c : cases) {
		ErrorCapture errors;
		EXPECT_EQ(c.attempt(), nullptr) << c.what;
		ASSERT_EQ(errors.count(), 1u) << c.what;
		EXPECT_EQ(errors.last().function, c.function) << c.what;
		EXPECT_EQ(errors.last().error, c.error) << c.what;
		EXPECT_EQ(errors.last().kind, ERROR_TYPE_ERROR) << c.what;
	}
}

TEST(Memory, RefusedResizeKeepsTheOldBlock) {
	ErrorCapture errors;
	uint8_t *with_header = static_cast<uint8_t *>(alloc_static(8, true));
	with_header[0] = 7;
	EXPECT_EQ(realloc_static(with_header, IMPOSSIBLE_SIZE, true), nullptr);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().function, "realloc_static");
	EXPECT_EQ(errors.last().error, "Parameter \"mem\" is null.");
	EXPECT_EQ(with_header[0], 7);
	EXPECT_EQ(*memory_size_word(with_header), 8u);
	free_static(with_header, true);

	errors.clear();
	uint8_t *plain = static_cast<uint8_t *>(alloc_static(8));
	plain[0] = 9;
	EXPECT_EQ(realloc_static(plain, IMPOSSIBLE_SIZE), nullptr);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().function, "realloc_static");
	EXPECT_EQ(errors.last().error, "Condition \"mem == nullptr && p_bytes > 0\" is true. Returning: nullptr");
	EXPECT_EQ(plain[0], 9);
	free_static(plain);
}

TEST(Memory, FreeingNullIsReported) {
	ErrorCapture errors;
	free_static(nullptr);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().function, "free_static");
	EXPECT_EQ(errors.last().error, "Parameter \"p_ptr\" is null.");
}

namespace {
struct Counted {
	static inline int constructed = 0;
	static inline int destroyed = 0;
	int order = 0;
	Counted() { order = constructed++; }
	~Counted() {
		EXPECT_EQ(order, destroyed); // Destroyed in ascending order.
		destroyed++;
	}
};
} // namespace

TEST(Memory, ArraysCarryTheirCount) {
	Counted::constructed = 0;
	Counted::destroyed = 0;
	EXPECT_EQ(memnew_arr_template<Counted>(0), nullptr);
	EXPECT_EQ(Counted::constructed, 0);

	Counted *elements = memnew_arr_template<Counted>(3);
	ASSERT_NE(elements, nullptr);
	EXPECT_EQ(*reinterpret_cast<uint64_t *>(reinterpret_cast<uint8_t *>(elements) - 8), 3u);
	EXPECT_EQ(memarr_len(elements), 3u);
	EXPECT_EQ(Counted::constructed, 3);
	memdelete_arr_template(elements);
	EXPECT_EQ(Counted::destroyed, 3);
}

TEST(Memory, ArrayRefusalsAreReported) {
	ErrorCapture errors;
	// The byte count overflows: refused before the heap is asked.
	EXPECT_EQ(memnew_arr_template<uint64_t>(SIZE_MAX / 4), nullptr);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().function, "memnew_arr_template");
	EXPECT_EQ(errors.last().error, "Parameter \"mem\" is null.");

	// The heap refuses: both the allocator and the array protocol report.
	errors.clear();
	EXPECT_EQ(memnew_arr_template<uint8_t>(IMPOSSIBLE_SIZE), nullptr);
	ASSERT_EQ(errors.count(), 2u);
	EXPECT_EQ(errors.reports()[0].function, "alloc_static");
	EXPECT_EQ(errors.reports()[1].function, "memnew_arr_template");
}

TEST(Memory, AlignedBlocks) {
	for (size_t alignment : { 4u, 16u, 64u, 4096u }) {
		uint8_t *block = static_cast<uint8_t *>(alloc_static_aligned(100, alignment));
		ASSERT_NE(block, nullptr);
		EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignment, 0u);
		uint32_t distance = 0;
		memcpy(&distance, block - 4, 4);
		EXPECT_GE(distance, 4u);
		EXPECT_LE(distance, alignment + 3);
		memset(block, 0x5A, 100);

		block = static_cast<uint8_t *>(realloc_static_aligned(block, 200, 100, alignment));
		ASSERT_NE(block, nullptr);
		EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignment, 0u);
		EXPECT_EQ(block[0], 0x5A);
		EXPECT_EQ(block[99], 0x5A);
		free_static_aligned(block);
	}

	ErrorCapture errors;
	EXPECT_EQ(alloc_static_aligned(IMPOSSIBLE_SIZE, 64), nullptr);
	EXPECT_TRUE(errors.empty()); // A heap refusal of an aligned block is silent.
	EXPECT_EQ(alloc_static_aligned(SIZE_MAX - 8, 64), nullptr);
	EXPECT_EQ(errors.count(), 1u); // An overflowing size is not.
}

TEST(Memory, KeepsNoStatistics) {
	void *block = alloc_static(1000, true);
	EXPECT_EQ(get_static_usage(), 0u);
	EXPECT_EQ(get_static_peak_usage(), 0u);
	EXPECT_EQ(get_static_available(), UINT64_MAX);
	free_static(block, true);
}

namespace {
struct Tracked {
	static inline int alive = 0;
	int value;
	explicit Tracked(int p_value) :
			value(p_value) { alive++; }
	virtual ~Tracked() { alive--; }
};
struct DerivedTracked : Tracked {
	DerivedTracked() :
			Tracked(5) {}
};
} // namespace

TEST(Memory, MemnewAndMemdelete) {
	Tracked *object = memnew(Tracked(42));
	EXPECT_EQ(object->value, 42);
	EXPECT_EQ(Tracked::alive, 1);
	memdelete(object);
	EXPECT_EQ(Tracked::alive, 0);

	Tracked *derived = memnew(DerivedTracked);
	EXPECT_EQ(derived->value, 5);
	memdelete(derived); // The virtual destructor runs through the base pointer.
	EXPECT_EQ(Tracked::alive, 0);
}
