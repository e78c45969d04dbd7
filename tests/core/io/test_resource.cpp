#include "core/io/resource.h"
#include "core/io/resource_cache.h"
#include "core/io/resource_loader.h"
#include "core/math/random_pcg.h"
#include "core/object/callable_method_pointer.h"
#include "core/os/thread.h"
#include "core/string/ustring.h"
#include "tests/core/io/resource_test_support.h"
#include "tests/support/bound_method_call.h"
#include "tests/support/error_capture.h"
#include "tests/core/io/resource_table_loader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

[[maybe_unused]] testing::Environment *const resource_environment = testing::AddGlobalTestEnvironment(
		new BoundMethodCleanup({ "ResourceHolder" }));

class ResourceTest : public testing::Test {
protected:
	static void SetUpTestSuite() { ensure_resource_test_classes(); }
};

Ref<ResourceHolder> make_holder() {
	Ref<ResourceHolder> holder;
	holder.instantiate();
	return holder;
}

bool is_scene_unique_id_text(const String &p_id) {
	if (p_id.length() != 5) {
		return false;
	}
	for (int64_t i = 0; i < p_id.length(); i++) {
		const char32_t c = p_id[i];
		if (!((c >= U'a' && c <= U'y') || (c >= U'0' && c <= U'8'))) {
			return false;
		}
	}
	return true;
}

// Paths and the cache.

TEST_F(ResourceTest, SetPathRegistersAndSamePathIsNoOp) {
	Ref<ResourceHolder> a = make_holder();
	a->set_path("res://paths/a.tres");
	EXPECT_EQ(a->get_path(), String("res://paths/a.tres"));
	EXPECT_EQ(ResourceCache::get_ref("res://paths/a.tres"), a.ptr());
	EXPECT_EQ(a->path_changes, 1);

	a->set_path("res://paths/a.tres");
	EXPECT_EQ(a->path_changes, 1) << "same path: no path-changed call";

	a->set_path("res://paths/b.tres");
	EXPECT_FALSE(ResourceCache::has("res://paths/a.tres")) << "the old entry goes";
	EXPECT_EQ(ResourceCache::get_ref("res://paths/b.tres"), a.ptr());
	EXPECT_EQ(a->path_changes, 2);

	a->set_path("", true);
	EXPECT_EQ(a->get_path(), String());
	EXPECT_FALSE(ResourceCache::has("res://paths/b.tres")) << "an empty path takes nothing over";
}

TEST_F(ResourceTest, TakeOverEmptiesTheOtherResourcesPath) {
	Ref<ResourceHolder> first = make_holder();
	Ref<ResourceHolder> second = make_holder();
	first->set_path("res://paths/shared.tres");
	second->take_over_path("res://paths/shared.tres");
	EXPECT_EQ(first->get_path(), String());
	EXPECT_EQ(second->get_path(), String("res://paths/shared.tres"));
	EXPECT_EQ(ResourceCache::get_ref("res://paths/shared.tres"), second.ptr());
}

TEST_F(ResourceTest, PathHeldByAnotherResourceIsRefusedAndLeavesAnEmptyPath) {
	Ref<ResourceHolder> holder = make_holder();
	Ref<ResourceHolder> other = make_holder();
	holder->set_path("res://paths/held.tres");
	other->set_path("res://paths/before.tres");
	const int changes_before = other->path_changes;

	ErrorCapture capture;
	other->set_path("res://paths/held.tres");
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.last().error, "Method/function failed.");
	EXPECT_EQ(capture.last().message,
			"Another resource is loaded from path 'res://paths/held.tres' (possible cyclic resource inclusion).");
	EXPECT_EQ(capture.last().function, "set_path");
	EXPECT_EQ(other->get_path(), String());
	EXPECT_FALSE(ResourceCache::has("res://paths/before.tres"));
	EXPECT_EQ(other->path_changes, changes_before);
	EXPECT_EQ(ResourceCache::get_ref("res://paths/held.tres"), holder.ptr());
}

TEST_F(ResourceTest, PathChangeErasesTheOldEntryEvenWhenItMapsElsewhere) {
	Ref<ResourceHolder> cached = make_holder();
	Ref<ResourceHolder> bypassed = make_holder();
	cached->set_path("res://paths/twice.tres");
	bypassed->set_path_cache("res://paths/twice.tres");
	EXPECT_EQ(ResourceCache::get_ref("res://paths/twice.tres"), cached.ptr()) << "set_path_cache leaves the cache";

	bypassed->set_path("res://paths/elsewhere.tres");
	EXPECT_FALSE(ResourceCache::has("res://paths/twice.tres"));
	EXPECT_EQ(cached->get_path(), String("res://paths/twice.tres"));
}

