#include "core/io/resource_format_importer.h"

#include "core/config/project_settings.h"
#include "core/io/file_access.h"
#include "core/io/image.h"
#include "core/io/resource.h"
#include "core/io/resource_loader.h"
#include "core/object/class_db.h"
#include "core/os/os.h"
#include "core/reporting/error_macros.h"
#include "core/string/print_string.h"
#include "core/string/vformat.h"
#include "core/variant/variant_parser.h"

ResourceFormatImporter *ResourceFormatImporter::singleton = nullptr;

namespace {

bool format_importer_has_feature(const String &p_feature) {
	OS *os = OS::get_singleton();
	return os != nullptr && os->has_feature(p_feature);
}

// Reads one item of remap data; objects stay off, the remap file being the project's text data.
Error format_importer_read_item(VariantParser::Stream *p_stream, int32_t &r_line, String &r_error_text,
		VariantParser::ParsedTag &r_tag, String &r_key, Variant &r_value) {
	return VariantParser::read_tag_or_assignment(p_stream, r_line, r_error_text, r_tag, r_key, r_value, nullptr,
			true, false);
}

} // namespace

ResourceFormatImporter::ResourceFormatImporter() {
	singleton = this;
}

ResourceFormatImporter::~ResourceFormatImporter() {
	if (singleton == this) {
		singleton = nullptr;
	}
}

Error ResourceFormatImporter::_get_path_and_type(const String &p_path, ImportRemap &r_remap, bool p_loading,
		bool *r_valid) const {
	Error err = OK;
	const Ref<FileAccess> file = FileAccess::open(p_path + ".import", FileAccess::READ, &err);
	if (file.is_null()) {
		if (r_valid != nullptr) {
			*r_valid = false;
		}
		return err;
	}
	if (r_valid != nullptr) {
		*r_valid = true;
	}
	VariantParser::StreamFile stream(file);
	int32_t line = 0;
	bool path_taken = false;
	String fallback_path;
	bool foreign_header = false;
	while (true) {
		VariantParser::ParsedTag tag;
		String key;
		Variant value;
		String error_text;
		err = format_importer_read_item(&stream, line, error_text, tag, key, value);
		if (err == ERR_FILE_EOF) {
			break;
		}
		if (err != OK) {
			REPORT_ERROR(vformat("ResourceFormatImporter::load - %s.import:%d error: %s.", p_path, line, error_text));
			return err;
		}
		if (key.is_empty()) {
			if (tag.name == "remap") {
				continue;
			}
			foreign_header = true;
			break;
		}
		if (!path_taken && key.begins_with("path.") && r_remap.path.is_empty()) {
			const String feature = key.get_slicec('.', 1);
			if (format_importer_has_feature(feature)) {
				r_remap.path = value;
				path_taken = true;
			} else if (p_loading && fallback_path.is_empty() && Image::can_decompress(feature)) {
				fallback_path = value;
			}
		} else if (!path_taken && key == "path") {
			r_remap.path = value;
			path_taken = true;
		} else if (key == "type") {
			r_remap.type = ClassDB::get_compatibility_remapped_class(StringName(String(value)));
		} else if (key == "importer") {
			r_remap.importer = value;
		} else if (key == "uid") {
			r_remap.uid = ResourceUID::text_to_id(value);
		} else if (key == "group_file") {
			r_remap.group_file = value;
		} else if (key == "metadata") {
			r_remap.metadata = value;
		} else if (key == "valid") {
			if (r_valid != nullptr) {
				*r_valid = value;
			}
		}
	}

	if (p_loading && !path_taken && !fallback_path.is_empty()) {
		print_verbose_text(vformat("No natively supported texture format found for %s, using decompressable format %s.",
				p_path, fallback_path));
		r_remap.path = fallback_path;
		return OK;
	}
	if (!foreign_header) {
		return OK;
	}
	// The remap data ended at another section: it must name what it imports.
	if (r_remap.type.is_empty()) {
		return ERR_FILE_CORRUPT;
	}
	if (!r_remap.path.is_empty()) {
		return OK;
	}
	if (r_remap.importer.is_empty()) {
		return ERR_FILE_CORRUPT;
	}
	const Ref<ResourceImporter> importer = find_importer_by_name(r_remap.importer);
	if (importer.is_null() || !importer->get_output_extension().is_empty()) {
		// An importer that writes files needs a path to them.
		return ERR_FILE_CORRUPT;
	}
	return OK;
}

// Loading.

Ref<Resource> ResourceFormatImporter::load(const String &p_path, const String &p_original_path, Error *r_error,
		bool p_use_sub_threads, std::atomic<float> *r_progress, CacheMode p_cache_mode) {
	return load_imported(p_path, r_error, p_use_sub_threads, r_progress, p_cache_mode, false);
}

Ref<Resource> ResourceFormatImporter::load_imported(const String &p_path, Error *r_error, bool p_use_sub_threads,
		std::atomic<float> *r_progress, CacheMode p_cache_mode, bool p_silence) {
	ImportRemap remap;
	Error err = _get_path_and_type(p_path, remap, true);
	// A remap that names its own source would load itself through this loader without end.
	if (err == OK && remap.path.simplify_path() == p_path.simplify_path()) {
		err = ERR_FILE_CORRUPT;
	}
	if (err != OK) {
		if (r_error != nullptr) {
			*r_error = err;
		}
		return Ref<Resource>();
	}
	if (p_silence && !remap.path.is_empty() && !FileAccess::exists(remap.path)) {
		return Ref<Resource>();
	}
	return ResourceLoader::_load(remap.path, p_path, remap.type, p_cache_mode, r_error, p_use_sub_threads,
			r_progress);
}

