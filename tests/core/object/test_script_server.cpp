#include "core/object/script_backtrace.h"
#include "core/string/narrow_string.h"
#include "core/object/script_server.h"
#include "core/os/thread.h"
#include "core/variant/dictionary.h"
#include "tests/core/config/project_settings_test_support.h"
#include "tests/core/io/file_access_test_support.h"
#include "tests/core/object/object_test_access.h"
#include "tests/core/object/script_test_stubs.h"
#include "tests/core/object/test_worker_thread_pool_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string server_narrow(const String &p_text) {
	return p_text.to_utf8_bytes().get_data();
}

std::vector<std::string> names_of(const List<StringName> &p_list) {
	std::vector<std::string> names;
	for (const List<StringName>::Element *e = p_list.front(); e != nullptr; e = e->next()) {
		names.push_back(server_narrow(e->get()));
	}
	return names;
}

// Languages made for one test, unregistered and freed at its end; the server is left finished and
// without global classes.
class ScriptServerTest : public ::testing::Test {
protected:
	std::vector<ScriptLanguageStub *> languages;

	void SetUp() override {
		ensure_object_model_ready();
	}
	void TearDown() override {
		if (ScriptServer::are_languages_initialized()) {
			ScriptServer::finish_languages();
		}
		for (ScriptLanguageStub *language : languages) {
			ScriptServer::unregister_language(language);
			memdelete(language);
		}
		ScriptServer::global_classes_clear();
	}

	ScriptLanguageStub *make(const String &p_name, const String &p_extension, const String &p_type) {
		ScriptLanguageStub *language = memnew(ScriptLanguageStub(p_name, p_extension, p_type));
		languages.push_back(language);
		return language;
	}
	ScriptLanguageStub *make(int p_index) {
		const String n = String::num_int64(p_index);
		return make("Lang" + n, "ext" + n, "Type" + n);
	}
	ScriptLanguageStub *make_registered(int p_index) {
		ScriptLanguageStub *language = make(p_index);
		EXPECT_EQ(ScriptServer::register_language(language), OK);
		return language;
	}
};

TEST_F(ScriptServerTest, TheSeventeenthLanguageIsRefusedAndTheTableKeepsSixteen) {
	for (int i = 0; i < ScriptServer::MAX_LANGUAGES; i++) {
		make_registered(i);
	}
	ErrorCapture errors;
	EXPECT_EQ(ScriptServer::register_language(make(16)), ERR_UNAVAILABLE);
	EXPECT_EQ(errors.last().error, "Condition \"_language_count >= MAX_LANGUAGES\" is true. Returning: ERR_UNAVAILABLE");
	EXPECT_EQ(errors.last().message, "Script languages limit has been reach, cannot register more.");
	EXPECT_EQ(ScriptServer::get_language_count(), 16);

	errors.clear();
	EXPECT_EQ(ScriptServer::get_language(16), nullptr);
	EXPECT_EQ(errors.last().error, "Index p_idx = 16 is out of bounds (_language_count = 16).");
	EXPECT_EQ(ScriptServer::get_language(-1), nullptr);
	EXPECT_EQ(errors.last().error, "Index p_idx = -1 is out of bounds (_language_count = 16).");
	EXPECT_EQ(errors.last().function, "get_language");
}

TEST_F(ScriptServerTest, DuplicatesAreComparedByExtensionThenNameThenType) {
	make_registered(0); // Lang0, ext0, Type0
	ErrorCapture errors;
	struct Case {
		const char *name, *extension, *type, *condition, *message;
	};
	const Case cases[] = {
		{ "Lang0", "ext0", "Other", "other_language->get_extension() == p_language->get_extension()",
				"A script language with extension 'ext0' is already registered." },
		{ "Lang0", "other", "Type0", "other_language->get_name() == p_language->get_name()",
				"A script language with name 'Lang0' is already registered." },
		{ "Other", "other", "Type0", "other_language->get_type() == p_language->get_type()",
				"A script language with type 'Type0' is already registered." },
	};
	for (const Case &c : cases) {
		errors.clear();
		EXPECT_EQ(ScriptServer::register_language(make(c.name, c.extension, c.type)), ERR_ALREADY_EXISTS) << c.message;
		EXPECT_EQ(errors.last().error, std::string("Condition \"") + c.condition + "\" is true. Returning: ERR_ALREADY_EXISTS");
		EXPECT_EQ(errors.last().message, c.message);
	}
	errors.clear();
	EXPECT_EQ(ScriptServer::register_language(nullptr), ERR_INVALID_PARAMETER);
	EXPECT_EQ(errors.last().error, "Parameter \"p_language\" is null.");
	EXPECT_EQ(ScriptServer::get_language_count(), 1);
}

