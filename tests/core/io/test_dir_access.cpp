#include "core/io/dir_access.h"

#include "tests/core/config/project_settings_test_support.h"
#include "core/io/dir_access_windows.h"
#include "core/object/class_db.h"
#include "core/object/method_bind.h"

#include "tests/support/bound_method_call.h"
#include "tests/core/io/file_access_test_support.h"
#include "tests/core/object/bound_method_cleanup.h"
#include "tests/core/object/object_test_access.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

// A directory class over a listing and drives the test sets.
class ListingDir : public DirAccess {
	OVCLASS(ListingDir, DirAccess);

public:
	struct Entry {
		const char *name;
		bool is_dir;
		bool hidden;
	};
	static inline std::vector<Entry> entries;
	static inline std::vector<const char *> drives;
	static inline String start_dir;
	static inline std::vector<std::string> changes; // Every change_dir, as given.

	String current = start_dir;
	size_t next = 0;
	bool listing = false;

	static Ref<DirAccess> create_listing() { return Ref<DirAccess>(memnew(ListingDir)); }

	Error list_dir_begin() override {
		next = 0;
		listing = true;
		return OK;
	}
	String next_entry() override {
		if (!listing || next >= entries.size()) {
			return String();
		}
		return entries[next++].name;
	}
	bool current_is_dir() const override { return next > 0 && entries[next - 1].is_dir; }
	bool current_is_hidden() const override { return next > 0 && entries[next - 1].hidden; }
	void list_dir_end() override { listing = false; }
	int drive_count() override { return int(drives.size()); }
	String drive_name(int p_drive) override { return drives[size_t(p_drive)]; }
	Error change_dir(String p_dir) override {
		changes.push_back(utf8_of(p_dir));
		if (p_dir.contains("missing")) {
			return ERR_INVALID_PARAMETER;
		}
		current = p_dir;
		return OK;
	}
	String get_current_dir(bool p_include_drive) const override { return current; }
	Error make_dir(String p_dir) override { return ERR_UNAVAILABLE; }
	bool file_exists(String p_file) override { return false; }
	bool dir_exists(String p_dir) override { return false; }
	uint64_t get_space_left() override { return 0; }
	Error rename(String p_from, String p_to) override { return ERR_UNAVAILABLE; }
	Error remove(String p_name) override { return ERR_UNAVAILABLE; }
	bool is_link(String p_file) override { return false; }
	String read_link(String p_file) override { return p_file; }
	Error create_link(String p_source, String p_target) override { return ERR_UNAVAILABLE; }
	String get_filesystem_type() const override { return "TEST"; }
};

class DirAccessTest : public testing::Test {
protected:
	void SetUp() override {
		ensure_object_model_ready();
		ListingDir::entries.clear();
		ListingDir::drives.clear();
		ListingDir::changes.clear();
		ListingDir::start_dir = "/start";
	}
	void TearDown() override { DirAccessWindows::initialize(); }

	static void use_listing() {
		for (int i = 0; i < DirAccess::ACCESS_MAX; i++) {
			DirAccess::set_create_func(DirAccess::AccessType(i), &ListingDir::create_listing);
		}
	}
	static std::vector<std::string> drain(const Ref<DirAccess> &p_dir) {
		std::vector<std::string> names;
		p_dir->list_dir_begin();
		for (String name = p_dir->get_next(); !name.is_empty(); name = p_dir->get_next()) {
			names.push_back(utf8_of(name));
		}
		p_dir->list_dir_end();
		return names;
	}
};

