#include "core/object/property_info.h"

#include "core/variant/array.h"
#include "core/templates/list.h"
#include "core/variant/dictionary.h"
#include "core/variant/typed_array.h"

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
	const Dictionary dict = info.to_dictionary();
	EXPECT_EQ(dict.size(), 6);
	EXPECT_EQ(int64_t(dict.get("type", -1)), int64_t(Variant::OBJECT));
	EXPECT_TRUE(String(dict.get("name", Variant())) == "target");
	EXPECT_TRUE(PropertyInfo::from_dictionary(dict) == info);
}

TEST_F(PropertyInfoDictTest, MissingKeysKeepDefaults) {
	const PropertyInfo info = PropertyInfo::from_dictionary(Dictionary());
	EXPECT_TRUE(info == PropertyInfo());
	EXPECT_EQ(info.type, Variant::NIL);
	EXPECT_EQ(info.hint, PROPERTY_HINT_NONE);
	EXPECT_EQ(info.usage, 6u);
	EXPECT_TRUE(info.name.is_empty() && info.hint_string.is_empty() && info.class_name.is_empty());

	// Only the keys present change their fields; unknown keys are ignored.
	Dictionary only_name;
	only_name["name"] = "speed";
	only_name["unknown"] = 5;
	PropertyInfo expected;
	expected.name = "speed";
	EXPECT_TRUE(PropertyInfo::from_dictionary(only_name) == expected);
}

TEST_F(PropertyInfoDictTest, DictionaryKeysComeInTheirFixedOrderWithTheirTypes) {
	const Dictionary dict = PropertyInfo(Variant::INT, "count", PROPERTY_HINT_RANGE, "0,10").to_dictionary();
	const Array keys = dict.keys();
	const char *const expected[] = { "name", "class_name", "type", "hint", "hint_string", "usage" };
	ASSERT_EQ(keys.size(), 6);
	for (int i = 0; i < 6; i++) {
		EXPECT_TRUE(String(keys[i]) == expected[i]) << i;
	}
	EXPECT_EQ(dict["name"].get_type(), Variant::STRING);
	EXPECT_EQ(dict["class_name"].get_type(), Variant::STRING_NAME);
	EXPECT_EQ(dict["hint_string"].get_type(), Variant::STRING);
	for (const char *key : { "type", "hint", "usage" }) {
		EXPECT_EQ(dict[key].get_type(), Variant::INT) << key;
	}
	EXPECT_EQ(int64_t(dict["hint"]), int64_t(PROPERTY_HINT_RANGE));
	EXPECT_EQ(int64_t(dict["usage"]), 6);
}

TEST_F(PropertyInfoDictTest, PropertyListsBecomeDictionaryTypedArraysInOrder) {
	const PropertyInfo first(Variant::FLOAT, "a");
	const PropertyInfo second(Variant::OBJECT, "b", PROPERTY_HINT_RESOURCE_TYPE, "Texture2D");
	List<PropertyInfo> list;
	list.push_back(first);
	list.push_back(second);
	Vector<PropertyInfo> vector;
	vector.push_back(first);
	vector.push_back(second);

	for (const Array &array : { Array(property_list_to_array(list)), Array(property_list_to_array(vector)) }) {
		EXPECT_TRUE(array.is_typed());
		EXPECT_EQ(array.get_typed_builtin(), uint32_t(Variant::DICTIONARY));
		ASSERT_EQ(array.size(), 2);
		EXPECT_TRUE(PropertyInfo::from_dictionary(array[0]) == first);
		EXPECT_TRUE(PropertyInfo::from_dictionary(array[1]) == second);
	}
	EXPECT_EQ(property_list_to_array(List<PropertyInfo>()).size(), 0);
}

TEST_F(PropertyInfoDictTest, TypeOutsideTheValueTypesBecomesNil) {
	for (int64_t code : { int64_t(-1), int64_t(Variant::VARIANT_MAX), int64_t(1) << 40 }) {
		ErrorCapture errors;
		Dictionary dict;
		dict.set("type", code);
		dict.set("name", "bad");
		const PropertyInfo info = PropertyInfo::from_dictionary(dict);
		EXPECT_EQ(info.type, Variant::NIL) << code;
		EXPECT_TRUE(info.name == "bad");
		EXPECT_EQ(errors.count(), 1u) << code;
	}
	Dictionary last;
	last.set("type", int64_t(Variant::VARIANT_MAX - 1));
	EXPECT_EQ(PropertyInfo::from_dictionary(last).type, Variant::PACKED_VECTOR4_ARRAY);
}

TEST_F(PropertyInfoDictTest, MethodRoundTrip) {
	MethodInfo method("move", PropertyInfo(Variant::VECTOR2, "by"), PropertyInfo(Variant::FLOAT, "speed"));
	method.default_arguments.push_back(1.5);
	method.return_val = PropertyInfo(Variant::BOOL, "");
	method.flags = 3;
	method.id = 42;
	const Dictionary dict = method;
	const Array args = dict.get("args", Variant());
	EXPECT_EQ(args.size(), 2);
	EXPECT_EQ(args.get_typed_builtin(), uint32_t(Variant::DICTIONARY));

	const MethodInfo back = MethodInfo::from_dictionary(dict);
	EXPECT_TRUE(back.name == "move");
	ASSERT_EQ(back.arguments.size(), 2);
	EXPECT_TRUE(back.arguments[1] == PropertyInfo(Variant::FLOAT, "speed"));
	ASSERT_EQ(back.default_arguments.size(), 1);
	EXPECT_EQ(double(back.default_arguments[0]), 1.5);
	EXPECT_TRUE(back.return_val == method.return_val);
	EXPECT_EQ(back.flags, 3u);
	EXPECT_EQ(back.id, 0);
}

TEST_F(PropertyInfoDictTest, MethodFromEmptyDictionaryKeepsDefaults) {
	const MethodInfo method = MethodInfo::from_dictionary(Dictionary());
	EXPECT_TRUE(method.name.is_empty());
	EXPECT_EQ(method.flags, uint32_t(METHOD_FLAG_NORMAL));
	EXPECT_EQ(method.return_val.type, Variant::NIL);
	EXPECT_EQ(method.return_val.usage, uint32_t(PROPERTY_USAGE_DEFAULT));
}

TEST_F(PropertyInfoDictTest, CompatibilityHashTakesArgumentClasses) {
	MethodInfo takes_node("attach", PropertyInfo(Variant::OBJECT, "target", PROPERTY_HINT_NONE, "", PROPERTY_USAGE_DEFAULT, "Node"));
	MethodInfo takes_resource = takes_node;
	takes_resource.arguments.write[0].class_name = "Resource";
	EXPECT_NE(takes_node.compatibility_hash(), takes_resource.compatibility_hash());
}

} // namespace
