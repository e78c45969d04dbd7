#include "core/io/dir_access_windows.h"

#include "core/io/native_path.h"
#include "core/reporting/error_macros.h"
#include "core/string/narrow_string.h"

#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

namespace {

bool stat_path(const String &p_path, struct stat &r_info) {
	NarrowString native;
	return native_path_from(p_path, native) && stat(native.get_data(), &r_info) == 0;
}

bool lstat_path(const String &p_path, struct stat &r_info) {
	NarrowString native;
	return native_path_from(p_path, native) && lstat(native.get_data(), &r_info) == 0;
}

String working_dir() {
	char buffer[4096];
	if (getcwd(buffer, sizeof(buffer)) == nullptr) {
		return "/";
	}
	return string_from_native(buffer);
}

String without_trailing_slash(const String &p_path) {
	String path = p_path;
	while (path.length() > 1 && path.ends_with("/")) {
		path = path.left(path.length() - 1);
	}
	return path;
}

bool windows_dir_is_inside(const String &p_path, const String &p_root) {
	return p_path == p_root || p_path.begins_with(p_root.ends_with("/") ? p_root : p_root + "/");
}

} // namespace

Ref<DirAccess> DirAccessWindows::create_windows() {
	return Ref<DirAccess>(memnew(DirAccessWindows));
}

void DirAccessWindows::initialize() {
	set_create_func(ACCESS_RESOURCES, &DirAccessWindows::create_windows);
	set_create_func(ACCESS_USERDATA, &DirAccessWindows::create_windows);
	set_create_func(ACCESS_FILESYSTEM, &DirAccessWindows::create_windows);
}

DirAccessWindows::DirAccessWindows() :
		current_dir(working_dir()) {
}

DirAccessWindows::~DirAccessWindows() {
	list_dir_end();
}

String DirAccessWindows::confining_root() const {
	if (get_access_type() == ACCESS_FILESYSTEM) {
		return String();
	}
	const String root = get_root_dir();
	if (root.is_empty()) {
		return String();
	}
	const String absolute = root.replace("\\", "/");
	return without_trailing_slash(absolute.is_absolute_path() ? absolute : working_dir().path_join(absolute));
}

String DirAccessWindows::resolve_path(const String &p_path) const {
	const String path = DirAccess::resolve_path(p_path).replace("\\", "/");
	if (path.is_absolute_path()) {
		return path;
	}
	return current_dir.path_join(path);
}

Error DirAccessWindows::list_dir_begin() {
	list_dir_end();
	NarrowString native;
	if (!native_path_from(current_dir, native)) {
		return ERR_FILE_BAD_PATH;
	}
	dir_stream = opendir(native.get_data());
	return dir_stream != nullptr ? OK : ERR_CANT_OPEN;
}

String DirAccessWindows::next_entry() {
	if (dir_stream == nullptr) {
		return String();
	}
	const dirent *entry = readdir(dir_stream);
	if (entry == nullptr) {
		list_dir_end();
		return String();
	}
	const String name = string_from_native(entry->d_name);
	if (entry->d_type == DT_DIR) {
		entry_is_dir = true;
	} else if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
		// A link counts as what it points to.
		struct stat info;
		const String full = String(current_dir).path_join(string_from_native(entry->d_name));
		entry_is_dir = stat_path(full, info) && S_ISDIR(info.st_mode);
	} else {
		entry_is_dir = false;
	}
	entry_is_hidden = name.begins_with(".") && name != "." && name != "..";
	return name;
}

void DirAccessWindows::list_dir_end() {
	if (dir_stream != nullptr) {
		closedir(dir_stream);
		dir_stream = nullptr;
	}
	entry_is_dir = false;
	entry_is_hidden = false;
}

String DirAccessWindows::drive_name(int p_drive) {
	FAIL_INDEX_V(p_drive, drive_count(), String());
	return "/";
}

Error DirAccessWindows::change_dir(String p_dir) {
	const String target = without_trailing_slash(resolve_path(p_dir).simplify_path());
	struct stat info;
	if (!stat_path(target, info) || !S_ISDIR(info.st_mode)) {
		return ERR_INVALID_PARAMETER;
	}
	const String root = confining_root();
	if (!root.is_empty() && !windows_dir_is_inside(target, root)) {
		return ERR_INVALID_PARAMETER;
	}
	current_dir = target;
	return OK;
}

String DirAccessWindows::get_current_dir(bool p_include_drive) const {
	const String root = confining_root();
	if (!root.is_empty() && windows_dir_is_inside(current_dir, root)) {
		return get_root_prefix() + current_dir.substr(root.length()).trim_prefix("/");
	}
	return current_dir;
}

