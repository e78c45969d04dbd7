#include "core/object/property_info.h"

#include "tests/core/object/object_test_access.h"

#include <gtest/gtest.h>

namespace {

class PropertyInfoTest : public testing::Test {
protected:
	static void SetUpTestSuite() { ensure_object_model_ready(); }
};

TEST_F(PropertyInfoTest, DefaultsAreStoredAndShownInTheEditor) {
	const PropertyInfo info;
	EXPECT_EQ(info.type, Variant::NIL);
	EXPECT_TRUE(info.name.is_empty());
	EXPECT_TRUE(info.class_name.is_empty());
	EXPECT_EQ(info.hint, PROPERTY_HINT_NONE);
	EXPECT_TRUE(info.hint_string.is_empty());
	EXPECT_EQ(info.usage, 6u);
	EXPECT_EQ(uint32_t(PROPERTY_USAGE_DEFAULT), uint32_t(PROPERTY_USAGE_STORAGE | PROPERTY_USAGE_EDITOR));
	EXPECT_EQ(uint32_t(PROPERTY_USAGE_NO_EDITOR), uint32_t(PROPERTY_USAGE_STORAGE));
}

TEST_F(PropertyInfoTest, ResourceTypeHintTakesTheClassFromTheHintString) {
	const PropertyInfo resource(Variant::OBJECT, "texture", PROPERTY_HINT_RESOURCE_TYPE, "Texture2D",
			PROPERTY_USAGE_DEFAULT, "Image");
	EXPECT_EQ(resource.class_name, StringName("Texture2D"));

	const PropertyInfo other(Variant::OBJECT, "image", PROPERTY_HINT_NONE, "Texture2D", PROPERTY_USAGE_DEFAULT, "Image");
	EXPECT_EQ(other.class_name, StringName("Image"));
}

TEST_F(PropertyInfoTest, EnumValuesKeepTheirPublishedNumbers) {
	// Scripts and saved data see these numbers; 41 is a retired hint and no usage flag is 1.
	EXPECT_EQ(PROPERTY_HINT_ONESHOT, 40);
	EXPECT_EQ(PROPERTY_HINT_GROUP_ENABLE, 42);
	EXPECT_EQ(PROPERTY_HINT_FILE_PATH, 44);
	EXPECT_EQ(PROPERTY_HINT_MAX, 45);
	EXPECT_EQ(uint32_t(PROPERTY_USAGE_CATEGORY), 128u);
	EXPECT_EQ(uint32_t(PROPERTY_USAGE_SECRET), 536870912u);
	EXPECT_EQ(uint32_t(METHOD_FLAG_VIRTUAL_REQUIRED), 128u);
	EXPECT_EQ(uint32_t(METHOD_FLAGS_DEFAULT), uint32_t(METHOD_FLAG_NORMAL));
}

TEST_F(PropertyInfoTest, MethodInfoTakesItsArgumentsInOrder) {
	const MethodInfo plain("ready");
	EXPECT_EQ(plain.flags, 1u);
	EXPECT_EQ(plain.id, 0);
	EXPECT_EQ(plain.return_val.type, Variant::NIL);
	EXPECT_EQ(plain.return_val.usage, 6u);
	EXPECT_EQ(plain.arguments.size(), 0);

	const MethodInfo moved("moved", PropertyInfo(Variant::VECTOR2I, "to"), PropertyInfo(Variant::BOOL, "animated"));
	ASSERT_EQ(moved.arguments.size(), 2);
	EXPECT_EQ(moved.arguments[0].name, String("to"));
	EXPECT_EQ(moved.arguments[0].type, Variant::VECTOR2I);
	EXPECT_EQ(moved.arguments[1].name, String("animated"));
	EXPECT_EQ(moved.flags, uint32_t(METHOD_FLAGS_DEFAULT));
	EXPECT_EQ(moved.default_arguments.size(), 0);
}

} // namespace
