#pragma once

#include "core/object/ov_virtual.h"
#include "core/object/ref_counted.h"
#include "core/reporting/error_list.h"
#include "core/string/ustring.h"
#include "core/templates/list.h"
#include "core/variant/variant.h"

#include <cstdint>

class Resource;

// A writer of one resource file format. Every operation has a default, so a subclass overrides only
// what its format needs; a script or extension class extending this one overrides the operations
// through the methods of the same names with a leading underscore, asked before the default.
class ResourceFormatSaver : public RefCounted {
	OVCLASS(ResourceFormatSaver, RefCounted);

protected:
	static void _bind_methods();

	OVVIRTUAL(_save, Error(Ref<Resource>, String, uint32_t))
	OVVIRTUAL(_set_uid, Error(String, int64_t))
	OVVIRTUAL(_recognize, bool(Ref<Resource>))
	OVVIRTUAL(_get_recognized_extensions, PackedStringArray(Ref<Resource>))
	OVVIRTUAL(_recognize_path, bool(Ref<Resource>, String))

public:
	// Writes the resource to the path; ERR_METHOD_NOT_FOUND when the saver cannot write at all.
	virtual Error save(const Ref<Resource> &p_resource, const String &p_path, uint32_t p_flags = 0);
	// Records the unique id in the file at the path.
	virtual Error set_uid(const String &p_path, int64_t p_uid);
	// Whether this saver can write the resource at all.
	virtual bool recognize(const Ref<Resource> &p_resource) const;
	// Appends the file extensions this saver writes the resource with.
	virtual void get_recognized_extensions(const Ref<Resource> &p_resource, List<String> *p_extensions) const;
	// By default: whether the path's extension (after its last "." in the file name) is one of the
	// recognised extensions, ignoring case.
	virtual bool recognize_path(const Ref<Resource> &p_resource, const String &p_path) const;
};

// Registers the format saver class, so scripts and extensions can extend it.
void register_resource_saver_classes();
