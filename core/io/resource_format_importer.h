#pragma once

#include "core/io/resource_format_loader.h"
#include "core/io/resource_importer.h"
#include "core/io/resource_uid.h"
#include "core/templates/local_vector.h"

// The format loader of import remaps. Beside each imported source asset the project keeps an import
// remap file (the source path with ".import" appended) in the configuration-file syntax, saying where
// the imported resource lies, its type, the importer that made it and its UID. This loader claims
// every path that has such a file and loads the imported resource in the source path's place; it
// answers the resource loader's other questions about the path from the same file, reading it anew
// each time. It also keeps the registry of importers, which starts empty and only add_importer fills.
class ResourceFormatImporter : public ResourceFormatLoader {
	OVCLASS(ResourceFormatImporter, ResourceFormatLoader);

public:
	// What one reading of an import remap file gives.
	struct ImportRemap {
		String path;
		String type;
		String importer;
		String group_file;
		Variant metadata;
		ResourceUID::ID uid = ResourceUID::INVALID_ID;
	};

private:
	static ResourceFormatImporter *singleton;

	// In registration order; added with first priority at the front. Read without a lock, so it must not
	// change while loads run.
	LocalVector<Ref<ResourceImporter>> importers;

public:
	static ResourceFormatImporter *get_singleton() { return singleton; }

	// Reads the remap data of the source path's import remap file into r_remap. With p_loading, a
	// path of a texture format that can be decompressed serves when no supported one is found.
	// r_valid, when given, gets the file's "valid" key (false when the file cannot be opened).
	Error _get_path_and_type(const String &p_path, ImportRemap &r_remap, bool p_loading,
			bool *r_valid = nullptr) const;

	// Loading.
	Ref<Resource> load(const String &p_path, const String &p_original_path = String(), Error *r_error = nullptr,
			bool p_use_sub_threads = false, std::atomic<float> *r_progress = nullptr,
			CacheMode p_cache_mode = CACHE_MODE_REUSE) override;
	// As load; with p_silence, an imported file that is missing gives a null result and no error.
	Ref<Resource> load_imported(const String &p_path, Error *r_error = nullptr, bool p_use_sub_threads = false,
			std::atomic<float> *r_progress = nullptr, CacheMode p_cache_mode = CACHE_MODE_REUSE, bool p_silence = false);

	// Questions about one path, answered from its import remap file.
	bool exists(const String &p_path) const override;
	void get_recognized_extensions(List<String> *p_extensions) const override;
	void get_recognized_extensions_for_type(const String &p_type, List<String> *p_extensions) const override;
	bool recognize_path(const String &p_path, const String &p_for_type = String()) const override;
	bool handles_type(const String &p_type) const override { return true; }
	void get_classes_used(const String &p_path, HashSet<StringName> *r_classes) override;
	String get_resource_type(const String &p_path) const override;
	String get_resource_script_class(const String &p_path) const override;
	ResourceUID::ID get_resource_uid(const String &p_path) const override;
	bool supplies_own_uids() const override { return true; }
	void get_dependencies(const String &p_path, List<String> *p_dependencies, bool p_add_types = false) override;
	bool check_import_valid(const String &p_path) const override;
	bool comes_from_import(const String &p_path) const override { return recognize_path(p_path); }
	int get_path_import_order(const String &p_path) const override;
	String get_path_group_file(const String &p_path) const override;
	Variant get_import_metadata(const String &p_path) const;

	// The file that really holds the imported resource; empty when the remap does not read.
	String get_internal_resource_path(const String &p_path) const;
	// Appends every imported path the remap data names, in file order, whatever their features.
	void get_internal_resource_path_list(const String &p_path, List<String> *r_paths) const;
	Error read_import_info(const String &p_path, StringName &r_type, ResourceUID::ID &r_uid,
			String &r_group_file) const;
	// The imported files' folder, the source's file name, "-" and the MD5 text of the source path.
	String get_imported_base_path(const String &p_path) const;

	// The importer registry.
	void add_importer(const Ref<ResourceImporter> &p_importer, bool p_first_priority = false);
	void list_importers(List<Ref<ResourceImporter>> *r_importers) const;
	Ref<ResourceImporter> find_importer_by_name(const String &p_name) const;
	// The importer of highest priority that takes the file name; the first of equal ones.
	Ref<ResourceImporter> find_importer_for_file(const String &p_file) const;
	void list_importers_for_file(const String &p_file, List<Ref<ResourceImporter>> *r_importers) const;
	// ERR_INVALID_PARAMETER, with the out-values reset, when no importer is found.
	Error get_order_threading_and_importer(const String &p_path, int &r_order, bool &r_can_threads,
			String &r_importer) const;
	// False when the remap is marked invalid or its importer refuses the stored import metadata.
	bool check_import_settings(const String &p_path) const;
	// The MD5 text of every importer's name and settings text, by name.
	String compute_import_settings_hash() const;
	void get_build_dependencies(const String &p_path, HashSet<String> *r_dependencies) const;

	ResourceFormatImporter();
	~ResourceFormatImporter() override;
};