TEST_F(DirAccessTest, CreateSetsTheKindAndStartsInItsRoot) {
	use_listing();
	Ref<DirAccess> res = DirAccess::create(DirAccess::ACCESS_RESOURCES);
	Ref<DirAccess> user = DirAccess::create(DirAccess::ACCESS_USERDATA);
	Ref<DirAccess> fs = DirAccess::create(DirAccess::ACCESS_FILESYSTEM);
	ASSERT_TRUE(res.is_valid() && user.is_valid() && fs.is_valid());
	EXPECT_EQ(res->get_access_type(), DirAccess::ACCESS_RESOURCES);
	EXPECT_EQ(user->get_access_type(), DirAccess::ACCESS_USERDATA);
	EXPECT_EQ(fs->get_access_type(), DirAccess::ACCESS_FILESYSTEM);
	EXPECT_EQ(ListingDir::changes, (std::vector<std::string>{ "res://", "user://" }));
	EXPECT_EQ(fs->get_current_dir(), String("/start"));
	EXPECT_EQ(res->get_root_prefix(), String("res://"));
	EXPECT_EQ(user->get_root_prefix(), String("user://"));
	EXPECT_EQ(fs->get_root_prefix(), String(""));

	DirAccess::set_create_func(DirAccess::ACCESS_FILESYSTEM, nullptr);
	EXPECT_TRUE(DirAccess::create(DirAccess::ACCESS_FILESYSTEM).is_null());
}

TEST_F(DirAccessTest, CreateByPathPicksTheKindByPrefix) {
	use_listing();
	struct Case {
		const char *path;
		DirAccess::AccessType kind;
	};
	const Case cases[] = {
		{ "res://x", DirAccess::ACCESS_RESOURCES },
		{ "user://x", DirAccess::ACCESS_USERDATA },
		{ "resx://", DirAccess::ACCESS_FILESYSTEM },
		{ "D:/res://", DirAccess::ACCESS_FILESYSTEM },
		{ "uid://a", DirAccess::ACCESS_FILESYSTEM },
		{ "pipe://a", DirAccess::ACCESS_FILESYSTEM },
	};
	for (const Case &c : cases) {
		const Ref<DirAccess> da = DirAccess::create_by_path(c.path);
		ASSERT_TRUE(da.is_valid()) << c.path;
		EXPECT_EQ(da->get_access_type(), c.kind) << c.path;
	}
}

