#include "core/io/file_access.h"

#include "core/config/project_settings.h"
#include "core/io/dir_access.h"
#include "core/io/file_access_compressed.h"
#include "core/io/file_access_encrypted.h"
#include "core/io/native_path.h"
#include "core/io/pack_registry.h"
#include "core/io/resource_uid.h"
#include "core/os/os.h"
#include "core/reporting/error_macros.h"
#include "core/string/vformat.h"

#include <cstring>

namespace {

thread_local Error last_file_open_error = OK;

const char *const TEMP_FILE_ERROR = "Error while creating temporary file";

// Another process may plant names in the shared temporary folder; give up after this many clashes.
constexpr int32_t FILE_ACCESS_MAX_TEMP_NAME_ATTEMPTS = 1000;

void file_access_set_error(Error *r_error, Error p_error) {
	if (r_error != nullptr) {
		*r_error = p_error;
	}
}

// The path a "uid://" text stands for; empty for an id the registry does not know, or without one.
String path_of_uid(const String &p_uid) {
	if (ResourceUID::get_singleton() == nullptr) {
		return String();
	}
	return ResourceUID::uid_to_path(p_uid);
}

// Only the leading prefix is replaced: "res://a/res://b" keeps its second "res://".
String file_access_replace_prefix(const String &p_path, int64_t p_prefix_length, const String &p_folder) {
	if (p_folder.is_empty()) {
		return p_path.substr(p_prefix_length);
	}
	// The prefix's last slash stays between the folder and the rest.
	return p_folder + p_path.substr(p_prefix_length - 1);
}

// Local date and time without separators (14 digits), then the tick clock in microseconds.
String temp_name_stamp(const OS *p_os) {
	const OS::DateTime now = p_os->get_datetime(false);
	String stamp = vformat("%04d-%02d-%02dT%02d:%02d:%02d", now.year, int32_t(now.month), int32_t(now.day),
			int32_t(now.hour), int32_t(now.minute), int32_t(now.second));
	stamp = stamp.replace("-", "").replace("T", "").replace(":", "");
	return stamp + String::num_uint64(p_os->get_ticks_usec());
}

String temp_file_name(const String &p_stamp, int32_t p_counter, const String &p_prefix, const String &p_extension) {
	String name = p_stamp;
	if (p_counter > 0) {
		name += String::num_int64(p_counter);
	}
	if (!p_prefix.is_empty()) {
		name = p_prefix + "-" + name;
	}
	if (!p_extension.is_empty()) {
		name += "." + p_extension;
	}
	return name;
}

} // namespace

// Per-path operations without a base answer elsewhere.

PackedByteArray FileAccess::_get_extended_attribute(const String &p_file, const String &p_attribute_name) {
	return PackedByteArray();
}

Error FileAccess::_set_extended_attribute(const String &p_file, const String &p_attribute_name,
		const PackedByteArray &p_data) {
	return ERR_UNAVAILABLE;
}

Error FileAccess::_remove_extended_attribute(const String &p_file, const String &p_attribute_name) {
	return ERR_UNAVAILABLE;
}

PackedStringArray FileAccess::_get_extended_attributes_list(const String &p_file) {
	return PackedStringArray();
}

String FileAccess::resolve_path(const String &p_path) const {
	String path = p_path.replace("\\", "/");
	switch (access_type) {
		case ACCESS_RESOURCES: {
			const ProjectSettings *settings = ProjectSettings::get_singleton();
			if (settings == nullptr) {
				break;
			}
			if (path.begins_with("uid://")) {
				path = path_of_uid(path);
			}
			if (path.begins_with("res://")) {
				path = file_access_replace_prefix(path, 6, settings->get_resource_path());
			}
		} break;
		case ACCESS_USERDATA: {
			if (path.begins_with("user://")) {
				const OS *os = OS::get_singleton();
				path = file_access_replace_prefix(path, 7, os != nullptr ? os->get_user_data_dir() : String());
			}
		} break;
		default:
			break;
	}
	return path;
}

void FileAccess::set_access_type(AccessType p_access) {
	access_type = p_access;
}

Error FileAccess::reopen(const String &p_path, int p_mode_flags) {
	return open_internal(p_path, p_mode_flags);
}

// The table of kinds.

void FileAccess::set_create_func(AccessType p_access, CreateFunc p_create_func) {
	FAIL_INDEX(p_access, ACCESS_MAX);
	create_func[p_access] = p_create_func;
}

FileAccess::CreateFunc FileAccess::get_create_func(AccessType p_access) {
	FAIL_INDEX_V(p_access, ACCESS_MAX, nullptr);
	return create_func[p_access];
}

