#include "core/io/resource_uid.h"

#include "core/config/project_settings.h"
#include "core/io/dir_access.h"
#include "core/io/file_access.h"
#include "core/io/resource_loader.h"
#include "core/math/random_pcg.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/reporting/error_macros.h"
#include "core/string/vformat.h"
#include "core/templates/vector.h"

#include <cstring>

namespace {

// The digits of the written form, in value order: no 'z' and no '9'.
constexpr char32_t UID_DIGITS[] = U"abcdefghijklmnopqrstuvwxy012345678";
constexpr uint64_t UID_BASE = 34;
// An id and a path length: what every cache-file entry has before its path bytes.
constexpr uint64_t UID_CACHE_ENTRY_HEADER_SIZE = 12;

// The project's hidden data folder; its default name before any project settings exist.
String uid_project_data_path() {
	const ProjectSettings *settings = ProjectSettings::get_singleton();
	return settings != nullptr ? settings->get_project_data_path() : String("res://.orvel");
}

NarrowString uid_path_bytes(const String &p_path) {
	return p_path.to_utf8_bytes();
}

String uid_path_of_bytes(const NarrowString &p_bytes) {
	String path;
	path.append_utf8(p_bytes.get_data(), p_bytes.length());
	return path;
}

uint64_t uid_bytes_left(const Ref<FileAccess> &p_file) {
	const uint64_t length = p_file->get_length();
	const uint64_t position = p_file->get_position();
	return position < length ? length - position : 0;
}

void uid_append_32(Vector<uint8_t> &r_bytes, uint32_t p_value) {
	for (int i = 0; i < 4; i++) {
		r_bytes.push_back(uint8_t(p_value >> (8 * i)));
	}
}

void uid_append_64(Vector<uint8_t> &r_bytes, uint64_t p_value) {
	for (int i = 0; i < 8; i++) {
		r_bytes.push_back(uint8_t(p_value >> (8 * i)));
	}
}

} // namespace

ResourceUID::ResourceUID() {
	FAIL_COND(singleton != nullptr);
	singleton = this;
}

ResourceUID::~ResourceUID() {
	if (singleton == this) {
		singleton = nullptr;
	}
	if (rng != nullptr) {
		memdelete(rng);
	}
}

// The text form.

String ResourceUID::id_to_text(ID p_id) {
	if (p_id < 0) {
		return "uid://<invalid>";
	}
	char32_t digits[16];
	int count = 0;
	uint64_t rest = uint64_t(p_id);
	do {
		digits[count++] = UID_DIGITS[rest % UID_BASE];
		rest /= UID_BASE;
	} while (rest != 0);
	String text = "uid://";
	while (count > 0) {
		text += digits[--count];
	}
	return text;
}

ResourceUID::ID ResourceUID::text_to_id(const String &p_text) {
	if (!p_text.begins_with("uid://") || p_text == "uid://<invalid>") {
		return INVALID_ID;
	}
	uint64_t id = 0;
	for (int64_t i = 6; i < p_text.length(); i++) {
		const char32_t c = p_text[i];
		uint64_t digit;
		if (c >= U'a' && c <= U'z') {
			digit = c - U'a';
		} else if (c >= U'0' && c <= U'9') {
			digit = c - U'0' + 25;
		} else {
			return INVALID_ID;
		}
		id = id * UID_BASE + digit; // Wraps for over-long texts.
	}
	return ID(id & 0x7FFFFFFFFFFFFFFFull);
}

// Making ids.

ResourceUID::ID ResourceUID::create_id() {
	MutexGuard guard(mutex);
	if (rng == nullptr) {
		rng = memnew(CryptoCore::SecureRandom);
		rng->init();
	}
	while (true) {
		uint8_t bytes[8] = {};
		const Error err = rng->get_random_bytes(bytes, sizeof(bytes));
		FAIL_COND_V(err != OK, INVALID_ID);
		uint64_t value = 0;
		for (int i = 0; i < 8; i++) {
			value |= uint64_t(bytes[i]) << (8 * i);
		}
		const ID id = ID(value & 0x7FFFFFFFFFFFFFFFull);
		if (!unique_ids.has(id)) {
			return id;
		}
	}
}

