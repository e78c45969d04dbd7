#include "core/io/config_file.h"
#include "core/io/resource_format_importer.h"
#include "core/io/resource_format_importer_saver.h"
#include "core/io/resource_saver.h"
#include "core/io/resource_uid.h"

#include "importer_test_support.h"
#include "tests/core/object/script_test_stubs.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> importer_registry_names(const List<Ref<ResourceImporter>> &p_importers) {
	std::vector<std::string> names;
	for (const List<Ref<ResourceImporter>>::Element *e = p_importers.front(); e != nullptr; e = e->next()) {
		names.push_back(utf8_of(e->get()->get_name()));
	}
	return names;
}

// A script answering _get_build_dependencies with a fixed list.
class BuildDependenciesScript : public ScriptInstanceStub {
public:
	PackedStringArray answer;
	Vector<Variant> arguments;

	bool has_method(const StringName &p_method) const override { return p_method == StringName("_get_build_dependencies"); }
	Variant callp(const StringName &p_method, const Variant **p_args, int p_argcount,
			Callable::CallError &r_error) override {
		if (!has_method(p_method)) {
			r_error.error = Callable::CallError::CALL_ERROR_INVALID_METHOD;
			return Variant();
		}
		r_error.error = Callable::CallError::CALL_OK;
		for (int i = 0; i < p_argcount; i++) {
			arguments.push_back(*p_args[i]);
		}
		return answer;
	}
};

} // namespace

class ImporterRegistryTest : public ImporterTestBase {
protected:
	std::vector<std::string> listed() const {
		List<Ref<ResourceImporter>> importers;
		importer->list_importers(&importers);
		return importer_registry_names(importers);
	}
	std::vector<std::string> for_file(const char *p_file) const {
		List<Ref<ResourceImporter>> importers;
		importer->list_importers_for_file(p_file, &importers);
		return importer_registry_names(importers);
	}
	std::string best_for(const char *p_file) const {
		const Ref<ResourceImporter> best = importer->find_importer_for_file(p_file);
		return best.is_valid() ? utf8_of(best->get_name()) : std::string("(none)");
	}
};

TEST_F(ImporterRegistryTest, EmptyRegistryAnswers) {
	const String source = source_with_remap("a.png", "[remap]\nimporter=\"texture\"\ntype=\"Resource\"\n");
	ErrorCapture capture;
	EXPECT_TRUE(importer->find_importer_by_name("texture").is_null());
	EXPECT_TRUE(importer->find_importer_for_file("a.png").is_null());
	int order = 5;
	bool threaded = true;
	String name = "x";
	EXPECT_EQ(importer->get_order_threading_and_importer(source, order, threaded, name), ERR_INVALID_PARAMETER);
	EXPECT_EQ(order, 0);
	EXPECT_FALSE(threaded);
	EXPECT_EQ(name, String());
	EXPECT_EQ(importer->get_order_threading_and_importer(folder.text_at("b.png"), order, threaded, name),
			ERR_INVALID_PARAMETER);
	EXPECT_TRUE(importer->check_import_settings(source));
	EXPECT_FALSE(importer->check_import_settings(folder.text_at("missing.png")));
	EXPECT_EQ(importer->compute_import_settings_hash(), String().md5_text());
	HashSet<String> dependencies;
	importer->get_build_dependencies(source, &dependencies);
	EXPECT_TRUE(dependencies.is_empty());
	EXPECT_EQ(importer->get_path_import_order(source), 0);
	List<String> extensions;
	importer->get_recognized_extensions(&extensions);
	EXPECT_TRUE(extensions.is_empty());
	EXPECT_TRUE(listed().empty());
	EXPECT_TRUE(capture.empty());
}

TEST_F(ImporterRegistryTest, HighestPriorityIsChosen) {
	struct Case {
		float first;
		float second;
		const char *expected;
	};
	const Case cases[] = {
		{ 1.0f, 2.0f, "second" },
		{ 2.0f, 1.0f, "first" },
		{ 1.0f, 1.0f, "first" },
		{ 0.0f, 0.0f, "(none)" },
		{ 0.0f, 0.5f, "second" },
		{ -1.0f, 0.0f, "(none)" },
	};
	for (const Case &c : cases) {
		importer.instantiate();
		importer->add_importer(make_importer_stub("first", { "png" }, c.first));
		importer->add_importer(make_importer_stub("second", { "png" }, c.second));
		EXPECT_EQ(best_for("icon.png"), c.expected) << c.first << " " << c.second;
		EXPECT_EQ(for_file("icon.png"), (std::vector<std::string>{ "first", "second" }));
	}
}

