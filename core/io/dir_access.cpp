#include "core/io/dir_access.h"

#include "core/config/project_settings.h"
#include "core/object/method_bind_typed.h"
#include "core/os/os.h"
#include "core/reporting/error_macros.h"
#include "core/string/vformat.h"

#include <atomic>

namespace {

thread_local Error last_dir_open_error = OK;

// Packs may be mounted, switching the resources entry, while other threads create objects: each
// entry is read and written whole.
std::atomic<DirAccess::CreateFunc> create_funcs[DirAccess::ACCESS_MAX] = {};

void set_error(Error *r_error, Error p_error) {
	if (r_error != nullptr) {
		*r_error = p_error;
	}
}

// Only the leading prefix is replaced: "res://a/res://b" keeps its second "res://".
String replace_prefix(const String &p_path, int64_t p_prefix_length, const String &p_folder) {
	if (p_folder.is_empty()) {
		return p_path.substr(p_prefix_length);
	}
	// The prefix's last slash stays between the folder and the rest.
	return p_folder + p_path.substr(p_prefix_length - 1);
}

String user_data_dir() {
	const OS *os = OS::get_singleton();
	return os != nullptr ? os->get_user_data_dir() : String();
}

String globalize(const String &p_path) {
	const ProjectSettings *settings = ProjectSettings::get_singleton();
	return settings != nullptr ? settings->globalize_path(p_path) : p_path;
}

} // namespace

String DirAccess::get_root_dir() const {
	switch (access_type) {
		case ACCESS_RESOURCES: {
			const ProjectSettings *settings = ProjectSettings::get_singleton();
			return settings != nullptr ? settings->get_resource_path() : String();
		}
		case ACCESS_USERDATA:
			return user_data_dir();
		default:
			return String();
	}
}

String DirAccess::get_root_prefix() const {
	switch (access_type) {
		case ACCESS_RESOURCES:
			return "res://";
		case ACCESS_USERDATA:
			return "user://";
		default:
			return String();
	}
}

String DirAccess::resolve_path(const String &p_path) const {
	if (access_type == ACCESS_RESOURCES) {
		const ProjectSettings *settings = ProjectSettings::get_singleton();
		if (settings != nullptr && p_path.begins_with("res://")) {
			return replace_prefix(p_path, 6, settings->get_resource_path());
		}
	} else if (access_type == ACCESS_USERDATA) {
		if (p_path.begins_with("user://")) {
			return replace_prefix(p_path, 7, user_data_dir());
		}
	}
	return p_path;
}

int DirAccess::get_current_drive() {
	const String path = get_current_dir(true).to_lower();
	for (int i = 0; i < drive_count(); i++) {
		const String drive = drive_name(i).to_lower();
		if (path.begins_with(drive)) {
			return i;
		}
	}
	return 0;
}

// The filtered listing.

String DirAccess::get_next() {
	String name = next_entry();
	while (!name.is_empty() && ((!include_navigational && (name == "." || name == "..")) ||
									   (!include_hidden && current_is_hidden()))) {
		name = next_entry();
	}
	return name;
}

PackedStringArray DirAccess::get_entries(bool p_directories) {
	PackedStringArray names;
	list_dir_begin();
	for (String name = get_next(); !name.is_empty(); name = get_next()) {
		if (current_is_dir() == p_directories) {
			names.push_back(name);
		}
	}
	list_dir_end();
	names.sort();
	return names;
}

PackedStringArray DirAccess::get_files() {
	return get_entries(false);
}

PackedStringArray DirAccess::get_directories() {
	return get_entries(true);
}

PackedStringArray DirAccess::get_files_at(const String &p_path) {
	Ref<DirAccess> da = open(p_path);
	FAIL_COND_V_MSG(da.is_null(), PackedStringArray(), vformat("Couldn't open directory at path \"%s\".", p_path));
	return da->get_files();
}

PackedStringArray DirAccess::get_directories_at(const String &p_path) {
	Ref<DirAccess> da = open(p_path);
	FAIL_COND_V_MSG(da.is_null(), PackedStringArray(), vformat("Couldn't open directory at path \"%s\".", p_path));
	return da->get_directories();
}

// Making objects.

void DirAccess::set_create_func(AccessType p_access, CreateFunc p_create_func) {
	FAIL_INDEX(p_access, ACCESS_MAX);
	create_funcs[p_access].store(p_create_func);
}

