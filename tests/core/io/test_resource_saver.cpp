#include "core/io/resource.h"
#include "core/io/resource_format_saver.h"
#include "core/io/resource_saver.h"
#include "core/object/class_db.h"
#include "core/object/script_server.h"

#include "file_access_test_support.h"
#include "resource_table_loader.h"
#include "resource_test_support.h"
#include "tests/core/config/project_settings_test_support.h"
#include "tests/core/object/script_test_stubs.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A saver for the listed extensions that answers with `answer` and notes, for every save, its own name
// and the path the resource carried meanwhile.
class JournalSaver : public ResourceFormatSaver {
	OVCLASS(JournalSaver, ResourceFormatSaver);

public:
	std::string name;
	bool recognizes = true;
	Vector<String> extensions;
	Error answer = OK;
	Error uid_answer = ERR_FILE_UNRECOGNIZED;
	std::vector<std::string> *journal = nullptr;
	mutable int recognize_path_calls = 0;

	Error save(const Ref<Resource> &p_resource, const String &p_path, uint32_t p_flags) override {
		journal->push_back(name + " " + utf8_of(p_path) + " as " + utf8_of(p_resource->get_path()));
		return answer;
	}
	Error set_uid(const String &p_path, int64_t p_uid) override {
		journal->push_back(name + " uid " + utf8_of(p_path));
		return uid_answer;
	}
	bool recognize(const Ref<Resource> &p_resource) const override { return recognizes; }
	void get_recognized_extensions(const Ref<Resource> &p_resource, List<String> *p_extensions) const override {
		for (int i = 0; i < extensions.size(); i++) {
			p_extensions->push_back(extensions[i]);
		}
	}
	bool recognize_path(const Ref<Resource> &p_resource, const String &p_path) const override {
		recognize_path_calls++;
		return ResourceFormatSaver::recognize_path(p_resource, p_path);
	}
};

// The saver table is the process's: each test removes the savers it added.
class ResourceSaverTest : public testing::Test {
protected:
	static void SetUpTestSuite() {
		ensure_resource_test_classes();
		if (!ClassDB::is_class_exposed("ResourceFormatSaver")) {
			register_resource_saver_classes();
		}
	}

	IoTempFolder folder;
	ProjectSettingsScope settings;
	std::vector<std::string> journal;
	Vector<Ref<ResourceFormatSaver>> added;
	Ref<ResourceHolder> resource;

	void SetUp() override {
		settings->set_resource_path(folder.text());
		resource.instantiate();
	}
	void TearDown() override {
		ErrorCapture quiet;
		for (int i = 0; i < added.size(); i++) {
			ResourceSaver::remove_resource_format_saver(added[i]);
		}
	}

	Ref<JournalSaver> add_saver(const char *p_name, const char *p_extension, Error p_answer = OK,
			bool p_at_front = false) {
		Ref<JournalSaver> saver;
		saver.instantiate();
		saver->name = p_name;
		saver->extensions.push_back(p_extension);
		saver->answer = p_answer;
		saver->journal = &journal;
		ResourceSaver::add_resource_format_saver(saver, p_at_front);
		added.push_back(saver);
		return saver;
	}
};

TEST_F(ResourceSaverTest, ABareSaverRefusesEverything) {
	Ref<ResourceFormatSaver> bare;
	bare.instantiate();
	EXPECT_FALSE(bare->recognize(resource));
	EXPECT_EQ(bare->save(resource, "res://a.tres", 0), ERR_METHOD_NOT_FOUND);
	EXPECT_EQ(bare->set_uid("res://a.tres", 5), ERR_FILE_UNRECOGNIZED);
	List<String> extensions;
	bare->get_recognized_extensions(resource, &extensions);
	EXPECT_TRUE(extensions.is_empty());
	EXPECT_FALSE(bare->recognize_path(resource, "res://a.tres"));
	EXPECT_EQ(ResourceSaver::get_resource_id_for_path("res://a.tres", true), ResourceUID::INVALID_ID);
}

TEST_F(ResourceSaverTest, PathsMatchByTheExtensionOfTheFileName) {
	Ref<JournalSaver> saver;
	saver.instantiate();
	saver->extensions.push_back("png");
	saver->extensions.push_back(".tres");
	saver->extensions.push_back("tar.gz");
	const struct {
		const char *path;
		bool recognized;
	} cases[] = {
		{ "res://a.png", true },
		{ "res://a.PNG", true },
		{ "res://d.v2/file", false },
		{ "res://d.png\\file", false },
		{ "res://a.tres", false }, // A listed extension with a dot never matches here.
		{ "res://a.tar.gz", false },
		{ "res://png", false },
	};
	for (const auto &c : cases) {
		EXPECT_EQ(saver->recognize_path(resource, c.path), c.recognized) << c.path;
	}
}

