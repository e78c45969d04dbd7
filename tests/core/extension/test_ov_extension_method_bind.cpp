#include "core/extension/ov_extension_method_bind.h"
#include "core/object/class_db.h"
#include "core/object/object_ov_extension.h"

#include "tests/core/object/object_test_access.h"

#include <gtest/gtest.h>

namespace {

class OembBase : public Object {
	OVCLASS(OembBase, Object);
};

// The library side: adds its two integers to the instance's base, in both forms.
struct LibraryInstance {
	int64_t base = 0;
	void *last_userdata = nullptr;
};

void library_call(void *p_userdata, void *p_instance, const Variant **p_args, int64_t p_arg_count, Variant *r_return,
		Callable::CallError *r_error) {
	if (p_arg_count < 2) {
		r_error->error = Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS;
		r_error->expected = 2;
		return;
	}
	LibraryInstance *instance = static_cast<LibraryInstance *>(p_instance);
	instance->last_userdata = p_userdata;
	*r_return = instance->base + int64_t(*p_args[0]) + int64_t(*p_args[1]);
}

void library_ptrcall(void *p_userdata, void *p_instance, const void **p_args, void *r_return) {
	LibraryInstance *instance = static_cast<LibraryInstance *>(p_instance);
	instance->last_userdata = p_userdata;
	*static_cast<int64_t *>(r_return) =
			instance->base + *static_cast<const int64_t *>(p_args[0]) + *static_cast<const int64_t *>(p_args[1]);
}

class OVExtensionMethodBindTest : public testing::Test {
protected:
	ObjectOVExtension record;
	int userdata = 0;

	void SetUp() override {
		ensure_object_model_ready();
		static bool registered = false;
		if (!registered) {
			registered = true;
			ClassDB::register_class<OembBase>();
		}
		record.class_name = "OembLibraryClass";
		record.parent_class_name = "OembBase";
		record.create_ovtype();
		ClassDB::register_extension_class(&record);
	}
	void TearDown() override { ClassDB::unregister_extension_class("OembLibraryClass", true); }

	OVExtensionMethodBind::Description add_description() {
		OVExtensionMethodBind::Description description;
		description.name = "add";
		description.method_userdata = &userdata;
		description.call_func = &library_call;
		description.ptrcall_func = &library_ptrcall;
		description.method_flags = METHOD_FLAGS_DEFAULT | METHOD_FLAG_CONST;
		description.has_return_value = true;
		description.return_value = PropertyInfo(Variant::INT, "sum");
		description.arguments.push_back(PropertyInfo(Variant::INT, "a"));
		description.arguments.push_back(PropertyInfo(Variant::INT, "b"));
		return description;
	}
};

TEST_F(OVExtensionMethodBindTest, TheClassDatabaseFilesAndCallsItLikeAnyBind) {
	ClassDB::bind_method_custom("OembLibraryClass", memnew(OVExtensionMethodBind("OembLibraryClass", add_description())));
	MethodBind *bind = ClassDB::get_method("OembLibraryClass", "add");
	ASSERT_NE(bind, nullptr);
	EXPECT_EQ(bind->get_argument_count(), 2);
	EXPECT_EQ(bind->get_argument_type(-1), Variant::INT);
	EXPECT_EQ(bind->get_argument_type(1), Variant::INT);
	EXPECT_EQ(bind->get_argument_info(0).name, "a");
	EXPECT_EQ(bind->get_hint_flags(), 5u);
	EXPECT_TRUE(bind->is_const());
	EXPECT_FALSE(bind->is_vararg());

	Object *object = memnew(OembBase);
	LibraryInstance instance;
	instance.base = 100;
	ClassDB::set_object_extension_instance(object, "OembLibraryClass", &instance);

	Variant a(2), b(3);
	const Variant *args[] = { &a, &b };
	Callable::CallError error;
	EXPECT_EQ(int64_t(bind->call(object, args, 2, error)), 105);
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
	EXPECT_EQ(instance.last_userdata, &userdata);
	bind->call(object, args, 1, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS);

	Variant validated = int64_t(0);
	bind->validated_call(object, args, &validated);
	EXPECT_EQ(int64_t(validated), 105);

	int64_t pa = 10, pb = 20, out = 0;
	const void *pargs[] = { &pa, &pb };
	bind->ptrcall(object, pargs, &out);
	EXPECT_EQ(out, 130);
	memdelete(object);
}

TEST_F(OVExtensionMethodBindTest, DescriptionsOutsideTheArgumentsAndFlags) {
	OVExtensionMethodBind::Description description = add_description();
	description.has_return_value = false;
	description.method_flags = METHOD_FLAGS_DEFAULT | METHOD_FLAG_VARARG | METHOD_FLAG_STATIC;
	description.default_arguments.push_back(Variant(7));
	OVExtensionMethodBind bind("OembLibraryClass", description);
	EXPECT_EQ(bind.get_argument_type(-1), Variant::NIL);
	EXPECT_EQ(bind.get_return_info(), PropertyInfo());
	EXPECT_EQ(bind.gen_argument_type_info(2), PropertyInfo());
	EXPECT_TRUE(bind.is_vararg());
	EXPECT_TRUE(bind.is_static());
	EXPECT_EQ(bind.get_hint_flags(), uint32_t(METHOD_FLAG_NORMAL | METHOD_FLAG_VARARG | METHOD_FLAG_STATIC));
	EXPECT_TRUE(bind.has_default_argument(1));
	EXPECT_EQ(bind.get_instance_class(), StringName("OembLibraryClass"));
	EXPECT_EQ(bind.get_name(), StringName("add"));
}

} // namespace
