#include "core/io/pack_registry.h"

#include "core/io/dir_access_pack.h"
#include "core/io/file_access.h"
#include "core/io/pack_source.h"
#include "core/io/packed_source_pck.h"
#include "core/io/resource_uid.h"

#include <cstring>

namespace {

// The resource path a "uid://" text stands for; empty when the id is not known.
String pack_registry_path_of_uid(const String &p_uid) {
	const ResourceUID *uids = ResourceUID::get_singleton();
	if (uids == nullptr) {
		return String();
	}
	const ResourceUID::ID id = uids->text_to_id(p_uid);
	if (id == ResourceUID::INVALID_ID || !uids->has_id(id)) {
		return String();
	}
	return uids->get_id_path(id);
}

class ReadLocked {
	RWLock &lock;

public:
	explicit ReadLocked(RWLock &p_lock) :
			lock(p_lock) { lock.lock_read(); }
	~ReadLocked() { lock.unlock_read(); }
};

class WriteLocked {
	RWLock &lock;

public:
	explicit WriteLocked(RWLock &p_lock) :
			lock(p_lock) { lock.lock_write(); }
	~WriteLocked() { lock.unlock_write(); }
};

} // namespace

String PackRegistry::normalise_path(const String &p_path) {
	String path = p_path.simplify_path();
	if (path.begins_with("res://")) {
		path = path.substr(6);
	}
	return path;
}

PathKey PackRegistry::key_of(const String &p_normalised) {
	const Vector<uint8_t> digest = p_normalised.md5_buffer();
	PathKey key;
	if (digest.size() == 16) {
		memcpy(&key.a, digest.ptr(), 8);
		memcpy(&key.b, digest.ptr() + 8, 8);
	}
	return key;
}

String PackRegistry::normalise_lookup_path(const String &p_path) {
	return normalise_path(p_path.begins_with("uid://") ? pack_registry_path_of_uid(p_path) : p_path);
}

PathKey PackRegistry::lookup_key(const String &p_path) {
	return key_of(normalise_lookup_path(p_path));
}

void PackRegistry::register_source(PackSource *p_source) {
	if (p_source == nullptr) {
		return;
	}
	WriteLocked locked(lock);
	sources.push_back(p_source);
}

Error PackRegistry::mount_pack(const String &p_path, bool p_replace_files, uint64_t p_offset) {
	MutexGuard<Mutex> mounting(mount_mutex);
	LocalVector<PackSource *> asked;
	{
		ReadLocked locked(lock);
		asked = sources;
	}
	for (PackSource *source : asked) {
		if (source->try_open_pack(p_path, p_replace_files, p_offset)) {
			return OK;
		}
	}
	return ERR_FILE_UNRECOGNIZED;
}

void PackRegistry::register_file(const String &p_pack, const String &p_path, uint64_t p_offset, uint64_t p_size,
		const uint8_t *p_md5, PackSource *p_source, bool p_replace_files, bool p_encrypted, bool p_bundle,
		bool p_delta, const String &p_salt) {
	const String rel = normalise_path(p_path);
	const PathKey key = key_of(rel);

	PackedFileEntry record;
	record.pack = p_pack;
	record.offset = p_offset;
	record.size = p_size;
	if (p_md5 != nullptr) {
		memcpy(record.md5, p_md5, 16);
	}
	record.source = p_source;
	record.encrypted = p_encrypted;
	record.bundle = p_bundle;
	record.delta = p_delta;
	record.salt = p_salt;

	WriteLocked locked(lock);
	const bool exists = entries.has(key);
	if (p_delta) {
		patches[key].push_back(record);
	} else if (!exists || p_replace_files) {
		entries[key] = record;
		patches[key].clear();
	}
	if (exists) {
		return;
	}
	PackedDirNode *node = root;
	if (rel.contains("/")) {
		const Vector<String> parts = rel.get_base_dir().split("/", true);
		for (int64_t i = 0; i < parts.size(); i++) {
			PackedDirNode **child = node->subdirs.getptr(parts[i]);
			if (child != nullptr) {
				node = *child;
				continue;
			}
			PackedDirNode *made = memnew(PackedDirNode);
			made->name = parts[i];
			made->parent = node;
			node->subdirs.insert(parts[i], made);
			node = made;
		}
	}
	const String file = rel.get_file();
	if (!file.is_empty()) {
		node->file_names.insert(file);
	}
}