TEST_F(ImporterRegistryTest, ExtensionsMatchTheEndOfTheNameWhateverTheCase) {
	importer->add_importer(make_importer_stub("image", { "jpg", "png" }));
	importer->add_importer(make_importer_stub("any", { "" }, 0.5f));
	importer->add_importer(make_importer_stub("scene", { "tscn" }));
	EXPECT_EQ(best_for("res://ICON.PNG"), "image");
	EXPECT_EQ(best_for("res://iconpng"), "image");
	EXPECT_EQ(best_for("res://a.svg"), "any");
	EXPECT_EQ(for_file("res://a.PNG"), (std::vector<std::string>{ "image", "any" }));
	EXPECT_EQ(for_file("res://a.tscn"), (std::vector<std::string>{ "any", "scene" }));
}

TEST_F(ImporterRegistryTest, RegistrationOrder) {
	const Ref<ImporterStub> twice = make_importer_stub("twice", { "png" });
	importer->add_importer(make_importer_stub("a", { "png" }));
	importer->add_importer(twice);
	importer->add_importer(make_importer_stub("front", { "png" }), true);
	importer->add_importer(twice);
	EXPECT_EQ(listed(), (std::vector<std::string>{ "front", "a", "twice", "twice" }));
	EXPECT_EQ(for_file("x.png"), (std::vector<std::string>{ "front", "a", "twice", "twice" }));
	EXPECT_EQ(utf8_of(importer->find_importer_by_name("twice")->get_name()), "twice");
	EXPECT_TRUE(importer->find_importer_by_name("TWICE").is_null());

	ErrorCapture capture;
	importer->add_importer(Ref<ResourceImporter>());
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.last().function, "add_importer");
	EXPECT_EQ(capture.last().error, "Condition \"p_importer.is_null()\" is true.");
	EXPECT_EQ(listed().size(), 4u);
}

TEST_F(ImporterRegistryTest, OrderThreadingAndImporter) {
	Ref<ImporterStub> scene = make_importer_stub("scene", { "glb" });
	scene->import_order = ResourceImporter::IMPORT_ORDER_SCENE;
	scene->threaded = true;
	importer->add_importer(make_importer_stub("image", { "png" }));
	importer->add_importer(scene);
	// The remap file's importer wins over the file name.
	const String named = source_with_remap("model.png", "importer=\"scene\"\n");
	int order = -1;
	bool threaded = false;
	String name;
	EXPECT_EQ(importer->get_order_threading_and_importer(named, order, threaded, name), OK);
	EXPECT_EQ(order, 100);
	EXPECT_TRUE(threaded);
	EXPECT_EQ(name, "scene");
	EXPECT_EQ(importer->get_path_import_order(named), 100);

	EXPECT_EQ(importer->get_order_threading_and_importer(folder.text_at("new.glb"), order, threaded, name), OK);
	EXPECT_EQ(name, "scene");
	EXPECT_EQ(importer->get_path_import_order(folder.text_at("new.glb")), 100);
	EXPECT_EQ(importer->get_order_threading_and_importer(folder.text_at("new.png"), order, threaded, name), OK);
	EXPECT_EQ(order, 0);
	EXPECT_FALSE(threaded);
	EXPECT_EQ(name, "image");

	// A remap file that does not read names no importer, whatever the file name says.
	const String broken = source_with_remap("broken.glb", "[other]\n");
	EXPECT_EQ(importer->get_order_threading_and_importer(broken, order, threaded, name), ERR_INVALID_PARAMETER);
}

TEST_F(ImporterRegistryTest, ImportSettingsCheck) {
	Ref<ImporterStub> refusing = make_importer_stub("texture", { "png" });
	refusing->accepts = false;
	Ref<ImporterStub> accepting = make_importer_stub("other", { "png" });
	importer->add_importer(accepting);
	importer->add_importer(refusing);
	const String source = source_with_remap("a.png", "importer=\"texture\"\nmetadata={\"mode\": 2}\n");
	EXPECT_FALSE(importer->check_import_settings(source));
	EXPECT_EQ(refusing->last_metadata["mode"], Variant(2));
	refusing->accepts = true;
	EXPECT_TRUE(importer->check_import_settings(source));
	EXPECT_TRUE(importer->check_import_settings(source_with_remap("b.png", "importer=\"unknown\"\n")));
	EXPECT_FALSE(importer->check_import_settings(source_with_remap("c.png", "importer=\"texture\"\nvalid=false\n")));
}

TEST_F(ImporterRegistryTest, SettingsHashSortsByName) {
	Ref<ImporterStub> b = make_importer_stub("b", {});
	b->settings = "sb";
	Ref<ImporterStub> a = make_importer_stub("a", {});
	a->settings = "sa";
	importer->add_importer(b);
	importer->add_importer(a);
	EXPECT_EQ(importer->compute_import_settings_hash(), String(":a:sa:b:sb").md5_text());
}