ResourceUID::ID ResourceUID::create_id_for_path(const String &p_path) {
	const ProjectSettings *settings = ProjectSettings::get_singleton();
	const String project_name = settings != nullptr
			? String(settings->get_setting_with_override("application/config/name"))
			: String();
	const uint64_t seed = project_name.hash_64() * p_path.to_lower().hash_64() * FileAccess::get_md5(p_path).hash_64();
	RandomPCG generator(seed);
	while (true) {
		const uint32_t low = generator.rand();
		const uint32_t high = generator.rand();
		const ID id = ID((uint64_t(high & 0x7FFFFFFF) << 32) | low);
		MutexGuard guard(mutex);
		if (!unique_ids.has(id)) {
			return id;
		}
	}
}

// The table.

bool ResourceUID::has_id(ID p_id) const {
	MutexGuard guard(mutex);
	return unique_ids.has(p_id);
}

void ResourceUID::add_id(ID p_id, const String &p_path) {
	MutexGuard guard(mutex);
	FAIL_COND(unique_ids.has(p_id));
	IdEntry entry;
	entry.cs = uid_path_bytes(p_path);
	unique_ids[p_id] = entry;
	if (use_reverse_table) {
		reverse_table[p_path] = p_id;
	}
	dirty = true;
	table_loaded = true;
}

void ResourceUID::set_id(ID p_id, const String &p_path) {
	MutexGuard guard(mutex);
	FAIL_COND(!unique_ids.has(p_id));
	IdEntry &entry = unique_ids[p_id];
	const NarrowString bytes = uid_path_bytes(p_path);
	if (bytes.length() == entry.cs.length() && memcmp(bytes.get_data(), entry.cs.get_data(), bytes.length()) == 0) {
		return;
	}
	entry.cs = bytes;
	entry.in_cache_file = false;
	if (use_reverse_table) {
		reverse_table[p_path] = p_id;
	}
	dirty = true;
}

String ResourceUID::get_id_path(ID p_id) const {
	FAIL_COND_V_MSG(p_id == INVALID_ID, String(), "Invalid UID.");
	MutexGuard guard(mutex);
	const IdEntry *entry = unique_ids.getptr(p_id);
	if (entry != nullptr) {
		return uid_path_of_bytes(entry->cs);
	}
	if (table_loaded) {
		REPORT_ERROR(vformat("Unrecognized UID: \"%s\".", id_to_text(p_id)));
	}
	return String();
}

void ResourceUID::remove_id(ID p_id) {
	MutexGuard guard(mutex);
	FAIL_COND(!unique_ids.has(p_id));
	if (use_reverse_table) {
		reverse_table.erase(uid_path_of_bytes(unique_ids[p_id].cs));
	}
	unique_ids.erase(p_id);
}

ResourceUID::ID ResourceUID::get_path_id(const String &p_path) const {
	MutexGuard guard(mutex);
	if (reverse_table.is_empty()) {
		return INVALID_ID;
	}
	const ID *id = reverse_table.getptr(p_path);
	return id != nullptr ? *id : INVALID_ID;
}

void ResourceUID::clear() {
	MutexGuard guard(mutex);
	entries_in_file = 0;
	if (use_reverse_table) {
		reverse_table.clear();
	}
	unique_ids.clear();
	dirty = false;
}

// The cache file.

String ResourceUID::get_cache_file() {
	return uid_project_data_path().path_join(CACHE_FILE_NAME);
}