TEST_F(ScriptServerTest, LanguagesAreInitialisedOnceWhetherRegisteredBeforeOrAfterStartUp) {
	ScriptLanguageStub *early = make_registered(0);
	EXPECT_EQ(early->init_calls, 0);
	ScriptServer::init_languages();
	EXPECT_TRUE(ScriptServer::are_languages_initialized());
	EXPECT_EQ(early->init_calls, 1);

	ScriptLanguageStub *late = make_registered(1);
	EXPECT_EQ(late->init_calls, 1);
	EXPECT_EQ(early->init_calls, 1);

	ScriptServer::finish_languages();
	EXPECT_FALSE(ScriptServer::are_languages_initialized());
	EXPECT_EQ(early->finish_calls, 1);
	EXPECT_EQ(late->finish_calls, 1);
}

TEST_F(ScriptServerTest, UnregisteringMovesTheLastIntoTheGapAndAnUnknownOneIsSilent) {
	ScriptLanguageStub *l1 = make_registered(1);
	ScriptLanguageStub *l2 = make_registered(2);
	ScriptLanguageStub *l3 = make_registered(3);
	EXPECT_EQ(ScriptServer::unregister_language(l1), OK);
	ASSERT_EQ(ScriptServer::get_language_count(), 2);
	EXPECT_EQ(ScriptServer::get_language(0), l3);
	EXPECT_EQ(ScriptServer::get_language(1), l2);

	ErrorCapture errors;
	EXPECT_EQ(ScriptServer::unregister_language(l1), ERR_DOES_NOT_EXIST);
	EXPECT_TRUE(errors.empty());
}

TEST_F(ScriptServerTest, TheLanguageForAnExtensionMatchesCase) {
	ScriptLanguageStub *language = make_registered(0);
	EXPECT_EQ(ScriptServer::get_language_for_extension("ext0"), language);
	EXPECT_EQ(ScriptServer::get_language_for_extension("EXT0"), nullptr);
}

// Runs the body on a new engine thread, which enters and leaves the languages around it.
template <class F>
void on_engine_thread(F p_body) {
	struct Call {
		F body;
		static void run(void *p_call) { static_cast<Call *>(p_call)->body(); }
	} call{ p_body };
	Thread thread;
	thread.start(&Call::run, &call);
	thread.wait_to_finish();
}

TEST_F(ScriptServerTest, ThreadsEnterOnlyOnceLanguagesAreRunning) {
	ScriptLanguageStub *language = make_registered(0);
	bool entered_before = true;
	on_engine_thread([&]() {
		ScriptServer::thread_enter();
		entered_before = ScriptServer::thread_is_entered();
	});
	EXPECT_FALSE(entered_before);
	EXPECT_EQ(language->thread_enter_calls, 0);

	ScriptServer::init_languages();
	bool entered_inside = false;
	bool entered_after_exit = true;
	on_engine_thread([&]() {
		// The thread wrapper has entered already: a second call does nothing.
		entered_inside = ScriptServer::thread_is_entered();
		ScriptServer::thread_enter();
		ScriptServer::thread_exit();
		entered_after_exit = ScriptServer::thread_is_entered();
	});
	EXPECT_TRUE(entered_inside);
	EXPECT_FALSE(entered_after_exit);
	EXPECT_EQ(language->thread_enter_calls, 1);
	EXPECT_EQ(language->thread_exit_calls, 1);
}

TEST_F(ScriptServerTest, PoolWorkersEnterTheLanguagesAndLeaveThemWhenAsked) {
	ScriptLanguageStub *language = make_registered(0);
	ScriptServer::init_languages();
	{
		PoolHolder pool;
		pool->init(2);
		std::atomic<bool> entered{ false };
		const WorkerThreadPool::TaskID task = pool->add_task(work([&]() { entered = ScriptServer::thread_is_entered(); }));
		pool->wait_for_task_completion(task);
		EXPECT_TRUE(entered);
		EXPECT_GE(language->thread_enter_calls, 1);
		pool->exit_languages_threads();
		EXPECT_EQ(language->thread_exit_calls, language->thread_enter_calls);
		pool->finish();
	}
}

