#include "core/io/resource_importer.h"

#include "core/io/resource.h"
#include "core/io/resource_format_importer.h"
#include "core/io/resource_format_importer_saver.h"
#include "core/object/class_db.h"

OV_BIND_ENUM(ResourceImporter::ImportOrder)

void ResourceImporter::get_build_dependencies(const String &p_path, HashSet<String> *r_dependencies) {
	PackedStringArray dependencies;
	if (!_ov_call__get_build_dependencies(dependencies, p_path)) {
		return;
	}
	for (int64_t i = 0; i < dependencies.size(); i++) {
		r_dependencies->insert(dependencies[i]);
	}
}

void ResourceImporter::_bind_methods() {
	const StringName name = get_class_static();
	MethodInfo build_dependencies = OVVirtualSignature<PackedStringArray(String)>::describe("_get_build_dependencies");
	build_dependencies.flags |= METHOD_FLAG_CONST;
	ClassDB::add_virtual_method(name, build_dependencies);
	ClassDB::bind_integer_constant(name, "ImportOrder", "IMPORT_ORDER_DEFAULT", IMPORT_ORDER_DEFAULT);
	ClassDB::bind_integer_constant(name, "ImportOrder", "IMPORT_ORDER_SCENE", IMPORT_ORDER_SCENE);
}

void register_resource_importer_classes() {
	ClassDB::register_abstract_class<ResourceImporter>();
	// Not creatable by scripts: the instance core registration makes is the process-wide one.
	ClassDB::register_abstract_class<ResourceFormatImporter>();
	ClassDB::register_class<ResourceFormatImporterSaver>();
}
