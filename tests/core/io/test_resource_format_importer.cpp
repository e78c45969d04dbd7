#include "core/config/project_settings.h"
#include "core/io/image.h"
#include "core/io/resource.h"
#include "core/io/resource_format_importer.h"
#include "core/io/resource_loader.h"
#include "core/io/resource_uid.h"
#include "core/string/print_string.h"

#include "importer_test_support.h"
#include "resource_table_loader.h"
#include "tests/core/config/project_settings_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The lines printed while it lives.
class ImportRemapPrintLines {
	PrintHandlerRecord record;

	static void handle(void *p_user_data, const String &p_string, bool p_error, bool p_rich) {
		static_cast<ImportRemapPrintLines *>(p_user_data)->lines.push_back(utf8_of(p_string));
	}

public:
	std::vector<std::string> lines;

	ImportRemapPrintLines() {
		record.callback = handle;
		record.user_data = this;
		add_print_handler(&record);
	}
	~ImportRemapPrintLines() { remove_print_handler(&record); }
	ImportRemapPrintLines(const ImportRemapPrintLines &) = delete;
	ImportRemapPrintLines &operator=(const ImportRemapPrintLines &) = delete;
};

void import_remap_decompress_nothing(Image *p_image) {}

// Makes block-compressed textures decompressable for the length of a scope.
class ScopedBcDecompressor {
	Image::ImageDecompressFunc saved = Image::_image_decompress_bc_func;

public:
	ScopedBcDecompressor() { Image::_image_decompress_bc_func = import_remap_decompress_nothing; }
	~ScopedBcDecompressor() { Image::_image_decompress_bc_func = saved; }
};

} // namespace

class ImportRemapTest : public ImporterTestBase {};

TEST_F(ImportRemapTest, WithoutARemapFileNothingIsClaimed) {
	const String source = folder.text_at("icon.png");
	ErrorCapture capture;
	EXPECT_FALSE(importer->recognize_path(source));
	EXPECT_FALSE(importer->exists(source));
	EXPECT_FALSE(importer->comes_from_import(source));
	EXPECT_FALSE(importer->check_import_valid(source));
	Error err = OK;
	EXPECT_TRUE(importer->load(source, String(), &err).is_null());
	EXPECT_EQ(err, ERR_FILE_NOT_FOUND);
	EXPECT_EQ(importer->get_resource_type(source), String());
	EXPECT_EQ(importer->get_resource_uid(source), ResourceUID::INVALID_ID);
	EXPECT_EQ(importer->get_import_metadata(source), Variant());
	EXPECT_EQ(importer->get_path_group_file(source), String());
	List<String> paths;
	importer->get_internal_resource_path_list(source, &paths);
	EXPECT_TRUE(paths.is_empty());
	EXPECT_TRUE(importer->handles_type("Anything"));
	EXPECT_TRUE(importer->supplies_own_uids());
	EXPECT_TRUE(capture.empty());
}

TEST_F(ImportRemapTest, ReadsTheRemapData) {
	const String uid_text = ResourceUID::id_to_text(77);
	const String source = source_with_remap("icon.png",
			"[remap]\n\nimporter=\"texture\"\ntype=\"Resource\"\nuid=\"" + utf8_of(uid_text) +
					"\"\npath=\"res://.orvel/imported/icon.res\"\ngroup_file=\"res://g.group\"\n"
					"metadata={\"k\": 1}\n\n[deps]\n\nsource_file=\"res://icon.png\"\n");
	const ResourceFormatImporter::ImportRemap remap = read_remap(source, OK);
	EXPECT_EQ(remap.path, "res://.orvel/imported/icon.res");
	EXPECT_EQ(remap.type, "Resource");
	EXPECT_EQ(remap.importer, "texture");
	EXPECT_EQ(remap.group_file, "res://g.group");
	EXPECT_EQ(remap.uid, 77);
	EXPECT_TRUE(importer->recognize_path(source, "Whatever"));
	EXPECT_EQ(importer->get_internal_resource_path(source), "res://.orvel/imported/icon.res");
	EXPECT_EQ(importer->get_resource_type(source), "Resource");
	EXPECT_EQ(importer->get_resource_uid(source), 77);
	EXPECT_EQ(importer->get_path_group_file(source), "res://g.group");
	const Dictionary metadata = importer->get_import_metadata(source);
	EXPECT_EQ(metadata["k"], Variant(1));

	StringName type;
	ResourceUID::ID uid = 0;
	String group_file;
	EXPECT_EQ(importer->read_import_info(source, type, uid, group_file), OK);
	EXPECT_EQ(type, StringName("Resource"));
	EXPECT_EQ(uid, 77);
	EXPECT_EQ(group_file, "res://g.group");
	EXPECT_EQ(importer->read_import_info(folder.text_at("none.png"), type, uid, group_file), ERR_FILE_NOT_FOUND);
	EXPECT_EQ(type, StringName());
	EXPECT_EQ(uid, ResourceUID::INVALID_ID);
	EXPECT_EQ(group_file, String());
}

