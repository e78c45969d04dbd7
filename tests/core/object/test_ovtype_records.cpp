#include "core/object/ovtype.h"

#include "core/io/resource.h"
#include "core/object/property_info.h"
#include "core/object/ref_counted.h"

#include "tests/core/object/object_test_access.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

namespace {

class OVTypeRecordTest : public testing::Test {
protected:
	static void SetUpTestSuite() { ensure_object_model_ready(); }
};

std::vector<StringName> names_of(const OVType &p_type) {
	std::vector<StringName> names;
	for (int64_t i = 0; i < p_type.get_name_hierarchy().size(); i++) {
		names.push_back(p_type.get_name_hierarchy()[i]);
	}
	return names;
}

TEST_F(OVTypeRecordTest, TheNameHierarchyRunsFromTheClassToTheRoot) {
	EXPECT_EQ(names_of(*Object::get_ovtype_static()), (std::vector<StringName>{ "Object" }));
	EXPECT_EQ(names_of(*RefCounted::get_ovtype_static()), (std::vector<StringName>{ "RefCounted", "Object" }));
	EXPECT_EQ(names_of(*Resource::get_ovtype_static()),
			(std::vector<StringName>{ "Resource", "RefCounted", "Object" }));
}

TEST_F(OVTypeRecordTest, ANewRecordTakesOverItsNameAndStartsEmpty) {
	StringName name("FreshRecord");
	OVType *record = memnew(OVType(Resource::get_ovtype_static(), std::move(name)));
	EXPECT_TRUE(name.is_empty());
	EXPECT_EQ(record->get_name(), StringName("FreshRecord"));
	EXPECT_EQ(record->get_init_state(), OVType::InitState::UNINITIALIZED);
	EXPECT_EQ(record->get_super_type(), Resource::get_ovtype_static());
	EXPECT_EQ(names_of(*record), (std::vector<StringName>{ "FreshRecord", "Resource", "RefCounted", "Object" }));
	EXPECT_EQ(record->get_constant_map().size(), 0u);
	EXPECT_EQ(record->get_enum_map().size(), 0u);
	EXPECT_EQ(record->get_signal_map().size(), 0u);
	memdelete(record);
}

TEST_F(OVTypeRecordTest, DestroyingAChildFreesOnlyWhatTheChildOwns) {
	OVType *parent = memnew(OVType(nullptr, StringName("OwnParent")));
	parent->initialize();
	parent->bind_integer_constant("Mode", "MODE_A", 1);
	parent->add_signal(MethodInfo("parent_signal"));

	OVType *child = memnew(OVType(parent, StringName("OwnChild")));
	child->initialize();
	child->bind_integer_constant("Kind", "KIND_A", 2);
	child->add_signal(MethodInfo("child_signal"));
	EXPECT_EQ(child->get_enum_map().size(), 2u);
	EXPECT_EQ(child->get_signal_map().size(), 2u);
	memdelete(child);

	// The parent's enum and signal records are still whole.
	ASSERT_NE(parent->get_integer_constant_enum("MODE_A"), nullptr);
	EXPECT_EQ(parent->get_integer_constant_enum("MODE_A")->name, StringName("Mode"));
	const MethodInfo *const *signal = parent->get_signal_map().getptr("parent_signal");
	ASSERT_NE(signal, nullptr);
	EXPECT_EQ((*signal)->name, String("parent_signal"));
	memdelete(parent);
}

} // namespace