void PackRegistry::unregister_file(const String &p_path) {
	const String rel = normalise_path(p_path);
	const PathKey key = key_of(rel);
	WriteLocked locked(lock);
	if (!entries.has(key)) {
		return;
	}
	PackedDirNode *node = root;
	if (rel.contains("/")) {
		const Vector<String> parts = rel.get_base_dir().split("/", true);
		for (int64_t i = 0; i < parts.size(); i++) {
			PackedDirNode **child = node->subdirs.getptr(parts[i]);
			if (child == nullptr) {
				return;
			}
			node = *child;
		}
	}
	node->file_names.erase(rel.get_file());
	entries.erase(key);
}

bool PackRegistry::contains_file(const String &p_path) const {
	const PathKey key = lookup_key(p_path);
	ReadLocked locked(lock);
	return entries.has(key);
}

bool PackRegistry::get_entry(const String &p_path, PackedFileEntry &r_entry) const {
	const PathKey key = lookup_key(p_path);
	ReadLocked locked(lock);
	const PackedFileEntry *entry = entries.getptr(key);
	if (entry == nullptr) {
		return false;
	}
	r_entry = *entry;
	return true;
}

Ref<FileAccess> PackRegistry::open_packed_file(const String &p_path) const {
	// The source opens the pack file through FileAccess, which looks here again: no lock may be held.
	PackedFileEntry entry;
	if (!get_entry(p_path, entry) || entry.source == nullptr) {
		return Ref<FileAccess>();
	}
	return entry.source->get_file(p_path, entry);
}

Ref<DirAccess> PackRegistry::open_packed_directory(const String &p_path) const {
	Ref<DirAccessPack> dir;
	dir.instantiate();
	if (dir->change_dir(p_path) != OK) {
		return Ref<DirAccess>();
	}
	return dir;
}

bool PackRegistry::contains_directory(const String &p_path) const {
	return open_packed_directory(p_path).is_valid();
}

bool PackRegistry::has_patches(const String &p_path) const {
	const PathKey key = lookup_key(p_path);
	ReadLocked locked(lock);
	const List<PackedFileEntry> *list = patches.getptr(key);
	return list != nullptr && !list->is_empty();
}

List<PackedFileEntry> PackRegistry::get_patches(const String &p_path) const {
	const PathKey key = lookup_key(p_path);
	ReadLocked locked(lock);
	const List<PackedFileEntry> *list = patches.getptr(key);
	return list != nullptr ? *list : List<PackedFileEntry>();
}

bool PackRegistry::find_file_md5(const String &p_path, uint8_t r_md5[16]) const {
	const PathKey key = key_of(normalise_path(p_path));
	ReadLocked locked(lock);
	const PackedFileEntry *entry = entries.getptr(key);
	if (entry == nullptr) {
		return false;
	}
	memcpy(r_md5, entry->md5, 16);
	return true;
}

void PackRegistry::collect_paths(const PackedDirNode *p_node, const String &p_prefix, HashSet<String> &r_paths) {
	for (const String &name : p_node->file_names) {
		r_paths.insert(p_prefix.path_join(name));
	}
	for (const KeyValue<String, PackedDirNode *> &child : p_node->subdirs) {
		collect_paths(child.value, p_prefix.path_join(child.key), r_paths);
	}
}

HashSet<String> PackRegistry::collect_file_paths() const {
	HashSet<String> paths;
	ReadLocked locked(lock);
	collect_paths(root, String(), paths);
	return paths;
}

void PackRegistry::delete_tree(PackedDirNode *p_node) {
	for (const KeyValue<String, PackedDirNode *> &child : p_node->subdirs) {
		delete_tree(child.value);
	}
	memdelete(p_node);
}

void PackRegistry::clear_all() {
	WriteLocked locked(lock);
	entries.clear();
	patches.clear();
	delete_tree(root);
	root = memnew(PackedDirNode);
}

PackRegistry::PackRegistry() {
	singleton = this;
	root = memnew(PackedDirNode);
	register_source(memnew(PackedSourcePCK));
}

PackRegistry::~PackRegistry() {
	if (singleton == this) {
		singleton = nullptr;
	}
	for (PackSource *source : sources) {
		memdelete(source);
	}
	sources.clear();
	delete_tree(root);
	root = nullptr;
}
