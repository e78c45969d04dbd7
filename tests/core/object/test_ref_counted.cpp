#include "core/object/ref_counted.h"

#include "core/object/class_db.h"
#include "core/object/script_language.h"
#include "script_test_stubs.h"
#include "tests/core/object/object_test_access.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Counts its destructions; the log is per test.
class RcProbe : public RefCounted {
	OVCLASS(RcProbe, RefCounted);

public:
	int *deleted = nullptr;
	~RcProbe() override {
		if (deleted != nullptr) {
			(*deleted)++;
		}
	}
};

class RcOther : public RefCounted {
	OVCLASS(RcOther, RefCounted);
};

// A script instance that logs the reference notifications and may refuse the deletion.
class CountingScriptInstance : public ScriptInstanceStub {
public:
	std::vector<std::string> *log = nullptr;
	bool let_die = true;

	void validate_property(PropertyInfo &) const override {}
	Variant::Type get_property_type(const StringName &, bool *r_is_valid) const override {
		if (r_is_valid != nullptr) {
			*r_is_valid = false;
		}
		return Variant::NIL;
	}
	void notification(int, bool) override {}
	void refcount_incremented() override { log->push_back("incremented"); }
	bool refcount_decremented() override {
		log->push_back("decremented");
		return let_die;
	}
};

RcProbe *make_probe(int *r_deleted) {
	RcProbe *probe = memnew(RcProbe);
	probe->deleted = r_deleted;
	return probe;
}

TEST(RefCountedTest, ARefAndItsCopyShareOneObjectDeletedOnce) {
	int deleted = 0;
	{
		Ref<RcProbe> first(make_probe(&deleted));
		EXPECT_EQ(first->get_reference_count(), 1);
		{
			Ref<RcProbe> second = first;
			EXPECT_EQ(first->get_reference_count(), 2);
			EXPECT_TRUE(second == first);
		}
		EXPECT_EQ(first->get_reference_count(), 1);
		Ref<RefCounted> base = first; // Converting copy shares too.
		EXPECT_EQ(first->get_reference_count(), 2);
		EXPECT_EQ(deleted, 0);
	}
	EXPECT_EQ(deleted, 1);
}

TEST(RefCountedTest, InstantiateMoveAndUnref) {
	Ref<RcProbe> held;
	EXPECT_TRUE(held.is_null());
	held.instantiate();
	ASSERT_TRUE(held.is_valid());
	EXPECT_EQ(held->get_reference_count(), 1);
	int deleted = 0;
	held->deleted = &deleted;
	Ref<RcProbe> moved = static_cast<Ref<RcProbe> &&>(held);
	EXPECT_TRUE(held.is_null());
	EXPECT_EQ(moved->get_reference_count(), 1);
	moved = moved; // Same pointer: nothing changes.
	EXPECT_EQ(moved->get_reference_count(), 1);
	moved.unref();
	EXPECT_EQ(deleted, 1);
}

TEST(RefCountedTest, InitRefTwiceGivesTwo) {
	RcProbe *probe = memnew(RcProbe);
	EXPECT_TRUE(probe->init_ref());
	EXPECT_EQ(probe->get_reference_count(), 1);
	EXPECT_TRUE(probe->init_ref());
	EXPECT_EQ(probe->get_reference_count(), 2);
	EXPECT_FALSE(probe->unreference());
	EXPECT_TRUE(probe->unreference());
	memdelete(probe);
}

TEST(RefCountedTest, TheScriptInstanceHearsOneToTwoAndTheStepsToOneAndZero) {
	std::vector<std::string> log;
	int deleted = 0;
	RcProbe *probe = make_probe(&deleted);
	CountingScriptInstance *instance = memnew(CountingScriptInstance);
	instance->log = &log;
	probe->set_script_instance(instance);
	{
		Ref<RcProbe> first(probe); // Adopts the initial reference: 1 → 2 → 1.
		EXPECT_EQ(log, (std::vector<std::string>{ "incremented", "decremented" }));
		log.clear();
		Ref<RcProbe> second = first; // 1 → 2
		Ref<RcProbe> third = first; // 2 → 3: not told
		EXPECT_EQ(log, (std::vector<std::string>{ "incremented" }));
		log.clear();
		third.unref(); // 3 → 2: not told
		EXPECT_TRUE(log.empty());
		second.unref(); // 2 → 1
		EXPECT_EQ(log, (std::vector<std::string>{ "decremented" }));
		log.clear();
	}
	EXPECT_EQ(log, (std::vector<std::string>{ "decremented" })); // 1 → 0
	EXPECT_EQ(deleted, 1);
}

TEST(RefCountedTest, AVetoKeepsTheObjectAtZero) {
	std::vector<std::string> log;
	int deleted = 0;
	RcProbe *probe = make_probe(&deleted);
	CountingScriptInstance *instance = memnew(CountingScriptInstance);
	instance->log = &log;
	instance->let_die = false;
	probe->set_script_instance(instance);
	{
		Ref<RcProbe> held(probe);
	}
	EXPECT_EQ(deleted, 0);
	EXPECT_EQ(probe->get_reference_count(), 0);
	EXPECT_FALSE(probe->reference()); // Dying: no new holder.
	probe->set_script_instance(nullptr);
	memdelete(probe);
	EXPECT_EQ(deleted, 1);
}

