#include "core/object/class_db.h"
#include "core/object/ref_counted.h"

#include "tests/core/object/object_test_access.h"

#include <gtest/gtest.h>

namespace {

class RefCountedScriptTest : public testing::Test {
protected:
	static void SetUpTestSuite() {
		ensure_object_model_ready();
		RefCounted::initialize_class();
		WeakRef::initialize_class();
	}
};

TEST_F(RefCountedScriptTest, CountingMethodsAreCallableByName) {
	Ref<RefCounted> counted;
	counted.instantiate();
	Callable::CallError error;
	EXPECT_TRUE(bool(counted->callp("reference", nullptr, 0, error)));
	EXPECT_EQ(int64_t(counted->callp("get_reference_count", nullptr, 0, error)), 2);
	EXPECT_FALSE(bool(counted->callp("unreference", nullptr, 0, error)));
	EXPECT_EQ(counted->get_reference_count(), 1);
	counted->callp_const("get_reference_count", nullptr, 0, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
	counted->callp_const("reference", nullptr, 0, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_METHOD_NOT_CONST);
}

TEST_F(RefCountedScriptTest, WeakrefRemembersWithoutHolding) {
	Callable::CallError error;
	const Variant empty = weakref(Variant(), error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
	Ref<WeakRef> empty_ref = empty;
	ASSERT_TRUE(empty_ref.is_valid());
	EXPECT_EQ(empty_ref->get_ref(), Variant());

	Ref<RefCounted> counted;
	counted.instantiate();
	Variant weak = weakref(counted, error);
	EXPECT_EQ(counted->get_reference_count(), 1);
	{
		Callable::CallError call_error;
		const Variant got = weak.get_live_object()->callp("get_ref", nullptr, 0, call_error);
		EXPECT_EQ(got.get_live_object(), counted.ptr());
	}
	counted.unref();
	Ref<WeakRef> held = weak;
	EXPECT_EQ(held->get_ref(), Variant());

	Object *plain = memnew(Object);
	Ref<WeakRef> to_plain = weakref(Variant(plain), error);
	EXPECT_EQ(to_plain->get_ref().get_live_object(), plain);
	memdelete(plain);
	EXPECT_EQ(to_plain->get_ref(), Variant());

	EXPECT_EQ(weakref(Variant(5), error), Variant());
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_INVALID_ARGUMENT);
	EXPECT_EQ(error.argument, 0);
	EXPECT_EQ(error.expected, int32_t(Variant::OBJECT));
}

} // namespace
