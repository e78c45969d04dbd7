#include "core/config/project_settings.h"
#include "core/io/dir_access_windows.h"
#include "core/object/class_db.h"
#include "core/object/object.h"
#include "core/os/memory.h"
#include "core/os/thread.h"
#include "core/string/string_name.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

// The settings store's path conversions over fuzzer-chosen paths, as scripts and the command line
// hand them over: "..", back slashes, schemes, missing folders. localize_path walks up the file
// system one segment at a time; the walk must end and nothing may crash. The resource root is a
// folder of its own under the temporary folder.
//
// Input: the path, read as Latin-1 (separators, dots, colons and letters are what matter here).

namespace {

void fuzz_paths_check(bool p_condition) {
	if (!p_condition) {
		abort();
	}
}

std::string fuzz_paths_make_root() {
	const char *base = getenv("TMPDIR");
	std::string pattern = std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") + "/orvel_paths_XXXXXX";
	const char *made = mkdtemp(pattern.data());
	fuzz_paths_check(made != nullptr);
	static std::string root;
	root = made;
	atexit([] {
		std::error_code error;
		std::filesystem::remove_all(root, error);
	});
	mkdir((root + "/levels").c_str(), 0755);
	mkdir((root + "/levels/deep").c_str(), 0755);
	return root;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static ProjectSettings *settings = [] {
		Thread::make_main_thread();
		StringName::setup();
		Object::initialize_class();
		DirAccessWindows::initialize();
		// The class database lives for the whole run; its teardown gives its records back at exit,
		// after the store is gone.
		atexit([] { ClassDB::cleanup(); });
		ProjectSettings *made = memnew(ProjectSettings);
		made->set_resource_path(String(fuzz_paths_make_root().c_str()));
		atexit([] { memdelete(ProjectSettings::get_singleton()); });
		return made;
	}();

	const String path(reinterpret_cast<const char *>(p_data), int64_t(p_size));
	const String localized = settings->localize_path(path);
	fuzz_paths_check(localized.is_valid_string());
	const String globalized = settings->globalize_path(path);
	fuzz_paths_check(globalized.is_valid_string());
	// A localized path under the root comes back to the file system under the root.
	if (localized.begins_with("res://")) {
		fuzz_paths_check(settings->globalize_path(localized).begins_with(settings->get_resource_path()));
	}
	(void)settings->globalize_path(localized);
	(void)settings->localize_path(globalized);
	return 0;
}