TEST_F(ImporterRegistryTest, BuildDependenciesFromAScript) {
	Ref<ImporterStub> scripted = make_importer_stub("scene", { "glb" });
	BuildDependenciesScript *script = memnew(BuildDependenciesScript);
	script->answer.push_back("res://a.bin");
	script->answer.push_back("res://b.png");
	scripted->set_script_instance(script);
	importer->add_importer(scripted);
	importer->add_importer(make_importer_stub("plain", { "glb" }));

	HashSet<String> dependencies;
	importer->get_build_dependencies(folder.text_at("absent.glb"), &dependencies);
	EXPECT_TRUE(dependencies.is_empty());
	const String source = source_with_remap("m.glb", "importer=\"scene\"\n");
	importer->get_build_dependencies(source, &dependencies);
	EXPECT_EQ(dependencies.size(), 2u);
	EXPECT_TRUE(dependencies.has("res://a.bin"));
	EXPECT_TRUE(dependencies.has("res://b.png"));
	ASSERT_EQ(script->arguments.size(), 1);
	EXPECT_EQ(script->arguments[0], Variant(source));
	scripted->set_script_instance(nullptr);
}

TEST_F(ImporterRegistryTest, ImporterClassBinding) {
	bool found = false;
	EXPECT_EQ(ClassDB::get_integer_constant("ResourceImporter", "IMPORT_ORDER_DEFAULT", &found), 0);
	EXPECT_TRUE(found);
	EXPECT_EQ(ClassDB::get_integer_constant("ResourceImporter", "IMPORT_ORDER_SCENE", &found), 100);
	EXPECT_EQ(ClassDB::get_integer_constant_enum("ResourceImporter", "IMPORT_ORDER_SCENE"), StringName("ImportOrder"));
	EXPECT_FALSE(ClassDB::can_instantiate("ResourceImporter"));
}

class ImporterSaverTest : public ImporterTestBase {
protected:
	Ref<ResourceFormatImporterSaver> saver;
	void SetUp() override {
		ImporterTestBase::SetUp();
		saver.instantiate();
	}
};

TEST_F(ImporterSaverTest, SetUidAddsTheKeyAtTheEndOfTheRemapSection) {
	const String source = source_with_remap("a.png", "; comment\n[remap]\n\nimporter=\"texture\"\ntype=\"Resource\"\npath=\"res://a.res\"\n"
													 "\n[deps]\n\nsource_file=\"res://a.png\"\n");
	ASSERT_EQ(saver->set_uid(source, 42), OK);
	const std::string uid = utf8_of(ResourceUID::id_to_text(42));
	EXPECT_EQ(read_native_file(folder.at("a.png.import")),
			"[remap]\n\nimporter=\"texture\"\ntype=\"Resource\"\npath=\"res://a.res\"\nuid=\"" + uid +
					"\"\n\n[deps]\n\nsource_file=\"res://a.png\"\n");
	EXPECT_EQ(importer->get_resource_uid(source), 42);

	// An existing key keeps its place.
	ASSERT_EQ(saver->set_uid(source, 43), OK);
	EXPECT_EQ(importer->get_resource_uid(source), 43);
	Ref<ConfigFile> config;
	config.instantiate();
	ASSERT_EQ(config->load(source + ".import"), OK);
	EXPECT_EQ(utf8_list(config->get_section_keys("remap")), (std::vector<std::string>{ "importer", "type", "path", "uid" }));

	// A file without a "remap" section gets one at the end.
	const String bare = source_with_remap("b.png", "[deps]\nx=1\n");
	ASSERT_EQ(saver->set_uid(bare, 7), OK);
	EXPECT_EQ(read_native_file(folder.at("b.png.import")),
			"[deps]\n\nx=1\n\n[remap]\n\nuid=\"" + utf8_of(ResourceUID::id_to_text(7)) + "\"\n");
}

TEST_F(ImporterSaverTest, SetUidReturnsTheLoadErrorAndCreatesNothing) {
	const String source = folder.text_at("none.png");
	EXPECT_EQ(saver->set_uid(source, 1), ERR_FILE_NOT_FOUND);
	EXPECT_FALSE(FileAccess::exists(source + ".import"));

	ErrorCapture capture;
	const String broken = source_with_remap("broken.png", "[remap]\nuid=Vector2(\n");
	EXPECT_EQ(saver->set_uid(broken, 1), ERR_PARSE_ERROR);
	EXPECT_EQ(read_native_file(folder.at("broken.png.import")), "[remap]\nuid=Vector2(\n");

	// Through the saver registry, which goes on to the next saver on failure.
	if (!ClassDB::is_class_exposed("ResourceFormatSaver")) {
		register_resource_saver_classes();
	}
	ResourceSaver::add_resource_format_saver(saver);
	const String good = source_with_remap("good.png", "[remap]\npath=\"res://g.res\"\n");
	EXPECT_EQ(ResourceSaver::set_uid(good, 11), OK);
	EXPECT_EQ(importer->get_resource_uid(good), 11);
	EXPECT_NE(ResourceSaver::set_uid(source, 11), OK);
	ResourceSaver::remove_resource_format_saver(saver);
}