Error ResourceUID::load_from_cache(bool p_reset) {
	Ref<FileAccess> f = FileAccess::open(get_cache_file(), FileAccess::READ);
	if (f.is_null()) {
		return ERR_CANT_OPEN;
	}
	MutexGuard guard(mutex);
	if (p_reset) {
		if (use_reverse_table) {
			reverse_table.clear();
		}
		unique_ids.clear();
	}
	const uint32_t entry_count = f->get_32();
	for (uint32_t i = 0; i < entry_count; i++) {
		// The count comes from the file: it ends where the file ends.
		const bool entry_cut_short = uid_bytes_left(f) < UID_CACHE_ENTRY_HEADER_SIZE;
		FAIL_COND_V(entry_cut_short, ERR_FILE_CORRUPT);
		const ID id = ID(f->get_64());
		const int64_t len = f->get_32();
		IdEntry c;
		// A length beyond the bytes left is a short read, without allocating what it claims.
		const uint64_t available = uid_bytes_left(f);
		int64_t rl = int64_t(available);
		if (uint64_t(len) <= available) {
			c.cs.resize(len + 1);
			FAIL_COND_V(c.cs.size() != len + 1, ERR_FILE_CORRUPT);
			c.cs.ptrw()[len] = 0;
			rl = int64_t(f->get_buffer(reinterpret_cast<uint8_t *>(c.cs.ptrw()), uint64_t(len)));
		} else {
			f->seek_end();
		}
		FAIL_COND_V(rl != len, ERR_FILE_CORRUPT);
		c.in_cache_file = true;
		if (use_reverse_table) {
			reverse_table[uid_path_of_bytes(c.cs)] = id;
		}
		unique_ids[id] = c;
	}
	entries_in_file = entry_count;
	dirty = false;
	table_loaded = true;
	return OK;
}

Error ResourceUID::save_to_cache() {
	const String cache_file = get_cache_file();
	if (!FileAccess::exists(cache_file)) {
		Ref<DirAccess> d = DirAccess::create(DirAccess::ACCESS_RESOURCES);
		if (d.is_valid()) {
			d->make_dir_recursive(cache_file.get_base_dir());
		}
	}
	Ref<FileAccess> f = FileAccess::open(cache_file, FileAccess::WRITE);
	if (f.is_null()) {
		return ERR_CANT_OPEN;
	}
	MutexGuard guard(mutex);
	entries_in_file = 0;
	Vector<uint8_t> image;
	uid_append_32(image, uint32_t(unique_ids.size()));
	for (KeyValue<ID, IdEntry> &entry : unique_ids) {
		const NarrowString bytes = uid_path_bytes(uid_path_of_bytes(entry.value.cs));
		uid_append_64(image, uint64_t(entry.key));
		uid_append_32(image, uint32_t(bytes.length()));
		for (int64_t i = 0; i < bytes.length(); i++) {
			image.push_back(uint8_t(bytes[i]));
		}
		entry.value.in_cache_file = true;
		entries_in_file++;
	}
	f->store_buffer(image.ptr(), uint64_t(image.size()));
	dirty = false;
	return OK;
}

Error ResourceUID::update_cache() {
	if (!dirty) {
		return OK;
	}
	if (entries_in_file == 0) {
		return save_to_cache();
	}
	MutexGuard guard(mutex);
	Ref<FileAccess> f;
	for (KeyValue<ID, IdEntry> &entry : unique_ids) {
		if (entry.value.in_cache_file) {
			continue;
		}
		if (f.is_null()) {
			f = FileAccess::open(get_cache_file(), FileAccess::READ_WRITE);
			if (f.is_null()) {
				return ERR_CANT_OPEN;
			}
			f->seek_end();
		}
		f->store_64(uint64_t(entry.key));
		f->store_32(uint32_t(entry.value.cs.length()));
		f->store_buffer(reinterpret_cast<const uint8_t *>(entry.value.cs.get_data()), uint64_t(entry.value.cs.length()));
		entry.value.in_cache_file = true;
		entries_in_file++;
	}
	if (f.is_valid()) {
		f->seek(0);
		f->store_32(entries_in_file);
	}
	dirty = false;
	return OK;
}

