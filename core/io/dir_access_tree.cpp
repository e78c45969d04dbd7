// The operations of DirAccess built only from its primitives and from FileAccess: whole paths,
// emptying, copying files and trees, and self-deleting temporary directories.

#include "core/io/dir_access.h"

#include "core/io/file_access.h"
#include "core/os/os.h"
#include "core/reporting/error_macros.h"
#include "core/string/vformat.h"
#include "core/templates/local_vector.h"

#include <algorithm>

namespace {

// Deeper trees are refused rather than walked: every level holds its name lists.
constexpr int MAX_WALK_DEPTH = 1024;
// Files are copied through one buffer of at most this size.
constexpr uint64_t COPY_BUFFER_SIZE = 65536;
// A clock stuck on one value, or a folder we may not look into, must not keep the search going.
constexpr int MAX_TEMP_NAME_ATTEMPTS = 1000;
const char *const TEMP_DIR_ERROR = "Error while creating temporary directory";

bool is_inside(const String &p_path, const String &p_dir) {
	return p_path == p_dir || p_path.begins_with(p_dir.ends_with("/") ? p_dir : p_dir + "/");
}

// The absolute, simplified form of a path as the object would resolve it.
String absolute_path_of(const DirAccess &p_da, const String &p_path) {
	String path = p_path.is_relative_path() ? p_da.get_current_dir(true).path_join(p_path) : p_path;
	path = path.replace("\\", "/").simplify_path();
	while (path.ends_with("/") && !path.ends_with("//") && path.length() > 1) {
		path = path.left(path.length() - 1);
	}
	return path;
}

// One directory of the emptying walk: what it held, and the next subdirectory to empty.
struct RemovalLevel {
	LocalVector<String> dirs;
	LocalVector<String> files; // Links, to directories too, are removed like files and never entered.
	uint32_t next_dir = 0;
};

void list_for_removal(DirAccess &p_da, RemovalLevel &r_level) {
	p_da.list_dir_begin();
	for (String name = p_da.next_entry(); !name.is_empty(); name = p_da.next_entry()) {
		if (name == "." || name == "..") {
			continue;
		}
		if (p_da.current_is_dir() && !p_da.is_link(name)) {
			r_level.dirs.push_back(name);
		} else {
			r_level.files.push_back(name);
		}
	}
	p_da.list_dir_end();
}

// One directory of the copying walk.
struct CopyLevel {
	String to; // The destination prefix, ending in "/".
	LocalVector<String> dirs;
	uint32_t next_dir = 0;
	bool through_link = false; // A link was entered on the way here.
};

// After an error p_levels below where it started, a walk steps back out to where it started.
void step_back_out(DirAccess &p_da, uint32_t p_levels) {
	for (uint32_t i = 0; i < p_levels; i++) {
		p_da.change_dir("..");
	}
}

String too_deep_message(const DirAccess &p_da) {
	return vformat("Directory tree deeper than %d levels at '%s'.", MAX_WALK_DEPTH, p_da.get_current_dir(true));
}

// Whether entering p_dir would copy the destination, or a directory the walk is already inside.
// Without a link on the way, a subdirectory cannot be one of the walk's own directories.
bool leads_back(DirAccess &p_da, const String &p_dir, const String &p_destination, const LocalVector<String> &p_walk,
		bool p_through_link) {
	if (p_da.is_equivalent(p_dir, p_destination)) {
		return true;
	}
	if (p_through_link) {
		for (const String &dir : p_walk) {
			if (p_da.is_equivalent(p_dir, dir)) {
				return true;
			}
		}
	}
	return false;
}

String temp_dir_name(const OS &p_os, const String &p_prefix, int p_counter) {
	const OS::DateTime now = p_os.get_datetime(false);
	String name = vformat("%04d%02d%02d%02d%02d%02d", int64_t(now.year), int64_t(now.month), int64_t(now.day),
			int64_t(now.hour), int64_t(now.minute), int64_t(now.second));
	name += String::num_uint64(p_os.get_ticks_usec());
	if (p_counter > 0) {
		name += String::num_int64(p_counter);
	}
	return p_prefix.is_empty() ? name : p_prefix + "-" + name;
}

} // namespace

