#pragma once

#include "core/io/resource_uid.h"
#include "core/object/ov_virtual.h"
#include "core/object/ref_counted.h"
#include "core/reporting/error_list.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/templates/hash_map.h"
#include "core/templates/hash_set.h"
#include "core/templates/list.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"

#include <atomic>

class Resource;

// How a load uses the resource cache; format loaders receive it and apply it to what a file refers to.
struct ResourceLoaderConstants {
	enum CacheMode {
		CACHE_MODE_IGNORE,
		CACHE_MODE_REUSE,
		CACHE_MODE_REPLACE,
		CACHE_MODE_IGNORE_DEEP,
		CACHE_MODE_REPLACE_DEEP,
	};
};

// A reader of one resource file format. Every operation has a default, so a subclass overrides only
// what its format needs; a script or extension class extending this one overrides the operations
// through the methods of the same names with a leading underscore, asked before the default.
class ResourceFormatLoader : public RefCounted, public ResourceLoaderConstants {
	OVCLASS(ResourceFormatLoader, RefCounted);

protected:
	static void _bind_methods();

	OVVIRTUAL(_get_recognized_extensions, PackedStringArray())
	OVVIRTUAL(_recognize_path, bool(String, StringName))
	OVVIRTUAL(_handles_type, bool(StringName))
	OVVIRTUAL(_get_resource_type, String(String))
	OVVIRTUAL(_get_resource_script_class, String(String))
	OVVIRTUAL(_get_resource_uid, int64_t(String))
	OVVIRTUAL(_get_dependencies, PackedStringArray(String, bool))
	OVVIRTUAL(_get_classes_used, PackedStringArray(String))
	OVVIRTUAL(_rename_dependencies, Error(String, Dictionary))
	OVVIRTUAL(_exists, bool(String))
	OVVIRTUAL_REQUIRED(_load, Variant(String, String, bool, int64_t))

public:
	// p_original_path is the path as the caller gave it, before remapping; r_error is left alone when
	// nothing answers for the format.
	virtual Ref<Resource> load(const String &p_path, const String &p_original_path = String(),
			Error *r_error = nullptr, bool p_use_sub_threads = false, std::atomic<float> *r_progress = nullptr,
			CacheMode p_cache_mode = CACHE_MODE_REUSE);
	virtual bool exists(const String &p_path) const;
	virtual void get_recognized_extensions(List<String> *p_extensions) const;
	virtual void get_recognized_extensions_for_type(const String &p_type, List<String> *p_extensions) const;
	virtual bool recognize_path(const String &p_path, const String &p_for_type = String()) const;
	virtual bool handles_type(const String &p_type) const;
	virtual void get_classes_used(const String &p_path, HashSet<StringName> *r_classes);
	virtual String get_resource_type(const String &p_path) const;
	virtual String get_resource_script_class(const String &p_path) const;
	virtual ResourceUID::ID get_resource_uid(const String &p_path) const;
	virtual bool supplies_own_uids() const;
	virtual void get_dependencies(const String &p_path, List<String> *p_dependencies, bool p_add_types = false);
	virtual Error rename_dependencies(const String &p_path, const HashMap<String, String> &p_map);
	virtual bool check_import_valid(const String &p_path) const;
	virtual bool comes_from_import(const String &p_path) const;
	virtual int get_path_import_order(const String &p_path) const;
	virtual String get_path_group_file(const String &p_path) const;
};

// Registers the format loader class, so scripts and extensions can extend it.
void register_resource_loader_classes();
