#include "core/io/resource_loader.h"

#include "core/config/project_settings.h"
#include "core/io/file_access.h"
#include "core/io/resource.h"
#include "core/io/resource_cache.h"
#include "core/io/resource_format_importer.h"
#include "core/os/mutex.h"
#include "core/string/translation_server.h"
#include "core/string/vformat.h"
#include "core/templates/local_vector.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant_parser.h"

namespace {

// The locale variants of a resource, by its local path: entries of "path:locale".
HashMap<String, Vector<String>> &translation_remap_table() {
	static HashMap<String, Vector<String>> *table = new HashMap<String, Vector<String>>();
	return *table;
}

// The variant of the path that best matches the locale, or the path itself when none matches.
String translation_remap_pick(const String &p_path, const Vector<String> &p_entries, const String &p_locale) {
	const TranslationServer *server = TranslationServer::get_singleton();
	String picked = p_path;
	int best = 0;
	for (int64_t i = 0; i < p_entries.size(); i++) {
		const String &entry = p_entries[i];
		const int64_t split = entry.rfind(":");
		if (split == -1) {
			continue;
		}
		const String candidate = entry.substr(split + 1).strip_edges();
		const int score = server != nullptr ? server->compare_locales(p_locale, candidate) : 0;
		if (score > 0 && score >= best) {
			picked = entry.left(split);
			best = score;
			if (score == 10) {
				break;
			}
		}
	}
	return picked;
}

// The "path" a ".remap" file beside the path names; p_path itself when it names none.
String translation_remap_follow_remap_file(const String &p_path, const String &p_reported_path) {
	const Ref<FileAccess> file = FileAccess::open(p_path + ".remap", FileAccess::READ);
	if (file.is_null()) {
		return p_path;
	}
	VariantParser::StreamFile stream(file);
	int32_t line = 1;
	while (true) {
		VariantParser::ParsedTag tag;
		String assign;
		Variant value;
		String error_text;
		const Error error =
				VariantParser::read_tag_or_assignment(&stream, line, error_text, tag, assign, value);
		if (error == ERR_FILE_EOF) {
			return p_path;
		}
		if (error != OK) {
			// Reported for the remap as a whole, which is what callers know.
			report_error("_path_remap", __FILE__, __LINE__,
					vformat("Parse error: %s.remap:%d error: %s.", p_reported_path, line, error_text));
			return p_path;
		}
		if (assign == "path") {
			return String(value);
		}
		if (!assign.is_empty() || tag.name != "remap") {
			return p_path;
		}
	}
}

} // namespace

String ResourceLoader::_path_remap(const String &p_path, bool *r_translated) {
	String new_path = p_path;
	const HashMap<String, Vector<String>> &table = translation_remap_table();
	const Vector<String> *entries = table.getptr(p_path);
	if (entries != nullptr) {
		const TranslationServer *server = TranslationServer::get_singleton();
		const String locale = server != nullptr ? server->get_locale() : String();
		FAIL_COND_V_MSG(locale.length() < 2, p_path,
				vformat("Could not remap path '%s' for translation as configured locale '%s' is invalid.", p_path,
						locale));
		new_path = translation_remap_pick(p_path, *entries, locale);
		if (r_translated != nullptr) {
			*r_translated = true;
		}
		if (!FileAccess::exists(new_path + ".import") && !FileAccess::exists(new_path + ".remap") &&
				!FileAccess::exists(new_path)) {
			REPORT_WARNING(vformat("Translation remap '%s' does not exist. Falling back to '%s'.", new_path, p_path));
			new_path = p_path;
		}
	}
	new_path = ResourceUID::ensure_path(new_path);
	if (FileAccess::exists(new_path + ".remap")) {
		new_path = translation_remap_follow_remap_file(new_path, p_path);
	}
	return new_path;
}

String ResourceLoader::path_remap(const String &p_path) {
	return _path_remap(p_path);
}

void ResourceLoader::read_translation_remaps() {
	const char *const setting = "internationalization/locale/translation_remaps";
	const ProjectSettings *settings = ProjectSettings::get_singleton();
	if (settings == nullptr || !settings->has_setting(setting)) {
		return;
	}
	const Dictionary remaps = settings->get_setting_with_override(setting);
	HashMap<String, Vector<String>> &table = translation_remap_table();
	const Array keys = remaps.keys();
	for (int64_t i = 0; i < keys.size(); i++) {
		const Array entries = remaps[keys[i]];
		Vector<String> list;
		list.resize(entries.size());
		for (int64_t j = 0; j < entries.size(); j++) {
			list.write[j] = String(entries[j]);
		}
		table[String(keys[i])] = list;
	}
}

void ResourceLoader::reload_remapped_resources() {
	LocalVector<Ref<Resource>> remapped;
	{
		MutexGuard<Mutex> guard(ResourceCache::lock());
		for (SelfList<Resource> *node = translation_remapped_list().first(); node != nullptr; node = node->next()) {
			// A resource that is being destroyed gives an empty reference and is passed over.
			const Ref<Resource> resource(node->self());
			if (resource.is_valid()) {
				remapped.push_back(resource);
			}
		}
	}
	for (const Ref<Resource> &resource : remapped) {
		resource->reload_from_file();
	}
}

void ResourceLoader::drop_translation_remaps() {
	translation_remap_table().clear();
	MutexGuard<Mutex> guard(ResourceCache::lock());
	SelfList<Resource>::List &list = translation_remapped_list();
	while (list.first() != nullptr) {
		list.remove(list.first());
	}
}

String ResourceLoader::resolve_import_path(const String &p_path) {
	const ResourceFormatImporter *importer = ResourceFormatImporter::get_singleton();
	if (importer != nullptr && importer->recognize_path(p_path)) {
		return importer->get_internal_resource_path(p_path);
	}
	return p_path;
}

SelfList<Resource>::List &ResourceLoader::translation_remapped_list() {
	static SelfList<Resource>::List *list = new SelfList<Resource>::List();
	return *list;
}
