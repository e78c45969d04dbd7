#pragma once

#include "core/object/ov_virtual.h"
#include "core/object/ref_counted.h"
#include "core/string/ustring.h"
#include "core/templates/hash_map.h"
#include "core/templates/self_list.h"
#include "core/templates/rid.h"
#include "core/variant/deep_duplicate_mode.h"

class Node;
class Resource;

// Hashes a resource reference by the object it holds, for tables keyed by source resources.
struct ResourceRefHasher {
	static uint32_t hash(const Ref<Resource> &p_ref);
};

// The base class of every data object the engine loads, saves, shares and duplicates (images,
// meshes, scenes, scripts, ...). A resource carries the path the resource cache knows it by, a name,
// an id unique within the file that stores it, a flag asking scene instantiation for a copy of its
// own, and a "changed" notice its owners listen to. Duplication copies its stored properties, with
// one table per thread so that a sub-resource met twice (or through a cycle) is copied once.
class Resource : public RefCounted {
	OVCLASS(Resource, RefCounted);

public:
	typedef ::DeepDuplicateMode DeepDuplicateMode;
	static constexpr DeepDuplicateMode DEEP_DUPLICATE_NONE = ::DEEP_DUPLICATE_NONE;
	static constexpr DeepDuplicateMode DEEP_DUPLICATE_INTERNAL = ::DEEP_DUPLICATE_INTERNAL;
	static constexpr DeepDuplicateMode DEEP_DUPLICATE_ALL = ::DEEP_DUPLICATE_ALL;
	static constexpr DeepDuplicateMode RESOURCE_DEEP_DUPLICATE_MAX = ::RESOURCE_DEEP_DUPLICATE_MAX;

	// Source resource to its copy, for the length of one duplication pass.
	typedef HashMap<Ref<Resource>, Ref<Resource>, ResourceRefHasher> DuplicationTable;

	// What one `_duplicate` call is asked to do.
	struct DuplicationRequest {
		bool deep = false; // Containers rebuilt, sub-resources considered by mode.
		DeepDuplicateMode subres_mode = RESOURCE_DEEP_DUPLICATE_MAX; // No mode for local-to-scene copies.
		Node *local_scene = nullptr; // Set only for local-to-scene duplication.
	};

	enum ChangeNoticeState : int32_t {
		CHANGE_NOTICE_OPEN,
		CHANGE_NOTICE_HELD,
		CHANGE_NOTICE_HELD_PENDING, // Held, and something changed meanwhile.
	};

private:
	friend class ResourceCache;

	String name;
	String path_cache;
	String scene_unique_id;
	ChangeNoticeState change_notice_state = CHANGE_NOTICE_OPEN;
	bool local_to_scene = false;
	Node *local_scene = nullptr;
	SelfList<Resource> remapped_list;

	// Holds a pass's table on this thread for as long as it lives, when no pass is running yet.
	class DuplicationPass;

	// Runs `_duplicate` with the thread's table out of sight, so that accessor code starting a
	// duplication opens a pass of its own.
	static Ref<Resource> _instantiate_copy(const Resource *p_source);
	Variant _duplicate_value(const Variant &p_value, const DuplicationRequest &p_params, uint32_t p_usage,
			int p_depth) const;
	Ref<Resource> _duplicate_subresource(const Ref<Resource> &p_source, const DuplicationRequest &p_params) const;
	static void _collect_resources(const Variant &p_value, HashMap<Resource *, Ref<Resource>> &r_found, int p_depth);

	void _set_path_bind(const String &p_path) { set_path(p_path); }
	Ref<Resource> _duplicate_bind(bool p_deep) const { return duplicate(p_deep); }
	Ref<Resource> _duplicate_deep_bind(DeepDuplicateMode p_mode) const { return duplicate_deep(p_mode); }
	Error _copy_from_bind(const Ref<Resource> &p_resource) { return copy_from(p_resource); }
	Object *_get_local_scene_bind() const;
	void _set_id_for_path_bind(const String &p_path, const String &p_id) {
		(void)p_path;
		(void)p_id;
	}
	String _get_id_for_path_bind(const String &p_path) const {
		(void)p_path;
		return String();
	}

protected:
	static void _bind_methods();
	// Records "res" as the base file extension of Resource when any resource class is registered.
	static void register_custom_data() { register_res_extension(); }
	static void register_res_extension();