TEST_F(DirAccessTest, ResolvePathOnEachKind) {
	use_listing();
	Ref<DirAccess> res = DirAccess::create(DirAccess::ACCESS_RESOURCES);
	Ref<DirAccess> user = DirAccess::create(DirAccess::ACCESS_USERDATA);
	Ref<DirAccess> fs = DirAccess::create(DirAccess::ACCESS_FILESYSTEM);
	EXPECT_EQ(res->resolve_path("res://a/b"), String("res://a/b")) << "no settings";

	ProjectSettingsScope settings;
	settings->set_resource_path("D:/game");
	FolderTestOS os;
	os.user_data_dir = "/home/u";
	struct Case {
		const Ref<DirAccess> *dir;
		const char *path;
		const char *resolved;
	};
	const Case cases[] = {
		{ &res, "res://a/b", "D:/game/a/b" },
		{ &res, "res://a/res://b", "D:/game/a/res://b" },
		{ &res, "user://x", "user://x" },
		{ &res, "a\\b", "a\\b" },
		{ &user, "user://x", "/home/u/x" },
		{ &user, "user://a/user://b", "/home/u/a/user://b" },
		{ &user, "res://x", "res://x" },
		{ &fs, "res://a/b", "res://a/b" },
		{ &fs, "user://x", "user://x" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ((*c.dir)->resolve_path(c.path), String(c.resolved)) << c.path;
	}
	settings->set_resource_path("");
	os.user_data_dir = "";
	EXPECT_EQ(res->resolve_path("res://a/b"), String("a/b"));
	EXPECT_EQ(user->resolve_path("user://x"), String("x"));
}

TEST_F(DirAccessTest, GetNextHidesNavigationalAndHiddenEntriesUnlessAsked) {
	use_listing();
	ListingDir::entries = { { ".", true, false }, { "..", true, false }, { ".git", true, true }, { "b", false, false },
		{ "A", true, false }, { ".rc", false, true } };
	Ref<DirAccess> da = DirAccess::create(DirAccess::ACCESS_FILESYSTEM);
	EXPECT_EQ(drain(da), (std::vector<std::string>{ "b", "A" }));
	da->set_include_navigational(true);
	EXPECT_EQ(drain(da), (std::vector<std::string>{ ".", "..", "b", "A" }));
	da->set_include_navigational(false);
	da->set_include_hidden(true);
	EXPECT_EQ(drain(da), (std::vector<std::string>{ ".git", "b", "A", ".rc" }));
}

TEST_F(DirAccessTest, FilesAndDirectoriesComeSortedByCodePoint) {
	use_listing();
	ListingDir::entries = { { "..", true, false }, { "sub", true, false }, { "a.txt", false, false },
		{ ".", true, false }, { "Zed", true, false }, { "B.txt", false, false }, { "_x", false, false } };
	Ref<DirAccess> da = DirAccess::create(DirAccess::ACCESS_FILESYSTEM);
	EXPECT_EQ(utf8_list(da->get_files()), (std::vector<std::string>{ "B.txt", "_x", "a.txt" }));
	EXPECT_EQ(utf8_list(da->get_directories()), (std::vector<std::string>{ "Zed", "sub" }));
	da->set_include_navigational(true);
	EXPECT_EQ(utf8_list(da->get_directories()), (std::vector<std::string>{ ".", "..", "Zed", "sub" }));

	ListingDir::entries.clear();
	EXPECT_TRUE(da->get_files().is_empty());
}

TEST_F(DirAccessTest, OpenOfAMissingDirectoryGivesChangeDirsError) {
	use_listing();
	Error err = OK;
	EXPECT_TRUE(DirAccess::open("/missing", &err).is_null());
	EXPECT_EQ(err, ERR_INVALID_PARAMETER);
	Ref<DirAccess> da = DirAccess::open("/there", &err);
	ASSERT_TRUE(da.is_valid());
	EXPECT_EQ(err, OK);
	EXPECT_EQ(da->get_current_dir(), String("/there"));

	EXPECT_TRUE(DirAccess::open_bind("/missing").is_null());
	EXPECT_EQ(DirAccess::get_open_error(), ERR_INVALID_PARAMETER);
	EXPECT_TRUE(DirAccess::open_bind("/there").is_valid());
	EXPECT_EQ(DirAccess::get_open_error(), OK);
}

TEST_F(DirAccessTest, OpenWithoutACreateFunctionIsReported) {
	DirAccess::set_create_func(DirAccess::ACCESS_FILESYSTEM, nullptr);
	ErrorCapture errors;
	Error err = ERR_BUG;
	EXPECT_TRUE(DirAccess::open("/x", &err).is_null());
	EXPECT_EQ(err, ERR_BUG) << "the pointer is not written";
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"da.is_null()\" is true. Returning: nullptr");
	EXPECT_EQ(errors.last().message, "Cannot create DirAccess for path '/x'.");
	EXPECT_EQ(errors.last().function, "open");
	// The one-call statics fail without a crash.
	EXPECT_FALSE(DirAccess::dir_exists_absolute("/x"));
	EXPECT_NE(DirAccess::remove_absolute("/x"), OK);
	EXPECT_EQ(DirAccess::get_drive_count(), 0);
}

TEST_F(DirAccessTest, GetFilesAtOfAMissingFolderReportsAndIsEmpty) {
	IoTempFolder folder;
	const String missing = folder.text_at("missing");
	for (int directories = 0; directories < 2; directories++) {
		ErrorCapture errors;
		const PackedStringArray names =
				directories ? DirAccess::get_directories_at(missing) : DirAccess::get_files_at(missing);
		EXPECT_TRUE(names.is_empty());
		ASSERT_EQ(errors.count(), 1u);
		EXPECT_EQ(errors.last().error, "Condition \"da.is_null()\" is true. Returning: PackedStringArray()");
		EXPECT_EQ(errors.last().message, "Couldn't open directory at path \"" + utf8_of(missing) + "\".");
		EXPECT_EQ(errors.last().function, directories ? "get_directories_at" : "get_files_at");
	}
	ASSERT_EQ(mkdir(folder.at("d").c_str(), 0755), 0);
	ASSERT_TRUE(write_native_file(folder.at("f"), ""));
	ASSERT_TRUE(write_native_file(folder.at(".h"), ""));
	EXPECT_EQ(utf8_list(DirAccess::get_files_at(folder.text())), (std::vector<std::string>{ "f" }));
	EXPECT_EQ(utf8_list(DirAccess::get_directories_at(folder.text())), (std::vector<std::string>{ "d" }));
}

