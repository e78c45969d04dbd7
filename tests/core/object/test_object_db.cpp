#include "core/object/object_db.h"

#include "core/object/object.h"

#include "tests/core/object/object_test_access.h"
#include "tests/core/string/string_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

class ObjectDBTest : public testing::Test {
protected:
	static void SetUpTestSuite() { ensure_object_model_ready(); }
};

// Runs a test on an empty table and puts the shared one back afterwards.
class ScopedEmptyObjectDB {
	ObjectDBTestAccess::State saved;

public:
	ScopedEmptyObjectDB() { ObjectDBTestAccess::swap_state(saved); }
	~ScopedEmptyObjectDB() {
		ObjectDBTestAccess::State emptied = saved;
		ObjectDBTestAccess::swap_state(emptied);
		if (emptied.object_slots != nullptr) {
			free_static(emptied.object_slots);
		}
	}
};

TEST_F(ObjectDBTest, IdsCarryTheSlotTheValidatorAndTheReferenceBit) {
	Object *plain = memnew(Object);
	Object *counted = memnew(Object(true));
	const ObjectID plain_id = plain->get_instance_id();
	const ObjectID counted_id = counted->get_instance_id();
	EXPECT_TRUE(plain_id.is_valid());
	EXPECT_FALSE(plain_id.is_ref_counted());
	EXPECT_TRUE(counted_id.is_ref_counted());
	EXPECT_NE(plain_id.get_validator(), 0u);
	EXPECT_EQ(uint64_t(plain_id) & ObjectID::SLOT_MASK, plain_id.get_slot());
	EXPECT_EQ(counted_id.get_validator(), plain_id.get_validator() + 1);
	EXPECT_EQ(ObjectDB::get_instance(plain_id), plain);
	EXPECT_EQ(ObjectDB::get_instance(counted_id), counted);
	// The reference bit is not part of the lookup.
	EXPECT_EQ(ObjectDB::get_instance(ObjectID(uint64_t(counted_id) & ~ObjectID::REF_COUNTED_BIT)), counted);
	memdelete(counted);
	memdelete(plain);
}

TEST_F(ObjectDBTest, TheLastFreedSlotIsReusedAndItsOldIdYieldsNull) {
	Object *first = memnew(Object);
	Object *second = memnew(Object);
	const ObjectID first_id = first->get_instance_id();
	const ObjectID second_id = second->get_instance_id();
	memdelete(first);
	memdelete(second);

	Object *reused = memnew(Object);
	EXPECT_EQ(reused->get_instance_id().get_slot(), second_id.get_slot());
	EXPECT_EQ(ObjectDB::get_instance(second_id), nullptr);
	EXPECT_EQ(ObjectDB::get_instance(reused->get_instance_id()), reused);
	Object *next = memnew(Object);
	EXPECT_EQ(next->get_instance_id().get_slot(), first_id.get_slot());
	EXPECT_EQ(ObjectDB::get_instance(first_id), nullptr);
	memdelete(next);
	memdelete(reused);
}

TEST_F(ObjectDBTest, ASlotBeyondTheTableIsReported) {
	ErrorCapture errors;
	const uint64_t beyond = (uint64_t(1) << ObjectID::SLOT_BITS) - 1;
	EXPECT_EQ(ObjectDB::get_instance(ObjectID((uint64_t(5) << ObjectID::SLOT_BITS) | beyond)), nullptr);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"slot >= slot_max\" is true. Returning: nullptr");
	EXPECT_EQ(errors.last().function, "get_instance");
}