TEST_F(ResourceTest, DestructionRemovesOnlyItsOwnEntry) {
	Ref<ResourceHolder> cached = make_holder();
	cached->set_path("res://paths/own.tres");
	{
		Ref<ResourceHolder> bypassed = make_holder();
		bypassed->set_path_cache("res://paths/own.tres");
	}
	EXPECT_EQ(ResourceCache::get_ref("res://paths/own.tres"), cached.ptr());
	cached.unref();
	EXPECT_FALSE(ResourceCache::has("res://paths/own.tres"));
	EXPECT_TRUE(ResourceCache::get_ref("res://paths/own.tres").is_null());
}

TEST_F(ResourceTest, BuiltInPaths) {
	const struct {
		const char *path;
		bool built_in;
	} cases[] = {
		{ "", true },
		{ "local://3", true },
		{ "res://a.tscn::Mesh_1", true },
		{ "res://a.tres", false },
		{ "user://b.res", false },
	};
	Ref<ResourceHolder> holder = make_holder();
	for (const auto &c : cases) {
		holder->set_path_cache(c.path);
		EXPECT_EQ(holder->is_built_in(), c.built_in) << c.path;
	}
	holder->set_path_cache("");
}

TEST_F(ResourceTest, TextFormNamesNameAndPath) {
	Ref<ResourceHolder> holder = make_holder();
	const String object_text = "<ResourceHolder#" + String::num_int64(int64_t(holder->get_instance_id())) + ">";
	holder->set_path_cache("res://t.tres");
	EXPECT_EQ(holder->to_string(), "(res://t.tres):" + object_text);
	holder->set_name("Hero");
	EXPECT_EQ(holder->to_string(), "Hero (res://t.tres):" + object_text);
	holder->set_path_cache("");
}

// Scene-unique ids.

std::vector<String> draw_ids(int p_count) {
	std::vector<String> ids;
	for (int i = 0; i < p_count; i++) {
		ids.push_back(Resource::generate_scene_unique_id());
	}
	return ids;
}

TEST_F(ResourceTest, GeneratedIdsUseTheThirtyFourSymbols) {
	for (int i = 0; i < 300; i++) {
		const String id = Resource::generate_scene_unique_id();
		EXPECT_TRUE(is_scene_unique_id_text(id)) << i;
	}
}

TEST_F(ResourceTest, SeedGivesOneSequencePerThread) {
	Resource::seed_scene_unique_id(1234);
	const std::vector<String> first = draw_ids(4);
	Resource::seed_scene_unique_id(1234);
	EXPECT_EQ(draw_ids(4), first);
	Resource::seed_scene_unique_id(99);
	EXPECT_NE(draw_ids(4), first);

	// Another thread seeding the same number neither shares nor disturbs this thread's generator.
	Resource::seed_scene_unique_id(1234);
	const std::vector<String> head = draw_ids(2);
	std::vector<String> other_thread;
	Thread thread;
	thread.start(
			[](void *p_out) {
				Resource::seed_scene_unique_id(1234);
				*static_cast<std::vector<String> *>(p_out) = draw_ids(4);
			},
			&other_thread);
	thread.wait_to_finish();
	EXPECT_EQ(other_thread, first);
	const std::vector<String> tail = draw_ids(2);
	EXPECT_EQ(tail[0], first[2]);
	EXPECT_EQ(tail[1], first[3]);
	EXPECT_EQ(head[0], first[0]);
}

TEST_F(ResourceTest, SeedZeroReseedsFromTheClock) {
	RandomPCG zero_seeded(0);
	uint32_t value = zero_seeded.rand();
	String zero_id;
	for (int i = 0; i < 5; i++) {
		const uint32_t digit = value % 34;
		zero_id += digit < 25 ? char32_t(U'a' + digit) : char32_t(U'0' + digit - 25);
		value /= 34;
	}
	Resource::seed_scene_unique_id(0);
	const String id = Resource::generate_scene_unique_id();
	EXPECT_TRUE(is_scene_unique_id_text(id));
	EXPECT_NE(id, zero_id) << "0 means unseeded, not a seed of 0";
}