TEST_F(ResourceSaverTest, SaveRefusesAResourceOrPathItCannotUse) {
	ErrorCapture errors;
	EXPECT_EQ(ResourceSaver::save(Ref<Resource>(), "res://a.tres"), ERR_INVALID_PARAMETER);
	EXPECT_EQ(errors.last().error, "Required object \"rp_resource\" is null.");
	EXPECT_EQ(errors.last().message, "Can't save empty resource to path 'res://a.tres'.");
	EXPECT_EQ(errors.last().function, "save");

	add_saver("tres", "tres");
	EXPECT_EQ(ResourceSaver::save(resource, ""), ERR_INVALID_PARAMETER);
	EXPECT_EQ(errors.last().error, "Condition \"path.is_empty()\" is true. Returning: ERR_INVALID_PARAMETER");
	EXPECT_EQ(errors.last().message,
			"Can't save resource to empty path. Provide non-empty path or a Resource with non-empty resource_path.");
	EXPECT_TRUE(journal.empty());

	// An empty path means the resource's own.
	resource->set_path("res://own.tres");
	EXPECT_EQ(ResourceSaver::save(resource), OK);
	EXPECT_EQ(journal, (std::vector<std::string>{ "tres res://own.tres as res://own.tres" }));
	resource->set_path("");
}

TEST_F(ResourceSaverTest, SaversAreAskedInOrderUntilOneSucceeds) {
	const Ref<JournalSaver> refusing = add_saver("refusing", "tres", OK, true);
	refusing->recognizes = false;
	EXPECT_EQ(ResourceSaver::save(resource, "res://a.png"), ERR_FILE_UNRECOGNIZED) << "no saver at all";
	EXPECT_EQ(refusing->recognize_path_calls, 0) << "a saver that refuses the resource is never asked the path";

	const Ref<JournalSaver> failing = add_saver("failing", "tres", ERR_FILE_CANT_WRITE);
	EXPECT_EQ(ResourceSaver::save(resource, "res://a.tres"), ERR_FILE_CANT_WRITE) << "the last saver's error";
	const Ref<JournalSaver> working = add_saver("working", "tres");
	journal.clear();
	EXPECT_EQ(ResourceSaver::save(resource, "res://a.tres"), OK);
	EXPECT_EQ(journal, (std::vector<std::string>{ "failing res://a.tres as ", "working res://a.tres as " }));

	const Ref<JournalSaver> first = add_saver("first", "tres", OK, true);
	journal.clear();
	EXPECT_EQ(ResourceSaver::save(resource, "res://a.tres"), OK);
	EXPECT_EQ(journal, (std::vector<std::string>{ "first res://a.tres as " }));
}

TEST_F(ResourceSaverTest, ChangePathShowsTheLocalPathAndAlwaysRestoresTheOldOne) {
	add_saver("failing", "tres", ERR_FILE_CANT_WRITE);
	add_saver("working", "tres");
	resource->set_path("res://old.tres");
	const String target = folder.text_at("new.tres");
	EXPECT_EQ(ResourceSaver::save(resource, target, ResourceSaver::FLAG_CHANGE_PATH), OK);
	const std::string native = utf8_of(target);
	EXPECT_EQ(journal, (std::vector<std::string>{ "failing " + native + " as res://new.tres",
							   "working " + native + " as res://new.tres" }));
	EXPECT_EQ(utf8_of(resource->get_path()), "res://old.tres");

	// A save that fails everywhere leaves the resource named after its old file, not the unwritten one.
	ResourceSaver::remove_resource_format_saver(added[1]);
	added.remove_at(1);
	EXPECT_EQ(ResourceSaver::save(resource, "res://never.tres", ResourceSaver::FLAG_CHANGE_PATH), ERR_FILE_CANT_WRITE);
	EXPECT_EQ(utf8_of(resource->get_path()), "res://old.tres");
	resource->set_path("");
}

namespace {

std::vector<std::string> saver_test_after_save_calls;

void saver_test_record_after_save(const Ref<Resource> &p_resource, const String &p_path) {
	saver_test_after_save_calls.push_back(utf8_of(p_path));
}

ResourceUID::ID saver_test_provide_id(const String &p_path, bool p_generate) {
	return p_generate ? 99 : 7;
}

} // namespace

TEST_F(ResourceSaverTest, HooksSeeSavesToTheProject) {
	add_saver("tres", "tres");
	saver_test_after_save_calls.clear();
	ResourceSaver::set_after_save_callback(&saver_test_record_after_save);
	ResourceSaver::save(resource, "res://a.tres");
	ResourceSaver::save(resource, folder.text_at("b.tres"));
	ResourceSaver::set_after_save_callback(nullptr);
	ResourceSaver::save(resource, "res://c.tres");
	EXPECT_EQ(saver_test_after_save_calls, (std::vector<std::string>{ "res://a.tres" }));

	ResourceSaver::set_resource_id_provider(&saver_test_provide_id);
	EXPECT_EQ(ResourceSaver::get_resource_id_for_path("res://a.tres", true), 99);
	ResourceSaver::set_resource_id_provider(nullptr);
	EXPECT_EQ(ResourceSaver::get_resource_id_for_path("res://a.tres"), ResourceUID::INVALID_ID);
}