TEST_F(ScriptServerTest, BacktracesAreCapturedOnlyWhileLanguagesAreRunning) {
	ScriptLanguageStub *language = make_registered(0);
	language->push_frame("_ready", "res://a", 3);
	EXPECT_EQ(ScriptServer::capture_script_backtraces().size(), 0u);

	ScriptServer::init_languages();
	LocalVector<Ref<ScriptBacktrace>> captured = ScriptServer::capture_script_backtraces();
	ASSERT_EQ(captured.size(), 1u);
	EXPECT_EQ(server_narrow(captured[0]->get_language_name()), "Lang0");
	EXPECT_EQ(captured[0]->get_frame_count(), 1);

	ScriptServer::finish_languages();
	EXPECT_EQ(ScriptServer::capture_script_backtraces().size(), 0u);
}

TEST_F(ScriptServerTest, TheFlagsKeepWhatWasSet) {
	EXPECT_TRUE(ScriptServer::is_scripting_enabled());
	EXPECT_FALSE(ScriptServer::is_reload_scripts_on_save_enabled());
	ScriptServer::set_scripting_enabled(false);
	ScriptServer::set_reload_scripts_on_save(true);
	EXPECT_FALSE(ScriptServer::is_scripting_enabled());
	EXPECT_TRUE(ScriptServer::is_reload_scripts_on_save_enabled());
	ScriptServer::set_scripting_enabled(true);
	ScriptServer::set_reload_scripts_on_save(false);
}

// Global classes.

const char *const CYCLE_CONDITION = "Condition \"p_class == p_base || (global_classes.has(p_base) && "
									"get_global_class_native_base(p_base) == p_class)\" is true.";

void add(const char *p_class, const char *p_base, const char *p_path = "", bool p_abstract = false,
		bool p_tool = false) {
	String path = p_path;
	if (path.is_empty()) {
		path = String("res://") + p_class + ".stub";
	}
	ScriptServer::add_global_class(p_class, p_base, "StubLang", path, p_abstract, p_tool);
}

TEST_F(ScriptServerTest, CyclesAreRefusedAnywhereOnTheChain) {
	ErrorCapture errors;
	add("X", "X");
	EXPECT_EQ(errors.last().error, CYCLE_CONDITION);
	EXPECT_EQ(errors.last().message, "Cyclic inheritance in script class.");
	EXPECT_EQ(errors.last().function, "add_global_class");
	EXPECT_FALSE(ScriptServer::is_global_class("X"));

	add("X", "Node");
	add("Y", "X");
	errors.clear();
	add("X", "Y");
	EXPECT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().message, "Cyclic inheritance in script class.");
	EXPECT_EQ(server_narrow(ScriptServer::get_global_class_base("X")), "Node");

	// Moving X under a class further down its own subtree is a cycle too.
	add("Z", "Y");
	errors.clear();
	add("X", "Z");
	EXPECT_EQ(errors.last().message, "Cyclic inheritance in script class.");
	EXPECT_EQ(server_narrow(ScriptServer::get_global_class_native_base("Z")), "Node");
}

TEST_F(ScriptServerTest, ReAddingKeepsOldFlagsUnlessSomethingElseChanged) {
	add("A", "Node", "res://a.stub", false, false);
	add("A", "Node", "res://a.stub", true, true);
	EXPECT_FALSE(ScriptServer::is_global_class_abstract("A"));
	EXPECT_FALSE(ScriptServer::is_global_class_tool("A"));

	ScriptServer::add_global_class("A", "Node2D", "Other", "res://moved.stub", true, true);
	EXPECT_EQ(server_narrow(ScriptServer::get_global_class_base("A")), "Node2D");
	EXPECT_EQ(server_narrow(ScriptServer::get_global_class_path("A")), "res://moved.stub");
	EXPECT_EQ(server_narrow(ScriptServer::get_global_class_language("A")), "Other");
	EXPECT_TRUE(ScriptServer::is_global_class_abstract("A"));
	EXPECT_TRUE(ScriptServer::is_global_class_tool("A"));
}