TEST_F(ResourceTest, SceneUniqueIdValidation) {
	Ref<ResourceHolder> holder = make_holder();
	ErrorCapture capture;
	holder->set_scene_unique_id("Mesh_12");
	EXPECT_EQ(holder->get_scene_unique_id(), String("Mesh_12"));
	holder->set_scene_unique_id("");
	EXPECT_EQ(holder->get_scene_unique_id(), String());
	EXPECT_TRUE(capture.empty());

	holder->set_scene_unique_id("a-b");
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.last().error, "Condition \"!is_valid\" is true.");
	EXPECT_EQ(capture.last().message, "The scene unique ID must contain only letters, numbers, and underscores.");
	EXPECT_EQ(capture.last().function, "set_scene_unique_id");
	EXPECT_TRUE(is_scene_unique_id_text(holder->get_scene_unique_id())) << "a generated id instead";
}

// Change notices.

TEST_F(ResourceTest, BlockedNoticesCollapseIntoOne) {
	Ref<ResourceHolder> holder = make_holder();
	ChangeCounter counter;
	holder->connect_changed(callable_mp(&counter, &ChangeCounter::on_changed));

	holder->emit_changed();
	EXPECT_EQ(counter.count, 1);

	holder->hold_changes();
	holder->hold_changes(); // Blocking does not nest.
	holder->emit_changed();
	holder->emit_changed();
	holder->set_name("three");
	EXPECT_EQ(counter.count, 1);
	holder->release_changes();
	EXPECT_EQ(counter.count, 2);
	holder->release_changes();
	EXPECT_EQ(counter.count, 2);

	holder->hold_changes();
	holder->release_changes();
	EXPECT_EQ(counter.count, 2) << "nothing changed while held";
	holder->disconnect_changed(callable_mp(&counter, &ChangeCounter::on_changed));
}

TEST_F(ResourceTest, ConnectChangedOnceUnlessReferenceCounted) {
	Ref<ResourceHolder> holder = make_holder();
	ChangeCounter counter;
	const Callable callable = callable_mp(&counter, &ChangeCounter::on_changed);
	holder->connect_changed(callable);
	holder->connect_changed(callable);
	holder->emit_changed();
	EXPECT_EQ(counter.count, 1);
	holder->disconnect_changed(callable);
	EXPECT_FALSE(holder->is_connected("changed", callable));
	holder->disconnect_changed(callable); // Not connected: nothing happens.

	holder->connect_changed(callable, Object::CONNECT_REFERENCE_COUNTED);
	holder->connect_changed(callable, Object::CONNECT_REFERENCE_COUNTED);
	holder->disconnect_changed(callable);
	EXPECT_TRUE(holder->is_connected("changed", callable)) << "one count left";
	holder->disconnect_changed(callable);
	EXPECT_FALSE(holder->is_connected("changed", callable));
}

// Local to scene and server handles.

TEST_F(ResourceTest, SetupLocalToSceneAnnouncesItself) {
	Ref<ResourceHolder> holder = make_holder();
	ChangeCounter counter;
	holder->connect("setup_local_to_scene_requested", callable_mp(&counter, &ChangeCounter::on_changed));
	holder->setup_local_to_scene();
	EXPECT_EQ(counter.count, 1);
	EXPECT_FALSE(holder->get_rid().is_valid()) << "nothing overrides _get_rid";
	EXPECT_EQ(holder->get_local_scene(), nullptr);
	holder->disconnect("setup_local_to_scene_requested", callable_mp(&counter, &ChangeCounter::on_changed));
}

// State.

TEST_F(ResourceTest, CopyFromCopiesStoredPropertiesWithOneNotice) {
	Ref<ResourceHolder> source = make_holder();
	Ref<ResourceHolder> target = make_holder();
	source->set_name("copied");
	source->value = 42;
	source->items.push_back(1);
	source->transient = 9;
	source->set_path_cache("res://copy/source.tres");

	ChangeCounter counter;
	target->connect_changed(callable_mp(&counter, &ChangeCounter::on_changed));
	ErrorCapture capture;
	EXPECT_EQ(target->copy_from(source), OK);
	EXPECT_TRUE(capture.empty());
	EXPECT_EQ(counter.count, 1);
	EXPECT_EQ(target->reset_calls, 1);
	EXPECT_EQ(target->get_name(), String("copied"));
	EXPECT_EQ(int(target->value), 42);
	EXPECT_EQ(target->items.data_identity(), source->items.data_identity()) << "values are shared";
	EXPECT_EQ(target->transient, 0) << "not stored";
	EXPECT_EQ(target->get_path(), String());
	source->set_path_cache("");
}

