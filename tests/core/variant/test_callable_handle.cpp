#include "core/variant/callable.h"

#include "core/os/memory.h"
#include "core/string/ustring.h"

#include "tests/core/string/string_name_test_access.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

// What the tests read of a Callable's two words and of a custom's count.
struct CallableTestAccess {
	static const StringName &method(const Callable &p_callable) { return p_callable.method; }
	static uint64_t object(const Callable &p_callable) { return p_callable.object; }
	static CallableCustom *custom(const Callable &p_callable) { return p_callable.custom; }
	static uint32_t count(const CallableCustom *p_custom) { return p_custom->ref_count.get(); }
	static void set_count(CallableCustom *p_custom, uint32_t p_count) { p_custom->ref_count.init(p_count); }
	static bool referenced(const CallableCustom *p_custom) { return p_custom->referenced; }
};

namespace {

using CallableAccess = CallableTestAccess;

// A custom that tells the test when it is destroyed.
class ProbeCustom : public CallableCustom {
	int *destroyed;

public:
	static bool same(const CallableCustom *p_a, const CallableCustom *p_b) { return p_a == p_b; }
	static bool before(const CallableCustom *p_a, const CallableCustom *p_b) { return p_a < p_b; }

	explicit ProbeCustom(int *r_destroyed) :
			destroyed(r_destroyed) {}
	~ProbeCustom() override { (*destroyed)++; }

	uint32_t hash() const override { return 0; }
	String get_as_text() const override { return "probe"; }
	CompareEqualFunc get_equal_comparator() const override { return &same; }
	CompareLessFunc get_less_comparator() const override { return &before; }
	ObjectID get_object() const override { return ObjectID(); }
	void call(const Variant **, int, Variant &, Callable::CallError &) const override {}
};

class CallableHandleTest : public testing::Test {
protected:
	static void SetUpTestSuite() { ensure_string_names_configured(); }

	int destroyed = 0;

