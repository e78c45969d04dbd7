#include "core/templates/rid_owner.h"

#include "tests/core/templates/container_test_util.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

// The type whose run-time name the leak line quotes when no description was set.
struct RidLeakProbe {
	int value = 0;
};

namespace {

// A handle to the same slot as p_rid with another validator.
RID forged(const RID &p_rid, uint32_t p_validator) {
	return RID::from_uint64((uint64_t(p_validator) << 32) | p_rid.get_local_index());
}

uint32_t validator_of(const RID &p_rid) {
	return uint32_t(p_rid.get_id() >> 32);
}

} // namespace

TEST(RID, NullAndForgedHandlesResolveToNullSilently) {
	RID_Alloc<int> alloc;
	ErrorCapture errors;
	EXPECT_TRUE(RID().is_null());
	EXPECT_EQ(alloc.get_or_null(RID()), nullptr);
	EXPECT_FALSE(alloc.owns(RID()));

	const RID rid = alloc.make_rid(5);
	EXPECT_EQ(rid.get_local_index(), 0u); // The first handle of a fresh allocator.
	EXPECT_NE(validator_of(rid), 0u);
	EXPECT_EQ(rid.get_id() >> 63, 0u);
	EXPECT_EQ(*alloc.get_or_null(rid), 5);
	EXPECT_TRUE(alloc.owns(rid));

	EXPECT_EQ(alloc.get_or_null(forged(rid, validator_of(rid) + 1)), nullptr);
	EXPECT_EQ(alloc.get_or_null(RID::from_uint64((uint64_t(1) << 32) | 99999)), nullptr);
	std::mt19937_64 random(8);
	for (int i = 0; i < 10000; i++) {
		const RID guess = RID::from_uint64(random() & ~(uint64_t(1) << 63));
		if (guess != rid) {
			ASSERT_EQ(alloc.get_or_null(guess), nullptr);
			ASSERT_FALSE(alloc.owns(guess));
		}
	}
	EXPECT_TRUE(errors.empty());
	alloc.free(rid);
}

TEST(RID, StaleHandlesAreNullAndCannotBeFreedTwice) {
	RID_Alloc<int> alloc;
	const RID rid = alloc.make_rid(1);
	alloc.free(rid);
	ErrorCapture errors;
	EXPECT_EQ(alloc.get_or_null(rid), nullptr);
	EXPECT_FALSE(alloc.owns(rid));
	EXPECT_TRUE(errors.empty());

	alloc.free(rid);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Method/function failed.");
	EXPECT_EQ(errors.last().message, "Attempted to free an uninitialized or invalid RID");
	EXPECT_EQ(errors.last().function, "free");

	// A reused slot gets a new validator: the old handle stays dead.
	const RID again = alloc.make_rid(2);
	EXPECT_EQ(again.get_local_index(), rid.get_local_index());
	EXPECT_NE(again, rid);
	EXPECT_EQ(alloc.get_or_null(rid), nullptr);

	errors.clear();
	alloc.free(forged(again, validator_of(again) + 1));
	alloc.free(RID::from_uint64(12345));
	ASSERT_EQ(errors.count(), 2u);
	EXPECT_EQ(errors.reports()[0].error, "Method/function failed.");
	EXPECT_EQ(errors.reports()[0].message, "");
	EXPECT_EQ(errors.reports()[1].error, "Method/function failed.");
	EXPECT_EQ(*alloc.get_or_null(again), 2);
	alloc.free(again);
}

