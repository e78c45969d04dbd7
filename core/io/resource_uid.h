#pragma once

#include "core/crypto/crypto_core.h"
#include "core/object/object.h"
#include "core/os/mutex.h"
#include "core/string/narrow_string.h"
#include "core/string/ustring.h"
#include "core/templates/hash_map.h"

#include <cstdint>

class FileAccess;
template <class T>
class Ref;

// The process-wide registry of resource ids: stable 63-bit numbers that name a resource file however
// it is moved or renamed, written "uid://" and base-34 digits. It maps ids to paths (and paths back to
// ids once start-up turns the reverse table on), makes new ids, and keeps a copy of its table in
// `uid_cache.bin` in the project data folder. The cache file comes with the project and its packs,
// so reading it trusts nothing it claims.
class ResourceUID : public Object {
	OVCLASS(ResourceUID, Object);

public:
	typedef int64_t ID;
	static constexpr ID INVALID_ID = -1;

	// Where the cache file lives inside the project data folder.
	static constexpr const char *CACHE_FILE_NAME = "uid_cache.bin";

private:
	static inline ResourceUID *singleton = nullptr;

	struct IdEntry {
		NarrowString cs; // The path in UTF-8, then a zero byte.
		bool in_cache_file = false; // The cache file holds this entry in its current form.
	};

	mutable Mutex mutex;
	HashMap<ID, IdEntry> unique_ids;
	HashMap<String, ID> reverse_table;
	bool use_reverse_table = false;
	uint32_t entries_in_file = 0;
	bool dirty = false;
	bool table_loaded = false;
	CryptoCore::SecureRandom *rng = nullptr; // Made on the first create_id.

	String _id_to_text_bind(int64_t p_id) const { return id_to_text(p_id); }
	int64_t _text_to_id_bind(const String &p_text) const { return text_to_id(p_text); }

protected:
	static void _bind_methods();

public:
	static ResourceUID *get_singleton() { return singleton; }

	// "uid://<invalid>" for a negative id.
	static String id_to_text(ID p_id);
	// INVALID_ID for text that is not a "uid://" text; longer texts wrap.
	static ID text_to_id(const String &p_text);

	// A random id not in the table (not added); INVALID_ID when the generator fails.
	ID create_id();
	// An id from the project name, the path (case ignored) and the file's content (not added).
	ID create_id_for_path(const String &p_path);
	bool has_id(ID p_id) const;
	void add_id(ID p_id, const String &p_path);
	void set_id(ID p_id, const String &p_path);
	// Empty for an unknown id (reported once a table was loaded or added to).
	String get_id_path(ID p_id) const;
	void remove_id(ID p_id);
	// INVALID_ID when unknown or while the reverse table is off.
	ID get_path_id(const String &p_path) const;
	// Start-up turns it on before loading the cache file; nothing turns it off.
	void enable_reverse_table() { use_reverse_table = true; }

	// Reads the cache file into the table, emptying it first when `p_reset`.
	Error load_from_cache(bool p_reset);
	// Writes the whole table.
	Error save_to_cache();
	// Appends the entries the file lacks.
	Error update_cache();
	static String get_cache_file();
	// One entry of an open cache file, without touching the table; empty when absent.
	static String get_path_from_cache(Ref<FileAccess> &p_cache_file, const String &p_uid_string);
	void clear();

	static String uid_to_path(const String &p_uid);
	// The path's "uid://" text when the loader knows its id, else the path itself.
	static String path_to_uid(const String &p_path);
	// A "uid://" text resolved to its path; any other text unchanged.
	static String ensure_path(const String &p_uid_or_path);

	ResourceUID();
	~ResourceUID() override;
};
