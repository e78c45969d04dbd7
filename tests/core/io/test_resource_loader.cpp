#include "core/io/resource.h"
#include "core/io/resource_cache.h"
#include "core/io/resource_loader.h"
#include "core/io/resource_uid.h"
#include "core/object/class_db.h"
#include "core/object/message_queue.h"
#include "core/object/script_server.h"
#include "core/os/thread.h"

#include "file_access_test_support.h"
#include "resource_table_loader.h"
#include "resource_test_support.h"
#include "tests/core/config/project_settings_test_support.h"
#include "tests/core/object/script_test_stubs.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// A loader for the listed extensions that answers every load with `result` and stores `answer` in the
// error slot; every call is written to the shared journal.
class JournalLoader : public ResourceFormatLoader {
	OVCLASS(JournalLoader, ResourceFormatLoader);

public:
	String name;
	Vector<String> extensions;
	Ref<Resource> result;
	Error answer = OK;
	bool store_answer = true;
	std::vector<std::string> *journal = nullptr;
	std::vector<Error *> error_slots;
	std::vector<std::string> loaded_paths;
	std::function<void()> during_load;
	Vector<String> dependencies;
	String type;

	Ref<Resource> load(const String &p_path, const String &p_original_path, Error *r_error, bool p_use_sub_threads,
			std::atomic<float> *r_progress, CacheMode p_cache_mode) override {
		if (journal != nullptr) {
			journal->push_back(utf8_of(name));
		}
		loaded_paths.push_back(utf8_of(p_path) + "|" + utf8_of(p_original_path));
		error_slots.push_back(r_error);
		if (during_load) {
			during_load();
		}
		if (store_answer && r_error != nullptr) {
			*r_error = answer;
		}
		return result;
	}
	void get_recognized_extensions(List<String> *p_extensions) const override {
		for (int i = 0; i < extensions.size(); i++) {
			p_extensions->push_back(extensions[i]);
		}
	}
	void get_dependencies(const String &p_path, List<String> *p_dependencies, bool p_add_types) override {
		for (int i = 0; i < dependencies.size(); i++) {
			p_dependencies->push_back(dependencies[i]);
		}
	}
	String get_resource_type(const String &p_path) const override { return type; }
};

// Loading runs against the process's one registry and resource cache: each test registers its loaders
// through the fixture, which removes them again, and works in a project folder of its own.
class ResourceLoaderTest : public testing::Test {
protected:
	static void SetUpTestSuite() {
		ensure_resource_test_classes();
		if (!ClassDB::is_class_exposed("ResourceFormatLoader")) {
			register_resource_loader_classes();
		}
	}

	IoTempFolder folder;
	ProjectSettingsScope settings;
	std::vector<std::string> journal;
	Vector<Ref<ResourceFormatLoader>> added;

	void SetUp() override { settings->set_resource_path(folder.text()); }
	void TearDown() override {
		for (int i = 0; i < added.size(); i++) {
			ResourceLoader::remove_resource_format_loader(added[i]);
		}
	}

	Ref<JournalLoader> add_loader(const char *p_name, const char *p_extension, bool p_at_front = false) {
		Ref<JournalLoader> loader;
		loader.instantiate();
		loader->name = p_name;
		loader->extensions.push_back(p_extension);
		loader->journal = &journal;
		ResourceLoader::add_resource_format_loader(loader, p_at_front);
		added.push_back(loader);
		return loader;
	}
	static Ref<ResourceHolder> holder(const Variant &p_value) {
		Ref<ResourceHolder> made;
		made.instantiate();
		made->value = p_value;
		return made;
	}
	void write(const char *p_name, const char *p_text = "x") {
		std::filesystem::create_directories(std::filesystem::path(folder.at(p_name)).parent_path());
		ASSERT_TRUE(write_native_file(folder.at(p_name), p_text));
	}
};