Error DirAccess::make_dir_recursive(const String &p_dir) {
	if (p_dir.is_empty()) {
		return OK;
	}
	String full_dir = p_dir.is_relative_path() ? get_current_dir(true).path_join(p_dir) : p_dir;
	full_dir = full_dir.replace("\\", "/");

	String base;
	if (full_dir.begins_with("res://")) {
		base = "res://";
	} else if (full_dir.begins_with("user://")) {
		base = "user://";
	} else if (full_dir.begins_with("//")) {
		// A network share: the base is //server/share/.
		int64_t pos = full_dir.find("/", 2);
		FAIL_COND_V(pos < 0, ERR_INVALID_PARAMETER);
		pos = full_dir.find("/", pos + 1);
		FAIL_COND_V(pos < 0, ERR_INVALID_PARAMETER);
		base = full_dir.substr(0, pos + 1);
	} else if (full_dir.begins_with("/")) {
		base = "/";
	} else if (full_dir.contains(":/")) {
		base = full_dir.substr(0, full_dir.find(":/") + 2);
	} else {
		FAIL_FUNC_V(ERR_INVALID_PARAMETER);
	}

	const Vector<String> parts = full_dir.replace_first(base, "").simplify_path().split("/");
	String current = base;
	for (int64_t i = 0; i < parts.size(); i++) {
		current = current.path_join(parts[i]);
		const Error err = make_dir(current);
		if (err != OK && err != ERR_ALREADY_EXISTS) {
			FAIL_FUNC_V_MSG(err, vformat("Could not create directory: '%s'.", current));
		}
	}
	return OK;
}

Error DirAccess::remove_contents_recursive() {
	// The levels live on the heap, not in nested calls: a deep tree must not exhaust a thread's stack.
	LocalVector<RemovalLevel> levels;
	levels.resize(1);
	list_for_removal(*this, levels[0]);
	while (true) {
		const uint32_t depth = levels.size() - 1;
		RemovalLevel &level = levels[depth];
		if (level.next_dir < level.dirs.size()) {
			if (depth + 1 >= MAX_WALK_DEPTH) {
				const String message = too_deep_message(*this);
				step_back_out(*this, depth);
				FAIL_FUNC_V_MSG(FAILED, message);
			}
			const Error err = change_dir(level.dirs[level.next_dir]);
			if (err != OK) {
				step_back_out(*this, depth);
				return err;
			}
			levels.resize(depth + 2);
			list_for_removal(*this, levels[depth + 1]);
			continue;
		}

		for (const String &file : level.files) {
			const Error err = remove(get_current_dir(true).path_join(file));
			if (err != OK) {
				step_back_out(*this, depth);
				return err;
			}
		}
		levels.resize(depth);
		if (depth == 0) {
			return OK;
		}

		// Out of the emptied directory, then remove it.
		RemovalLevel &parent = levels[depth - 1];
		Error err = change_dir("..");
		if (err == OK) {
			err = remove(get_current_dir(true).path_join(parent.dirs[parent.next_dir]));
		}
		if (err != OK) {
			step_back_out(*this, depth - 1);
			return err;
		}
		parent.next_dir++;
	}
}

Error DirAccess::copy(const String &p_from, const String &p_to, int p_chmod_flags) {
	// Opening the destination truncates it, so a destination that is the source itself, however it
	// is spelled, would lose the data before it is read.
	if (p_from == p_to || (file_exists(p_to) && is_equivalent(p_from, p_to))) {
		report_error(__FUNCTION__, __FILE__, __LINE__,
				"Condition \"p_from == p_to\" is true. Returning: ERR_INVALID_PARAMETER",
				"Source and destination path are equal.");
		return ERR_INVALID_PARAMETER;
	}

	Error err = OK;
	Ref<FileAccess> source = FileAccess::open(p_from, FileAccess::READ, &err);
	if (source.is_null() && err == OK) {
		err = ERR_FILE_CANT_OPEN;
	}
	FAIL_COND_V_MSG(err != OK, err, vformat("Failed to open '%s'.", p_from));
	Ref<FileAccess> destination = FileAccess::open(p_to, FileAccess::WRITE, &err);
	if (destination.is_null() && err == OK) {
		err = ERR_FILE_CANT_OPEN;
	}
	FAIL_COND_V_MSG(err != OK, err, vformat("Failed to open '%s'.", p_to));

	source->seek_end(0);
	uint64_t remaining = source->get_position();
	source->seek(0);

	if (remaining > 0) {
		const uint64_t buffer_size = std::min(remaining, COPY_BUFFER_SIZE);
		LocalVector<uint8_t> buffer;
		buffer.resize(uint32_t(buffer_size));
		while (remaining > 0) {
			if (source->get_error() != OK) {
				err = source->get_error();
				break;
			}
			if (destination->get_error() != OK) {
				err = destination->get_error();
				break;
			}
			// Never more than the measured size: a file that grows meanwhile is copied as measured.
			const uint64_t wanted = std::min(buffer_size, remaining);
			const uint64_t read = source->get_buffer(buffer.ptr(), wanted);
			// Some kinds answer a failed read with the all-ones count.
			if (read == 0 || read > wanted) {
				err = FAILED;
				break;
			}
			if (!destination->store_buffer(buffer.ptr(), read)) {
				err = destination->get_error() != OK ? destination->get_error() : FAILED;
				break;
			}
			remaining -= read;
		}
	}
	source.unref();
	destination.unref();

	if (err == OK && p_chmod_flags != -1) {
		err = FileAccess::set_unix_permissions(p_to, p_chmod_flags);
		// A platform without permissions still copies.
		if (err == ERR_UNAVAILABLE) {
			err = OK;
		}
	}
	return err;
}

