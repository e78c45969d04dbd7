#include "core/io/resource_format_saver.h"

#include "core/io/resource.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"

Error ResourceFormatSaver::save(const Ref<Resource> &p_resource, const String &p_path, uint32_t p_flags) {
	Error error = ERR_METHOD_NOT_FOUND;
	_ov_call__save(error, p_resource, p_path, p_flags);
	return error;
}

Error ResourceFormatSaver::set_uid(const String &p_path, int64_t p_uid) {
	Error error = ERR_FILE_UNRECOGNIZED;
	_ov_call__set_uid(error, p_path, p_uid);
	return error;
}

bool ResourceFormatSaver::recognize(const Ref<Resource> &p_resource) const {
	bool recognized = false;
	_ov_call__recognize(recognized, p_resource);
	return recognized;
}

void ResourceFormatSaver::get_recognized_extensions(const Ref<Resource> &p_resource,
		List<String> *p_extensions) const {
	PackedStringArray extensions;
	if (_ov_call__get_recognized_extensions(extensions, p_resource)) {
		for (int64_t i = 0; i < extensions.size(); i++) {
			p_extensions->push_back(extensions[i]);
		}
	}
}

bool ResourceFormatSaver::recognize_path(const Ref<Resource> &p_resource, const String &p_path) const {
	bool recognized = false;
	if (_ov_call__recognize_path(recognized, p_resource, p_path)) {
		return recognized;
	}
	// The extension is what follows the last dot of the file name; a dot in a folder name gives none.
	const int64_t dot = p_path.rfind(".");
	const int64_t slash = p_path.rfind("/");
	const int64_t backslash = p_path.rfind("\\");
	const int64_t separator = slash > backslash ? slash : backslash;
	const String extension = dot > separator ? p_path.substr(dot + 1) : String();
	List<String> extensions;
	get_recognized_extensions(p_resource, &extensions);
	for (const List<String>::Element *e = extensions.front(); e != nullptr; e = e->next()) {
		if (e->get().nocasecmp_to(extension) == 0) {
			return true;
		}
	}
	return false;
}

void ResourceFormatSaver::_bind_methods() {
	const StringName name = get_class_static();
	const auto add_virtual = [&name](MethodInfo p_info, bool p_const) {
		if (p_const) {
			p_info.flags |= METHOD_FLAG_CONST;
		}
		ClassDB::add_virtual_method(name, p_info);
	};
	add_virtual(OVVirtualSignature<Error(Ref<Resource>, String, uint32_t)>::describe("_save"), false);
	add_virtual(OVVirtualSignature<Error(String, int64_t)>::describe("_set_uid"), false);
	add_virtual(OVVirtualSignature<bool(Ref<Resource>)>::describe("_recognize"), true);
	add_virtual(OVVirtualSignature<PackedStringArray(Ref<Resource>)>::describe("_get_recognized_extensions"), true);
	add_virtual(OVVirtualSignature<bool(Ref<Resource>, String)>::describe("_recognize_path"), true);
}

void register_resource_saver_classes() {
	ClassDB::register_class<ResourceFormatSaver>();
}