String ResourceUID::get_path_from_cache(Ref<FileAccess> &p_cache_file, const String &p_uid_string) {
	const ID id = text_to_id(p_uid_string);
	if (id == INVALID_ID) {
		return String();
	}
	const uint32_t entry_count = p_cache_file->get_32();
	for (uint32_t i = 0; i < entry_count; i++) {
		const bool entry_cut_short = uid_bytes_left(p_cache_file) < UID_CACHE_ENTRY_HEADER_SIZE;
		FAIL_COND_V(entry_cut_short, String());
		const ID entry_id = ID(p_cache_file->get_64());
		const int64_t len = p_cache_file->get_32();
		const uint64_t available = uid_bytes_left(p_cache_file);
		if (entry_id == id) {
			// A length beyond the bytes left is a short read, without allocating what it claims.
			NarrowString cs;
			int64_t rl = int64_t(available);
			if (uint64_t(len) <= available) {
				cs.resize(len + 1);
				FAIL_COND_V(cs.size() != len + 1, String());
				cs.ptrw()[len] = 0;
				rl = int64_t(p_cache_file->get_buffer(reinterpret_cast<uint8_t *>(cs.ptrw()), uint64_t(len)));
			}
			FAIL_COND_V(rl != len, String());
			return uid_path_of_bytes(cs);
		}
		// Skipping to the exact end is fine (that was the last entry); beyond it the file is cut.
		const bool skipped_past_end = uint64_t(len) > available;
		FAIL_COND_V(skipped_past_end, String());
		p_cache_file->seek(p_cache_file->get_position() + uint64_t(len));
	}
	return String();
}

// Paths and uid texts.

String ResourceUID::uid_to_path(const String &p_uid) {
	const ResourceUID *registry = get_singleton();
	FAIL_NULL_V(registry, String());
	return registry->get_id_path(text_to_id(p_uid));
}

String ResourceUID::path_to_uid(const String &p_path) {
	const ID id = ResourceLoader::get_resource_uid(p_path);
	return id != INVALID_ID ? id_to_text(id) : p_path;
}

String ResourceUID::ensure_path(const String &p_uid_or_path) {
	if (p_uid_or_path.begins_with("uid://")) {
		return uid_to_path(p_uid_or_path);
	}
	return p_uid_or_path;
}

// The script interface.

void ResourceUID::_bind_methods() {
	const StringName class_name = get_class_static();
	ClassDB::bind_method("id_to_text", &ResourceUID::_id_to_text_bind);
	ClassDB::bind_method("text_to_id", &ResourceUID::_text_to_id_bind);
	ClassDB::bind_method("create_id", &ResourceUID::create_id);
	ClassDB::bind_method("create_id_for_path", &ResourceUID::create_id_for_path);
	ClassDB::bind_method("has_id", &ResourceUID::has_id);
	ClassDB::bind_method("add_id", &ResourceUID::add_id);
	ClassDB::bind_method("set_id", &ResourceUID::set_id);
	ClassDB::bind_method("get_id_path", &ResourceUID::get_id_path);
	ClassDB::bind_method("remove_id", &ResourceUID::remove_id);
	ClassDB::bind_methodfi(METHOD_FLAGS_DEFAULT, create_static_method_bind(class_name, &ResourceUID::uid_to_path), false,
			"uid_to_path", nullptr, 0);
	ClassDB::bind_methodfi(METHOD_FLAGS_DEFAULT, create_static_method_bind(class_name, &ResourceUID::path_to_uid), false,
			"path_to_uid", nullptr, 0);
	ClassDB::bind_methodfi(METHOD_FLAGS_DEFAULT, create_static_method_bind(class_name, &ResourceUID::ensure_path), false,
			"ensure_path", nullptr, 0);
	ClassDB::bind_integer_constant(class_name, StringName(), "INVALID_ID", INVALID_ID);
}