TEST_F(ResourceLoaderTest, PathsAreMadeLocalBeforeLoading) {
	ResourceUID uids;
	uids.add_id(77, "res://by_id.png");
	const struct {
		const char *requested;
		const char *local;
	} cases[] = {
		{ "a.png", "res://a.png" },
		{ "res://a/../b.tres", "res://b.tres" },
		{ "sub//./c.png", "res://sub/c.png" },
	};
	for (const auto &c : cases) {
		EXPECT_EQ(utf8_of(ResourceLoader::to_local_path(c.requested)), c.local) << c.requested;
	}
	EXPECT_EQ(utf8_of(ResourceLoader::to_local_path(ResourceUID::id_to_text(77))), "res://by_id.png");
	EXPECT_EQ(utf8_of(ResourceLoader::to_local_path(folder.text_at("in/d.png"))), "res://in/d.png");

	const Ref<JournalLoader> png = add_loader("png", "png");
	png->result = holder(1);
	const Ref<JournalLoader> tres = add_loader("tres", "tres");
	tres->result = holder(2);
	ResourceLoader::load("a.png", "", ResourceLoader::CACHE_MODE_IGNORE);
	ResourceLoader::load("res://a/../b.tres", "", ResourceLoader::CACHE_MODE_IGNORE);
	EXPECT_EQ(png->loaded_paths, (std::vector<std::string>{ "res://a.png|res://a.png" }));
	EXPECT_EQ(tres->loaded_paths, (std::vector<std::string>{ "res://b.tres|res://b.tres" }));

	// An id the registry does not hold cannot be made local.
	ErrorCapture errors;
	Error error = OK;
	EXPECT_TRUE(ResourceLoader::load("uid://zzzz", "", ResourceLoader::CACHE_MODE_REUSE, &error).is_null());
	EXPECT_EQ(error, FAILED);
	EXPECT_TRUE(errors.has_error(
			"Condition \"local_path.is_empty()\" is true. Returning: Ref<ResourceLoader::LoadToken>()", "_load_start"));
	EXPECT_EQ(png->loaded_paths.size(), 1u);
}

TEST_F(ResourceLoaderTest, APathNoLoaderRecognisesIsReported) {
	add_loader("png", "png");
	const struct {
		const char *hint;
		const char *message;
	} cases[] = {
		{ "", "No loader found for resource: res://x.zzz (expected type: unknown)" },
		{ "Texture", "No loader found for resource: res://x.zzz (expected type: Texture)" },
	};
	for (const auto &c : cases) {
		ErrorCapture errors;
		Error error = OK;
		EXPECT_TRUE(ResourceLoader::load("res://x.zzz", c.hint, ResourceLoader::CACHE_MODE_REUSE, &error).is_null());
		EXPECT_EQ(error, ERR_FILE_UNRECOGNIZED);
		ASSERT_EQ(errors.count(), 1u);
		EXPECT_EQ(errors.last().function, "_load");
		EXPECT_EQ(errors.last().error, "Method/function failed. Returning: Ref<Resource>()");
		EXPECT_EQ(errors.last().message, c.message);
	}
	EXPECT_TRUE(journal.empty());
}

TEST_F(ResourceLoaderTest, LoadersAreAskedInOrderUntilOneGivesAResource) {
	const Ref<JournalLoader> back = add_loader("back", "png");
	const Ref<JournalLoader> front = add_loader("front", "png", true);
	add_loader("other", "tres");
	front->answer = ERR_FILE_CORRUPT;
	back->result = holder("from back");

	Error error = ERR_BUG;
	const Ref<Resource> loaded = ResourceLoader::load("res://two.png", "", ResourceLoader::CACHE_MODE_IGNORE, &error);
	EXPECT_EQ(journal, (std::vector<std::string>{ "front", "back" }));
	ASSERT_TRUE(loaded.is_valid());
	EXPECT_EQ(loaded, back->result);
	EXPECT_EQ(error, OK);
	ASSERT_EQ(front->error_slots.size(), 1u);
	ASSERT_EQ(back->error_slots.size(), 1u);
	EXPECT_EQ(front->error_slots[0], back->error_slots[0]) << "one error slot for every loader of a load";

	// When every recognising loader fails, the last stored error stands.
	back->result.unref();
	back->store_answer = false;
	journal.clear();
	ErrorCapture errors;
	EXPECT_TRUE(ResourceLoader::load("res://two.png", "", ResourceLoader::CACHE_MODE_REUSE, &error).is_null());
	EXPECT_EQ(error, ERR_FILE_CORRUPT);
	EXPECT_EQ(journal, (std::vector<std::string>{ "front", "back" }));
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().function, "_load");
	EXPECT_EQ(errors.last().error, "Condition \"found\" is true. Returning: Ref<Resource>()");
	EXPECT_EQ(errors.last().message, "Failed loading resource: res://two.png.");
}

