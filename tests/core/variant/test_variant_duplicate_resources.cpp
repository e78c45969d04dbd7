#include "core/io/resource.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"
#include "tests/core/io/resource_test_support.h"

#include <gtest/gtest.h>

namespace {

class VariantDuplicateResourcesTest : public testing::Test {
protected:
	static void SetUpTestSuite() { ensure_resource_test_classes(); }
};

Ref<ResourceHolder> new_holder(const String &p_path = String()) {
	Ref<ResourceHolder> holder;
	holder.instantiate();
	holder->set_path_cache(p_path);
	return holder;
}

Resource *resource_at(const Array &p_array, int p_index) {
	return Ref<Resource>(p_array[p_index]).ptr();
}

TEST_F(VariantDuplicateResourcesTest, DeepDuplicatedArrayOfResources) {
	Ref<ResourceHolder> built_in = new_holder();
	Ref<ResourceHolder> from_file = new_holder("res://v/file.tres");
	Ref<ResourceHolder> file_sub = new_holder("res://v/sub.tres");
	from_file->sub = file_sub;
	Array source;
	source.push_back(built_in);
	source.push_back(built_in);
	source.push_back(from_file);

	const Array copy = source.duplicate_deep(DEEP_DUPLICATE_INTERNAL);
	ASSERT_EQ(copy.size(), 3);
	EXPECT_NE(resource_at(copy, 0), built_in.ptr());
	EXPECT_EQ(resource_at(copy, 0), resource_at(copy, 1)) << "one copy per resource in one duplication";
	// The elements themselves are copied whatever their paths; the mode governs what they hold.
	ASSERT_NE(resource_at(copy, 2), from_file.ptr());
	EXPECT_EQ(Ref<ResourceHolder>(copy[2])->sub.ptr(), file_sub.ptr());

	const Array again = source.duplicate_deep(DEEP_DUPLICATE_INTERNAL);
	EXPECT_NE(resource_at(again, 0), resource_at(copy, 0)) << "the first duplication's pass has ended";

	const Array all = source.duplicate_deep(DEEP_DUPLICATE_ALL);
	EXPECT_NE(Ref<ResourceHolder>(all[2])->sub.ptr(), file_sub.ptr());

	const Array plain = source.duplicate(true);
	EXPECT_EQ(resource_at(plain, 0), built_in.ptr()) << "a deep copy without a mode shares resources";
}

TEST_F(VariantDuplicateResourcesTest, DictionaryAndSingleValues) {
	Ref<ResourceHolder> built_in = new_holder();
	Dictionary source;
	source["r"] = built_in;
	const Dictionary copy = source.duplicate_deep(DEEP_DUPLICATE_INTERNAL);
	EXPECT_NE(Ref<Resource>(copy["r"]).ptr(), built_in.ptr());

	// A resource value itself is duplicated, shallowly or deeply.
	built_in->value = 3;
	const Variant single = Variant(built_in).duplicate();
	const Ref<ResourceHolder> single_copy = single;
	ASSERT_TRUE(single_copy.is_valid());
	EXPECT_NE(single_copy.ptr(), built_in.ptr());
	EXPECT_EQ(int(single_copy->value), 3);

	const Variant plain_object = Variant(static_cast<Object *>(nullptr));
	EXPECT_EQ(plain_object.duplicate().get_type(), Variant::OBJECT);
}

} // namespace
