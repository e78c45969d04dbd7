#include "core/io/resource.h"
#include "core/os/thread.h"
#include "core/string/ustring.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "tests/core/io/resource_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

namespace {

class ResourceDuplicateTest : public testing::Test {
protected:
	static void SetUpTestSuite() { ensure_resource_test_classes(); }

	// Resources made by a test; their references are dropped at the end, cycles included.
	std::vector<Ref<ResourceHolder>> made;

	Ref<ResourceHolder> holder(const String &p_path = String()) {
		Ref<ResourceHolder> resource;
		resource.instantiate();
		resource->set_path_cache(p_path);
		made.push_back(resource);
		return resource;
	}
	Ref<ResourceHolder> keep(const Ref<Resource> &p_resource) {
		const Ref<ResourceHolder> resource = p_resource;
		if (resource.is_valid()) {
			made.push_back(resource);
		}
		return resource;
	}

	void TearDown() override {
		for (Ref<ResourceHolder> &resource : made) {
			resource->release_all();
			resource->set_path_cache("");
		}
		made.clear();
	}
};

TEST_F(ResourceDuplicateTest, ShallowSharesContainersAndDeepCopiesThemTyped) {
	Ref<ResourceHolder> source = holder();
	source->items.set_typed(Variant::INT, StringName(), Variant());
	source->items.push_back(1);
	source->items.push_back(2);
	source->packed.push_back(7);

	Ref<ResourceHolder> shallow = keep(source->duplicate());
	ASSERT_TRUE(shallow.is_valid());
	EXPECT_EQ(shallow->items.data_identity(), source->items.data_identity());

	Ref<ResourceHolder> deep = keep(source->duplicate(true));
	ASSERT_TRUE(deep.is_valid());
	EXPECT_NE(deep->items.data_identity(), source->items.data_identity());
	EXPECT_TRUE(deep->items == source->items);
	EXPECT_EQ(deep->items.get_typed_builtin(), uint32_t(Variant::INT));
	deep->packed.set(0, 8);
	EXPECT_EQ(source->packed[0], 7) << "a deep copy's packed array is its own";
}

TEST_F(ResourceDuplicateTest, CopyCarriesNameFlagAndScriptButNoPathOrId) {
	Ref<ResourceHolder> source = holder("res://dup/source.tres");
	source->set_name("original");
	source->set_local_to_scene(true);
	source->set_scene_unique_id("abc12");
	source->transient = 5;

	Ref<ResourceHolder> copy = keep(source->duplicate());
	ASSERT_TRUE(copy.is_valid());
	EXPECT_NE(copy.ptr(), source.ptr());
	EXPECT_EQ(copy->get_name(), String("original"));
	EXPECT_TRUE(copy->is_local_to_scene());
	EXPECT_EQ(copy->get_path(), String());
	EXPECT_EQ(copy->get_scene_unique_id(), String());
	EXPECT_EQ(copy->transient, 0) << "not a stored property";
	EXPECT_EQ(copy->get_script().get_type(), Variant::NIL);
}

TEST_F(ResourceDuplicateTest, SelfReferencePointsToTheCopy) {
	Ref<ResourceHolder> source = holder();
	source->sub = source;
	Ref<ResourceHolder> copy = keep(source->duplicate(true));
	ASSERT_TRUE(copy.is_valid());
	EXPECT_EQ(copy->sub.ptr(), copy.ptr());
}

TEST_F(ResourceDuplicateTest, ArrayHoldingItselfStopsAtTheDepthLimit) {
	Ref<ResourceHolder> source = holder();
	source->items.push_back(source->items);
	ErrorCapture capture;
	Ref<ResourceHolder> copy = keep(source->duplicate(true));
	ASSERT_TRUE(copy.is_valid());
	EXPECT_TRUE(capture.has_error("Max recursion reached", "_duplicate_value"));
	EXPECT_NE(copy->items.data_identity(), source->items.data_identity());
	source->items.clear();
	copy->items.clear();
}

TEST_F(ResourceDuplicateTest, SubResourcesByPathAndMode) {
	struct Case {
		const char *label;
		DeepDuplicateMode mode;
		bool file_copied;
		bool built_in_copied;
		bool array_copied;
	};
	const Case cases[] = {
		{ "internal", DEEP_DUPLICATE_INTERNAL, false, true, true },
		{ "all", DEEP_DUPLICATE_ALL, true, true, true },
		{ "none", DEEP_DUPLICATE_NONE, false, false, true },
	};
	for (const Case &c : cases) {
		Ref<ResourceHolder> file_backed = holder("res://x.tres");
		Ref<ResourceHolder> scene_sub = holder("res://scene.tscn::1");
		Ref<ResourceHolder> unsaved = holder();
		Ref<ResourceHolder> source = holder();
		source->sub = file_backed;
		source->items.push_back(scene_sub);
		source->items.push_back(unsaved);

		Ref<ResourceHolder> copy = keep(source->duplicate_deep(c.mode));
		ASSERT_TRUE(copy.is_valid()) << c.label;
		EXPECT_EQ(copy->sub.ptr() != file_backed.ptr(), c.file_copied) << c.label;
		EXPECT_EQ(copy->items.data_identity() != source->items.data_identity(), c.array_copied) << c.label;
		const Ref<ResourceHolder> scene_copy = keep(copy->items[0]);
		const Ref<ResourceHolder> unsaved_copy = keep(copy->items[1]);
		EXPECT_EQ(scene_copy.ptr() != scene_sub.ptr(), c.built_in_copied) << c.label;
		EXPECT_EQ(unsaved_copy.ptr() != unsaved.ptr(), c.built_in_copied) << c.label;
		keep(copy->sub);
	}
}

TEST_F(ResourceDuplicateTest, ScriptsAreNeverCopiedByMode) {
	Ref<ScriptLikeResource> script;
	script.instantiate();
	Ref<ResourceHolder> source = holder();
	source->sub = script;
	source->always_sub = script;
	Ref<ResourceHolder> copy = keep(source->duplicate_deep(DEEP_DUPLICATE_ALL));
	ASSERT_TRUE(copy.is_valid());
	EXPECT_EQ(copy->sub.ptr(), script.ptr());
	EXPECT_NE(copy->always_sub.ptr(), script.ptr()) << "the always-duplicate flag copies even a script";
}

TEST_F(ResourceDuplicateTest, NeverAndAlwaysDuplicateFlags) {
	Ref<ResourceHolder> never = holder();
	Ref<ResourceHolder> always = holder("res://always.tres");
	Ref<ResourceHolder> source = holder();
	source->never_sub = never;
	source->always_sub = always;

	Ref<ResourceHolder> deep = keep(source->duplicate_deep(DEEP_DUPLICATE_ALL));
	ASSERT_TRUE(deep.is_valid());
	EXPECT_EQ(deep->never_sub.ptr(), never.ptr());
	keep(deep->always_sub);

	Ref<ResourceHolder> shallow = keep(source->duplicate());
	ASSERT_TRUE(shallow.is_valid());
	ASSERT_TRUE(shallow->always_sub.is_valid());
	EXPECT_NE(shallow->always_sub.ptr(), always.ptr());
	keep(shallow->always_sub);
}

TEST_F(ResourceDuplicateTest, OneCopyPerSubResource) {
	Ref<ResourceHolder> shared = holder();
	Ref<ResourceHolder> source = holder();
	source->sub = shared;
	source->items.push_back(shared);
	Dictionary map;
	map[shared] = shared;
	source->value = map;

	Ref<ResourceHolder> copy = keep(source->duplicate(true));
	ASSERT_TRUE(copy.is_valid());
	Ref<ResourceHolder> sub_copy = keep(copy->sub);
	ASSERT_TRUE(sub_copy.is_valid());
	EXPECT_NE(sub_copy.ptr(), shared.ptr());
	EXPECT_EQ(Ref<ResourceHolder>(copy->items[0]).ptr(), sub_copy.ptr());
	const Dictionary copied_map = copy->value;
	ASSERT_EQ(copied_map.size(), 1);
	EXPECT_EQ(Ref<ResourceHolder>(copied_map.begin().key()).ptr(), sub_copy.ptr());
	EXPECT_EQ(Ref<ResourceHolder>(copied_map.begin().value()).ptr(), sub_copy.ptr());
}

// Each thread's duplication keeps its own table: a copy never points at another thread's copies.
struct ThreadDuplication {
	Ref<ResourceHolder> source;
	bool consistent = true;
};

void duplicate_repeatedly(void *p_work) {
	ThreadDuplication &work = *static_cast<ThreadDuplication *>(p_work);
	for (int i = 0; i < 200; i++) {
		const Ref<ResourceHolder> copy = work.source->duplicate(true);
		const Ref<ResourceHolder> sub_copy = copy->sub;
		const bool fresh = sub_copy.is_valid() && sub_copy.ptr() != work.source->sub.ptr();
		work.consistent = work.consistent && fresh && Ref<ResourceHolder>(copy->items[0]).ptr() == sub_copy.ptr();
	}
}

TEST_F(ResourceDuplicateTest, ThreadsKeepTablesOfTheirOwn) {
	ThreadDuplication work[2];
	for (ThreadDuplication &one : work) {
		one.source = holder();
		one.source->sub = holder();
		one.source->items.push_back(one.source->sub);
	}
	Thread threads[2];
	for (int i = 0; i < 2; i++) {
		threads[i].start(&duplicate_repeatedly, &work[i]);
	}
	for (Thread &thread : threads) {
		thread.wait_to_finish();
	}
	EXPECT_TRUE(work[0].consistent);
	EXPECT_TRUE(work[1].consistent);
}

TEST_F(ResourceDuplicateTest, RefusedModes) {
	Ref<ResourceHolder> source = holder();
	ErrorCapture capture;
	EXPECT_TRUE(source->duplicate_deep(RESOURCE_DEEP_DUPLICATE_MAX).is_null());
	EXPECT_TRUE(source->duplicate_deep(DeepDuplicateMode(-1)).is_null());
	ASSERT_EQ(capture.count(), 2u);
	EXPECT_EQ(capture.reports()[0].error,
			"Index p_deep_subresources_mode = 3 is out of bounds (RESOURCE_DEEP_DUPLICATE_MAX = 3).");
	capture.clear();

	int scene_stand_in = 0;
	Resource::DuplicationRequest request;
	request.deep = true;
	request.subres_mode = DEEP_DUPLICATE_ALL;
	request.local_scene = reinterpret_cast<Node *>(&scene_stand_in);
	EXPECT_TRUE(source->_duplicate(request).is_null());
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.last().error,
			"Condition \"p_params.local_scene && p_params.subres_mode != RESOURCE_DEEP_DUPLICATE_MAX\" is true. "
			"Returning: Ref<Resource>()");
	EXPECT_EQ(capture.last().message, "Duplication for local-to-scene can't specify a deep duplicate mode.");
}