TEST_F(ResourceLoaderTest, ALoadWithoutAResourceNeverReportsSuccess) {
	const Ref<JournalLoader> silent = add_loader("silent", "png");
	silent->answer = OK;
	ErrorCapture errors;
	Error error = ERR_BUG;
	EXPECT_TRUE(ResourceLoader::load("res://nothing.png", "", ResourceLoader::CACHE_MODE_REUSE, &error).is_null());
	EXPECT_EQ(error, FAILED);
	EXPECT_EQ(errors.last().message, "Failed loading resource: res://nothing.png.");
}

TEST_F(ResourceLoaderTest, CacheModesDecideWhetherTheCacheAnswers) {
	const Ref<JournalLoader> loader = add_loader("png", "png");
	loader->result = holder("first");

	// Reuse: the first load enters the cache, the second is answered from it unread.
	const Ref<Resource> first = ResourceLoader::load("res://cached.png");
	ASSERT_EQ(first, loader->result);
	EXPECT_EQ(utf8_of(first->get_path()), "res://cached.png");
	EXPECT_EQ(ResourceCache::get_ref("res://cached.png"), first);
	EXPECT_EQ(ResourceLoader::load("res://cached.png"), first);
	EXPECT_EQ(journal.size(), 1u);

	// Replace: the file is read again, and the cached object takes the new content and stays the result.
	loader->result = holder("second");
	const Ref<Resource> replaced = ResourceLoader::load("res://cached.png", "", ResourceLoader::CACHE_MODE_REPLACE);
	EXPECT_EQ(replaced, first);
	EXPECT_EQ(String(Ref<ResourceHolder>(first)->value), String("second"));
	EXPECT_EQ(journal.size(), 2u);

	// Ignore: a fresh object that knows its path but stays out of the cache.
	loader->result = holder("third");
	const Ref<Resource> ignored = ResourceLoader::load("res://cached.png", "", ResourceLoader::CACHE_MODE_IGNORE);
	EXPECT_EQ(ignored, loader->result);
	EXPECT_EQ(utf8_of(ignored->get_path()), "res://cached.png");
	EXPECT_EQ(ResourceCache::get_ref("res://cached.png"), first);
	const Ref<Resource> ignored_only = ResourceLoader::load("res://fresh.png", "", ResourceLoader::CACHE_MODE_IGNORE);
	EXPECT_FALSE(ResourceCache::has("res://fresh.png"));

	// A failed load falls back on what the cache holds for the path.
	loader->result.unref();
	loader->answer = ERR_FILE_CORRUPT;
	ErrorCapture errors;
	Error error = OK;
	EXPECT_EQ(ResourceLoader::load("res://cached.png", "", ResourceLoader::CACHE_MODE_REPLACE, &error), first);
	EXPECT_EQ(error, ERR_FILE_CORRUPT);
}

TEST_F(ResourceLoaderTest, ALoadThatNeedsItselfFailsBusy) {
	const Ref<JournalLoader> loader = add_loader("loop", "png");
	loader->result = holder("outer");
	Error inner_error = OK;
	Ref<Resource> inner;
	loader->during_load = [&]() {
		if (inner_error == OK) {
			inner_error = ERR_BUG;
			inner = ResourceLoader::load("res://loop.png", "", ResourceLoader::CACHE_MODE_REUSE, &inner_error);
		}
	};
	ErrorCapture errors;
	EXPECT_EQ(ResourceLoader::load("res://loop.png", "", ResourceLoader::CACHE_MODE_IGNORE), loader->result);
	EXPECT_TRUE(inner.is_null());
	EXPECT_EQ(inner_error, ERR_BUSY);
}

TEST_F(ResourceLoaderTest, ExistsAsksTheCacheThenTheLoaders) {
	add_loader("png", "png");
	write("here.png");
	EXPECT_TRUE(ResourceLoader::exists("res://here.png"));
	EXPECT_FALSE(ResourceLoader::exists("here.png", "Texture")) << "no loader handles the type";
	EXPECT_FALSE(ResourceLoader::exists("res://absent.png"));
	EXPECT_FALSE(ResourceLoader::exists("res://here.txt"));

	// A cached resource exists even when its file is gone.
	const Ref<ResourceHolder> cached = holder(1);
	cached->set_path("res://gone.png");
	EXPECT_TRUE(ResourceLoader::exists("res://gone.png"));
}