Ref<DirAccess> DirAccess::create(AccessType p_access) {
	FAIL_INDEX_V(p_access, ACCESS_MAX, Ref<DirAccess>());
	const CreateFunc create_func = create_funcs[p_access].load();
	if (create_func == nullptr) {
		return Ref<DirAccess>();
	}
	Ref<DirAccess> da = create_func();
	if (da.is_null()) {
		return da;
	}
	da->access_type = p_access;
	if (p_access == ACCESS_RESOURCES) {
		da->change_dir("res://");
	} else if (p_access == ACCESS_USERDATA) {
		da->change_dir("user://");
	}
	return da;
}

Ref<DirAccess> DirAccess::create_by_path(const String &p_path) {
	if (p_path.begins_with("res://")) {
		return create(ACCESS_RESOURCES);
	}
	if (p_path.begins_with("user://")) {
		return create(ACCESS_USERDATA);
	}
	return create(ACCESS_FILESYSTEM);
}

Ref<DirAccess> DirAccess::open(const String &p_path, Error *r_error) {
	Ref<DirAccess> da = create_by_path(p_path);
	FAIL_COND_V_MSG(da.is_null(), nullptr, vformat("Cannot create DirAccess for path '%s'.", p_path));
	const Error err = da->change_dir(p_path);
	set_error(r_error, err);
	if (err != OK) {
		return Ref<DirAccess>();
	}
	return da;
}

Ref<DirAccess> DirAccess::open_bind(const String &p_path) {
	Error err = OK;
	Ref<DirAccess> da = open(p_path, &err);
	last_dir_open_error = err;
	if (err != OK) {
		return Ref<DirAccess>();
	}
	return da;
}

Ref<DirAccess> DirAccess::create_temp_bind(const String &p_prefix, bool p_keep) {
	return create_temp(p_prefix, p_keep, &last_dir_open_error);
}

Error DirAccess::get_open_error() {
	return last_dir_open_error;
}

String DirAccess::resolve_full_path(const String &p_path, AccessType p_access) {
	Ref<DirAccess> da = create(p_access);
	if (da.is_null()) {
		return p_path;
	}
	da->change_dir(p_path);
	return da->get_current_dir(true);
}

bool DirAccess::can_change_into(const String &p_path) {
	Ref<DirAccess> da = create_by_path(p_path);
	return da.is_valid() && da->change_dir(p_path) == OK;
}

// Drives, asked of a fresh file-system object.

int DirAccess::get_drive_count() {
	Ref<DirAccess> da = create(ACCESS_FILESYSTEM);
	return da.is_valid() ? da->drive_count() : 0;
}

String DirAccess::get_drive_name(int p_idx) {
	Ref<DirAccess> da = create(ACCESS_FILESYSTEM);
	return da.is_valid() ? da->drive_name(p_idx) : String();
}

String DirAccess::get_drive_label(int p_idx) {
	Ref<DirAccess> da = create(ACCESS_FILESYSTEM);
	return da.is_valid() ? da->drive_label(p_idx) : String();
}

// One-call operations. Without a create function for the kind they answer as a failure would.

Error DirAccess::make_dir_absolute(const String &p_dir) {
	Ref<DirAccess> da = create_by_path(p_dir);
	return da.is_valid() ? da->make_dir(p_dir) : ERR_CANT_CREATE;
}

Error DirAccess::make_dir_recursive_absolute(const String &p_dir) {
	Ref<DirAccess> da = create_by_path(p_dir);
	return da.is_valid() ? da->make_dir_recursive(p_dir) : ERR_CANT_CREATE;
}

bool DirAccess::dir_exists_absolute(const String &p_dir) {
	Ref<DirAccess> da = create_by_path(p_dir);
	return da.is_valid() && da->dir_exists(p_dir);
}

Error DirAccess::remove_absolute(const String &p_path) {
	Ref<DirAccess> da = create_by_path(p_path);
	return da.is_valid() ? da->remove(p_path) : ERR_CANT_CREATE;
}

Error DirAccess::copy_absolute(const String &p_from, const String &p_to, int p_chmod_flags) {
	Ref<DirAccess> da = create(ACCESS_FILESYSTEM);
	return da.is_valid() ? da->copy(globalize(p_from), globalize(p_to), p_chmod_flags) : ERR_CANT_CREATE;
}

Error DirAccess::rename_absolute(const String &p_from, const String &p_to) {
	Ref<DirAccess> da = create(ACCESS_FILESYSTEM);
	return da.is_valid() ? da->rename(globalize(p_from), globalize(p_to)) : ERR_CANT_CREATE;
}