Ref<FileAccess> FileAccess::create(AccessType p_access) {
	FAIL_INDEX_V(p_access, ACCESS_MAX, nullptr);
	FAIL_NULL_V(create_func[p_access], nullptr);
	Ref<FileAccess> file = create_func[p_access]();
	if (file.is_valid()) {
		file->set_access_type(p_access);
	}
	return file;
}

FileAccess::AccessType FileAccess::get_access_type_for_path(const String &p_path) {
	if (p_path.begins_with("res://") || p_path.begins_with("uid://")) {
		return ACCESS_RESOURCES;
	}
	if (p_path.begins_with("user://")) {
		return ACCESS_USERDATA;
	}
	if (p_path.begins_with("pipe://")) {
		return ACCESS_PIPE;
	}
	return ACCESS_FILESYSTEM;
}

Ref<FileAccess> FileAccess::create_for_path(const String &p_path) {
	return create(get_access_type_for_path(p_path));
}

// Opening. The pack registry is asked first once it exists; until then every path goes to its kind.

bool FileAccess::exists(const String &p_name) {
	const PackRegistry *packs = PackRegistry::get_active();
	if (packs != nullptr && packs->contains_file(p_name)) {
		return true;
	}
	Ref<FileAccess> file = create_for_path(p_name);
	if (file.is_null()) {
		return false;
	}
	return file->file_exists(p_name);
}

Ref<FileAccess> FileAccess::open(const String &p_path, int p_mode_flags, Error *r_error) {
	// Writing never goes to a pack.
	const PackRegistry *packs = PackRegistry::get_active();
	if (packs != nullptr && (p_mode_flags & (WRITE | SKIP_PACK)) == 0) {
		Ref<FileAccess> packed = packs->open_packed_file(p_path);
		if (packed.is_valid()) {
			// A source hands back an object whose file could not be opened; it is no file.
			const bool opened = packed->is_open();
			file_access_set_error(r_error, opened ? OK : ERR_FILE_CANT_OPEN);
			return opened ? packed : Ref<FileAccess>();
		}
	}
	Ref<FileAccess> file = create_for_path(p_path);
	if (file.is_null()) {
		file_access_set_error(r_error, ERR_CANT_CREATE);
		return Ref<FileAccess>();
	}
	const Error err = file->open_internal(p_path, p_mode_flags & ~SKIP_PACK);
	file_access_set_error(r_error, err);
	if (err != OK) {
		return Ref<FileAccess>();
	}
	return file;
}

Ref<FileAccess> FileAccess::open_new_temp(const String &p_path, int p_mode_flags, Error *r_error) {
	Error err = OK;
	Ref<FileAccess> file = open(p_path, p_mode_flags, &err);
	if (err != OK) {
		// Nothing else knows of the file just made for it.
		DirAccess::remove_absolute(p_path);
		file_access_set_error(r_error, err);
		FAIL_FUNC_V_MSG(Ref<FileAccess>(), vformat("%s: could not open \"%s\".", TEMP_FILE_ERROR, p_path));
	}
	return file;
}

Ref<FileAccess> FileAccess::create_temp(int p_mode_flags, const String &p_prefix, const String &p_extension,
		bool p_keep, Error *r_error) {
	if (!p_prefix.is_empty() && !p_prefix.is_valid_filename()) {
		file_access_set_error(r_error, ERR_FILE_BAD_PATH);
		FAIL_FUNC_V_MSG(Ref<FileAccess>(), vformat("%s: \"%s\" is not a valid prefix.", TEMP_FILE_ERROR, p_prefix));
	}
	if (!p_extension.is_empty() && !p_extension.is_valid_filename()) {
		file_access_set_error(r_error, ERR_FILE_BAD_PATH);
		FAIL_FUNC_V_MSG(Ref<FileAccess>(),
				vformat("%s: \"%s\" is not a valid extension.", TEMP_FILE_ERROR, p_extension));
	}
	const OS *os = OS::get_singleton();
	if (os == nullptr) {
		file_access_set_error(r_error, ERR_UNCONFIGURED);
	}
	FAIL_NULL_V(os, Ref<FileAccess>());

	const String folder = os->get_temp_dir();
	const String extension = p_extension.trim_prefix(".");
	const String stamp = temp_name_stamp(os);
	// Each candidate is created exclusively, so a name planted by another process between the test
	// and the creation only moves on to the next counter.
	String path;
	Error err = ERR_ALREADY_EXISTS;
	for (int32_t counter = 0; counter < FILE_ACCESS_MAX_TEMP_NAME_ATTEMPTS && err == ERR_ALREADY_EXISTS; counter++) {
		path = folder.path_join(temp_file_name(stamp, counter, p_prefix, extension));
		if (DirAccess::dir_exists_absolute(path) || exists(path)) {
			continue;
		}
		err = create_file_exclusive(path);
	}
	if (err != OK) {
		file_access_set_error(r_error, err);
		FAIL_FUNC_V_MSG(Ref<FileAccess>(), vformat("%s: could not create \"%s\".", TEMP_FILE_ERROR, path));
	}

	Ref<FileAccess> file = open_new_temp(path, p_mode_flags, r_error);
	if (file.is_null()) {
		return file;
	}
	file->is_temp_file = true;
	file->keep_temp_file = p_keep;
	file->temp_path = file->get_path_absolute();
	file_access_set_error(r_error, OK);
	return file;
}

