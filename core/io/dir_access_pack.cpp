#include "core/io/dir_access_pack.h"

#include "core/io/pack_registry.h"

namespace {

// Holds the registry's tree steady while a pack directory reads it.
class TreeReadLock {
	const PackRegistry *registry;

public:
	TreeReadLock() :
			registry(PackRegistry::get_singleton()) {
		if (registry != nullptr) {
			registry->lock_tree_read();
		}
	}
	~TreeReadLock() {
		if (registry != nullptr) {
			registry->unlock_tree_read();
		}
	}
	TreeReadLock(const TreeReadLock &) = delete;
	TreeReadLock &operator=(const TreeReadLock &) = delete;
};

} // namespace

DirAccessPack::DirAccessPack() {
	const PackRegistry *registry = PackRegistry::get_singleton();
	current = registry != nullptr ? registry->get_root() : nullptr;
}

Ref<DirAccess> DirAccessPack::create() {
	Ref<DirAccessPack> dir;
	dir.instantiate();
	return dir;
}

const PackedDirNode *DirAccessPack::find_dir(const String &p_dir) const {
	const PackRegistry *registry = PackRegistry::get_singleton();
	if (registry == nullptr || current == nullptr) {
		return nullptr;
	}
	String path = p_dir.replace("\\", "/");
	if (p_dir == "..") {
		return current->parent;
	}
	bool absolute = false;
	if (path.begins_with("res://")) {
		path = path.replace_first("res://", "");
		absolute = true;
	}
	path = path.simplify_path();
	if (path.is_empty()) {
		path = ".";
	}
	if (path.begins_with("/")) {
		path = path.replace_first("/", "");
		absolute = true;
	}
	const Vector<String> parts = path.split("/", true);
	const PackedDirNode *node = absolute ? registry->get_root() : current;
	for (int64_t i = 0; i < parts.size(); i++) {
		const String &part = parts[i];
		if (part == ".") {
			continue;
		}
		if (part == "..") {
			if (node->parent != nullptr) {
				node = node->parent;
			}
			continue;
		}
		PackedDirNode *const *child = node->subdirs.getptr(part);
		if (child == nullptr) {
			return nullptr;
		}
		node = *child;
	}
	return node;
}

Error DirAccessPack::list_dir_begin() {
	TreeReadLock locked;
	pending_dirs.clear();
	pending_files.clear();
	if (current == nullptr) {
		return OK;
	}
	for (const KeyValue<String, PackedDirNode *> &child : current->subdirs) {
		pending_dirs.push_back(child.key);
	}
	for (const String &name : current->file_names) {
		pending_files.push_back(name);
	}
	return OK;
}

String DirAccessPack::next_entry() {
	if (!pending_dirs.is_empty()) {
		last_was_dir = true;
		const String name = pending_dirs.front()->get();
		pending_dirs.erase(pending_dirs.front());
		return name;
	}
	if (!pending_files.is_empty()) {
		last_was_dir = false;
		const String name = pending_files.front()->get();
		pending_files.erase(pending_files.front());
		return name;
	}
	return String();
}

void DirAccessPack::list_dir_end() {
	pending_dirs.clear();
	pending_files.clear();
}

Error DirAccessPack::change_dir(String p_dir) {
	TreeReadLock locked;
	const PackedDirNode *node = find_dir(p_dir);
	if (node == nullptr) {
		return ERR_INVALID_PARAMETER;
	}
	current = node;
	return OK;
}

String DirAccessPack::get_current_dir(bool p_include_drive) const {
	TreeReadLock locked;
	String path;
	for (const PackedDirNode *node = current; node != nullptr && node->parent != nullptr; node = node->parent) {
		path = path.is_empty() ? node->name : node->name + "/" + path;
	}
	return "res://" + path;
}

bool DirAccessPack::file_exists(String p_file) {
	TreeReadLock locked;
	const PackedDirNode *node = find_dir(p_file.get_base_dir());
	return node != nullptr && node->file_names.has(p_file.get_file());
}

bool DirAccessPack::dir_exists(String p_dir) {
	TreeReadLock locked;
	return find_dir(p_dir) != nullptr;
}
