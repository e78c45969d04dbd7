#pragma once

#include "core/io/resource_format_importer.h"
#include "core/object/class_db.h"
#include "core/templates/vector.h"

#include "file_access_test_support.h"
#include "tests/core/object/object_test_access.h"

#include <gtest/gtest.h>

#include <string>

// An importer whose every answer a test sets.
class ImporterStub : public ResourceImporter {
	OVCLASS(ImporterStub, ResourceImporter);

public:
	String name = "stub";
	Vector<String> extensions;
	String output_extension = "res";
	String resource_type = "Resource";
	float priority = 1.0f;
	int import_order = IMPORT_ORDER_DEFAULT;
	bool threaded = false;
	bool accepts = true;
	String settings;
	mutable Dictionary last_metadata;

	String get_name() const override { return name; }
	String get_display_name() const override { return name; }
	void get_recognized_extensions(List<String> *p_extensions) const override {
		for (int64_t i = 0; i < extensions.size(); i++) {
			p_extensions->push_back(extensions[i]);
		}
	}
	String get_output_extension() const override { return output_extension; }
	String get_resource_type() const override { return resource_type; }
	float get_priority() const override { return priority; }
	int get_import_order() const override { return import_order; }
	bool supports_threaded_import() const override { return threaded; }
	bool accepts_import_settings(const String &p_path, const Dictionary &p_metadata) const override {
		last_metadata = p_metadata;
		return accepts;
	}
	String get_settings_string() const override { return settings; }
};

inline Ref<ImporterStub> make_importer_stub(const char *p_name, std::initializer_list<const char *> p_extensions,
		float p_priority = 1.0f) {
	Ref<ImporterStub> importer;
	importer.instantiate();
	importer->name = p_name;
	for (const char *extension : p_extensions) {
		importer->extensions.push_back(extension);
	}
	importer->priority = p_priority;
	return importer;
}

// A fresh import remap loader (the process-wide one while it lives), a folder for source files and
// their remap files, and a platform layer whose feature tags the test sets.
class ImporterTestBase : public testing::Test {
protected:
	static void SetUpTestSuite() {
		ensure_object_model_ready();
		if (!ClassDB::is_class_exposed("ResourceFormatLoader")) {
			register_resource_loader_classes();
		}
		if (!ClassDB::is_class_exposed("ResourceImporter")) {
			register_resource_importer_classes();
		}
	}

	TestOS os;
	IoTempFolder folder;
	Ref<ResourceFormatImporter> importer;

	void SetUp() override { importer.instantiate(); }
	void TearDown() override { importer.unref(); }

	// The source path of a name in the folder, with its remap file holding p_remap.
	String source_with_remap(const char *p_name, const std::string &p_remap) {
		EXPECT_TRUE(write_native_file(folder.at(p_name) + ".import", p_remap));
		return folder.text_at(p_name);
	}
	ResourceFormatImporter::ImportRemap read_remap(const String &p_source, Error p_expected, bool p_loading = false) {
		ResourceFormatImporter::ImportRemap remap;
		EXPECT_EQ(importer->_get_path_and_type(p_source, remap, p_loading), p_expected);
		return remap;
	}
};