TEST_F(ScriptServerTest, GettersOfAnUnknownClassReportAndAnswerEmpty) {
	ErrorCapture errors;
	EXPECT_TRUE(ScriptServer::get_global_class_language("Nope") == StringName());
	EXPECT_EQ(errors.last().error, "Condition \"!global_classes.has(p_class)\" is true. Returning: StringName()");
	EXPECT_TRUE(ScriptServer::get_global_class_path("Nope").is_empty());
	EXPECT_EQ(errors.last().error, "Condition \"!global_classes.has(p_class)\" is true. Returning: String()");
	EXPECT_TRUE(ScriptServer::get_global_class_native_base("Nope") == StringName());
	EXPECT_EQ(errors.last().function, "get_global_class_native_base");
	EXPECT_FALSE(ScriptServer::is_global_class_tool("Nope"));
	EXPECT_EQ(errors.last().error, "Condition \"!global_classes.has(p_class)\" is true. Returning: false");
}

TEST_F(ScriptServerTest, InheritersComeSortedByCodePointAndIndirectlyDepthFirst) {
	add("X", "Node");
	add("b", "X");
	add("Z", "X");
	add("Y", "X");
	List<StringName> direct;
	ScriptServer::get_inheriters_list("X", &direct);
	EXPECT_EQ(names_of(direct), (std::vector<std::string>{ "Y", "Z", "b" }));

	ScriptServer::remove_global_class("b");
	add("W", "Y");
	List<StringName> indirect;
	ScriptServer::get_indirect_inheriters_list("X", &indirect);
	EXPECT_EQ(names_of(indirect), (std::vector<std::string>{ "Y", "W", "Z" }));

	LocalVector<StringName> all;
	ScriptServer::get_global_class_list(all);
	std::vector<std::string> all_names;
	for (const StringName &name : all) {
		all_names.push_back(server_narrow(name));
	}
	EXPECT_EQ(all_names, (std::vector<std::string>{ "W", "X", "Y", "Z" }));
}

TEST_F(ScriptServerTest, RemovalByPathTakesTheFirstAddedOnly) {
	add("First", "Node", "res://shared.stub");
	add("Second", "Node", "res://shared.stub");
	ScriptServer::remove_global_class_by_path("res://shared.stub");
	EXPECT_FALSE(ScriptServer::is_global_class("First"));
	EXPECT_TRUE(ScriptServer::is_global_class("Second"));
	List<StringName> inheriters;
	ScriptServer::get_inheriters_list("Node", &inheriters);
	EXPECT_EQ(names_of(inheriters), (std::vector<std::string>{ "Second" }));
}

// A settings store whose project data folder is a fresh folder, so that the global class list is the
// project's cache file there.
struct ScriptServerProject {
	IoTempFolder folder;
	ProjectSettingsScope settings;

	ScriptServerProject() {
		settings->set_resource_path(folder.text());
		settings->update_project_data_dir_name();
		mkdir(folder.at(".orvel").c_str(), 0755);
	}
};

Dictionary entry(const char *p_class, const char *p_base, bool p_with_tool = true) {
	Dictionary d;
	d["class"] = StringName(p_class);
	d["language"] = StringName("StubLang");
	d["path"] = String("res://") + p_class + ".stub";
	d["base"] = StringName(p_base);
	d["is_abstract"] = false;
	if (p_with_tool) {
		d["is_tool"] = true;
	}
	return d;
}

TEST_F(ScriptServerTest, StartUpReadsTheLegacySettingAndTheListSkippingIncompleteEntries) {
	ScriptServerProject project;
	ProjectSettingsScope &settings = project.settings;
	Array legacy;
	legacy.push_back(entry("Legacy", "Node"));
	legacy.push_back(entry("NoTool", "Node", false));
	legacy.push_back(42);
	settings->set_setting("_global_script_classes", legacy);
	Array listed;
	listed.push_back(entry("Listed", "Legacy"));
	listed.push_back("not a dictionary");
	settings->store_global_class_list(listed);

	ScriptServer::init_languages();
	EXPECT_TRUE(ScriptServer::is_global_class("Legacy"));
	EXPECT_TRUE(ScriptServer::is_global_class("Listed"));
	EXPECT_FALSE(ScriptServer::is_global_class("NoTool"));
	EXPECT_TRUE(ScriptServer::is_global_class_tool("Listed"));
	EXPECT_FALSE(settings->has_setting("_global_script_classes"));

	ScriptServer::finish_languages();
	EXPECT_FALSE(ScriptServer::is_global_class("Legacy"));
}