TEST_F(ObjectDBTest, TheTableDoublesFromOne) {
	ScopedEmptyObjectDB empty;
	std::vector<Object *> objects;
	const uint32_t expected[] = { 1, 2, 4, 4, 8, 8, 8, 8, 16 };
	for (uint32_t capacity : expected) {
		objects.push_back(memnew(Object));
		EXPECT_EQ(ObjectDBTestAccess::slot_max(), capacity);
	}
	EXPECT_EQ(ObjectDB::get_object_count(), 9u);

	std::vector<Object *> visited;
	ObjectDB::for_each_object([](Object *p_object, void *p_visited) { static_cast<std::vector<Object *> *>(p_visited)->push_back(p_object); },
			&visited);
	EXPECT_EQ(visited, objects);

	for (Object *object : objects) {
		memdelete(object);
	}
	EXPECT_EQ(ObjectDB::get_object_count(), 0u);
}

TEST_F(ObjectDBTest, TheValidatorSkipsZeroWhenItWraps) {
	const uint64_t saved = ObjectDBTestAccess::validator_counter();
	ObjectDBTestAccess::set_validator_counter(ObjectID::VALIDATOR_MASK - 1);
	Object *last = memnew(Object);
	Object *wrapped = memnew(Object);
	EXPECT_EQ(last->get_instance_id().get_validator(), ObjectID::VALIDATOR_MASK);
	EXPECT_EQ(wrapped->get_instance_id().get_validator(), 1u);
	EXPECT_EQ(ObjectDB::get_instance(last->get_instance_id()), last);
	EXPECT_EQ(ObjectDB::get_instance(wrapped->get_instance_id()), wrapped);
	memdelete(wrapped);
	memdelete(last);
	ObjectDBTestAccess::set_validator_counter(saved);
}

TEST_F(ObjectDBTest, CleanupWarnsAboutLeakedObjects) {
	struct Case {
		int objects;
		const char *text;
	};
	const Case cases[] = {
		{ 1, "1 ObjectDB instance was leaked at exit (run with `--verbose` for details)." },
		{ 2, "2 ObjectDB instances were leaked at exit (run with `--verbose` for details)." },
	};
	for (const Case &test : cases) {
		ScopedEmptyObjectDB empty;
		std::vector<Object *> leaked;
		for (int i = 0; i < test.objects; i++) {
			leaked.push_back(memnew(Object));
		}
		ErrorCapture errors;
		ObjectDB::cleanup();
		ASSERT_EQ(errors.count(), 1u);
		EXPECT_EQ(errors.last().error, test.text);
		EXPECT_EQ(errors.last().function, "cleanup");
		EXPECT_EQ(errors.last().kind, ERROR_TYPE_WARNING);
		EXPECT_EQ(ObjectDB::get_object_count(), 0u);
		for (Object *object : leaked) {
			ObjectTestAccess::swap_id(object, ObjectID()); // Its table is gone.
			memdelete(object);
		}
	}

	ScopedEmptyObjectDB empty;
	ErrorCapture errors;
	ObjectDB::cleanup();
	EXPECT_TRUE(errors.empty());
}

TEST_F(ObjectDBTest, LookupsStaySafeWhileOtherThreadsAddAndRemove) {
	Object *anchor = memnew(Object);
	const ObjectID anchor_id = anchor->get_instance_id();
	std::atomic<bool> mismatch{ false };
	std::vector<std::thread> workers;
	for (int t = 0; t < 4; t++) {
		workers.emplace_back([&]() {
			for (int i = 0; i < 2000; i++) {
				Object *object = memnew(Object);
				const ObjectID id = object->get_instance_id();
				if (ObjectDB::get_instance(id) != object || ObjectDB::get_instance(anchor_id) != anchor) {
					mismatch = true;
				}
				memdelete(object);
				if (ObjectDB::get_instance(id) == object) {
					mismatch = true;
				}
			}
		});
	}
	for (std::thread &worker : workers) {
		worker.join();
	}
	EXPECT_FALSE(mismatch);
	memdelete(anchor);
}

TEST(ObjectDBDeathTest, AFullTableIsFatal) {
	ensure_object_model_ready();
	EXPECT_DEATH(
			{
				ObjectDBTestAccess::pretend_full();
				Object object;
			},
			"ObjectDB is full: at most 16777216 objects can be alive at once\\.");
}

} // namespace