TEST_F(ResourceTest, CopyFromRefusesNullAndOtherClasses) {
	Ref<ResourceHolder> target = make_holder();
	target->value = 1;
	Ref<OtherResource> other;
	other.instantiate();
	other->set_name("other");

	ErrorCapture capture;
	EXPECT_EQ(target->copy_from(other), ERR_INVALID_PARAMETER);
	EXPECT_TRUE(capture.empty()) << "another class is refused silently";
	EXPECT_EQ(target->get_name(), String());
	EXPECT_EQ(target->reset_calls, 0);

	EXPECT_EQ(target->copy_from(Ref<Resource>()), ERR_INVALID_PARAMETER);
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.last().error, "Condition \"p_resource.is_null()\" is true. Returning: ERR_INVALID_PARAMETER");
	EXPECT_EQ(int(target->value), 1);
}

TEST_F(ResourceTest, ReloadFromFileCopiesWhatTheLoaderReads) {
	Ref<ResourceHolder> on_disk = make_holder();
	on_disk->value = "fresh";
	ScopedResourceTable resources;
	resources.put("res://reload/r.tres", on_disk);

	Ref<ResourceHolder> holder = make_holder();
	holder->set_path_cache("res://reload/r.tres::1");
	holder->reload_from_file();
	EXPECT_EQ(holder->value.get_type(), Variant::NIL) << "a sub-resource path is not reloaded";

	holder->set_path_cache("res://reload/r.tres");
	holder->reload_from_file();
	EXPECT_EQ(String(holder->value), String("fresh"));
	holder->set_path_cache("");
}

TEST_F(ResourceTest, TranslationRemappedMembership) {
	SelfList<Resource>::List &list = ResourceLoader::translation_remapped_list();
	{
		Ref<ResourceHolder> holder = make_holder();
		holder->set_as_translation_remapped(true);
		holder->set_as_translation_remapped(true);
		ASSERT_NE(list.first(), nullptr);
		EXPECT_EQ(list.first()->self(), holder.ptr());
		holder->set_as_translation_remapped(false);
		EXPECT_EQ(list.first(), nullptr);
		holder->set_as_translation_remapped(true);
	}
	EXPECT_EQ(list.first(), nullptr) << "a destroyed resource leaves the list";
}

// The script interface.

TEST_F(ResourceTest, ScriptInterface) {
	EXPECT_TRUE(ClassDB::is_resource_extension("res"));
	EXPECT_TRUE(ClassDB::has_signal("Resource", "changed"));
	EXPECT_TRUE(ClassDB::has_signal("Resource", "setup_local_to_scene_requested"));
	EXPECT_EQ(ClassDB::get_integer_constant("Resource", "DEEP_DUPLICATE_ALL"), 2);

	Ref<ResourceHolder> holder = make_holder();
	holder->set("resource_name", "named");
	EXPECT_EQ(holder->get_name(), String("named"));
	call_bound(holder.ptr(), "Resource", "set_path", { "res://bound/x.tres" });
	EXPECT_EQ(String(call_bound(holder.ptr(), "Resource", "get_path", {})), String("res://bound/x.tres"));
	EXPECT_TRUE(bool(call_bound(holder.ptr(), "Resource", "is_local_to_scene", {})) == false);
	EXPECT_EQ(String(call_bound(holder.ptr(), "Resource", "get_id_for_path", { "res://a.tscn" })), String());
	EXPECT_TRUE(is_scene_unique_id_text(call_bound(nullptr, "Resource", "generate_scene_unique_id", {})));
	EXPECT_EQ(int(call_bound(holder.ptr(), "Resource", "copy_from_resource", { holder })), OK);

	ErrorCapture capture;
	const Variant refused = call_bound(holder.ptr(), "Resource", "duplicate_deep", { 3 });
	EXPECT_EQ(refused.get_live_object(), nullptr);
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.last().error,
			"Index p_deep_subresources_mode = 3 is out of bounds (RESOURCE_DEEP_DUPLICATE_MAX = 3).");
	EXPECT_EQ(capture.last().function, "duplicate_deep");

	List<PropertyInfo> properties;
	holder->get_property_list(&properties);
	uint32_t path_usage = 0xFFFFFFFF;
	uint32_t id_usage = 0xFFFFFFFF;
	for (const List<PropertyInfo>::Element *E = properties.front(); E != nullptr; E = E->next()) {
		if (E->get().name == "resource_path") {
			path_usage = E->get().usage;
		} else if (E->get().name == "resource_scene_unique_id") {
			id_usage = E->get().usage;
		}
	}
	EXPECT_EQ(path_usage, uint32_t(PROPERTY_USAGE_EDITOR));
	EXPECT_EQ(id_usage, uint32_t(PROPERTY_USAGE_NONE));
	holder->set_path("");
}

} // namespace