	ProbeCustom *new_custom() { return memnew(ProbeCustom(&destroyed)); }
};

TEST_F(CallableHandleTest, TheThreeKindsAreToldApartByTheTwoWords) {
	const Callable null_callable;
	EXPECT_TRUE(null_callable.is_null());
	EXPECT_FALSE(null_callable.is_custom());
	EXPECT_FALSE(null_callable.is_standard());

	// A standard callable may name no object at all.
	const Callable standard(ObjectID(uint64_t(0)), StringName("standard probe"));
	EXPECT_FALSE(standard.is_null());
	EXPECT_FALSE(standard.is_custom());
	EXPECT_TRUE(standard.is_standard());

	const Callable custom(new_custom());
	EXPECT_FALSE(custom.is_null());
	EXPECT_TRUE(custom.is_custom());
	EXPECT_FALSE(custom.is_standard());
}

TEST_F(CallableHandleTest, AStandardCallableWithoutAMethodNameIsRefused) {
	ErrorCapture errors;
	const Callable callable(ObjectID(uint64_t(42)), StringName());
	EXPECT_TRUE(callable.is_null());
	EXPECT_TRUE(errors.has_error("Condition \"p_method.is_empty()\" is true.", "Callable"));
	EXPECT_EQ(errors.last().message, "Method argument to Callable constructor must be a non-empty string.");
}

TEST_F(CallableHandleTest, AStandardCallableOwnsANameReference) {
	const StringName name("standard reference probe");
	const uint64_t id = (uint64_t(7) << 24) | 3;
	{
		Callable first(ObjectID(id), name);
		EXPECT_EQ(StringNameTestAccess::refcount(name), 2);
		Callable copy(first);
		EXPECT_EQ(StringNameTestAccess::refcount(name), 3);
		EXPECT_EQ(CallableAccess::method(copy), name);
		EXPECT_EQ(CallableAccess::object(copy), id);

		Callable assigned;
		assigned = first;
		EXPECT_EQ(StringNameTestAccess::refcount(name), 4);
		EXPECT_EQ(CallableAccess::object(assigned), id);

		assigned = Callable();
		EXPECT_TRUE(assigned.is_null());
		EXPECT_EQ(StringNameTestAccess::refcount(name), 3);
	}
	EXPECT_EQ(StringNameTestAccess::refcount(name), 1);
}

TEST_F(CallableHandleTest, AdoptionTakesOverTheFirstReference) {
	ProbeCustom *custom = new_custom();
	EXPECT_EQ(CallableAccess::count(custom), 1u);
	EXPECT_FALSE(CallableAccess::referenced(custom));
	{
		Callable holder(custom);
		EXPECT_EQ(CallableAccess::custom(holder), custom);
		EXPECT_EQ(CallableAccess::count(custom), 1u);
		EXPECT_TRUE(CallableAccess::referenced(custom));
		{
			Callable copy(holder);
			Callable assigned;
			assigned = holder;
			EXPECT_EQ(CallableAccess::custom(copy), custom);
			EXPECT_EQ(CallableAccess::custom(assigned), custom);
			EXPECT_EQ(CallableAccess::count(custom), 3u);
		}
		EXPECT_EQ(CallableAccess::count(custom), 1u);
		EXPECT_EQ(destroyed, 0);
	}
	// The last holder destroyed it.
	EXPECT_EQ(destroyed, 1);
}

TEST_F(CallableHandleTest, ACustomIsAdoptedOnlyOnce) {
	ErrorCapture errors;
	ProbeCustom *custom = new_custom();
	Callable first(custom);
	Callable second(custom);

	EXPECT_TRUE(second.is_null());
	EXPECT_TRUE(errors.has_error("Condition \"p_custom->referenced\" is true.", "Callable"));
	EXPECT_EQ(errors.last().message, "Callable custom is already referenced.");
	// The custom stays with its first holder, and the refused one drops nothing when it goes.
	EXPECT_EQ(CallableAccess::count(custom), 1u);
	second = Callable();
	EXPECT_EQ(CallableAccess::count(custom), 1u);
	EXPECT_EQ(destroyed, 0);
	EXPECT_EQ(CallableAccess::custom(first), custom);
}

TEST_F(CallableHandleTest, ACustomThatCannotBeReferencedGivesANullCopy) {
	ErrorCapture errors;
	ProbeCustom *custom = new_custom();
	Callable holder(custom);

	// Count 0: the last holder is destroying it on another thread.
	CallableAccess::set_count(custom, 0);
	Callable copy(holder);
	EXPECT_TRUE(copy.is_null());
	Callable assigned(ObjectID(uint64_t(5)), StringName("overwritten probe"));
	assigned = holder;
	EXPECT_TRUE(assigned.is_null());
	EXPECT_EQ(CallableAccess::count(custom), 0u);

	CallableAccess::set_count(custom, 1);
	EXPECT_TRUE(errors.empty());
}

TEST_F(CallableHandleTest, AssigningBetweenHoldersOfOneCustomChangesNothing) {
	ProbeCustom *custom = new_custom();
	Callable first(custom);
	Callable second(first);

	Callable &self = first;
	first = self;
	EXPECT_EQ(CallableAccess::count(custom), 2u);
	first = second;
	second = first;
	EXPECT_EQ(CallableAccess::count(custom), 2u);
	EXPECT_EQ(CallableAccess::custom(first), custom);
	EXPECT_EQ(destroyed, 0);

	// The only holder assigned to itself must not destroy it either.
	second = Callable();
	Callable &only = first;
	first = only;
	EXPECT_EQ(CallableAccess::count(custom), 1u);
	EXPECT_EQ(destroyed, 0);
}

TEST_F(CallableHandleTest, OverwritingAHolderReleasesItsCustom) {
	const StringName name("overwrite probe");
	ProbeCustom *custom_a = new_custom();
	ProbeCustom *custom_b = new_custom();
	Callable a(custom_a);
	Callable b(custom_b);

	a = b; // custom_a loses its only holder.
	EXPECT_EQ(destroyed, 1);
	EXPECT_EQ(CallableAccess::count(custom_b), 2u);

	// A standard source replaces the custom; a custom source empties the method name.
	a = Callable(ObjectID(uint64_t(9)), name);
	EXPECT_TRUE(a.is_standard());
	EXPECT_EQ(CallableAccess::object(a), 9u);
	EXPECT_EQ(CallableAccess::count(custom_b), 1u);
	EXPECT_EQ(StringNameTestAccess::refcount(name), 2);

	a = b;
	EXPECT_TRUE(a.is_custom());
	EXPECT_TRUE(CallableAccess::method(a).is_empty());
	EXPECT_EQ(StringNameTestAccess::refcount(name), 1);
	EXPECT_EQ(CallableAccess::count(custom_b), 2u);

	a = Callable();
	b = Callable();
	EXPECT_EQ(destroyed, 2);
}

TEST_F(CallableHandleTest, HoldersOnSeveralThreadsShareOneCustom) {
	ProbeCustom *custom = new_custom();
	const Callable holder(custom);
	std::vector<std::thread> threads;
	for (int t = 0; t < 4; t++) {
		threads.emplace_back([&holder]() {
			for (int i = 0; i < 20000; i++) {
				Callable copy(holder);
				Callable assigned;
				assigned = copy;
			}
		});
	}
	for (std::thread &thread : threads) {
		thread.join();
	}
	EXPECT_EQ(CallableAccess::count(custom), 1u);
	EXPECT_EQ(destroyed, 0);
}

TEST(SignalHandle, NullAndStoredValues) {
	ensure_string_names_configured();
	const Signal null_signal;
	EXPECT_TRUE(null_signal.is_null());
	EXPECT_TRUE(null_signal.get_object_id().is_null());
	EXPECT_TRUE(null_signal.get_name().is_empty());

	// Either word alone makes the signal non-null; the constructor stores both unchecked.
	EXPECT_FALSE(Signal(ObjectID(uint64_t(4)), StringName()).is_null());
	const Signal named(ObjectID(uint64_t(0)), StringName("signal probe"));
	EXPECT_FALSE(named.is_null());
	EXPECT_EQ(named.get_name(), StringName("signal probe"));
	EXPECT_EQ(uint64_t(named.get_object_id()), 0u);
}

TEST(SignalHandle, CopiesShareTheNameEntry) {
	ensure_string_names_configured();
	const StringName name("signal reference probe");
	const ObjectID id(uint64_t(0x8000000001000002ull));
	{
		Signal first(id, name);
		EXPECT_EQ(StringNameTestAccess::refcount(name), 2);
		Signal copy(first);
		Signal assigned;
		assigned = first;
		EXPECT_EQ(StringNameTestAccess::refcount(name), 4);
		EXPECT_EQ(assigned.get_object_id(), id);
		EXPECT_EQ(copy.get_name(), name);

		Signal &self = assigned;
		assigned = self;
		EXPECT_EQ(StringNameTestAccess::refcount(name), 4);
		assigned = Signal();
		EXPECT_TRUE(assigned.is_null());
		EXPECT_EQ(StringNameTestAccess::refcount(name), 3);
	}
	EXPECT_EQ(StringNameTestAccess::refcount(name), 1);
}

} // namespace
