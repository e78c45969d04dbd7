#include "core/io/resource_format_loader.h"

#include "core/io/file_access.h"
#include "core/io/resource.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/object/script_instance.h"

OV_BIND_ENUM(ResourceFormatLoader::CacheMode)

namespace {

// Append each element of p_values.
void format_loader_append(const PackedStringArray &p_values, List<String> *r_list) {
	for (int i = 0; i < p_values.size(); i++) {
		r_list->push_back(p_values[i]);
	}
}

} // namespace

Ref<Resource> ResourceFormatLoader::load(const String &p_path, const String &p_original_path, Error *r_error,
		bool p_use_sub_threads, std::atomic<float> *r_progress, CacheMode p_cache_mode) {
	(void)r_progress;
	Variant result;
	if (!_ov_call__load(result, p_path, p_original_path, p_use_sub_threads, int64_t(p_cache_mode))) {
		return Ref<Resource>();
	}
	if (result.get_type() == Variant::INT) {
		if (r_error != nullptr) {
			*r_error = Error(int64_t(result));
		}
		return Ref<Resource>();
	}
	if (r_error != nullptr) {
		*r_error = OK;
	}
	return Ref<Resource>(Object::cast_to<Resource>(result.get_live_object()));
}

bool ResourceFormatLoader::exists(const String &p_path) const {
	bool found = false;
	if (_ov_call__exists(found, p_path)) {
		return found;
	}
	return FileAccess::exists(p_path);
}

void ResourceFormatLoader::get_recognized_extensions(List<String> *p_extensions) const {
	PackedStringArray extensions;
	if (_ov_call__get_recognized_extensions(extensions)) {
		format_loader_append(extensions, p_extensions);
	}
}

void ResourceFormatLoader::get_recognized_extensions_for_type(const String &p_type,
		List<String> *p_extensions) const {
	if (p_type.is_empty() || handles_type(p_type)) {
		get_recognized_extensions(p_extensions);
	}
}

bool ResourceFormatLoader::recognize_path(const String &p_path, const String &p_for_type) const {
	bool recognized = false;
	if (_ov_call__recognize_path(recognized, p_path, StringName(p_for_type))) {
		return recognized;
	}
	List<String> extensions;
	if (p_for_type.is_empty()) {
		get_recognized_extensions(&extensions);
	} else {
		get_recognized_extensions_for_type(p_for_type, &extensions);
	}
	// The match is on the path's end, so a dotted extension ("tar.gz") matches the whole dotted ending.
	for (const List<String>::Element *e = extensions.front(); e != nullptr; e = e->next()) {
		const String &extension = e->get();
		const String suffix = extension.begins_with(".") ? extension : "." + extension;
		const String ending = p_path.length() > suffix.length() ? p_path.right(suffix.length()) : p_path;
		if (ending.nocasecmp_to(suffix) == 0) {
			return true;
		}
	}
	return false;
}

bool ResourceFormatLoader::handles_type(const String &p_type) const {
	bool handled = false;
	_ov_call__handles_type(handled, StringName(p_type));
	return handled;
}

void ResourceFormatLoader::get_classes_used(const String &p_path, HashSet<StringName> *r_classes) {
	PackedStringArray classes;
	if (_ov_call__get_classes_used(classes, p_path)) {
		for (int i = 0; i < classes.size(); i++) {
			r_classes->insert(StringName(classes[i]));
		}
		return;
	}
	const String type = get_resource_type(p_path);
	if (!type.is_empty()) {
		r_classes->insert(StringName(type));
	}
}

String ResourceFormatLoader::get_resource_type(const String &p_path) const {
	String type;
	_ov_call__get_resource_type(type, p_path);
	return type;
}

String ResourceFormatLoader::get_resource_script_class(const String &p_path) const {
	String script_class;
	_ov_call__get_resource_script_class(script_class, p_path);
	return script_class;
}