TEST_F(ScriptServerTest, SavingKeepsKnownIconsAndSortsByClass) {
	ScriptServerProject project;
	Dictionary with_icon = entry("Beta", "Node");
	with_icon["icon"] = "res://beta.svg";
	Array listed;
	listed.push_back(with_icon);
	project.settings->store_global_class_list(listed);
	add("Beta", "Node");
	add("Alpha", "Node");

	ScriptServer::save_global_classes();
	const Array saved = project.settings->get_global_class_list();
	ASSERT_EQ(saved.size(), 2);
	const Dictionary first = saved[0];
	const Dictionary second = saved[1];
	EXPECT_EQ(server_narrow(first["class"]), "Alpha");
	EXPECT_EQ(server_narrow(first["icon"]), "");
	EXPECT_EQ(server_narrow(second["class"]), "Beta");
	EXPECT_EQ(server_narrow(second["icon"]), "res://beta.svg");
	const Array keys = first.keys();
	std::vector<std::string> key_names;
	for (int i = 0; i < keys.size(); i++) {
		key_names.push_back(server_narrow(keys[i]));
	}
	EXPECT_EQ(key_names, (std::vector<std::string>{ "class", "language", "path", "base", "icon", "is_abstract", "is_tool" }));
}

TEST_F(ScriptServerTest, StartUpRegistersTheClassesOfTheProjectCacheFile) {
	ScriptServerProject project;
	ASSERT_TRUE(write_native_file(project.folder.at(".orvel/global_script_class_cache.cfg"),
			"list=[{\n\"class\": &\"Player\",\n\"language\": &\"StubLang\",\n\"path\": \"res://player.stub\",\n"
			"\"base\": &\"Node\",\n\"icon\": \"\",\n\"is_abstract\": true,\n\"is_tool\": false\n}, "
			"{\n\"class\": &\"NoPath\"\n}]\n"));
	ScriptServer::init_languages();
	EXPECT_TRUE(ScriptServer::is_global_class("Player"));
	EXPECT_FALSE(ScriptServer::is_global_class("NoPath"));
	EXPECT_EQ(server_narrow(ScriptServer::get_global_class_path("Player")), "res://player.stub");
	EXPECT_EQ(server_narrow(ScriptServer::get_global_class_base("Player")), "Node");
	EXPECT_TRUE(ScriptServer::is_global_class_abstract("Player"));
}

TEST_F(ScriptServerTest, StartUpWithoutTheCacheFileReportsOnce) {
	ScriptServerProject project;
	ErrorCapture errors;
	ScriptServer::init_languages();
	ScriptServer::finish_languages();
	ScriptServer::init_languages();
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Could not load global script cache.");
	EXPECT_EQ(errors.last().function, "get_global_class_list");
}

// Exit-time teardown: error reports keep capturing backtraces while the process tears its static data
// down, after the server's own state is gone. This object is built before main, so it is destroyed after
// that state; once armed by the test below it captures then and ends the process with status 1 unless
// nothing was captured and nothing entered.
struct ExitTimeCapture {
	ScriptLanguageStub *language = nullptr; // Left registered and running on purpose.

	~ExitTimeCapture() {
		if (language == nullptr) {
			return;
		}
		const bool captured_nothing = ScriptServer::capture_script_backtraces(true).is_empty();
		ScriptServer::thread_enter();
		const bool entered = ScriptServer::thread_is_entered();
		if (!captured_nothing || entered) {
			fprintf(stderr, "The script server still captured or entered languages at exit.\n");
			_exit(1);
		}
	}
} exit_time_capture;

// Runs in a process of its own: the check happens after the test, at exit, and fails the process.
TEST(IsolatedScriptServerExit, CapturesNothingOnceTheServerIsTornDown) {
	ensure_object_model_ready();
	ScriptLanguageStub *language = memnew(ScriptLanguageStub("ExitLang", "exit", "ExitScript"));
	language->push_frame("_exit_tree", "res://exit.stub", 1);
	ASSERT_EQ(ScriptServer::register_language(language), OK);
	ScriptServer::init_languages();
	ASSERT_EQ(ScriptServer::capture_script_backtraces().size(), 1u);
	exit_time_capture.language = language;
}

} // namespace