DirAccess::~DirAccess() {
	delete_temp_dir();
}

// The script interface.

namespace {

template <class R, class... P, class... D>
void bind_static(const char *p_name, R (*p_function)(P...), const D &...p_defaults) {
	const Variant defaults[sizeof...(D) + 1] = { Variant(p_defaults)..., Variant() };
	const Variant *pointers[sizeof...(D) + 1] = {};
	for (size_t i = 0; i < sizeof...(D); i++) {
		pointers[i] = &defaults[i];
	}
	ClassDB::bind_methodfi(METHOD_FLAGS_DEFAULT, create_static_method_bind(DirAccess::get_class_static(), p_function),
			false, p_name, pointers, int(sizeof...(D)));
}

} // namespace

void DirAccess::_bind_methods() {
	bind_static("open", &DirAccess::open_bind);
	bind_static("get_open_error", &DirAccess::get_open_error);
	bind_static("create_temp", &DirAccess::create_temp_bind, String(), false);

	ClassDB::bind_method("list_dir_begin", &DirAccess::list_dir_begin);
	ClassDB::bind_method("get_next", &DirAccess::get_next);
	ClassDB::bind_method("current_is_dir", &DirAccess::current_is_dir);
	ClassDB::bind_method("list_dir_end", &DirAccess::list_dir_end);
	ClassDB::bind_method("get_files", &DirAccess::get_files);
	bind_static("get_files_at", &DirAccess::get_files_at);
	ClassDB::bind_method("get_directories", &DirAccess::get_directories);
	bind_static("get_directories_at", &DirAccess::get_directories_at);
	bind_static("get_drive_count", &DirAccess::get_drive_count);
	bind_static("get_drive_name", &DirAccess::get_drive_name);
	bind_static("get_drive_label", &DirAccess::get_drive_label);
	ClassDB::bind_method("get_current_drive", &DirAccess::get_current_drive);
	ClassDB::bind_method("change_dir", &DirAccess::change_dir);
	ClassDB::bind_method("get_current_dir", &DirAccess::get_current_dir, true);
	ClassDB::bind_method("make_dir", &DirAccess::make_dir);
	bind_static("make_dir_absolute", &DirAccess::make_dir_absolute);
	ClassDB::bind_method("make_dir_recursive", &DirAccess::make_dir_recursive);
	bind_static("make_dir_recursive_absolute", &DirAccess::make_dir_recursive_absolute);
	ClassDB::bind_method("file_exists", &DirAccess::file_exists);
	ClassDB::bind_method("dir_exists", &DirAccess::dir_exists);
	bind_static("dir_exists_absolute", &DirAccess::dir_exists_absolute);
	ClassDB::bind_method("get_space_left", &DirAccess::get_space_left);
	ClassDB::bind_method("copy", &DirAccess::copy, -1);
	bind_static("copy_absolute", &DirAccess::copy_absolute, -1);
	ClassDB::bind_method("rename", &DirAccess::rename);
	bind_static("rename_absolute", &DirAccess::rename_absolute);
	ClassDB::bind_method("remove", &DirAccess::remove);
	bind_static("remove_absolute", &DirAccess::remove_absolute);
	ClassDB::bind_method("is_link", &DirAccess::is_link);
	ClassDB::bind_method("read_link", &DirAccess::read_link);
	ClassDB::bind_method("create_link", &DirAccess::create_link);
	ClassDB::bind_method("is_bundle", &DirAccess::is_bundle);
	ClassDB::bind_method("set_include_navigational", &DirAccess::set_include_navigational);
	ClassDB::bind_method("get_include_navigational", &DirAccess::get_include_navigational);
	ClassDB::bind_method("set_include_hidden", &DirAccess::set_include_hidden);
	ClassDB::bind_method("get_include_hidden", &DirAccess::get_include_hidden);
	ClassDB::bind_method("get_filesystem_type", &DirAccess::get_filesystem_type);
	ClassDB::bind_method("is_case_sensitive", &DirAccess::is_case_sensitive);
	ClassDB::bind_method("is_equivalent", &DirAccess::is_equivalent);

	ClassDB::add_property(get_class_static(), PropertyInfo(Variant::BOOL, "include_navigational"),
			"set_include_navigational", "get_include_navigational");
	ClassDB::add_property(get_class_static(), PropertyInfo(Variant::BOOL, "include_hidden"), "set_include_hidden",
			"get_include_hidden");
}