ResourceUID::ID ResourceFormatLoader::get_resource_uid(const String &p_path) const {
	if (supplies_own_uids()) {
		int64_t uid = ResourceUID::INVALID_ID;
		_ov_call__get_resource_uid(uid, p_path);
		return uid;
	}
	// Formats that cannot hold their own id keep it in a text file beside the resource.
	const Ref<FileAccess> sidecar = FileAccess::open(p_path + ".uid", FileAccess::READ);
	if (sidecar.is_null()) {
		return ResourceUID::INVALID_ID;
	}
	return ResourceUID::text_to_id(sidecar->get_line());
}

bool ResourceFormatLoader::supplies_own_uids() const {
	const StringName name = _ov_method__get_resource_uid().name;
	if (get_script_instance() != nullptr && get_script_instance()->has_method(name)) {
		return true;
	}
	if (get_extension_class() == nullptr) {
		return false;
	}
	if (_ov_slot__get_resource_uid == nullptr) {
		get_virtual_method_ptr(_ov_method__get_resource_uid().hash, &_ov_slot__get_resource_uid, name, false);
	}
	return _ov_slot__get_resource_uid != reinterpret_cast<void *>(~uintptr_t(0));
}

void ResourceFormatLoader::get_dependencies(const String &p_path, List<String> *p_dependencies, bool p_add_types) {
	PackedStringArray dependencies;
	if (_ov_call__get_dependencies(dependencies, p_path, p_add_types)) {
		format_loader_append(dependencies, p_dependencies);
	}
}

Error ResourceFormatLoader::rename_dependencies(const String &p_path, const HashMap<String, String> &p_map) {
	Dictionary renames;
	for (const KeyValue<String, String> &entry : p_map) {
		renames[entry.key] = entry.value;
	}
	Error error = OK;
	_ov_call__rename_dependencies(error, p_path, renames);
	return error;
}

bool ResourceFormatLoader::check_import_valid(const String &p_path) const {
	(void)p_path;
	return true;
}

bool ResourceFormatLoader::comes_from_import(const String &p_path) const {
	(void)p_path;
	return false;
}

int ResourceFormatLoader::get_path_import_order(const String &p_path) const {
	(void)p_path;
	return 0;
}

String ResourceFormatLoader::get_path_group_file(const String &p_path) const {
	(void)p_path;
	return String();
}

void ResourceFormatLoader::_bind_methods() {
	const StringName name = get_class_static();
	const auto add_virtual = [&name](MethodInfo p_info, bool p_required = false) {
		p_info.flags |= METHOD_FLAG_CONST;
		if (p_required) {
			p_info.flags |= METHOD_FLAG_VIRTUAL_REQUIRED;
		}
		ClassDB::add_virtual_method(name, p_info);
	};
	add_virtual(OVVirtualSignature<PackedStringArray()>::describe("_get_recognized_extensions"));
	add_virtual(OVVirtualSignature<bool(String, StringName)>::describe("_recognize_path"));
	add_virtual(OVVirtualSignature<bool(StringName)>::describe("_handles_type"));
	add_virtual(OVVirtualSignature<String(String)>::describe("_get_resource_type"));
	add_virtual(OVVirtualSignature<String(String)>::describe("_get_resource_script_class"));
	add_virtual(OVVirtualSignature<int64_t(String)>::describe("_get_resource_uid"));
	add_virtual(OVVirtualSignature<PackedStringArray(String, bool)>::describe("_get_dependencies"));
	add_virtual(OVVirtualSignature<PackedStringArray(String)>::describe("_get_classes_used"));
	add_virtual(OVVirtualSignature<Error(String, Dictionary)>::describe("_rename_dependencies"));
	add_virtual(OVVirtualSignature<bool(String)>::describe("_exists"));
	add_virtual(OVVirtualSignature<Variant(String, String, bool, int64_t)>::describe("_load"), true);

	const char *const cache_modes[] = { "CACHE_MODE_IGNORE", "CACHE_MODE_REUSE", "CACHE_MODE_REPLACE",
		"CACHE_MODE_IGNORE_DEEP", "CACHE_MODE_REPLACE_DEEP" };
	for (int i = 0; i < 5; i++) {
		ClassDB::bind_integer_constant(name, "CacheMode", cache_modes[i], i);
	}
}

void register_resource_loader_classes() {
	ClassDB::register_class<ResourceFormatLoader>();
}