Error DirAccess::copy_dir(const String &p_from, String p_to, int p_chmod_flags, bool p_copy_links) {
	FAIL_COND_V_MSG(!dir_exists(p_from), ERR_FILE_NOT_FOUND, "Source directory doesn't exist.");

	Ref<DirAccess> target_da = DirAccess::create_by_path(p_to);
	FAIL_COND_V_MSG(target_da.is_null(), ERR_CANT_CREATE, vformat("Cannot create DirAccess for path '%s'.", p_to));

	// Copying a tree into itself would never end.
	const String from_path = absolute_path_of(*this, p_from);
	const String to_path = absolute_path_of(*target_da, p_to);
	FAIL_COND_V_MSG(is_inside(target_da->resolve_path(to_path), resolve_path(from_path)), ERR_INVALID_PARAMETER,
			vformat("Cannot copy directory '%s' into itself ('%s').", p_from, p_to));

	if (!target_da->dir_exists(p_to)) {
		const Error err = target_da->make_dir_recursive(p_to);
		FAIL_COND_V_MSG(err != OK, err, vformat("Cannot create directory '%s'.", p_to));
	}
	if (!p_to.ends_with("/")) {
		p_to += "/";
	}

	const String previous_dir = get_current_dir(true);
	// Copying whatever directory the object is in instead would be wrong.
	Error err = change_dir(p_from);
	FAIL_COND_V_MSG(err != OK, err, vformat("Cannot change current directory to '%s'.", p_from));
	err = _copy_dir(target_da, p_to, p_chmod_flags, p_copy_links);
	change_dir(previous_dir);
	return err;
}

Error DirAccess::_copy_dir(Ref<DirAccess> &p_target_da, const String &p_to, int p_chmod_flags, bool p_copy_links) {
	// Directories not to enter: those the walk is inside (a link back up the tree would make it
	// endless) and the destination (a destination inside the source would copy the copy).
	const String destination = p_target_da->resolve_path(absolute_path_of(*p_target_da, p_to));
	LocalVector<String> walk;
	walk.push_back(get_current_dir(true));

	// The levels live on the heap, not in nested calls: a deep tree must not exhaust a thread's stack.
	LocalVector<CopyLevel> levels;
	levels.resize(1);
	levels[0].to = p_to;
	bool listing_due = true;
	Error err = OK;
	while (true) {
		const uint32_t depth = levels.size() - 1;
		CopyLevel &level = levels[depth];
		if (listing_due) {
			listing_due = false;
			const String source_dir = get_current_dir(true);
			list_dir_begin();
			for (String name = next_entry(); !name.is_empty(); name = next_entry()) {
				if (name == "." || name == "..") {
					continue;
				}
				const String source_path = source_dir.path_join(name);
				if (p_copy_links && is_link(source_path)) {
					if (p_target_da->create_link(read_link(source_path), level.to + name) != OK) {
						REPORT_ERROR(vformat("Failed to copy symlink \"%s\".", name));
					}
				} else if (current_is_dir()) {
					level.dirs.push_back(name);
				} else if (!name.is_relative_path()) {
					list_dir_end();
					err = ERR_BUG;
					report_error(__FUNCTION__, __FILE__, __LINE__, "Method/function failed. Returning: ERR_BUG",
							vformat("BUG: \"%s\" is not a relative path.", name));
					break;
				} else {
					err = copy(source_path, level.to + name, p_chmod_flags);
					if (err != OK) {
						list_dir_end();
						report_error(__FUNCTION__, __FILE__, __LINE__, "Method/function failed. Returning: err",
								vformat("Failed to copy file \"%s\".", name));
						break;
					}
				}
			}
			if (err != OK) {
				break;
			}
			list_dir_end();
		}

		if (level.next_dir < level.dirs.size()) {
			const String name = level.dirs[level.next_dir++];
			const String source_dir = get_current_dir(true).path_join(name);
			const bool through_link = level.through_link || is_link(source_dir);
			if (leads_back(*this, source_dir, destination, walk, through_link)) {
				REPORT_ERROR(vformat("Skipping directory '%s': it leads back into the tree being copied.", source_dir));
				continue;
			}
			if (depth + 1 >= MAX_WALK_DEPTH) {
				err = FAILED;
				report_error(__FUNCTION__, __FILE__, __LINE__, "Method/function failed. Returning: FAILED",
						too_deep_message(*this));
				break;
			}
			const String target_dir = level.to + name;
			if (!p_target_da->dir_exists(target_dir)) {
				err = p_target_da->make_dir(target_dir);
				if (err != OK) {
					report_error(__FUNCTION__, __FILE__, __LINE__, "Condition \"err != OK\" is true. Returning: err",
							vformat("Cannot create directory '%s'.", target_dir));
					break;
				}
			}
			err = change_dir(name);
			if (err != OK) {
				report_error(__FUNCTION__, __FILE__, __LINE__, "Condition \"err != OK\" is true. Returning: err",
						vformat("Cannot change current directory to '%s'.", name));
				break;
			}
			walk.push_back(get_current_dir(true));
			levels.resize(depth + 2);
			levels[depth + 1].to = target_dir + "/";
			levels[depth + 1].through_link = through_link;
			listing_due = true;
			continue;
		}

		levels.resize(depth);
		walk.resize(walk.size() - 1);
		if (depth == 0) {
			return OK;
		}
		err = change_dir("..");
		if (err != OK) {
			report_error(__FUNCTION__, __FILE__, __LINE__, "Condition \"err != OK\" is true. Returning: err",
					"Failed to go back.");
			break;
		}
	}

	// Each level the walk is inside steps back out and says that its copy failed.
	for (uint32_t i = levels.size() - 1; i > 0; i--) {
		change_dir("..");
		report_error(__FUNCTION__, __FILE__, __LINE__, "Method/function failed. Returning: err",
				"Failed to copy recursively.");
	}
	return err;
}