Error DirAccessWindows::make_dir(String p_dir) {
	const String path = resolve_path(p_dir);
	NarrowString native;
	if (!native_path_from(path, native)) {
		return ERR_FILE_BAD_PATH;
	}
	if (mkdir(native.get_data(), 0755) == 0) {
		return OK;
	}
	// A folder that is there already, the root included, counts as existing even when the system
	// answers that it may not be created.
	if (errno == EEXIST || (errno == EACCES && dir_exists(p_dir))) {
		return ERR_ALREADY_EXISTS;
	}
	return ERR_CANT_CREATE;
}

bool DirAccessWindows::file_exists(String p_file) {
	struct stat info;
	return stat_path(resolve_path(p_file), info) && !S_ISDIR(info.st_mode);
}

bool DirAccessWindows::dir_exists(String p_dir) {
	struct stat info;
	return stat_path(resolve_path(p_dir), info) && S_ISDIR(info.st_mode);
}

uint64_t DirAccessWindows::get_space_left() {
	NarrowString native;
	struct statvfs info;
	if (!native_path_from(current_dir, native) || statvfs(native.get_data(), &info) != 0) {
		return 0;
	}
	return uint64_t(info.f_bavail) * uint64_t(info.f_frsize);
}

Error DirAccessWindows::rename(String p_from, String p_to) {
	NarrowString from;
	NarrowString to;
	if (!native_path_from(resolve_path(p_from), from) || !native_path_from(resolve_path(p_to), to)) {
		return ERR_FILE_BAD_PATH;
	}
	return ::rename(from.get_data(), to.get_data()) == 0 ? OK : FAILED;
}

Error DirAccessWindows::remove(String p_name) {
	const String path = resolve_path(p_name);
	NarrowString native;
	if (!native_path_from(path, native)) {
		return ERR_FILE_BAD_PATH;
	}
	struct stat info;
	if (lstat(native.get_data(), &info) != 0) {
		return FAILED;
	}
	const int result = S_ISDIR(info.st_mode) ? rmdir(native.get_data()) : unlink(native.get_data());
	return result == 0 ? OK : FAILED;
}

bool DirAccessWindows::is_link(String p_file) {
	struct stat info;
	return lstat_path(without_trailing_slash(resolve_path(p_file)), info) && S_ISLNK(info.st_mode);
}

String DirAccessWindows::read_link(String p_file) {
	NarrowString native;
	if (!native_path_from(without_trailing_slash(resolve_path(p_file)), native)) {
		return p_file;
	}
	char buffer[4096];
	const ssize_t length = readlink(native.get_data(), buffer, sizeof(buffer) - 1);
	if (length < 0) {
		return p_file;
	}
	buffer[length] = '\0';
	return string_from_native(buffer);
}

Error DirAccessWindows::create_link(String p_source, String p_target) {
	NarrowString source;
	NarrowString target;
	// The link holds the source as given when it is relative, so that it moves with its folder.
	const String source_path = DirAccess::resolve_path(p_source).replace("\\", "/");
	if (!native_path_from(source_path, source) || !native_path_from(resolve_path(p_target), target)) {
		return ERR_FILE_BAD_PATH;
	}
	return symlink(source.get_data(), target.get_data()) == 0 ? OK : FAILED;
}

String DirAccessWindows::get_filesystem_type() const {
	NarrowString native;
	struct statfs info;
	if (!native_path_from(current_dir, native) || statfs(native.get_data(), &info) != 0) {
		return String();
	}
	switch (info.f_type) {
		case EXT4_SUPER_MAGIC:
			return "EXT4";
		case BTRFS_SUPER_MAGIC:
			return "BTRFS";
		case XFS_SUPER_MAGIC:
			return "XFS";
		case TMPFS_MAGIC:
			return "TMPFS";
		case OVERLAYFS_SUPER_MAGIC:
			return "OVERLAYFS";
		case NFS_SUPER_MAGIC:
			return "NFS";
		case MSDOS_SUPER_MAGIC:
			return "FAT";
		default:
			return "UNKNOWN";
	}
}

bool DirAccessWindows::is_equivalent(const String &p_path_a, const String &p_path_b) const {
	struct stat a;
	struct stat b;
	if (!stat_path(resolve_path(p_path_a), a) || !stat_path(resolve_path(p_path_b), b)) {
		return DirAccess::is_equivalent(p_path_a, p_path_b);
	}
	return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}
