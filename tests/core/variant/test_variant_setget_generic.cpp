#include "core/math/rect2.h"
#include "core/math/vector2.h"
#include "core/math/vector3.h"
#include "core/object/object.h"
#include "core/object/property_info.h"
#include "core/string/string_name.h"
#include "core/templates/list.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/dictionary.h"
#include "tests/core/variant/setget_test_support.h"
#include "tests/support/error_capture.h"

#include <cmath>

namespace {

class VariantGenericAccessTest : public SetGetFixture {};

struct Outcome {
	Variant value;
	bool valid = true;
	Variant::AccessError status = Variant::ACCESS_KEYED_FAILED;
};

Outcome get_with(const Variant &p_base, const Variant &p_key) {
	Outcome outcome;
	outcome.value = p_base.get(p_key, &outcome.valid, &outcome.status);
	return outcome;
}

TEST_F(VariantGenericAccessTest, SetChoosesTheAccessByBaseAndKey) {
	for (const Variant &key : { Variant("x"), Variant(StringName("x")) }) {
		Variant vector = Vector2(1, 1);
		bool valid = false;
		Variant::AccessError status = Variant::ACCESS_NAMED_FAILED;
		vector.set(key, 2, &valid, &status);
		EXPECT_TRUE(valid);
		EXPECT_EQ(status, Variant::ACCESS_OK);
		EXPECT_EQ(vector, Variant(Vector2(2, 1)));
	}

	Dictionary dictionary;
	Variant base = dictionary;
	bool valid = false;
	base.set("x", 5, &valid);
	EXPECT_TRUE(valid);
	EXPECT_EQ(dictionary.get_valid("x"), Variant(5));
	EXPECT_EQ(dictionary.size(), 1);

	// Failed writes leave the base as it was, with the status of the access tried.
	const struct {
		Variant base;
		Variant key;
		Variant value;
		Variant::AccessError status;
	} failures[] = {
		{ Vector2(1, 1), "z", 1, Variant::ACCESS_NAMED_FAILED },
		{ Vector2(1, 1), "x", "text", Variant::ACCESS_NAMED_FAILED },
		{ Vector2(1, 1), 2, 1, Variant::ACCESS_INDEX_OUT_OF_BOUNDS },
		{ Vector2(1, 1), NAN, 1, Variant::ACCESS_INDEX_OUT_OF_BOUNDS },
		{ Vector2(1, 1), Vector2(), 1, Variant::ACCESS_OK },
		{ Rect2(1, 1, 1, 1), 0, 1, Variant::ACCESS_OK },
		{ 7, "x", 1, Variant::ACCESS_NAMED_FAILED },
	};
	for (const auto &f : failures) {
		Variant changed = f.base;
		Variant::AccessError status = Variant::ACCESS_KEYED_FAILED;
		valid = true;
		changed.set(f.key, f.value, &valid, &status);
		EXPECT_FALSE(valid);
		EXPECT_EQ(status, f.status);
		EXPECT_EQ(changed, f.base);
	}
}

TEST_F(VariantGenericAccessTest, GetReportsWhichAccessFailed) {
	const Variant array = Array{ "a", "b", "c" };
	Outcome read = get_with(array, 1.9);
	EXPECT_EQ(read.value, Variant("b"));
	EXPECT_TRUE(read.valid);
	EXPECT_EQ(read.status, Variant::ACCESS_OK);
	EXPECT_EQ(get_with(array, -1).value, Variant("c"));

	for (const Variant &key : { Variant(5), Variant(NAN), Variant(-1e300) }) {
		read = get_with(array, key);
		EXPECT_EQ(read.value.get_type(), Variant::NIL);
		EXPECT_FALSE(read.valid);
		EXPECT_EQ(read.status, Variant::ACCESS_INDEX_OUT_OF_BOUNDS);
	}

	read = get_with(Rect2(), 0);
	EXPECT_FALSE(read.valid);
	EXPECT_EQ(read.status, Variant::ACCESS_OK);

	read = get_with(Vector2(1, 2), "normalized");
	EXPECT_TRUE(read.valid);
	EXPECT_EQ(read.value.get_type(), Variant::CALLABLE);
	EXPECT_EQ(get_with(Vector2(1, 2), StringName("y")).value, Variant(2.0));

	read = get_with(7, "x");
	EXPECT_FALSE(read.valid);
	EXPECT_EQ(read.status, Variant::ACCESS_NAMED_FAILED);
	read = get_with(Vector2(), Vector2());
	EXPECT_FALSE(read.valid);
	EXPECT_EQ(read.status, Variant::ACCESS_OK);
}

// A missing key shows in the status only when the caller also asked for the flag.
TEST_F(VariantGenericAccessTest, KeyedStatusNeedsTheFlag) {
	Dictionary dictionary;
	dictionary["a"] = 1;
	const Variant base = dictionary;
	EXPECT_EQ(get_with(base, "a").value, Variant(1));
	EXPECT_EQ(get_with(base, StringName("a")).value, Variant(1));

	const Outcome missing = get_with(base, "b");
	EXPECT_EQ(missing.value.get_type(), Variant::NIL);
	EXPECT_FALSE(missing.valid);
	EXPECT_EQ(missing.status, Variant::ACCESS_KEYED_FAILED);

	Variant::AccessError status = Variant::ACCESS_NAMED_FAILED;
	EXPECT_EQ(base.get("b", nullptr, &status).get_type(), Variant::NIL);
	EXPECT_EQ(status, Variant::ACCESS_OK);

	ErrorCapture errors;
	dictionary.make_read_only();
	Variant writable = base;
	bool valid = true;
	status = Variant::ACCESS_OK;
	writable.set("c", 3, &valid, &status);
	EXPECT_FALSE(valid);
	EXPECT_EQ(status, Variant::ACCESS_KEYED_FAILED);
	EXPECT_FALSE(dictionary.has("c"));
	EXPECT_EQ(errors.count(), 1);
}

TEST_F(VariantGenericAccessTest, PropertyLists) {
	Dictionary dictionary;
	dictionary["a"] = 1;
	dictionary[2] = 3;
	dictionary[StringName("b")] = "s";
	List<PropertyInfo> list;
	list.push_back(PropertyInfo(Variant::BOOL, "kept"));
	Variant(dictionary).get_property_list(&list);
	Variant(Vector3()).get_property_list(&list);
	Variant(5).get_property_list(&list);

	const struct {
		const char *name;
		Variant::Type type;
	} expected[] = { { "kept", Variant::BOOL }, { "a", Variant::INT }, { "b", Variant::STRING }, { "x", Variant::FLOAT },
		{ "y", Variant::FLOAT }, { "z", Variant::FLOAT } };
	ASSERT_EQ(list.size(), 6);
	int i = 0;
	for (const List<PropertyInfo>::Element *e = list.front(); e != nullptr; e = e->next(), i++) {
		EXPECT_EQ(e->get().name, expected[i].name) << i;
		EXPECT_EQ(e->get().type, expected[i].type) << i;
		EXPECT_EQ(e->get().usage, uint32_t(PROPERTY_USAGE_DEFAULT)) << i;
		EXPECT_EQ(e->get().hint, PROPERTY_HINT_NONE) << i;
	}

	Object *object = memnew(Object);
	const Variant freed = object;
	memdelete(object);
	ErrorCapture errors;
	freed.get_property_list(&list);
	EXPECT_EQ(list.size(), 6);
	EXPECT_TRUE(errors.has_error("Parameter \"obj\" is null.", "get_property_list"));
	EXPECT_EQ(errors.count(), 1);
}

} // namespace
