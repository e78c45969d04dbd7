#pragma once

#include "core/io/resource_format_saver.h"
#include "core/io/resource_uid.h"
#include "core/reporting/error_list.h"
#include "core/string/ustring.h"
#include "core/templates/list.h"

#include <cstdint>

class Resource;

// The process-wide entry for writing resources: a table of format savers, asked in order, the first
// that accepts both the resource and the path writes it. All members are static.
class ResourceSaver {
public:
	static constexpr int MAX_SAVERS = 64;

	// Passed unchanged to the format saver; save itself acts only on FLAG_CHANGE_PATH.
	enum SaverFlags {
		FLAG_NONE = 0,
		FLAG_RELATIVE_PATHS = 1,
		FLAG_BUNDLE_RESOURCES = 2,
		FLAG_CHANGE_PATH = 4,
		FLAG_OMIT_EDITOR_PROPERTIES = 8,
		FLAG_SAVE_BIG_ENDIAN = 16,
		FLAG_COMPRESS = 32,
		FLAG_REPLACE_SUBRESOURCE_PATHS = 64,
	};

	// Called after each successful save to a "res://" path.
	using AfterSaveCallback = void (*)(const Ref<Resource> &p_resource, const String &p_path);
	// Answers the unique id to write for a path, making one when asked to.
	using ResourceIdProvider = ResourceUID::ID (*)(const String &p_path, bool p_generate);

	// Writes the resource to the path, or to its own path when p_path is empty.
	static Error save(const Ref<Resource> &p_resource, const String &p_path = String(), uint32_t p_flags = FLAG_NONE);
	// Records the id in the resource file at the path, through the first saver that can.
	static Error set_uid(const String &p_path, ResourceUID::ID p_uid);
	// The extensions every registered saver writes the resource with, duplicates included.
	static void get_recognized_extensions(const Ref<Resource> &p_resource, List<String> *p_extensions);

	// The table. Index 0 is asked first.
	static void add_resource_format_saver(const Ref<ResourceFormatSaver> &p_format_saver, bool p_at_front = false);
	static void remove_resource_format_saver(const Ref<ResourceFormatSaver> &p_format_saver);
	// Registers a saver made from a script class extending ResourceFormatSaver.
	static bool add_custom_resource_format_saver(const String &p_script_path);
	static void register_script_savers();
	static void unregister_script_savers();
	// The registered saver whose script has the path; empty when none.
	static Ref<ResourceFormatSaver> find_saver_for_script(const String &p_script_path);

	static void set_after_save_callback(AfterSaveCallback p_callback);
	static void set_resource_id_provider(ResourceIdProvider p_provider);
	// The provider's id for the path, or ResourceUID::INVALID_ID without a provider.
	static ResourceUID::ID get_resource_id_for_path(const String &p_path, bool p_generate = false);
};