TEST_F(ImportRemapTest, HowTheRemapDataEnds) {
	struct Case {
		const char *name;
		const char *text;
		Error expected;
	};
	Ref<ImporterStub> no_files = make_importer_stub("nofiles", {});
	no_files->output_extension = "";
	importer->add_importer(no_files);
	importer->add_importer(make_importer_stub("writer", {}));
	const Case cases[] = {
		{ "foreign_first", "[deps]\ntype=\"Resource\"\n[remap]\npath=\"res://a.res\"\n", ERR_FILE_CORRUPT },
		{ "only_assignments", "importer=\"x\"\n", OK },
		{ "empty", "", OK },
		{ "eof_without_type", "[remap]\nimporter=\"x\"\n", OK },
		{ "foreign_with_path", "[remap]\ntype=\"Resource\"\npath=\"res://a.res\"\n[deps]\n", OK },
		{ "foreign_no_importer", "[remap]\ntype=\"Resource\"\n[deps]\n", ERR_FILE_CORRUPT },
		{ "foreign_unknown_importer", "[remap]\ntype=\"Resource\"\nimporter=\"gone\"\n[deps]\n", ERR_FILE_CORRUPT },
		{ "foreign_writing_importer", "[remap]\ntype=\"Resource\"\nimporter=\"writer\"\n[deps]\n", ERR_FILE_CORRUPT },
		{ "foreign_fileless_importer", "[remap]\ntype=\"Resource\"\nimporter=\"nofiles\"\n[deps]\n", OK },
		{ "repeated_remap", "[remap]\ntype=\"Resource\"\n[remap]\npath=\"res://a.res\"\n[deps]\n", OK },
		{ "broken_after_foreign", "[remap]\ntype=\"Resource\"\npath=\"a\"\n[deps]\nx=Vector2(\n", OK },
	};
	ErrorCapture capture;
	for (const Case &c : cases) {
		const String source = source_with_remap(c.name, c.text);
		ResourceFormatImporter::ImportRemap remap;
		EXPECT_EQ(importer->_get_path_and_type(source, remap, false), c.expected) << c.name;
	}
	EXPECT_TRUE(capture.empty());
}

TEST_F(ImportRemapTest, FeaturePathsAndThePlainPath) {
	os.internal_features = { "s3tc", "bptc" };
	struct Case {
		const char *name;
		const char *text;
		const char *expected;
	};
	const Case cases[] = {
		{ "feature_first", "path.s3tc=\"F\"\npath=\"P\"\n", "F" },
		{ "plain_first", "path=\"P\"\npath.s3tc=\"F\"\n", "P" },
		{ "two_supported", "path.etc2=\"E\"\npath.bptc=\"B\"\npath.s3tc=\"S\"\n", "B" },
		{ "unsupported_then_plain", "path.etc2=\"E\"\npath=\"P\"\n", "P" },
		{ "number", "path=42\n", "42" },
		{ "two_plain", "path=\"P\"\npath=\"Q\"\n", "P" },
	};
	for (const Case &c : cases) {
		const String source = source_with_remap(c.name, c.text);
		EXPECT_EQ(utf8_of(importer->get_internal_resource_path(source)), c.expected) << c.name;
		EXPECT_EQ(utf8_of(read_remap(source, OK, true).path), c.expected) << c.name;
	}
}

