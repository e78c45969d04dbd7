// The importer registry of the import remap loader: which importer takes a file, and what the
// registered importers say about import order, threading, settings and build dependencies.

#include "core/io/resource_format_importer.h"

#include "core/io/file_access.h"
#include "core/reporting/error_macros.h"
#include "core/templates/sort_array.h"

namespace {

// An importer takes a file name when the name ends in one of its extensions, whatever the case; no dot
// is needed before it, and an empty extension takes every name.
bool importer_registry_takes(const Ref<ResourceImporter> &p_importer, const String &p_file) {
	List<String> extensions;
	p_importer->get_recognized_extensions(&extensions);
	for (const List<String>::Element *e = extensions.front(); e != nullptr; e = e->next()) {
		const String &extension = e->get();
		if (p_file.right(extension.length()).nocasecmp_to(extension) == 0) {
			return true;
		}
	}
	return false;
}

struct ImporterRegistryNameOrder {
	bool operator()(const Ref<ResourceImporter> &p_a, const Ref<ResourceImporter> &p_b) const {
		return p_a->get_name() < p_b->get_name();
	}
};

} // namespace

void ResourceFormatImporter::add_importer(const Ref<ResourceImporter> &p_importer, bool p_first_priority) {
	FAIL_COND(p_importer.is_null());
	if (p_first_priority) {
		importers.insert(0, p_importer);
	} else {
		importers.push_back(p_importer);
	}
}

void ResourceFormatImporter::list_importers(List<Ref<ResourceImporter>> *r_importers) const {
	for (const Ref<ResourceImporter> &importer : importers) {
		r_importers->push_back(importer);
	}
}

Ref<ResourceImporter> ResourceFormatImporter::find_importer_by_name(const String &p_name) const {
	for (const Ref<ResourceImporter> &importer : importers) {
		if (importer->get_name() == p_name) {
			return importer;
		}
	}
	return Ref<ResourceImporter>();
}

Ref<ResourceImporter> ResourceFormatImporter::find_importer_for_file(const String &p_file) const {
	Ref<ResourceImporter> best;
	float best_priority = 0.0f;
	for (const Ref<ResourceImporter> &importer : importers) {
		if (importer_registry_takes(importer, p_file) && importer->get_priority() > best_priority) {
			best = importer;
			best_priority = importer->get_priority();
		}
	}
	return best;
}

void ResourceFormatImporter::list_importers_for_file(const String &p_file,
		List<Ref<ResourceImporter>> *r_importers) const {
	for (const Ref<ResourceImporter> &importer : importers) {
		if (importer_registry_takes(importer, p_file)) {
			r_importers->push_back(importer);
		}
	}
}

Error ResourceFormatImporter::get_order_threading_and_importer(const String &p_path, int &r_order,
		bool &r_can_threads, String &r_importer) const {
	r_order = 0;
	r_importer = String();
	r_can_threads = false;
	Ref<ResourceImporter> importer;
	if (FileAccess::exists(p_path + ".import")) {
		ImportRemap remap;
		if (_get_path_and_type(p_path, remap, false) == OK) {
			importer = find_importer_by_name(remap.importer);
		}
	} else {
		importer = find_importer_for_file(p_path);
	}
	if (importer.is_null()) {
		return ERR_INVALID_PARAMETER;
	}
	r_order = importer->get_import_order();
	r_importer = importer->get_name();
	r_can_threads = importer->supports_threaded_import();
	return OK;
}

bool ResourceFormatImporter::check_import_settings(const String &p_path) const {
	ImportRemap remap;
	bool valid = true;
	_get_path_and_type(p_path, remap, false, &valid);
	if (!valid) {
		return false;
	}
	const Dictionary metadata = remap.metadata;
	for (const Ref<ResourceImporter> &importer : importers) {
		if (importer->get_name() == remap.importer && !importer->accepts_import_settings(p_path, metadata)) {
			return false;
		}
	}
	return true;
}

String ResourceFormatImporter::compute_import_settings_hash() const {
	LocalVector<Ref<ResourceImporter>> sorted = importers;
	SortArray<Ref<ResourceImporter>, ImporterRegistryNameOrder> sorter;
	sorter.sort(sorted.ptr(), int64_t(sorted.size()));
	String text;
	for (const Ref<ResourceImporter> &importer : sorted) {
		text += ":" + importer->get_name() + ":" + importer->get_settings_string();
	}
	return text.md5_text();
}

void ResourceFormatImporter::get_build_dependencies(const String &p_path, HashSet<String> *r_dependencies) const {
	if (!exists(p_path)) {
		return;
	}
	List<Ref<ResourceImporter>> taking;
	list_importers_for_file(p_path, &taking);
	for (const List<Ref<ResourceImporter>>::Element *e = taking.front(); e != nullptr; e = e->next()) {
		e->get()->get_build_dependencies(p_path, r_dependencies);
	}
}