TEST(RID, ReservedHandlesMustBeInitialisedOnce) {
	RID_Alloc<std::string> alloc;
	const RID rid = alloc._allocate_rid();
	ErrorCapture errors;

	EXPECT_EQ(alloc.get_or_null(rid), nullptr);
	EXPECT_TRUE(errors.has_error("Method/function failed. Returning: nullptr", "get_or_null"));
	EXPECT_EQ(errors.last().message, "Attempting to use an uninitialized RID");
	EXPECT_FALSE(alloc.owns(rid));

	errors.clear();
	alloc.free(rid);
	EXPECT_EQ(errors.last().message, "Attempted to free an uninitialized or invalid RID");

	errors.clear();
	alloc.initialize_rid(forged(rid, validator_of(rid) + 1), "wrong");
	EXPECT_EQ(errors.reports()[0].message, "Attempting to initialize the wrong RID");
	EXPECT_TRUE(errors.has_error("Parameter \"mem\" is null.", "initialize_rid"));

	errors.clear();
	alloc.initialize_rid(rid, "first");
	EXPECT_TRUE(errors.empty());
	alloc.initialize_rid(rid, "second");
	ASSERT_EQ(errors.count(), 2u);
	EXPECT_EQ(errors.reports()[0].error, "Method/function failed. Returning: nullptr");
	EXPECT_EQ(errors.reports()[0].message, "Initializing already initialized RID");
	EXPECT_EQ(errors.reports()[0].function, "get_or_null");
	EXPECT_EQ(errors.reports()[1].error, "Parameter \"mem\" is null.");
	EXPECT_EQ(*alloc.get_or_null(rid), "first");
	alloc.free(rid);
}

TEST(RID, TheMostRecentlyFreedIndexIsReusedFirst) {
	RID_Alloc<int> alloc;
	const RID a = alloc.make_rid(0);
	const RID b = alloc.make_rid(1);
	const RID c = alloc.make_rid(2);
	EXPECT_EQ(b.get_local_index(), 1u);
	alloc.free(a);
	alloc.free(c);
	const RID d = alloc.make_rid(3);
	const RID e = alloc.make_rid(4);
	EXPECT_EQ(d.get_local_index(), c.get_local_index());
	EXPECT_EQ(e.get_local_index(), a.get_local_index());
	EXPECT_EQ(alloc.make_rid(5).get_local_index(), 3u);
	EXPECT_EQ(alloc.get_rid_count(), 4u);

	LocalVector<RID> owned;
	alloc.get_owned_list(&owned);
	EXPECT_EQ(owned.size(), 4u);
	for (const RID &rid : owned) {
		EXPECT_TRUE(alloc.owns(rid));
		alloc.free(rid);
	}
	EXPECT_EQ(alloc.get_rid_count(), 0u);
}

TEST(RID, ValuesAreDestroyedAndReplaced) {
	CountedElement::live = 0;
	{
		RID_Alloc<CountedElement> alloc;
		const RID a = alloc.make_rid(CountedElement(1));
		const RID b = alloc.make_rid(CountedElement(2));
		EXPECT_EQ(CountedElement::live, 2);
		alloc.replace(a, CountedElement(10));
		EXPECT_EQ(alloc.get_or_null(a)->value, 10);
		alloc.free(a);
		EXPECT_EQ(CountedElement::live, 1);

		ErrorCapture errors;
		alloc.replace(a, CountedElement(11));
		EXPECT_TRUE(errors.has_error("Parameter \"ptr\" is null.", "replace"));
		testing::internal::CaptureStderr();
		(void)b; // Left alive: the allocator reports it and still destroys it.
	}
	const std::string printed = testing::internal::GetCapturedStderr();
	EXPECT_NE(printed.find("ERROR: 1 RID allocations of type '14CountedElement' were leaked at exit."), std::string::npos) << printed;
	EXPECT_EQ(CountedElement::live, 0);
}

TEST(RID, OwnersHoldObjectsOrPointers) {
	RID_Owner<std::string> values;
	const RID name = values.make_rid("name");
	EXPECT_EQ(*values.get_or_null(name), "name");
	values.free(name);
	EXPECT_EQ(values.get_or_null(name), nullptr);

	int object = 4;
	RID_Owner<int *, true> pointers;
	const RID pointer = pointers.make_rid(&object);
	EXPECT_EQ(pointers.get_or_null(pointer), &object);
	EXPECT_EQ(pointers.get_or_null(RID()), nullptr);
	const RID reserved = pointers.allocate_rid();
	pointers.initialize_rid(reserved, nullptr);
	EXPECT_TRUE(pointers.owns(reserved));
	EXPECT_EQ(pointers.get_or_null(reserved), nullptr);
	EXPECT_EQ(pointers.get_rid_count(), 2u);
	pointers.free(pointer);
	pointers.free(reserved);
}