TEST(RefCountedTest, InstanceBindingsHearAndMayVeto) {
	struct Binding {
		std::vector<bool> calls;
		bool keep_alive = false;
	} binding;
	Object::InstanceBindingCallbacks callbacks;
	callbacks.reference_callback = [](void *, void *p_binding, bool p_reference) {
		Binding *data = static_cast<Binding *>(p_binding);
		data->calls.push_back(p_reference);
		return !data->keep_alive || p_reference;
	};
	int deleted = 0;
	RcProbe *probe = make_probe(&deleted);
	probe->set_instance_binding(&binding, &binding, &callbacks);
	binding.keep_alive = true;
	{
		Ref<RcProbe> held(probe);
		Ref<RcProbe> copy = held;
	}
	EXPECT_EQ(binding.calls, (std::vector<bool>{ true, false, true, false, false }));
	EXPECT_EQ(deleted, 0);
	probe->free_instance_binding(&binding);
	memdelete(probe);
	EXPECT_EQ(deleted, 1);
}

TEST(RefCountedTest, AssigningAVariantOfAnotherClassEmptiesTheRef) {
	int deleted = 0;
	Ref<RcProbe> held(make_probe(&deleted));
	Ref<RcOther> other;
	other.instantiate();
	held = Variant(other);
	EXPECT_TRUE(held.is_null());
	EXPECT_EQ(deleted, 1);

	Ref<RcProbe> probe(make_probe(nullptr));
	Variant value = probe;
	EXPECT_EQ(probe->get_reference_count(), 2);
	held = value;
	EXPECT_EQ(held.ptr(), probe.ptr());
	EXPECT_EQ(probe->get_reference_count(), 3);
	held = value; // The same object: nothing happens.
	EXPECT_EQ(probe->get_reference_count(), 3);
	held = Variant(42);
	EXPECT_TRUE(held.is_null());
}

TEST(RefCountedTest, RearmMakesTheNextInitRefAdoptAgain) {
	// Fresh: the marker goes 1 → 2, so the next init_ref adopts nothing.
	RcProbe *fresh = memnew(RcProbe);
	fresh->rearm_init_ref();
	EXPECT_TRUE(fresh->init_ref());
	EXPECT_EQ(fresh->get_reference_count(), 2);
	fresh->unreference();
	EXPECT_TRUE(fresh->unreference());
	memdelete(fresh);

	// Taken: the marker goes 0 → 1, so the next init_ref adopts the reference again.
	RcProbe *taken = memnew(RcProbe);
	EXPECT_TRUE(taken->init_ref());
	taken->rearm_init_ref();
	EXPECT_TRUE(taken->init_ref());
	EXPECT_EQ(taken->get_reference_count(), 1);
	EXPECT_TRUE(taken->unreference());
	memdelete(taken);
}

TEST(RefCountedTest, UnreferenceAtZeroWrapsAndNotifiesNoOne) {
	std::vector<std::string> log;
	RcProbe *probe = memnew(RcProbe);
	CountingScriptInstance *instance = memnew(CountingScriptInstance);
	instance->log = &log;
	probe->set_script_instance(instance);
	EXPECT_TRUE(probe->unreference());
	log.clear();
	EXPECT_FALSE(probe->unreference());
	EXPECT_TRUE(log.empty());
	EXPECT_EQ(uint32_t(probe->get_reference_count()), UINT32_MAX);
	EXPECT_FALSE(probe->reference()); // Fails, and restores 0.
	EXPECT_EQ(probe->get_reference_count(), 0);
	EXPECT_FALSE(probe->init_ref());
	memdelete(probe);
}

TEST(WeakRefTest, GetRefOfNoneFreedAndLiveTargets) {
	Ref<WeakRef> weak;
	weak.instantiate();
	EXPECT_EQ(weak->get_ref().get_type(), Variant::NIL);

	int deleted = 0;
	Ref<RcProbe> probe(make_probe(&deleted));
	weak->set_target_reference(probe);
	{
		Variant live = weak->get_ref();
		EXPECT_EQ(live.get_type(), Variant::OBJECT);
		EXPECT_EQ(live.get_live_object(), probe.ptr());
		EXPECT_EQ(probe->get_reference_count(), 2);
	}
	EXPECT_EQ(probe->get_reference_count(), 1);
	probe.unref();
	EXPECT_EQ(deleted, 1);
	EXPECT_EQ(weak->get_ref().get_type(), Variant::NIL);

	Object *plain = memnew(Object);
	weak->set_target_object(plain);
	EXPECT_EQ(weak->get_ref().get_live_object(), plain);
	memdelete(plain);
	EXPECT_EQ(weak->get_ref().get_type(), Variant::NIL);
	weak->set_target_reference(Ref<RefCounted>());
	EXPECT_EQ(weak->get_ref().get_type(), Variant::NIL);
}

TEST(RefCountedTest, ClassDBInstantiateTakesTheInitialReferenceOnlyWhenAsked) {
	ensure_object_model_ready();
	static bool registered = false;
	if (!registered) {
		registered = true;
		ClassDB::register_class<RcOther>();
	}
	// Created without a handle: the first Ref adopts the initial reference.
	Ref<RcOther> adopted(Object::cast_to<RcOther>(ClassDB::instantiate("RcOther")));
	ASSERT_TRUE(adopted.is_valid());
	EXPECT_EQ(adopted->get_reference_count(), 1);

	// Created with the initial reference taken: a later Ref adds its own.
	RcOther *taken = Object::cast_to<RcOther>(ClassDB::instantiate_without_postinitialize_init_ref("RcOther"));
	ASSERT_NE(taken, nullptr);
	taken->finish_postinitialize();
	EXPECT_EQ(taken->get_reference_count(), 1);
	{
		Ref<RcOther> second(taken);
		EXPECT_EQ(taken->get_reference_count(), 2);
	}
	EXPECT_EQ(taken->get_reference_count(), 1);
	release_reference(taken);
}

} // namespace