TEST_F(ImportRemapTest, DecompressableFallbackOnlyWhenLoading) {
	ScopedBcDecompressor decompressor;
	const String source = source_with_remap("tex.png", "[remap]\ntype=\"Resource\"\npath.etc2=\"res://tex.etc2.res\"\n"
													   "path.s3tc=\"res://tex.s3tc.res\"\npath.bptc=\"res://tex.bptc.res\"\n");
	EXPECT_EQ(importer->get_internal_resource_path(source), String());
	EXPECT_EQ(read_remap(source, OK, false).path, String());

	ImportRemapPrintLines printed;
	EXPECT_EQ(read_remap(source, OK, true).path, "res://tex.s3tc.res");
	EXPECT_TRUE(printed.lines.empty());
	os.set_stdout_verbose(true);
	EXPECT_EQ(read_remap(source, OK, true).path, "res://tex.s3tc.res");
	os.set_stdout_verbose(false);
	ASSERT_EQ(printed.lines.size(), 1u);
	EXPECT_EQ(printed.lines[0], "No natively supported texture format found for " + utf8_of(source) +
										", using decompressable format res://tex.s3tc.res.");

	// At a foreign header too; not loading, the empty path with a type and no importer is corrupt.
	const String foreign = source_with_remap("foreign.png", "[remap]\ntype=\"Resource\"\npath.s3tc=\"res://f.res\"\n[deps]\n");
	EXPECT_EQ(read_remap(foreign, OK, true).path, "res://f.res");
	read_remap(foreign, ERR_FILE_CORRUPT, false);

	ScopedResourceTable table;
	Ref<Resource> imported;
	imported.instantiate();
	table.put("res://tex.s3tc.res", imported);
	Error err = FAILED;
	EXPECT_EQ(importer->load(source, String(), &err), imported);
	EXPECT_EQ(err, OK);
}

TEST_F(ImportRemapTest, LoadsTheImportedFile) {
	ScopedResourceTable table;
	Ref<Resource> imported;
	imported.instantiate();
	table.put("res://.orvel/imported/a.res", imported);
	const String source =
			source_with_remap("a.png", "[remap]\ntype=\"Resource\"\nvalid=false\npath=\"res://.orvel/imported/a.res\"\n");
	Error err = FAILED;
	EXPECT_EQ(importer->load(source, String(), &err), imported);
	EXPECT_EQ(err, OK);
	EXPECT_EQ(importer->load_imported(source, &err), imported);
	EXPECT_EQ(ResourceLoader::resolve_import_path(source), "res://.orvel/imported/a.res");
	EXPECT_EQ(ResourceLoader::resolve_import_path(folder.text_at("plain.png")), folder.text_at("plain.png"));

	// "valid" only affects the validity questions.
	EXPECT_FALSE(importer->check_import_valid(source));
	const String grouped = source_with_remap("g.png", "group_file=\"res://g\"\nvalid=false\n");
	EXPECT_EQ(importer->get_path_group_file(grouped), String());
	const String revalidated = source_with_remap("v.png", "valid=false\ngroup_file=\"res://g\"\nvalid=true\n");
	EXPECT_TRUE(importer->check_import_valid(revalidated));
	EXPECT_EQ(importer->get_path_group_file(revalidated), "res://g");

	// Silenced, a missing imported file gives nothing and leaves the error alone.
	const String missing = source_with_remap("m.png", "path=\"" + folder.at("gone.res") + "\"\n");
	err = ERR_BUG;
	EXPECT_TRUE(importer->load_imported(missing, &err, false, nullptr, ResourceFormatLoader::CACHE_MODE_REUSE, true).is_null());
	EXPECT_EQ(err, ERR_BUG);
	const int loads = table->load_count;
	EXPECT_TRUE(importer->load_imported(missing, &err).is_null());
	EXPECT_EQ(table->load_count, loads + 1);
}

TEST_F(ImportRemapTest, ARemapNamingItsOwnSourceIsRefused) {
	const String source = folder.text_at("loop.png");
	source_with_remap("loop.png", "[remap]\ntype=\"Resource\"\npath=\"" + utf8_of(source) + "\"\n");
	ResourceLoader::add_resource_format_loader(importer);
	Error err = OK;
	EXPECT_TRUE(importer->load(source, String(), &err).is_null());
	EXPECT_EQ(err, ERR_FILE_CORRUPT);
	ResourceLoader::remove_resource_format_loader(importer);
}

