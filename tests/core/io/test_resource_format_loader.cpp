#include "core/io/resource.h"
#include "core/io/resource_loader.h"
#include "core/object/class_db.h"
#include "core/os/memory.h"
#include "core/variant/variant.h"

#include "file_access_test_support.h"
#include "tests/core/object/object_test_access.h"
#include "tests/core/object/recording_instances.h"
#include "tests/core/object/script_test_stubs.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

void ensure_format_loader_classes() {
	ensure_object_model_ready();
	if (!ClassDB::is_class_exposed("ResourceFormatLoader")) {
		register_resource_loader_classes();
	}
}

std::vector<std::string> format_loader_strings(const List<String> &p_list) {
	std::vector<std::string> strings;
	for (const List<String>::Element *e = p_list.front(); e != nullptr; e = e->next()) {
		strings.push_back(utf8_of(e->get()));
	}
	return strings;
}

} // namespace

// A native loader for the listed extensions, handling one type.
class ExtensionListLoader : public ResourceFormatLoader {
	OVCLASS(ExtensionListLoader, ResourceFormatLoader);

public:
	Vector<String> extensions;
	String handled_type = "Texture";

	void get_recognized_extensions(List<String> *p_extensions) const override {
		for (int i = 0; i < extensions.size(); i++) {
			p_extensions->push_back(extensions[i]);
		}
	}
	bool handles_type(const String &p_type) const override { return p_type == handled_type; }
};

// Two native loaders without a load of their own.
class SilentLoaderFirst : public ResourceFormatLoader {
	OVCLASS(SilentLoaderFirst, ResourceFormatLoader);
};
class SilentLoaderSecond : public ResourceFormatLoader {
	OVCLASS(SilentLoaderSecond, ResourceFormatLoader);
};

// A script whose answers a test sets: each method is present only while it has an answer.
class LoaderScriptInstance : public ScriptInstanceStub {
public:
	HashMap<StringName, Variant> answers;
	Vector<Variant> last_arguments;

	bool has_method(const StringName &p_method) const override { return answers.has(p_method); }
	Variant callp(const StringName &p_method, const Variant **p_args, int p_argcount,
			Callable::CallError &r_error) override {
		if (!answers.has(p_method)) {
			r_error.error = Callable::CallError::CALL_ERROR_INVALID_METHOD;
			return Variant();
		}
		r_error.error = Callable::CallError::CALL_OK;
		last_arguments = Vector<Variant>();
		for (int i = 0; i < p_argcount; i++) {
			last_arguments.push_back(*p_args[i]);
		}
		return answers[p_method];
	}
};

class ResourceFormatLoaderTest : public testing::Test {
protected:
	static void SetUpTestSuite() { ensure_format_loader_classes(); }

	Ref<ResourceFormatLoader> loader;
	LoaderScriptInstance *script = nullptr;

	void SetUp() override { loader.instantiate(); }
	void TearDown() override {
		if (script != nullptr) {
			loader->set_script_instance(nullptr);
		}
	}
	LoaderScriptInstance &attach_script() {
		script = memnew(LoaderScriptInstance);
		loader->set_script_instance(script);
		return *script;
	}
};