Ref<DirAccess> DirAccess::create_temp(const String &p_prefix, bool p_keep, Error *r_error) {
	Error unused = OK;
	if (r_error == nullptr) {
		r_error = &unused;
	}
	if (!p_prefix.is_empty() && !p_prefix.is_valid_filename()) {
		*r_error = ERR_FILE_BAD_PATH;
		FAIL_FUNC_V_MSG(Ref<DirAccess>(), vformat("%s: \"%s\" is not a valid prefix.", TEMP_DIR_ERROR, p_prefix));
	}

	const OS *os = OS::get_singleton();
	if (os == nullptr) {
		*r_error = ERR_UNCONFIGURED;
		FAIL_NULL_V(os, Ref<DirAccess>());
	}
	const String temp_root = os->get_temp_dir();
	Error err = OK;
	Ref<DirAccess> da = open(temp_root, &err);
	if (da.is_null()) {
		*r_error = err != OK ? err : ERR_CANT_OPEN;
		FAIL_FUNC_V_MSG(Ref<DirAccess>(),
				vformat("%s: the temporary folder \"%s\" cannot be opened.", TEMP_DIR_ERROR, temp_root));
	}
	const String temp_dir = da->get_current_dir(true);

	for (int counter = 0; counter < MAX_TEMP_NAME_ATTEMPTS; counter++) {
		const String name = temp_dir_name(*os, p_prefix, counter);
		if (!name.is_valid_filename()) {
			*r_error = ERR_FILE_BAD_PATH;
			return Ref<DirAccess>();
		}
		if (can_change_into(temp_dir.path_join(name))) {
			continue;
		}
		err = da->make_dir(name);
		// Someone else may have taken the name since it was checked.
		if (err == ERR_ALREADY_EXISTS) {
			continue;
		}
		if (err != OK) {
			*r_error = err;
			FAIL_FUNC_V_MSG(Ref<DirAccess>(),
					vformat("%s: \"%s\" couldn't create directory \"%s\".", TEMP_DIR_ERROR, temp_dir, name));
		}
		err = da->change_dir(name);
		if (err != OK) {
			*r_error = err;
			return Ref<DirAccess>();
		}
		da->is_temp_dir = true;
		da->keep_temp_dir = p_keep;
		da->temp_dir_path = da->get_current_dir(true);
		*r_error = OK;
		return da;
	}
	*r_error = ERR_ALREADY_EXISTS;
	FAIL_FUNC_V_MSG(Ref<DirAccess>(), vformat("%s: no free name found in \"%s\".", TEMP_DIR_ERROR, temp_dir));
}

void DirAccess::delete_temp_dir() {
	if (!is_temp_dir || keep_temp_dir) {
		return;
	}
	is_temp_dir = false;
	if (!can_change_into(temp_dir_path)) {
		return;
	}
	Error err = OK;
	Ref<DirAccess> da = open(temp_dir_path, &err);
	if (err != OK || da.is_null()) {
		return;
	}
	err = da->remove_contents_recursive();
	da.unref();
	if (err == OK) {
		remove_absolute(temp_dir_path);
	}
}
