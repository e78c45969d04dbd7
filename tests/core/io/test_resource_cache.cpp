#include "core/io/resource.h"
#include "core/io/resource_cache.h"
#include "core/string/print_string.h"
#include "core/string/ustring.h"
#include "tests/core/io/resource_test_support.h"
#include "tests/core/os/test_os.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What a resource saw of the cache while its destruction had begun.
struct DyingView {
	bool ask_has = false; // Ask `has` instead of `get_ref`.
	int count = -1;
	bool handed_out = true;
	String path = "unset";
};

// Looks itself up in the cache once its count has reached zero, as another thread could while it
// dies.
class DyingResource : public Resource {
	OVCLASS(DyingResource, Resource);

public:
	DyingView *view = nullptr;

protected:
	void _notification(int p_what) {
		if (p_what != NOTIFICATION_PREDELETE || view == nullptr) {
			return;
		}
		view->count = ResourceCache::get_cached_resource_count();
		view->handed_out = view->ask_has ? ResourceCache::has(get_path()) : ResourceCache::get_ref(get_path()).is_valid();
		view->path = get_path();
	}
};

class ResourceCacheTest : public testing::Test {
protected:
	static void SetUpTestSuite() {
		ensure_resource_test_classes();
		DyingResource::initialize_class();
	}
};

Ref<ResourceHolder> cached_holder(const String &p_path) {
	Ref<ResourceHolder> holder;
	holder.instantiate();
	holder->set_path(p_path);
	return holder;
}

TEST_F(ResourceCacheTest, LookupsOfAbsentAndFreedPaths) {
	EXPECT_TRUE(ResourceCache::get_ref("res://cache/never.tres").is_null());
	EXPECT_FALSE(ResourceCache::has("res://cache/never.tres"));
	{
		Ref<ResourceHolder> holder = cached_holder("res://cache/freed.tres");
		EXPECT_TRUE(ResourceCache::has("res://cache/freed.tres"));
		EXPECT_EQ(ResourceCache::get_ref("res://cache/freed.tres"), holder.ptr());
	}
	EXPECT_TRUE(ResourceCache::get_ref("res://cache/freed.tres").is_null());
}

TEST_F(ResourceCacheTest, DeadEntryIsDroppedByALookup) {
	for (const bool ask_has : { false, true }) {
		const int count_before = ResourceCache::get_cached_resource_count();
		DyingView view;
		view.ask_has = ask_has;
		{
			Ref<DyingResource> dying;
			dying.instantiate();
			dying->set_path("res://cache/dying.tres");
			dying->view = &view;
			EXPECT_EQ(ResourceCache::get_cached_resource_count(), count_before + 1);
		}
		EXPECT_EQ(view.count, count_before + 1) << "a dead entry is counted until removed";
		EXPECT_FALSE(view.handed_out) << "a dying resource is never handed out; has: " << ask_has;
		EXPECT_EQ(view.path, String()) << "the lookup clears the dying resource's path";
		EXPECT_EQ(ResourceCache::get_cached_resource_count(), count_before);
		EXPECT_FALSE(ResourceCache::has("res://cache/dying.tres"));
	}
}

TEST_F(ResourceCacheTest, CachedResourcesInInsertionOrder) {
	Ref<ResourceHolder> first = cached_holder("res://cache/order_1.tres");
	Ref<ResourceHolder> second = cached_holder("res://cache/order_2.tres");
	List<Ref<Resource>> listed;
	ResourceCache::get_cached_resources(&listed);
	std::vector<Resource *> ours;
	for (const List<Ref<Resource>>::Element *E = listed.front(); E != nullptr; E = E->next()) {
		if (E->get() == first.ptr() || E->get() == second.ptr()) {
			ours.push_back(E->get().ptr());
		}
	}
	EXPECT_EQ(ours, (std::vector<Resource *>{ first.ptr(), second.ptr() }));
}

// Records printed lines.
class CachePrintCapture {
	PrintHandlerRecord record;

	static void handle(void *p_user_data, const String &p_string, bool, bool) {
		static_cast<CachePrintCapture *>(p_user_data)->lines.push_back(p_string);
	}

public:
	std::vector<String> lines;

	CachePrintCapture() {
		record.callback = handle;
		record.user_data = this;
		add_print_handler(&record);
	}
	~CachePrintCapture() { remove_print_handler(&record); }
	CachePrintCapture(const CachePrintCapture &) = delete;
	CachePrintCapture &operator=(const CachePrintCapture &) = delete;
};

TEST_F(ResourceCacheTest, ClearReportsWhatIsStillInUse) {
	{
		ErrorCapture drain;
		ResourceCache::clear(); // Whatever earlier tests left behind.
	}
	{
		ErrorCapture capture;
		ResourceCache::clear();
		EXPECT_TRUE(capture.empty()) << "an empty table reports nothing";
	}

	std::vector<Ref<ResourceHolder>> held;
	for (const char *path : { "res://cache/c1.tres", "res://cache/c2.tres", "res://cache/c3.tres" }) {
		held.push_back(cached_holder(path));
	}
	{
		ErrorCapture capture;
		ResourceCache::clear();
		ASSERT_EQ(capture.count(), 1u);
		EXPECT_EQ(capture.last().error, "3 resources still in use at exit (run with --verbose for details).");
		EXPECT_EQ(capture.last().function, "clear");
	}
	EXPECT_EQ(ResourceCache::get_cached_resource_count(), 0);
	EXPECT_EQ(held[0]->get_path(), String("res://cache/c1.tres")) << "resources keep their paths";

	for (Ref<ResourceHolder> &holder : held) {
		const String path = holder->get_path();
		holder->set_path_cache("");
		holder->set_path(path);
	}
	{
		TestOS os;
		os.set_stdout_verbose(true);
		ErrorCapture capture;
		CachePrintCapture printed;
		ResourceCache::clear();
		ASSERT_EQ(capture.count(), 1u);
		EXPECT_EQ(capture.last().error, "3 resources still in use at exit.");
		EXPECT_EQ(printed.lines,
				(std::vector<String>{ "Resource still in use: res://cache/c1.tres (ResourceHolder)",
						"Resource still in use: res://cache/c2.tres (ResourceHolder)",
						"Resource still in use: res://cache/c3.tres (ResourceHolder)" }));
	}
	// Their entries are gone; destroying them afterwards finds nothing to remove.
	held.clear();
	EXPECT_EQ(ResourceCache::get_cached_resource_count(), 0);
}

} // namespace