TEST_F(DirAccessTest, CurrentDriveComparesLowerCased) {
	use_listing();
	ListingDir::drives = { "c:", "d:" };
	ListingDir::start_dir = "D:/work";
	Ref<DirAccess> da = DirAccess::create(DirAccess::ACCESS_FILESYSTEM);
	EXPECT_EQ(da->get_current_drive(), 1);
	da->change_dir("E:/x");
	EXPECT_EQ(da->get_current_drive(), 0);
	ListingDir::drives.clear();
	EXPECT_EQ(da->get_current_drive(), 0);
}

TEST_F(DirAccessTest, BaseAnswersOfTheOptionalOperations) {
	use_listing();
	Ref<DirAccess> da = DirAccess::create(DirAccess::ACCESS_FILESYSTEM);
	EXPECT_FALSE(da->is_equivalent("a/b", "a//b"));
	EXPECT_TRUE(da->is_equivalent("a/b", "a/b"));
	EXPECT_TRUE(da->is_case_sensitive("x"));
	EXPECT_FALSE(da->is_bundle("x"));
	EXPECT_FALSE(da->uses_drive_shortcuts());
	EXPECT_TRUE(da->can_read_path("x"));
	EXPECT_TRUE(da->can_write_path("x"));
	EXPECT_EQ(da->drive_label(0), String());
}

TEST_F(DirAccessTest, ResolveFullPathAndCanChangeInto) {
	IoTempFolder folder;
	ASSERT_EQ(mkdir(folder.at("sub").c_str(), 0755), 0);
	EXPECT_EQ(DirAccess::resolve_full_path(folder.text() + "/sub/../sub", DirAccess::ACCESS_FILESYSTEM),
			folder.text_at("sub"));
	EXPECT_TRUE(DirAccess::can_change_into(folder.text_at("sub")));
	EXPECT_FALSE(DirAccess::can_change_into(folder.text_at("none")));
	DirAccess::set_create_func(DirAccess::ACCESS_USERDATA, nullptr);
	EXPECT_EQ(DirAccess::resolve_full_path("user://x", DirAccess::ACCESS_USERDATA), String("user://x"));
}

// The script class.

[[maybe_unused]] testing::Environment *const dir_access_binds =
		testing::AddGlobalTestEnvironment(new BoundMethodCleanup({ "DirAccess" }));

void register_dir_access() {
	ensure_object_model_ready();
	static bool registered = false;
	if (!registered) {
		registered = true;
		ClassDB::register_abstract_class<DirAccess>();
	}
}

TEST_F(DirAccessTest, ScriptClassBindsItsMethodsInOrder) {
	register_dir_access();
	const char *const expected[] = { "open", "get_open_error", "create_temp", "list_dir_begin", "get_next",
		"current_is_dir", "list_dir_end", "get_files", "get_files_at", "get_directories", "get_directories_at",
		"get_drive_count", "get_drive_name", "get_drive_label", "get_current_drive", "change_dir", "get_current_dir",
		"make_dir", "make_dir_absolute", "make_dir_recursive", "make_dir_recursive_absolute", "file_exists",
		"dir_exists", "dir_exists_absolute", "get_space_left", "copy", "copy_absolute", "rename", "rename_absolute",
		"remove", "remove_absolute", "is_link", "read_link", "create_link", "is_bundle", "set_include_navigational",
		"get_include_navigational", "set_include_hidden", "get_include_hidden", "get_filesystem_type",
		"is_case_sensitive", "is_equivalent" };
	List<MethodInfo> methods;
	ClassDB::get_method_list("DirAccess", &methods, true);
	std::vector<std::string> names;
	for (const List<MethodInfo>::Element *info = methods.front(); info; info = info->next()) {
		names.push_back(utf8_of(String(info->get().name)));
	}
	EXPECT_EQ(names, std::vector<std::string>(std::begin(expected), std::end(expected)));

	const char *const statics[] = { "open", "get_open_error", "create_temp", "get_files_at", "get_directories_at",
		"get_drive_count", "get_drive_name", "get_drive_label", "make_dir_absolute", "make_dir_recursive_absolute",
		"dir_exists_absolute", "copy_absolute", "rename_absolute", "remove_absolute" };
	for (const char *name : statics) {
		MethodBind *bind = ClassDB::get_method("DirAccess", name);
		ASSERT_NE(bind, nullptr) << name;
		EXPECT_TRUE(bind->is_static()) << name;
	}
	EXPECT_FALSE(ClassDB::get_method("DirAccess", "get_next")->is_static());
	EXPECT_EQ(ClassDB::get_method("DirAccess", "create_temp")->get_default_argument_count(), 2);
	EXPECT_EQ(ClassDB::get_method("DirAccess", "copy")->get_default_argument_count(), 1);
	EXPECT_EQ(ClassDB::get_method("DirAccess", "get_current_dir")->get_default_argument_count(), 1);
	EXPECT_EQ(ClassDB::get_method("DirAccess", "next_entry"), nullptr);

	MethodInfo open_info;
	ASSERT_TRUE(ClassDB::get_method_info("DirAccess", "open", &open_info, true));
	EXPECT_EQ(open_info.return_val.type, Variant::OBJECT);
	EXPECT_EQ(String(open_info.return_val.class_name), String("DirAccess"));
}