TEST_F(ResourceFormatLoaderTest, BareLoaderAnswersWithTheDefaults) {
	IoTempFolder folder;
	ASSERT_TRUE(write_native_file(folder.at("present.txt"), "x"));
	ErrorCapture capture;

	EXPECT_FALSE(loader->recognize_path("res://a.png"));
	EXPECT_FALSE(loader->recognize_path("res://a.png", "Texture"));
	EXPECT_FALSE(loader->handles_type("Resource"));
	List<String> listed;
	loader->get_recognized_extensions(&listed);
	loader->get_recognized_extensions_for_type("", &listed);
	loader->get_dependencies("res://a.png", &listed, true);
	EXPECT_TRUE(listed.is_empty());
	EXPECT_EQ(loader->get_resource_type("res://a.png"), String());
	EXPECT_EQ(loader->get_resource_script_class("res://a.png"), String());
	HashSet<StringName> classes;
	loader->get_classes_used("res://a.png", &classes);
	EXPECT_EQ(classes.size(), 0u);
	HashMap<String, String> renames;
	renames["res://a.png"] = "res://b.png";
	EXPECT_EQ(loader->rename_dependencies("res://a.png", renames), OK);
	EXPECT_TRUE(loader->exists(folder.text_at("present.txt")));
	EXPECT_FALSE(loader->exists(folder.text_at("absent.txt")));
	EXPECT_FALSE(loader->supplies_own_uids());
	EXPECT_EQ(loader->get_resource_uid(folder.text_at("present.txt")), ResourceUID::INVALID_ID);
	EXPECT_TRUE(loader->check_import_valid("res://a.png"));
	EXPECT_FALSE(loader->comes_from_import("res://a.png"));
	EXPECT_EQ(loader->get_path_import_order("res://a.png"), 0);
	EXPECT_EQ(loader->get_path_group_file("res://a.png"), String());
	EXPECT_TRUE(capture.empty());
}

TEST_F(ResourceFormatLoaderTest, RecognizesPathsByTheirEnding) {
	struct Case {
		const char *extension;
		const char *path;
		const char *type;
		bool recognized;
	};
	const Case cases[] = {
		{ "png", "res://a.png", "", true },
		{ ".png", "res://a.png", "", true },
		{ "png", "res://X.PNG", "", true },
		{ "PNG", "res://x.png", "", true },
		{ "tar.gz", "res://a.TAR.GZ", "", true },
		{ "tar.gz", "res://a.gz", "", false },
		{ "png", ".png", "", true },
		{ "png", "png", "", false },
		{ "png", "res://apng", "", false },
		{ "png", "res://a.png.import", "", false },
		{ "png", "res://a.png", "Texture", true },
		{ "png", "res://a.png", "Mesh", false },
	};
	for (const Case &c : cases) {
		Ref<ExtensionListLoader> list_loader;
		list_loader.instantiate();
		list_loader->extensions.push_back(c.extension);
		EXPECT_EQ(list_loader->recognize_path(c.path, c.type), c.recognized)
				<< c.extension << " on " << c.path << " for '" << c.type << "'";
	}
}

TEST_F(ResourceFormatLoaderTest, ScriptOverridesComeBeforeTheDefaults) {
	LoaderScriptInstance &instance = attach_script();
	PackedStringArray extensions;
	extensions.push_back("dat");
	instance.answers[StringName("_get_recognized_extensions")] = extensions;
	instance.answers[StringName("_handles_type")] = true;
	EXPECT_TRUE(loader->recognize_path("res://a.DAT"));
	EXPECT_TRUE(loader->recognize_path("res://a.dat", "Anything"));
	EXPECT_FALSE(loader->recognize_path("res://a.png"));

	instance.answers[StringName("_recognize_path")] = false;
	EXPECT_FALSE(loader->recognize_path("res://a.dat", "Mesh"));
	ASSERT_EQ(instance.last_arguments.size(), 2);
	EXPECT_EQ(instance.last_arguments[0].get_type(), Variant::STRING);
	EXPECT_EQ(instance.last_arguments[1].get_type(), Variant::STRING_NAME);
	EXPECT_EQ(String(instance.last_arguments[1]), String("Mesh"));

	// The classes used default to the resource type; a script list replaces that.
	instance.answers[StringName("_get_resource_type")] = "Texture2D";
	HashSet<StringName> classes;
	loader->get_classes_used("res://a.dat", &classes);
	EXPECT_TRUE(classes.has(StringName("Texture2D")));
	EXPECT_EQ(classes.size(), 1u);
	PackedStringArray used;
	used.push_back("Image");
	used.push_back("Gradient");
	instance.answers[StringName("_get_classes_used")] = used;
	classes.clear();
	loader->get_classes_used("res://a.dat", &classes);
	EXPECT_EQ(classes.size(), 2u);
	EXPECT_TRUE(classes.has(StringName("Gradient")));

	instance.answers[StringName("_rename_dependencies")] = int64_t(ERR_FILE_CANT_WRITE);
	HashMap<String, String> renames;
	renames["res://old.png"] = "res://new.png";
	EXPECT_EQ(loader->rename_dependencies("res://a.dat", renames), ERR_FILE_CANT_WRITE);
	ASSERT_EQ(instance.last_arguments.size(), 2);
	const Dictionary passed = instance.last_arguments[1];
	EXPECT_EQ(String(passed["res://old.png"]), String("res://new.png"));

	// An answer of an unsuitable type gives the empty value, not an error.
	ErrorCapture capture;
	instance.answers[StringName("_get_dependencies")] = 42;
	List<String> dependencies;
	loader->get_dependencies("res://a.dat", &dependencies);
	EXPECT_TRUE(dependencies.is_empty());
	EXPECT_TRUE(capture.empty());
}

