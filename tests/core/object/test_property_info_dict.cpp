#include "core/object/property_info.h"

#include "core/variant/array.h"
#include "core/variant/dictionary.h"

#include "tests/core/object/object_test_access.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

namespace {

class PropertyInfoDictTest : public testing::Test {
protected:
	static void SetUpTestSuite() { ensure_object_model_ready(); }
};

TEST_F(PropertyInfoDictTest, PropertyRoundTrip) {
	const PropertyInfo info(Variant::OBJECT, "target", PROPERTY_HINT_NODE_TYPE, "Node", PROPERTY_USAGE_STORAGE, "Node");
	const Dictionary dict = info;
	EXPECT_EQ(dict.size(), 6);
	EXPECT_EQ(int64_t(dict.get("type", -1)), int64_t(Variant::OBJECT));
	EXPECT_TRUE(String(dict.get("name", Variant())) == "target");
	EXPECT_TRUE(PropertyInfo::from_dict(dict) == info);
}

TEST_F(PropertyInfoDictTest, MissingKeysKeepDefaults) {
	const PropertyInfo info = PropertyInfo::from_dict(Dictionary());
	EXPECT_TRUE(info == PropertyInfo());
}

TEST_F(PropertyInfoDictTest, TypeOutsideTheValueTypesBecomesNil) {
	for (int64_t code : { int64_t(-1), int64_t(Variant::VARIANT_MAX), int64_t(1) << 40 }) {
		ErrorCapture errors;
		Dictionary dict;
		dict.set("type", code);
		dict.set("name", "bad");
		const PropertyInfo info = PropertyInfo::from_dict(dict);
		EXPECT_EQ(info.type, Variant::NIL) << code;
		EXPECT_TRUE(info.name == "bad");
		EXPECT_EQ(errors.count(), 1u) << code;
	}
	Dictionary last;
	last.set("type", int64_t(Variant::VARIANT_MAX - 1));
	EXPECT_EQ(PropertyInfo::from_dict(last).type, Variant::PACKED_VECTOR4_ARRAY);
}

TEST_F(PropertyInfoDictTest, MethodRoundTrip) {
	MethodInfo method("move", PropertyInfo(Variant::VECTOR2, "by"), PropertyInfo(Variant::FLOAT, "speed"));
	method.default_arguments.push_back(1.5);
	method.return_val = PropertyInfo(Variant::BOOL, "");
	method.flags = 3;
	const Dictionary dict = method;
	EXPECT_EQ(Array(dict.get("args", Variant())).size(), 2);

	const MethodInfo back = MethodInfo::from_dict(dict);
	EXPECT_TRUE(back.name == "move");
	ASSERT_EQ(back.arguments.size(), 2);
	EXPECT_TRUE(back.arguments[1] == PropertyInfo(Variant::FLOAT, "speed"));
	ASSERT_EQ(back.default_arguments.size(), 1);
	EXPECT_EQ(double(back.default_arguments[0]), 1.5);
	EXPECT_TRUE(back.return_val == method.return_val);
	EXPECT_EQ(back.flags, 3u);
}

} // namespace