// Script-facing openers.

Ref<FileAccess> FileAccess::open_bind(const String &p_path, ModeFlags p_mode_flags) {
	return open(p_path, p_mode_flags, &last_file_open_error);
}

namespace {

// Only an open for exactly WRITE writes; every other mode reads.
Ref<FileAccess> open_encrypted_layer(const String &p_path, int p_mode_flags,
		Error (*p_parse)(FileAccessEncrypted &, Ref<FileAccess>, FileAccessEncrypted::Mode, const void *),
		const void *p_secret, Error *r_error) {
	Ref<FileAccess> base = FileAccess::open(p_path, p_mode_flags, r_error);
	if (base.is_null()) {
		return Ref<FileAccess>();
	}
	Ref<FileAccessEncrypted> encrypted;
	encrypted.instantiate();
	const FileAccessEncrypted::Mode mode =
			p_mode_flags == FileAccess::WRITE ? FileAccessEncrypted::MODE_WRITE_AES256 : FileAccessEncrypted::MODE_READ;
	*r_error = p_parse(*encrypted.ptr(), base, mode, p_secret);
	if (*r_error != OK) {
		return Ref<FileAccess>();
	}
	return encrypted;
}

struct KeyAndIV {
	const PackedByteArray *key;
	const PackedByteArray *iv;
};

} // namespace

Ref<FileAccess> FileAccess::open_encrypted(const String &p_path, ModeFlags p_mode_flags, const PackedByteArray &p_key,
		const PackedByteArray &p_iv) {
	const KeyAndIV secret = { &p_key, &p_iv };
	return open_encrypted_layer(
			p_path, p_mode_flags,
			[](FileAccessEncrypted &r_file, Ref<FileAccess> p_base, FileAccessEncrypted::Mode p_mode, const void *p_secret) {
				const KeyAndIV *pair = static_cast<const KeyAndIV *>(p_secret);
				return r_file.open_and_parse(p_base, *pair->key, p_mode, true, *pair->iv);
			},
			&secret, &last_file_open_error);
}

Ref<FileAccess> FileAccess::open_encrypted_with_pass(const String &p_path, ModeFlags p_mode_flags,
		const String &p_pass) {
	return open_encrypted_layer(
			p_path, p_mode_flags,
			[](FileAccessEncrypted &r_file, Ref<FileAccess> p_base, FileAccessEncrypted::Mode p_mode, const void *p_secret) {
				return r_file.open_and_parse_password(p_base, *static_cast<const String *>(p_secret), p_mode);
			},
			&p_pass, &last_file_open_error);
}

Ref<FileAccess> FileAccess::open_compressed(const String &p_path, ModeFlags p_mode_flags,
		CompressionMode p_compress_mode) {
	Ref<FileAccessCompressed> compressed;
	compressed.instantiate();
	compressed->configure("OCPF", Compression::Mode(p_compress_mode));
	Ref<FileAccess> file = compressed;
	last_file_open_error = file->open_internal(p_path, p_mode_flags);
	if (last_file_open_error != OK) {
		return Ref<FileAccess>();
	}
	return file;
}

Ref<FileAccess> FileAccess::create_temp_bind(int p_mode_flags, const String &p_prefix, const String &p_extension,
		bool p_keep) {
	return create_temp(p_mode_flags, p_prefix, p_extension, p_keep, &last_file_open_error);
}

PackedByteArray FileAccess::get_file_as_bytes_bind(const String &p_path) {
	return get_file_as_bytes(p_path, &last_file_open_error);
}

String FileAccess::get_file_as_string_bind(const String &p_path) {
	return get_file_as_string(p_path, &last_file_open_error);
}

Ref<FileAccess> FileAccess::open_encrypted_compat(const String &p_path, ModeFlags p_mode_flags,
		const PackedByteArray &p_key) {
	return open_encrypted(p_path, p_mode_flags, p_key, PackedByteArray());
}

Error FileAccess::get_open_error() {
	return last_file_open_error;
}

FileAccess::~FileAccess() {
	if (is_temp_file && !keep_temp_file && !temp_path.is_empty() && exists(temp_path)) {
		DirAccess::remove_absolute(temp_path);
	}
}