TEST_F(ResourceFormatLoaderTest, UidComesFromTheSidecarBesideThePath) {
	IoTempFolder folder;
	const ResourceUID::ID id = 0x1234567;
	ASSERT_TRUE(write_native_file(folder.at("a.png.uid"), utf8_of(ResourceUID::id_to_text(id)) + "\nignored\n"));
	ASSERT_TRUE(write_native_file(folder.at("a.uid"), utf8_of(ResourceUID::id_to_text(id + 1)) + "\n"));
	ASSERT_TRUE(write_native_file(folder.at("bad.png.uid"), "not a uid\n"));
	ASSERT_TRUE(write_native_file(folder.at("bare.png.uid"), utf8_of(ResourceUID::id_to_text(id + 2))));
	ErrorCapture capture;

	EXPECT_EQ(loader->get_resource_uid(folder.text_at("a.png")), id);
	EXPECT_EQ(loader->get_resource_uid(folder.text_at("bare.png")), id + 2);
	EXPECT_EQ(loader->get_resource_uid(folder.text_at("bad.png")), ResourceUID::INVALID_ID);
	EXPECT_EQ(loader->get_resource_uid(folder.text_at("missing.png")), ResourceUID::INVALID_ID);
	EXPECT_TRUE(capture.empty());

	// A script that names its own ids is asked instead of the sidecar.
	LoaderScriptInstance &instance = attach_script();
	instance.answers[StringName("_get_resource_uid")] = int64_t(77);
	EXPECT_TRUE(loader->supplies_own_uids());
	EXPECT_EQ(loader->get_resource_uid(folder.text_at("a.png")), 77);
}

// An extension class implementing "_get_resource_uid" as the length of the path, found once by name.
struct UidLoaderExtension {
	static inline int lookups = 0;
	static void get_resource_uid(void *, const void **p_args, void *r_ret) {
		*static_cast<int64_t *>(r_ret) = static_cast<const String *>(p_args[0])->length();
	}
	static void *get_virtual(void *, const StringName *p_name, uint32_t) {
		lookups++;
		return *p_name == StringName("_get_resource_uid") ? reinterpret_cast<void *>(&get_resource_uid) : nullptr;
	}
};

TEST_F(ResourceFormatLoaderTest, ExtensionClassSuppliesItsOwnUids) {
	RecordingExtension extension;
	extension.record.free_instance = nullptr;
	extension.record.get_virtual = &UidLoaderExtension::get_virtual;
	ObjectTestAccess::set_extension(loader.ptr(), &extension.record, nullptr);
	UidLoaderExtension::lookups = 0;
	EXPECT_TRUE(loader->supplies_own_uids());
	EXPECT_EQ(loader->get_resource_uid("res://abc"), 9);
	EXPECT_EQ(loader->get_resource_uid("res://abcd"), 10);
	// Without "_handles_type" the default answers, and the missing method is remembered too.
	EXPECT_FALSE(loader->handles_type("Texture"));
	EXPECT_FALSE(loader->handles_type("Texture"));
	EXPECT_EQ(UidLoaderExtension::lookups, 2);
	ObjectTestAccess::set_extension(loader.ptr(), nullptr, nullptr);
}