TEST_F(DirAccessTest, ScriptMethodsMakeAndCopyTrees) {
	register_dir_access();
	IoTempFolder folder;
	FolderTestOS os;
	os.temp_dir = folder.text();

	EXPECT_EQ(int64_t(call_bound(nullptr, "DirAccess",
				"make_dir_recursive_absolute", { folder.text_at("a/b") })), int64_t(OK));
	Ref<DirAccess> da = DirAccess::open(folder.text_at("a"));
	ASSERT_TRUE(da.is_valid());
	EXPECT_EQ(int64_t(call_bound(da.ptr(), "DirAccess", "make_dir_recursive", { String("c/d") })), int64_t(OK));
	EXPECT_TRUE(da->dir_exists(folder.text_at("a/c/d")));

	ASSERT_TRUE(write_native_file(folder.at("a/f"), "bytes"));
	EXPECT_EQ(int64_t(call_bound(da.ptr(), "DirAccess",
				"copy", { folder.text_at("a/f"), folder.text_at("a/g") })), int64_t(OK));
	EXPECT_EQ(int64_t(call_bound(nullptr, "DirAccess",
				"copy_absolute", { folder.text_at("a/g"), folder.text_at("a/b/h") })),
			int64_t(OK));
	EXPECT_EQ(read_native_file(folder.at("a/b/h")), "bytes");

	// Made with the defaults: no prefix, not kept.
	std::string made;
	{
		const Variant temp = call_bound(nullptr, "DirAccess", "create_temp", {});
		DirAccess *temp_da = Object::cast_to<DirAccess>(static_cast<Object *>(temp));
		ASSERT_NE(temp_da, nullptr);
		EXPECT_EQ(call_bound(nullptr, "DirAccess", "get_open_error", {}), Variant(int64_t(OK)));
		made = utf8_of(temp_da->get_current_dir());
		EXPECT_EQ(made.rfind(folder.get() + "/", 0), 0u);
		EXPECT_TRUE(temp_da->dir_exists(String(made.c_str())));
	}
	EXPECT_FALSE(da->dir_exists(String(made.c_str())));
}

TEST_F(DirAccessTest, ScriptClassHasTheIncludeProperties) {
	register_dir_access();
	for (const char *property : { "include_navigational", "include_hidden" }) {
		PropertyInfo info;
		ASSERT_TRUE(ClassDB::get_property_info("DirAccess", property, &info, true)) << property;
		EXPECT_EQ(info.type, Variant::BOOL);
		EXPECT_EQ(String(ClassDB::get_property_setter("DirAccess", property)), String("set_") + property);
		EXPECT_EQ(String(ClassDB::get_property_getter("DirAccess", property)), String("get_") + property);
	}
	use_listing();
	Ref<DirAccess> da = DirAccess::create(DirAccess::ACCESS_FILESYSTEM);
	EXPECT_TRUE(ClassDB::set_property(da.ptr(), "include_hidden", true));
	EXPECT_TRUE(da->get_include_hidden());
}

} // namespace