TEST_F(ResourceDuplicateTest, LocalToSceneCopiesOnlyLocalSubResources) {
	int scene_stand_in = 0;
	Node *scene = reinterpret_cast<Node *>(&scene_stand_in);
	Ref<ResourceHolder> local = holder("res://local.tres");
	local->set_local_to_scene(true);
	Ref<ResourceHolder> shared = holder();
	Ref<ResourceHolder> source = holder();
	source->sub = local;
	source->items.push_back(shared);

	Resource::DuplicationTable table;
	Ref<ResourceHolder> copy = keep(source->duplicate_for_local_scene(scene, table));
	ASSERT_TRUE(copy.is_valid());
	EXPECT_EQ(copy->get_local_scene(), scene);
	Ref<ResourceHolder> local_copy = keep(copy->sub);
	EXPECT_NE(local_copy.ptr(), local.ptr());
	EXPECT_EQ(local_copy->get_local_scene(), scene);
	EXPECT_EQ(Ref<ResourceHolder>(copy->items[0]).ptr(), shared.ptr());
	EXPECT_TRUE(table.has(local)) << "the caller's table records the copies";
	table.clear();

	// Configuring in place records each local resource mapped to itself.
	source->configure_for_local_scene(scene, table);
	EXPECT_EQ(source->get_local_scene(), scene);
	ASSERT_TRUE(table.has(local));
	EXPECT_EQ(table[local].ptr(), local.ptr());
	EXPECT_EQ(local->get_local_scene(), scene);
	EXPECT_FALSE(table.has(shared));
}

} // namespace
