#pragma once

#include "core/os/mutex.h"
#include "core/os/rw_lock.h"
#include "core/string/ustring.h"
#include "core/templates/hash_map.h"
#include "core/templates/hash_set.h"
#include "core/templates/list.h"
#include "core/templates/local_vector.h"
#include "core/object/ref_counted.h"

#include <cstdint>

class DirAccess;
class FileAccess;
class PackSource;

// The MD5 of a normalised pack path, as two words.
struct PathKey {
	uint64_t a = 0;
	uint64_t b = 0;

	bool operator==(const PathKey &p_other) const { return a == p_other.a && b == p_other.b; }
	bool operator!=(const PathKey &p_other) const { return !(*this == p_other); }
	// The digest is already well mixed; its low half serves as the table hash.
	uint32_t hash() const { return uint32_t(a ^ (a >> 32)); }
};

// Where one registered file's bytes are.
struct PackedFileEntry {
	String pack; // The pack file, archive or folder the entry came from.
	uint64_t offset = 0; // Absolute position of the data in the pack file (zip entries 1, folder entries 0).
	uint64_t size = 0; // Plain length of the data (zip and folder entries 0).
	uint8_t md5[16] = {}; // As stored in the pack; nothing checks it.
	PackSource *source = nullptr; // Not owned.
	bool encrypted = false;
	bool bundle = false; // Sparse pack: the data is a separate file under "res://".
	bool delta = false; // A patch over the file's earlier data.
	String salt; // A sparse pack's name salt, or empty.
};

// One directory of the tree of mounted files.
struct PackedDirNode {
	PackedDirNode *parent = nullptr;
	String name; // Empty at the root.
	HashMap<String, PackedDirNode *> subdirs; // Insertion order; owned.
	HashSet<String> file_names;
};

// The one table of every file that mounted packs provide under "res://". Sources register entries
// while a pack mounts; read-only opens and pack directories look them up. Lookups share a lock;
// mounting, registering and removing take it alone, so packs may be mounted while other threads read.
class PackRegistry {
	static inline PackRegistry *singleton = nullptr;

	HashMap<PathKey, PackedFileEntry> entries;
	HashMap<PathKey, List<PackedFileEntry>> patches;
	LocalVector<PackSource *> sources; // Owned; asked in this order.
	PackedDirNode *root = nullptr;
	bool disabled = false;

	mutable RWLock lock;
	Mutex mount_mutex; // One mount at a time; sources read the pack without holding the table lock.

	static void delete_tree(PackedDirNode *p_node);
	static void collect_paths(const PackedDirNode *p_node, const String &p_prefix, HashSet<String> &r_paths);
	// The key of a lookup path: "uid://" resolved first.
	static PathKey lookup_key(const String &p_path);

public:
	static PackRegistry *get_singleton() { return singleton; }

	// The path as the tables know it: simplified, without a leading "res://".
	static String normalise_path(const String &p_path);
	static PathKey key_of(const String &p_normalised);
	// The normalised form of a lookup path, with a "uid://" path resolved first.
	static String normalise_lookup_path(const String &p_path);

	// The registry owns the source from now on; null is ignored.
	void register_source(PackSource *p_source);
	// ERR_FILE_UNRECOGNIZED when no source takes the pack.
	Error mount_pack(const String &p_path, bool p_replace_files = true, uint64_t p_offset = 0);

	void register_file(const String &p_pack, const String &p_path, uint64_t p_offset, uint64_t p_size,
			const uint8_t *p_md5, PackSource *p_source, bool p_replace_files, bool p_encrypted = false,
			bool p_bundle = false, bool p_delta = false, const String &p_salt = String());
	// A removal entry of a later pack: the file goes, its directories stay.
	void unregister_file(const String &p_path);

	bool contains_file(const String &p_path) const;
	// The entry's source makes the object, given the path as the caller wrote it; null on a miss.
	Ref<FileAccess> open_packed_file(const String &p_path) const;
	// A pack directory object changed into the path, or null.
	Ref<DirAccess> open_packed_directory(const String &p_path) const;
	bool contains_directory(const String &p_path) const;
	// A copy of the path's entry; false on a miss.
	bool get_entry(const String &p_path, PackedFileEntry &r_entry) const;

	// The delta patches registered since the path's latest full entry, in load order. A "uid://" path
	// is resolved first, so a file opened by its uid gets its patches too.
	bool has_patches(const String &p_path) const;
	List<PackedFileEntry> get_patches(const String &p_path) const;
	// The stored digest of the path's entry, or false.
	bool find_file_md5(const String &p_path, uint8_t r_md5[16]) const;
	// Every file of the tree, relative to "res://".
	HashSet<String> collect_file_paths() const;
	void clear_all();

	bool is_disabled() const { return disabled; }
	void set_disabled(bool p_disabled) { disabled = p_disabled; }

	// Pack directories walk the tree under this lock.
	void lock_tree_read() const { lock.lock_read(); }
	void unlock_tree_read() const { lock.unlock_read(); }
	const PackedDirNode *get_root() const { return root; }

	// The registry in use, when it exists and is not disabled.
	static PackRegistry *get_active() {
		return singleton != nullptr && !singleton->disabled ? singleton : nullptr;
	}

	PackRegistry();
	~PackRegistry();
	PackRegistry(const PackRegistry &) = delete;
	PackRegistry &operator=(const PackRegistry &) = delete;
};