TEST_F(ResourceSaverTest, SetUidAsksEverySaverUntilOneCan) {
	ErrorCapture errors;
	EXPECT_EQ(ResourceSaver::set_uid("", 5), ERR_INVALID_PARAMETER);
	EXPECT_EQ(errors.last().error, "Condition \"path.is_empty()\" is true. Returning: ERR_INVALID_PARAMETER");
	EXPECT_EQ(errors.last().message, "Can't update UID to empty path. Provide non-empty path.");

	const Ref<JournalSaver> first = add_saver("first", "png");
	first->recognizes = false;
	first->uid_answer = ERR_FILE_CANT_OPEN;
	const Ref<JournalSaver> second = add_saver("second", "png");
	second->uid_answer = ERR_FILE_CORRUPT;
	EXPECT_EQ(ResourceSaver::set_uid("res://a.tres", 5), ERR_FILE_CORRUPT);
	EXPECT_EQ(journal, (std::vector<std::string>{ "first uid res://a.tres", "second uid res://a.tres" }));
	second->uid_answer = OK;
	add_saver("third", "png");
	journal.clear();
	EXPECT_EQ(ResourceSaver::set_uid("res://a.tres", 5), OK);
	EXPECT_EQ(journal.size(), 2u);
}

TEST_F(ResourceSaverTest, TheTableRefusesEmptyUnknownAndSurplusSavers) {
	ErrorCapture errors;
	ResourceSaver::add_resource_format_saver(Ref<ResourceFormatSaver>());
	EXPECT_EQ(errors.last().error, "Condition \"p_format_saver.is_null()\" is true.");
	EXPECT_EQ(errors.last().message, "It's not a reference to a valid ResourceFormatSaver object.");
	Ref<JournalSaver> stranger;
	stranger.instantiate();
	ResourceSaver::remove_resource_format_saver(stranger);
	EXPECT_EQ(errors.last().error, "Condition \"i >= saver_count\" is true.");
	List<String> extensions;
	ResourceSaver::get_recognized_extensions(Ref<Resource>(), &extensions);
	EXPECT_EQ(errors.last().error, "Condition \"p_resource.is_null()\" is true.");
	EXPECT_EQ(errors.last().message, "It's not a reference to a valid Resource object.");

	int registered = 0;
	while (errors.last().error != "Condition \"saver_count >= MAX_SAVERS\" is true.") {
		add_saver("fill", "fill");
		registered++;
		ASSERT_LE(registered, ResourceSaver::MAX_SAVERS + 1);
	}
	ResourceSaver::get_recognized_extensions(resource, &extensions);
	EXPECT_EQ(extensions.size(), ResourceSaver::MAX_SAVERS);
}

// A script whose instances are format savers.
class SaverScriptInstance : public ScriptInstanceStub {
public:
	Ref<Script> script;
	Ref<Script> get_script() const override { return script; }
};

class SaverScript : public ScriptStub {
public:
	StringName base_type = "ResourceFormatSaver";

	bool can_instantiate() const override { return true; }
	StringName get_instance_base_type() const override { return base_type; }
	ScriptInstance *instance_create(Object *) override {
		SaverScriptInstance *instance = memnew(SaverScriptInstance);
		instance->script = Ref<Script>(this);
		return instance;
	}
};

TEST_F(ResourceSaverTest, ScriptClassesBecomeSavers) {
	ScopedResourceTable scripts;
	Ref<SaverScript> good;
	good.instantiate();
	Ref<SaverScript> wrong_base;
	wrong_base.instantiate();
	wrong_base->base_type = "Resource";
	scripts.put("res://good_saver.ovs", good);
	scripts.put("res://wrong_saver.ovs", wrong_base);

	ErrorCapture errors;
	EXPECT_FALSE(ResourceSaver::add_custom_resource_format_saver("res://wrong_saver.ovs"));
	EXPECT_EQ(errors.last().error, "Condition \"!valid_type\" is true. Returning: false");
	EXPECT_EQ(errors.last().message,
			"Failed to add a custom resource saver, script 'res://wrong_saver.ovs' does not inherit "
			"'ResourceFormatSaver'.");

	ScriptServer::add_global_class("GoodSaver", "ResourceFormatSaver", "StubLang", "res://good_saver.ovs", false,
			false);
	errors.clear();
	ResourceSaver::register_script_savers();
	EXPECT_TRUE(errors.empty());
	const Ref<ResourceFormatSaver> found = ResourceSaver::find_saver_for_script("res://good_saver.ovs");
	ASSERT_TRUE(found.is_valid());
	EXPECT_FALSE(ResourceSaver::add_custom_resource_format_saver("res://good_saver.ovs"));
	EXPECT_TRUE(errors.empty());

	ResourceSaver::unregister_script_savers();
	EXPECT_TRUE(ResourceSaver::find_saver_for_script("res://good_saver.ovs").is_null());
	ScriptServer::global_classes_clear();
}