TEST(RID, ThreadSafeAllocatorsStopAtTheirChunkLimit) {
	{
		RID_Alloc<int64_t, true> alloc(262144); // 8192 per chunk, 33 chunks.
		alloc.set_description("Probe");
		std::vector<RID> rids;
		for (int i = 0; i < 33 * 8192; i++) {
			rids.push_back(alloc.make_rid(i));
		}
		ErrorCapture errors;
		EXPECT_EQ(alloc._allocate_rid(), RID());
		ASSERT_EQ(errors.count(), 1u);
		EXPECT_EQ(errors.last().error, "Method/function failed. Returning: RID()");
		EXPECT_EQ(errors.last().message, "Element limit for RID of type 'Probe' reached.");
		EXPECT_EQ(errors.last().function, "_allocate_rid");

		alloc.free(rids.back()); // Room again.
		EXPECT_NE(alloc.make_rid(1), RID());
		EXPECT_EQ(*alloc.get_or_null(rids[270000]), 270000);

		RID_Alloc<int64_t, true> unnamed(10); // One chunk.
		for (int i = 0; i < 8192; i++) {
			unnamed._allocate_rid();
		}
		errors.clear();
		EXPECT_EQ(unnamed.make_rid(1), RID());
		EXPECT_EQ(errors.reports()[0].message, "Element limit reached.");
		testing::internal::CaptureStderr(); // Both allocators end with handles alive.
	}
	const std::string printed = testing::internal::GetCapturedStderr();
	EXPECT_NE(printed.find("ERROR: 270336 RID allocations of type 'Probe' were leaked at exit."), std::string::npos) << printed;
	EXPECT_NE(printed.find("ERROR: 8192 RID allocations of type 'l' were leaked at exit."), std::string::npos) << printed;

	RID_Alloc<int64_t> unlimited(10); // Not thread-safe: no limit.
	std::vector<RID> many;
	for (int i = 0; i < 20000; i++) {
		many.push_back(unlimited.make_rid(i));
	}
	EXPECT_EQ(*unlimited.get_or_null(many[19999]), 19999);
	for (const RID &rid : many) {
		unlimited.free(rid);
	}
}

TEST(RID, ThreadSafeAllocatorIsReadWithoutLocking) {
	RID_Alloc<int64_t, true> alloc(1 << 20);
	constexpr int SHARED = 256;
	std::atomic<uint64_t> shared[SHARED];
	for (std::atomic<uint64_t> &id : shared) {
		id.store(0);
	}
	std::atomic<bool> stop{ false };
	std::vector<std::thread> threads;
	for (int t = 0; t < 3; t++) {
		threads.emplace_back([&, t] {
			std::mt19937 random(t);
			for (int i = 0; i < 20000; i++) {
				const RID rid = alloc.make_rid(i);
				const uint64_t old = shared[random() % SHARED].exchange(rid.get_id(), std::memory_order_acq_rel);
				if (old != 0) {
					alloc.free(RID::from_uint64(old));
				}
			}
		});
	}
	std::atomic<int64_t> resolved{ 0 };
	for (int t = 0; t < 2; t++) {
		threads.emplace_back([&, t] {
			std::mt19937 random(100 + t);
			while (!stop.load()) {
				const RID rid = RID::from_uint64(shared[random() % SHARED].load(std::memory_order_acquire));
				if (alloc.get_or_null(rid) != nullptr) {
					resolved++;
				}
				(void)alloc.owns(RID::from_uint64(random() | (uint64_t(random()) << 32)));
			}
		});
	}
	for (int t = 0; t < 3; t++) {
		threads[size_t(t)].join();
	}
	stop.store(true);
	threads[3].join();
	threads[4].join();
	for (std::atomic<uint64_t> &id : shared) {
		if (id.load() != 0) {
			alloc.free(RID::from_uint64(id.load()));
		}
	}
	EXPECT_EQ(alloc.get_rid_count(), 0u);
}

TEST(RIDDeathTest, LeaksAreReportedAtExit) {
	EXPECT_EXIT(
			{
				static RID_Alloc<RidLeakProbe> probes;
				static RID_Owner<int> named;
				named.set_description("Leaky");
				probes.make_rid();
				named.make_rid(1);
				named.make_rid(2);
				exit(0);
			},
			testing::ExitedWithCode(0),
			"ERROR: 2 RID allocations of type 'Leaky' were leaked at exit\\.(.|\n)*ERROR: 1 RID allocations of type '12RidLeakProbe' were leaked at exit\\.");
}