	// For bulk updates: "changed" is held back and sent once at unblocking if anything changed.
	void block_emit_changed();
	void unblock_emit_changed();

	OVVIRTUAL(_setup_local_to_scene, void())
	OVVIRTUAL(_get_rid, RID())
	OVVIRTUAL(_set_path_cache, void(String))
	OVVIRTUAL(_reset_state, void())

public:
	// The base file extension of the class.
	virtual String get_base_extension() const { return "res"; }
	// Called after set_path has changed the path.
	virtual void _resource_path_changed() {}
	// Called by configure_for_local_scene before the scene is recorded.
	virtual void reset_local_to_scene() {}
	// Makes the copy; needs a duplication pass. Classes with state outside their stored properties
	// override it and call this first.
	virtual Ref<Resource> _duplicate(const DuplicationRequest &p_params) const;
	virtual bool editor_can_reload_from_file() { return true; }
	// Back to the freshly constructed state, before a copy.
	virtual void reset_state();
	// Copies the stored properties of another resource of the same class.
	virtual Error copy_from(const Ref<Resource> &p_resource);
	// Reads the resource's file again and copies its state into this object.
	virtual void reload_from_file();
	// Assigns the path and the cache entry under it; with take-over another resource's entry is taken.
	virtual void set_path(const String &p_path, bool p_take_over = false);
	// The path alone, without touching the cache.
	virtual void set_path_cache(const String &p_path);
	virtual void setup_local_to_scene();
	// The server handle the resource stands for, if any.
	virtual RID get_rid() const;

	String _to_string() override;

	void take_over_path(const String &p_path) { set_path(p_path, true); }
	String get_path() const { return path_cache; }
	// Empty paths, sub-resource paths ("::") and "local://" paths: stored inside another file.
	bool is_built_in() const;

	void set_name(const String &p_name);
	String get_name() const { return name; }

	// Five characters from a–y and 0–8, from the calling thread's generator.
	static String generate_scene_unique_id();
	// Seeds the calling thread's generator; 0 leaves it counted as unseeded.
	static void seed_scene_unique_id(uint32_t p_seed);
	void set_scene_unique_id(const String &p_id);
	String get_scene_unique_id() const { return scene_unique_id; }

	void emit_changed();
	// Unless already connected without CONNECT_REFERENCE_COUNTED.
	void connect_changed(const Callable &p_callable, uint32_t p_flags = 0);
	void disconnect_changed(const Callable &p_callable);

	Ref<Resource> duplicate(bool p_deep = false) const;
	// Null with an index report for a mode of RESOURCE_DEEP_DUPLICATE_MAX or more.
	Ref<Resource> duplicate_deep(DeepDuplicateMode p_deep_subresources_mode = DEEP_DUPLICATE_INTERNAL) const;
	// The per-value rule of `_duplicate`; needs a duplication pass.
	Variant duplicate_value(const Variant &p_value, const DuplicationRequest &p_params, uint32_t p_usage) const;
	// For containers and values that meet a resource while duplicating.
	Ref<Resource> duplicate_from_variant(bool p_deep, DeepDuplicateMode p_mode, int p_recursion_count) const;
	// Ends a pass that duplicate_from_variant opened; the outermost container duplication calls it.
	static void teardown_duplicate_from_variant();
	Ref<Resource> duplicate_for_local_scene(Node *p_scene, DuplicationTable &p_table) const;
	void configure_for_local_scene(Node *p_scene, DuplicationTable &p_table);

	void set_local_to_scene(bool p_enable) { local_to_scene = p_enable; }
	bool is_local_to_scene() const { return local_to_scene; }
	Node *get_local_scene() const { return local_scene; }

	// Adds to or removes from the loader's list of translation-remapped resources.
	void set_as_translation_remapped(bool p_remapped);
	// The runtime has no configuration-warning display; resources still call this when a setting changes.
	void update_configuration_warning() {}

	Resource();
	~Resource() override;
};

template <>
struct OVAncestry<Resource> {
	static constexpr uint32_t bit = Object::ANCESTRY_RESOURCE;
};