TEST_F(ResourceFormatLoaderTest, LoadTakesTheScriptAnswer) {
	LoaderScriptInstance &instance = attach_script();
	Ref<Resource> made;
	made.instantiate();

	instance.answers[StringName("_load")] = int64_t(ERR_FILE_CORRUPT);
	Error error = OK;
	EXPECT_TRUE(loader->load("res://a.dat", "res://orig.dat", &error, true, nullptr, ResourceLoader::CACHE_MODE_REPLACE)
					.is_null());
	EXPECT_EQ(error, ERR_FILE_CORRUPT);
	ASSERT_EQ(instance.last_arguments.size(), 4);
	EXPECT_EQ(String(instance.last_arguments[0]), String("res://a.dat"));
	EXPECT_EQ(String(instance.last_arguments[1]), String("res://orig.dat"));
	EXPECT_TRUE(bool(instance.last_arguments[2]));
	EXPECT_EQ(instance.last_arguments[3].get_type(), Variant::INT);
	EXPECT_EQ(int64_t(instance.last_arguments[3]), int64_t(ResourceLoader::CACHE_MODE_REPLACE));

	instance.answers[StringName("_load")] = Variant();
	error = ERR_BUG;
	EXPECT_TRUE(loader->load("res://a.dat", "", &error).is_null());
	EXPECT_EQ(error, OK);

	instance.answers[StringName("_load")] = Variant(made.ptr());
	error = ERR_BUG;
	EXPECT_EQ(loader->load("res://a.dat", "", &error), made);
	EXPECT_EQ(error, OK);
	EXPECT_EQ(loader->load("res://a.dat"), made);

	// An object that is not a resource gives an empty result.
	Object *plain = memnew(Object);
	instance.answers[StringName("_load")] = Variant(plain);
	EXPECT_TRUE(loader->load("res://a.dat", "", &error).is_null());
	instance.answers[StringName("_load")] = Variant();
	memdelete(plain);
}

TEST(ResourceFormatLoaderConstants, CacheModesAreRegisteredOnTheLoader) {
	ensure_format_loader_classes();
	const StringName name = ResourceFormatLoader::get_class_static();
	const char *const modes[] = { "CACHE_MODE_IGNORE", "CACHE_MODE_REUSE", "CACHE_MODE_REPLACE",
		"CACHE_MODE_IGNORE_DEEP", "CACHE_MODE_REPLACE_DEEP" };
	for (int i = 0; i < 5; i++) {
		bool valid = false;
		EXPECT_EQ(ClassDB::get_integer_constant(name, modes[i], &valid), i) << modes[i];
		EXPECT_TRUE(valid) << modes[i];
		EXPECT_EQ(ClassDB::get_integer_constant_enum(name, modes[i]), StringName("CacheMode"));
	}
}

// The missing-load report is made once per process, so the check runs in a child.
TEST(ResourceFormatLoaderFreshProcess, MissingLoadIsReportedOnceForAllLoaders) {
	EXPECT_EXIT(
			{
				ensure_format_loader_classes();
				Ref<SilentLoaderFirst> first;
				first.instantiate();
				Ref<SilentLoaderSecond> second;
				second.instantiate();
				ErrorCapture capture;
				Error error = ERR_BUG;
				const bool empty = first->load("res://a.x", "", &error).is_null() &&
						second->load("res://a.x", "", &error).is_null() && first->load("res://a.x").is_null();
				const bool reported_once = capture.count() == 1 &&
						capture.last().error ==
								"Required virtual method SilentLoaderFirst::_load must be overridden before calling.";
				std::_Exit(empty && error == ERR_BUG && reported_once ? 0 : 1);
			},
			testing::ExitedWithCode(0), "");
}

// The registry is shared by the process: each test removes what it added.
class ResourceLoaderRegistryTest : public testing::Test {
protected:
	static void SetUpTestSuite() { ensure_format_loader_classes(); }

