#include "core/object/object.h"
#include "core/string/string_name.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant_setget.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

namespace {

class VariantKeyedTest : public testing::Test {
protected:
	// Registering sets each entry as a whole, so doing it for every test is harmless.
	void SetUp() override { register_keyed_accessors(); }
};

TEST_F(VariantKeyedTest, OnlyObjectAndDictionaryAreKeyed) {
	ErrorCapture errors;
	for (int32_t type = 0; type < Variant::VARIANT_MAX; type++) {
		const bool keyed = type == Variant::OBJECT || type == Variant::DICTIONARY;
		EXPECT_EQ(Variant::is_keyed(Variant::Type(type)), keyed) << type;
		EXPECT_EQ(Variant::get_member_ptr_keyed_checker(Variant::Type(type)) != nullptr, keyed) << type;
	}
	EXPECT_EQ(errors.count(), 0);
	EXPECT_FALSE(Variant::is_keyed(Variant::VARIANT_MAX));
	EXPECT_EQ(Variant::get_member_validated_keyed_getter(Variant::Type(-1)), nullptr);
	EXPECT_EQ(errors.count(), 2);
	EXPECT_TRUE(errors.has_error("Index p_type = 39 is out of bounds (VARIANT_MAX = 39).", "is_keyed"));
}

TEST_F(VariantKeyedTest, DictionaryKeys) {
	Dictionary dictionary;
	Variant base = dictionary;
	bool valid = false;
	base.set_keyed(Variant(1), "one", valid);
	EXPECT_TRUE(valid);
	EXPECT_EQ(base.get_keyed(Variant(1), valid), Variant("one"));
	EXPECT_TRUE(valid);
	EXPECT_TRUE(base.has_key(Variant(1), valid));

	EXPECT_EQ(base.get_keyed(Variant(2), valid).get_type(), Variant::NIL);
	EXPECT_FALSE(valid);
	EXPECT_FALSE(base.has_key(Variant(2), valid));
	EXPECT_TRUE(valid);

	const Variant missing = 2;
	Variant result = 5;
	Variant::get_member_ptr_keyed_getter(Variant::DICTIONARY)(&dictionary, &missing, &result);
	EXPECT_EQ(result.get_type(), Variant::NIL);

	Variant other = Variant(7);
	other.set_keyed(Variant(1), 2, valid);
	EXPECT_FALSE(valid);
	EXPECT_FALSE(other.has_key(Variant(1), valid));
	EXPECT_FALSE(valid);
}

TEST_F(VariantKeyedTest, ObjectKeys) {
	Object *object = memnew(Object);
	Variant base = object;
	bool valid = true;
	base.set_keyed(Variant(3), 1, valid);
	EXPECT_FALSE(valid);
	memdelete(object);

	ErrorCapture errors;
	valid = true;
	EXPECT_EQ(base.get_keyed(Variant("x"), valid).get_type(), Variant::NIL);
	EXPECT_FALSE(valid);
	valid = true;
	EXPECT_FALSE(base.has_key(Variant("x"), valid));
	EXPECT_FALSE(valid);
	EXPECT_EQ(errors.count(), 0);

	Object *null_object = nullptr;
	const Variant key = "x";
	EXPECT_FALSE(Variant::get_member_ptr_keyed_checker(Variant::OBJECT)(&null_object, &key));
	EXPECT_TRUE(errors.has_error("Parameter \"obj\" is null.", "ptr_has"));
	Variant result = 5;
	Variant::get_member_ptr_keyed_getter(Variant::OBJECT)(&null_object, &key, &result);
	EXPECT_EQ(result.get_type(), Variant::NIL);
	EXPECT_EQ(errors.count(), 2);
}

} // namespace