TEST_F(ResourceLoaderTest, PathQueriesAskTheRecognisingLoaders) {
	const Ref<JournalLoader> first = add_loader("first", "png");
	const Ref<JournalLoader> second = add_loader("second", "png");
	first->dependencies.push_back("res://a.tres");
	second->dependencies.push_back("res://b.tres");
	second->type = "Texture2D";

	List<String> dependencies;
	ResourceLoader::get_dependencies("q.png", &dependencies);
	ASSERT_EQ(dependencies.size(), 2);
	EXPECT_EQ(utf8_of(dependencies.front()->get()), "res://a.tres");
	EXPECT_EQ(utf8_of(dependencies.back()->get()), "res://b.tres");
	EXPECT_EQ(utf8_of(ResourceLoader::get_resource_type("res://q.png")), "Texture2D");
	EXPECT_EQ(ResourceLoader::get_resource_type("res://q.txt"), String("Texture2D"))
			<< "types are asked without a recognition test";
	EXPECT_EQ(ResourceLoader::rename_dependencies("res://q.txt", HashMap<String, String>()), OK);

	// The sidecar decides before any loader.
	EXPECT_TRUE(ResourceLoader::needs_uid_file("res://q.png"));
	write("q.png.uid", "uid://bn");
	EXPECT_FALSE(ResourceLoader::needs_uid_file("res://q.png"));
	EXPECT_FALSE(ResourceLoader::needs_uid_file("res://q.txt"));
}

TEST_F(ResourceLoaderTest, ResourceUidComesFromTheRegistryByLocalPath) {
	ResourceUID uids;
	uids.enable_reverse_table();
	uids.add_id(34, "res://icon.png");
	EXPECT_EQ(ResourceLoader::get_resource_uid("icon.png"), 34);
	EXPECT_EQ(ResourceLoader::get_resource_uid("res://other.png"), ResourceUID::INVALID_ID);
}

TEST_F(ResourceLoaderTest, DirectoryListingShowsResourcesAsTheProjectSeesThem) {
	add_loader("png", "png");
	add_loader("script", "ov");
	for (const char *name : { "list/a.png", "list/a.png.import", "list/b.ovc", "list/c.txt", "list/d.png.uid",
				 "list/sub/e.png" }) {
		write(name);
	}
	EXPECT_EQ(utf8_list(ResourceLoader::list_directory("res://list")),
			(std::vector<std::string>{ "a.png", "b.ov", "d.png", "sub/" }));
	EXPECT_TRUE(ResourceLoader::list_directory("res://no_such_folder").is_empty());
}

TEST_F(ResourceLoaderTest, ReferenceOverridesLiveAsLongAsTheEnclosingLoad) {
	ErrorCapture errors;
	EXPECT_TRUE(ResourceLoader::ensure_resource_ref_override_for_outer_load("res://x.png", "ResourceHolder").is_null());
	EXPECT_TRUE(errors.has_error("Condition \"load_nesting == 0\" is true. Returning: Ref<Resource>()",
			"ensure_resource_ref_override_for_outer_load"));

	const Ref<JournalLoader> outer = add_loader("outer", "outer");
	const Ref<JournalLoader> inner = add_loader("inner", "inner");
	outer->result = holder("outer");
	inner->result = holder("inner");
	Ref<Resource> made_first;
	Ref<Resource> made_again;
	Ref<Resource> seen_by_outer;
	int nesting_inside_inner = 0;
	inner->during_load = [&]() {
		nesting_inside_inner = ResourceLoader::get_load_nesting();
		made_first = ResourceLoader::ensure_resource_ref_override_for_outer_load("shared.png", "ResourceHolder");
		made_again = ResourceLoader::ensure_resource_ref_override_for_outer_load("res://shared.png", "ResourceHolder");
	};
	outer->during_load = [&]() {
		ResourceLoader::load("res://in.inner", "", ResourceLoader::CACHE_MODE_IGNORE);
		seen_by_outer = ResourceLoader::get_ref_override("res://shared.png");
	};
	ResourceLoader::load("res://out.outer", "", ResourceLoader::CACHE_MODE_IGNORE);
	EXPECT_EQ(nesting_inside_inner, 2);
	ASSERT_TRUE(made_first.is_valid());
	EXPECT_TRUE(made_first->is_class(StringName("ResourceHolder")));
	EXPECT_EQ(made_again, made_first);
	EXPECT_EQ(seen_by_outer, made_first);
	EXPECT_EQ(ResourceLoader::get_load_nesting(), 0);
	EXPECT_TRUE(ResourceLoader::get_ref_override("res://shared.png").is_null());

	errors.clear();
	inner->during_load = [&]() {
		made_first = ResourceLoader::ensure_resource_ref_override_for_outer_load("res://n.png", "NoSuchClass");
		made_again = ResourceLoader::ensure_resource_ref_override_for_outer_load("res://o.png", "ResourceFormatLoader");
	};
	ResourceLoader::load("res://in.inner", "", ResourceLoader::CACHE_MODE_IGNORE);
	EXPECT_TRUE(made_first.is_null());
	EXPECT_TRUE(made_again.is_null());
	EXPECT_TRUE(errors.has_error("Parameter \"obj\" is null.", "ensure_resource_ref_override_for_outer_load"));
	EXPECT_TRUE(errors.has_error("Method/function failed. Returning: Ref<Resource>()",
			"ensure_resource_ref_override_for_outer_load"));
}