TEST_F(ImportRemapTest, KeysOfTheRemapData) {
	ClassDB::add_compatibility_class("ImportRemapFormerResource", "Resource");
	const String source = source_with_remap("k.png", "uid=\"" + utf8_of(ResourceUID::id_to_text(5)) +
															 "\"\ntype=\"ImportRemapFormerResource\"\nuid=\"" +
															 utf8_of(ResourceUID::id_to_text(9)) + "\"\nunknown=1\n");
	const ResourceFormatImporter::ImportRemap remap = read_remap(source, OK);
	EXPECT_EQ(remap.uid, 9);
	EXPECT_EQ(remap.type, "Resource");
	EXPECT_EQ(importer->get_resource_uid(source_with_remap("n.png", "type=\"Resource\"\n")), ResourceUID::INVALID_ID);
}

TEST_F(ImportRemapTest, ListsEveryImportedPath) {
	const String source = source_with_remap("l.png", "path.s3tc=\"a\"\n[remap]\nimporter=\"x\"\npath=\"b\"\n"
													 "path.etc2=\"c\"\npath.s3tc=\"d\"\n[deps]\npath=\"e\"\n");
	List<String> paths;
	importer->get_internal_resource_path_list(source, &paths);
	std::vector<std::string> listed;
	for (const List<String>::Element *e = paths.front(); e != nullptr; e = e->next()) {
		listed.push_back(utf8_of(e->get()));
	}
	EXPECT_EQ(listed, (std::vector<std::string>{ "a", "b", "c", "d" }));
}

TEST_F(ImportRemapTest, SyntaxErrorsAreReportedWithTheLine) {
	const String source = source_with_remap("bad.png", "[remap]\npath=\"a\"\npath.s3tc=\"b\"\ntype=Vector2(\n");
	ErrorCapture capture;
	Error err = OK;
	EXPECT_TRUE(importer->load(source, String(), &err).is_null());
	EXPECT_NE(err, OK);
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.last().function, "_get_path_and_type");
	const std::string prefix = "ResourceFormatImporter::load - " + utf8_of(source) + ".import:4 error: ";
	EXPECT_EQ(capture.last().text().substr(0, prefix.size()), prefix) << capture.last().text();
	EXPECT_EQ(importer->get_resource_type(source), String());
	EXPECT_TRUE(importer->check_import_valid(source));

	capture.clear();
	List<String> paths;
	importer->get_internal_resource_path_list(source, &paths);
	EXPECT_EQ(paths.size(), 2);
	ASSERT_EQ(capture.count(), 1u);
	const std::string list_prefix =
			"ResourceFormatImporter::get_internal_resource_path_list - " + utf8_of(source) + ".import:4 error: ";
	EXPECT_EQ(capture.last().text().substr(0, list_prefix.size()), list_prefix) << capture.last().text();
}

TEST_F(ImportRemapTest, ImportedBasePathAndExtensions) {
	ProjectSettingsScope settings;
	settings->update_project_data_dir_name();
	EXPECT_EQ(importer->get_imported_base_path("res://art/icon.png"),
			settings->get_imported_files_path() + "/icon.png-" + String("res://art/icon.png").md5_text());
	EXPECT_TRUE(importer->get_imported_base_path("res://icon.png").begins_with("res://.orvel/imported/icon.png-"));

	Ref<ImporterStub> images = make_importer_stub("image", { "png", "jpg" });
	Ref<ImporterStub> other = make_importer_stub("other", { "jpg", "svg" });
	other->resource_type = "RefCounted";
	Ref<ImporterStub> untyped = make_importer_stub("untyped", { "bin" });
	untyped->resource_type = "";
	importer->add_importer(images);
	importer->add_importer(other);
	importer->add_importer(untyped);
	const auto extensions = [this](const char *p_type) {
		List<String> list;
		importer->get_recognized_extensions_for_type(p_type, &list);
		std::vector<std::string> names;
		for (const List<String>::Element *e = list.front(); e != nullptr; e = e->next()) {
			names.push_back(utf8_of(e->get()));
		}
		return names;
	};
	EXPECT_EQ(extensions(""), (std::vector<std::string>{ "png", "jpg", "svg", "bin" }));
	EXPECT_EQ(extensions("RefCounted"), (std::vector<std::string>{ "png", "jpg", "svg" }));
	EXPECT_EQ(extensions("Resource"), (std::vector<std::string>{ "png", "jpg" }));
}
