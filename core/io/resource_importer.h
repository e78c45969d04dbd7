#pragma once

#include "core/object/ov_virtual.h"
#include "core/object/ref_counted.h"
#include "core/reporting/error_list.h"
#include "core/string/ustring.h"
#include "core/string/string_name.h"
#include "core/templates/hash_map.h"
#include "core/templates/hash_set.h"
#include "core/templates/list.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"

// The base of the importers a host brings: each turns source assets of some file extensions into
// engine resources and describes what it makes. The import remap loader keeps the registry of them
// and asks them about import order, threaded import, import settings and build dependencies.
class ResourceImporter : public RefCounted {
	OVCLASS(ResourceImporter, RefCounted);

protected:
	static void _bind_methods();

	OVVIRTUAL(_get_build_dependencies, PackedStringArray(String))

public:
	enum ImportOrder {
		IMPORT_ORDER_DEFAULT = 0,
		IMPORT_ORDER_SCENE = 100,
	};

	// The name the "importer" key of import remap files names this importer by.
	virtual String get_name() const = 0;
	virtual String get_display_name() const = 0;
	// The source file extensions this importer takes.
	virtual void get_recognized_extensions(List<String> *p_extensions) const = 0;
	// The extension of the imported files it writes; empty for an importer that writes none.
	virtual String get_output_extension() const = 0;
	// The class name of the resources it produces.
	virtual String get_resource_type() const = 0;
	// Rank among importers that take the same extension; higher wins, 0 or less never does.
	virtual float get_priority() const { return 1.0f; }
	virtual int get_import_order() const { return IMPORT_ORDER_DEFAULT; }
	virtual int get_format_revision() const { return 0; }
	virtual bool has_extra_options() const { return false; }
	virtual void show_extra_options() {}
	virtual int get_preset_total() const { return 0; }
	virtual String get_preset_label(int p_preset) const { return String(); }
	virtual void upgrade_options(HashMap<StringName, Variant> &r_options) const {}
	virtual String get_group_file_option() const { return String(); }
	virtual bool supports_threaded_import() const { return false; }
	virtual void threaded_import_begin() {}
	virtual void threaded_import_end() {}
	virtual Error import_group(const String &p_group_file) { return ERR_UNAVAILABLE; }
	// Whether the importer accepts the import metadata stored for the path.
	virtual bool accepts_import_settings(const String &p_path, const Dictionary &p_metadata) const { return true; }
	// Text that goes into the hash of the import settings of all importers.
	virtual String get_settings_string() const { return String(); }
	// What the import of the path depends on, as a script that extends this class answers it.
	virtual void get_build_dependencies(const String &p_path, HashSet<String> *r_dependencies);
};

// Registers the importer base and the import remap loader and saver classes.
void register_resource_importer_classes();