namespace {

std::vector<std::string> loaded_callback_calls;

void loader_test_record_loaded(const Ref<Resource> &p_resource, const String &p_path) {
	loaded_callback_calls.push_back(utf8_of(p_path) + (p_resource.is_valid() ? "" : " (null)"));
}

std::vector<std::string> dependency_error_calls;

void loader_test_record_dependency_error(const String &p_path, const String &p_dependency, const String &p_type) {
	dependency_error_calls.push_back(utf8_of(p_path + " " + p_dependency + " " + p_type));
}

std::vector<std::string> load_error_calls;

void loader_test_record_load_error(const String &p_message) {
	load_error_calls.push_back(utf8_of(p_message));
}

} // namespace

TEST_F(ResourceLoaderTest, ErrorHooksRunOnTheMainThread) {
	MessageQueue main_queue;
	load_error_calls.clear();
	dependency_error_calls.clear();
	ResourceLoader::report_load_error("dropped");
	ResourceLoader::set_load_error_hook(&loader_test_record_load_error);
	ResourceLoader::set_dependency_error_hook(&loader_test_record_dependency_error);

	// A load error waits for the main thread's queue, whatever thread reports it.
	ResourceLoader::report_load_error("broken file");
	EXPECT_TRUE(load_error_calls.empty());
	// A dependency error reported off the main thread is queued too.
	Thread worker;
	worker.start([](void *) { ResourceLoader::report_dependency_error("res://a.tscn", "res://b.png", "Texture2D"); },
			nullptr);
	worker.wait_to_finish();
	EXPECT_TRUE(dependency_error_calls.empty());
	main_queue.flush();
	EXPECT_EQ(load_error_calls, (std::vector<std::string>{ "broken file" }));
	EXPECT_EQ(dependency_error_calls, (std::vector<std::string>{ "res://a.tscn res://b.png Texture2D" }));

	ResourceLoader::set_load_error_hook(nullptr);
	ResourceLoader::set_dependency_error_hook(nullptr);
}

TEST_F(ResourceLoaderTest, HooksAndSwitches) {
	const Ref<JournalLoader> loader = add_loader("png", "png");
	loader->result = holder(1);
	loaded_callback_calls.clear();
	ResourceLoader::set_loaded_callback(&loader_test_record_loaded);
	ResourceLoader::load("res://hooked.png", "", ResourceLoader::CACHE_MODE_IGNORE);
	ResourceLoader::set_loaded_callback(nullptr);
	ResourceLoader::load("res://hooked.png", "", ResourceLoader::CACHE_MODE_IGNORE);
	EXPECT_EQ(loaded_callback_calls, (std::vector<std::string>{ "res://hooked.png" }));

	// Without a hook, dependency errors are dropped; on the main thread the hook runs at once.
	dependency_error_calls.clear();
	ResourceLoader::report_dependency_error("res://a.tscn", "res://b.png", "Texture2D");
	ResourceLoader::set_dependency_error_hook(&loader_test_record_dependency_error);
	ResourceLoader::report_dependency_error("res://a.tscn", "res://b.png", "Texture2D");
	ResourceLoader::set_dependency_error_hook(nullptr);
	EXPECT_EQ(dependency_error_calls, (std::vector<std::string>{ "res://a.tscn res://b.png Texture2D" }));

	EXPECT_FALSE(ResourceLoader::creates_missing_resources());
	ResourceLoader::set_placeholder_for_missing_classes(true);
	EXPECT_TRUE(ResourceLoader::creates_missing_resources());
	ResourceLoader::set_placeholder_for_missing_classes(false);
	EXPECT_TRUE(ResourceLoader::get_abort_on_missing_resources());
	EXPECT_FALSE(ResourceLoader::is_import_thread());
}