	Vector<Ref<ResourceFormatLoader>> added;

	Ref<ExtensionListLoader> make_loader(const char *p_extension) {
		Ref<ExtensionListLoader> made;
		made.instantiate();
		made->extensions.push_back(p_extension);
		return made;
	}
	void add(const Ref<ResourceFormatLoader> &p_loader, bool p_at_front = false) {
		ResourceLoader::add_resource_format_loader(p_loader, p_at_front);
		added.push_back(p_loader);
	}
	void remove(const Ref<ResourceFormatLoader> &p_loader) {
		ResourceLoader::remove_resource_format_loader(p_loader);
		for (int i = 0; i < added.size(); i++) {
			if (added[i] == p_loader) {
				added.remove_at(i);
				break;
			}
		}
	}
	static std::vector<std::string> registered_extensions() {
		List<String> extensions;
		ResourceLoader::get_recognized_extensions_for_type("", &extensions);
		return format_loader_strings(extensions);
	}
	void TearDown() override {
		ErrorCapture quiet;
		for (int i = 0; i < added.size(); i++) {
			ResourceLoader::remove_resource_format_loader(added[i]);
		}
	}
};

TEST_F(ResourceLoaderRegistryTest, LoadersKeepTheirPlaceAndLeaveInOrder) {
	const Ref<ExtensionListLoader> a = make_loader("a");
	const Ref<ExtensionListLoader> b = make_loader("b");
	const Ref<ExtensionListLoader> c = make_loader("c");
	add(a);
	add(b);
	add(c, true);
	EXPECT_EQ(registered_extensions(), (std::vector<std::string>{ "c", "a", "b" }));

	// The same loader may be added twice; removing takes the first slot that holds it.
	add(a);
	EXPECT_EQ(registered_extensions(), (std::vector<std::string>{ "c", "a", "b", "a" }));
	remove(a);
	EXPECT_EQ(registered_extensions(), (std::vector<std::string>{ "c", "b", "a" }));

	b->handled_type = "Mesh";
	List<String> for_mesh;
	ResourceLoader::get_recognized_extensions_for_type("Mesh", &for_mesh);
	EXPECT_EQ(format_loader_strings(for_mesh), (std::vector<std::string>{ "b" }));
}

TEST_F(ResourceLoaderRegistryTest, RefusesEmptyUnknownAndSurplusLoaders) {
	ErrorCapture capture;
	ResourceLoader::add_resource_format_loader(Ref<ResourceFormatLoader>());
	EXPECT_TRUE(capture.has_error("Condition \"p_format_loader.is_null()\" is true.", "add_resource_format_loader"));
	ResourceLoader::remove_resource_format_loader(Ref<ResourceFormatLoader>());
	EXPECT_TRUE(
			capture.has_error("Condition \"p_format_loader.is_null()\" is true.", "remove_resource_format_loader"));

	const std::vector<std::string> before = registered_extensions();
	capture.clear();
	ResourceLoader::remove_resource_format_loader(make_loader("never"));
	EXPECT_TRUE(capture.has_error("Condition \"i >= loader_count\" is true.", "remove_resource_format_loader"));
	EXPECT_EQ(registered_extensions(), before);

	const int free_slots = ResourceLoader::MAX_LOADERS - int(before.size());
	for (int i = 0; i < free_slots; i++) {
		add(make_loader("fill"));
	}
	EXPECT_EQ(int(registered_extensions().size()), ResourceLoader::MAX_LOADERS);
	capture.clear();
	const Ref<ExtensionListLoader> surplus = make_loader("surplus");
	ResourceLoader::add_resource_format_loader(surplus, true);
	EXPECT_TRUE(capture.has_error("Condition \"loader_count >= MAX_LOADERS\" is true.", "add_resource_format_loader"));
	const std::vector<std::string> full = registered_extensions();
	EXPECT_EQ(int(full.size()), ResourceLoader::MAX_LOADERS);
	EXPECT_NE(full.front(), "surplus");
}
