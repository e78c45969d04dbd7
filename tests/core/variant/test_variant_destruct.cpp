#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/variant/variant.h"
#include "core/variant/variant_destruct.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <new>

namespace {

class VariantDestructTest : public testing::Test {
protected:
	static void SetUpTestSuite() { register_variant_destructors(); }
};

TEST_F(VariantDestructTest, ExactlyTheOwningTypesHaveDestructors) {
	int32_t count = 0;
	for (int32_t type = 0; type < Variant::VARIANT_MAX; type++) {
		const bool owns = type == Variant::STRING || (type >= Variant::STRING_NAME && type <= Variant::NODE_PATH) ||
				type >= Variant::CALLABLE;
		EXPECT_EQ(Variant::has_destructor(Variant::Type(type)), owns) << type;
		EXPECT_EQ(Variant::get_ptr_destructor(Variant::Type(type)) != nullptr, owns) << type;
		count += owns ? 1 : 0;
	}
	EXPECT_EQ(count, 17);
	// Unregistering leaves the table in place.
	unregister_variant_destructors();
	EXPECT_TRUE(Variant::has_destructor(Variant::ARRAY));
}

TEST_F(VariantDestructTest, OutOfRangeTypesAreReported) {
	for (int32_t type : { 39, -1 }) {
		ErrorCapture errors;
		EXPECT_EQ(Variant::get_ptr_destructor(Variant::Type(type)), nullptr);
		EXPECT_FALSE(Variant::has_destructor(Variant::Type(type)));
		ASSERT_EQ(errors.count(), 2u);
		const std::string text =
				"Index p_type = " + std::to_string(type) + " is out of bounds (Variant::VARIANT_MAX = 39).";
		EXPECT_TRUE(errors.has_error(text, "get_ptr_destructor"));
		EXPECT_TRUE(errors.has_error(text, "has_destructor"));
	}
}

TEST_F(VariantDestructTest, RawStringsReleaseOnlyTheirOwnReference) {
	const String kept("shared text");
	alignas(String) unsigned char storage[sizeof(String)];
	memnew_placement(storage, String(kept));
	Variant::get_ptr_destructor(Variant::STRING)(storage);
	EXPECT_EQ(kept, String("shared text"));

	// A null buffer is left alone.
	memnew_placement(storage, String());
	Variant::get_ptr_destructor(Variant::STRING)(storage);
}

TEST_F(VariantDestructTest, RawNamesBeforeSetupAreLeftAlone) {
	// A raw name with a null entry, as the interned-name system hands out before it is set up.
	alignas(StringName) unsigned char storage[sizeof(StringName)] = {};
	Variant::get_ptr_destructor(Variant::STRING_NAME)(storage);
	for (unsigned char byte : storage) {
		EXPECT_EQ(byte, 0);
	}

	const StringName kept("raw name");
	memnew_placement(storage, StringName(kept));
	Variant::get_ptr_destructor(Variant::STRING_NAME)(storage);
	EXPECT_EQ(String(kept), String("raw name"));
}

TEST_F(VariantDestructTest, LastReferenceOfPackedStringsReleasesThem) {
	const String element("element text");
	alignas(PackedStringArray) unsigned char storage[sizeof(PackedStringArray)];
	PackedStringArray *raw = memnew_placement(storage, PackedStringArray);
	raw->push_back(element);
	raw->push_back(element);
	PackedStringArray other = *raw;
	Variant::get_ptr_destructor(Variant::PACKED_STRING_ARRAY)(storage);
	ASSERT_EQ(other.size(), 2);
	EXPECT_EQ(other[1], element);
	// The last holder: its Strings go with it, and the allocator's leak check sees nothing left.
	memnew_placement(storage, PackedStringArray(other));
	other = PackedStringArray();
	Variant::get_ptr_destructor(Variant::PACKED_STRING_ARRAY)(storage);
	EXPECT_EQ(element, String("element text"));
}

} // namespace