// A script whose instances are format loaders answering with the script's extension list.
class LoaderScriptInstanceTable : public ScriptInstanceStub {
public:
	Ref<Script> script;
	PackedStringArray extensions;

	bool has_method(const StringName &p_method) const override { return p_method == StringName("_get_recognized_extensions"); }
	Variant callp(const StringName &p_method, const Variant **p_args, int p_argcount,
			Callable::CallError &r_error) override {
		if (!has_method(p_method)) {
			r_error.error = Callable::CallError::CALL_ERROR_INVALID_METHOD;
			return Variant();
		}
		r_error.error = Callable::CallError::CALL_OK;
		return extensions;
	}
	Ref<Script> get_script() const override { return script; }
};

class LoaderScript : public ScriptStub {
public:
	StringName base_type = "ResourceFormatLoader";
	PackedStringArray extensions;

	bool can_instantiate() const override { return true; }
	StringName get_instance_base_type() const override { return base_type; }
	ScriptInstance *instance_create(Object *) override {
		LoaderScriptInstanceTable *instance = memnew(LoaderScriptInstanceTable);
		instance->script = Ref<Script>(this);
		instance->extensions = extensions;
		return instance;
	}
};

TEST_F(ResourceLoaderTest, ScriptClassesBecomeLoaders) {
	ScopedResourceTable scripts;
	Ref<LoaderScript> good;
	good.instantiate();
	good->extensions.push_back("scripted");
	Ref<LoaderScript> wrong_base;
	wrong_base.instantiate();
	wrong_base->base_type = "Resource";
	scripts.put("res://good_loader.ovs", good);
	scripts.put("res://wrong_loader.ovs", wrong_base);
	scripts.put("res://not_a_script.tres", holder(1));

	ErrorCapture errors;
	EXPECT_FALSE(ResourceLoader::add_custom_resource_format_loader("res://wrong_loader.ovs"));
	EXPECT_EQ(errors.last().error, "Condition \"!valid_type\" is true. Returning: false");
	EXPECT_EQ(errors.last().message, "Failed to add a custom resource loader, script 'res://wrong_loader.ovs' does "
									 "not inherit 'ResourceFormatLoader'.");
	EXPECT_FALSE(ResourceLoader::add_custom_resource_format_loader("res://not_a_script.tres"));
	EXPECT_EQ(errors.last().error, "Condition \"!res->is_class(\"Script\")\" is true. Returning: false");
	EXPECT_FALSE(ResourceLoader::add_custom_resource_format_loader("res://missing.ovs"));
	EXPECT_EQ(errors.last().error, "Condition \"res.is_null()\" is true. Returning: false");
	EXPECT_EQ(errors.last().function, "add_custom_resource_format_loader");

	ScriptServer::add_global_class("GoodLoader", "ResourceFormatLoader", "StubLang", "res://good_loader.ovs", false,
			false);
	ScriptServer::add_global_class("OtherThing", "Resource", "StubLang", "res://wrong_loader.ovs", false, false);
	errors.clear();
	ResourceLoader::register_script_loaders();
	EXPECT_TRUE(errors.empty()) << errors.last().text();
	EXPECT_FALSE(ResourceLoader::add_custom_resource_format_loader("res://good_loader.ovs")) << "registered once";
	EXPECT_TRUE(errors.empty());
	List<String> extensions;
	ResourceLoader::get_recognized_extensions_for_type("", &extensions);
	EXPECT_EQ(utf8_of(extensions.back()->get()), "scripted");

	ResourceLoader::unregister_script_loaders();
	List<String> after;
	ResourceLoader::get_recognized_extensions_for_type("", &after);
	EXPECT_EQ(after.size(), extensions.size() - 1);
	ScriptServer::global_classes_clear();
}