// Questions about one path.

bool ResourceFormatImporter::exists(const String &p_path) const {
	return FileAccess::exists(p_path + ".import");
}

void ResourceFormatImporter::get_recognized_extensions(List<String> *p_extensions) const {
	get_recognized_extensions_for_type(String(), p_extensions);
}

void ResourceFormatImporter::get_recognized_extensions_for_type(const String &p_type,
		List<String> *p_extensions) const {
	HashSet<String> found;
	for (const Ref<ResourceImporter> &importer : importers) {
		if (!p_type.is_empty()) {
			const String resource_type = importer->get_resource_type();
			if (resource_type.is_empty() ||
					(resource_type != p_type && !ClassDB::is_parent_class(resource_type, p_type))) {
				continue;
			}
		}
		List<String> extensions;
		importer->get_recognized_extensions(&extensions);
		for (const List<String>::Element *e = extensions.front(); e != nullptr; e = e->next()) {
			const String &extension = e->get();
			if (!found.has(extension)) {
				p_extensions->push_back(extension);
				found.insert(extension);
			}
		}
	}
}

bool ResourceFormatImporter::recognize_path(const String &p_path, const String &p_for_type) const {
	return FileAccess::exists(p_path + ".import");
}

void ResourceFormatImporter::get_classes_used(const String &p_path, HashSet<StringName> *r_classes) {
	ImportRemap remap;
	if (_get_path_and_type(p_path, remap, false) == OK) {
		ResourceLoader::get_classes_used(remap.path, r_classes);
	}
}

String ResourceFormatImporter::get_resource_type(const String &p_path) const {
	ImportRemap remap;
	return _get_path_and_type(p_path, remap, false) == OK ? remap.type : String();
}

String ResourceFormatImporter::get_resource_script_class(const String &p_path) const {
	ImportRemap remap;
	if (_get_path_and_type(p_path, remap, false) != OK) {
		return String();
	}
	return ResourceLoader::get_resource_script_class(remap.path);
}

ResourceUID::ID ResourceFormatImporter::get_resource_uid(const String &p_path) const {
	ImportRemap remap;
	return _get_path_and_type(p_path, remap, false) == OK ? remap.uid : ResourceUID::INVALID_ID;
}

void ResourceFormatImporter::get_dependencies(const String &p_path, List<String> *p_dependencies, bool p_add_types) {
	ImportRemap remap;
	if (_get_path_and_type(p_path, remap, false) == OK) {
		ResourceLoader::get_dependencies(remap.path, p_dependencies, p_add_types);
	}
}

bool ResourceFormatImporter::check_import_valid(const String &p_path) const {
	ImportRemap remap;
	bool valid = true;
	_get_path_and_type(p_path, remap, false, &valid);
	return valid;
}

int ResourceFormatImporter::get_path_import_order(const String &p_path) const {
	Ref<ResourceImporter> importer;
	if (FileAccess::exists(p_path + ".import")) {
		ImportRemap remap;
		if (_get_path_and_type(p_path, remap, false) == OK) {
			importer = find_importer_by_name(remap.importer);
		}
	} else {
		importer = find_importer_for_file(p_path);
	}
	return importer.is_valid() ? importer->get_import_order() : 0;
}

String ResourceFormatImporter::get_path_group_file(const String &p_path) const {
	ImportRemap remap;
	bool valid = true;
	_get_path_and_type(p_path, remap, false, &valid);
	return valid ? remap.group_file : String();
}

Variant ResourceFormatImporter::get_import_metadata(const String &p_path) const {
	ImportRemap remap;
	return _get_path_and_type(p_path, remap, false) == OK ? remap.metadata : Variant();
}

String ResourceFormatImporter::get_internal_resource_path(const String &p_path) const {
	ImportRemap remap;
	return _get_path_and_type(p_path, remap, false) == OK ? remap.path : String();
}

void ResourceFormatImporter::get_internal_resource_path_list(const String &p_path, List<String> *r_paths) const {
	const Ref<FileAccess> file = FileAccess::open(p_path + ".import", FileAccess::READ);
	if (file.is_null()) {
		return;
	}
	VariantParser::StreamFile stream(file);
	int32_t line = 0;
	while (true) {
		VariantParser::ParsedTag tag;
		String key;
		Variant value;
		String error_text;
		const Error err = format_importer_read_item(&stream, line, error_text, tag, key, value);
		if (err == ERR_FILE_EOF) {
			return;
		}
		if (err != OK) {
			REPORT_ERROR(vformat("ResourceFormatImporter::get_internal_resource_path_list - %s.import:%d error: %s.",
					p_path, line, error_text));
			return;
		}
		if (key.is_empty()) {
			if (tag.name != "remap") {
				return;
			}
		} else if (key == "path" || key.begins_with("path.")) {
			r_paths->push_back(value);
		}
	}
}

Error ResourceFormatImporter::read_import_info(const String &p_path, StringName &r_type, ResourceUID::ID &r_uid,
		String &r_group_file) const {
	ImportRemap remap;
	const Error err = _get_path_and_type(p_path, remap, false);
	if (err != OK) {
		r_type = StringName();
		r_uid = ResourceUID::INVALID_ID;
		r_group_file = String();
		return err;
	}
	r_type = remap.type;
	r_uid = remap.uid;
	r_group_file = remap.group_file;
	return OK;
}

String ResourceFormatImporter::get_imported_base_path(const String &p_path) const {
	const ProjectSettings *settings = ProjectSettings::get_singleton();
	FAIL_NULL_V(settings, String());
	return settings->get_imported_files_path().path_join(p_path.get_file() + "-" + p_path.md5_text());
}
