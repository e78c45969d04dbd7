#include "core/io/resource.h"
#include "core/io/resource_loader.h"
#include "core/object/class_db.h"
#include "core/string/translation_server.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"

#include "file_access_test_support.h"
#include "resource_table_loader.h"
#include "resource_test_support.h"
#include "tests/core/config/project_settings_test_support.h"
#include "tests/core/os/test_os.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <string>

// The translation server that start-up leaves, with the platform layer it asks for the first locale.
class RemapTranslationEnvironment {
public:
	TestOS os;
	TranslationServer *server = nullptr;

	RemapTranslationEnvironment() { server = memnew(TranslationServer); }
	~RemapTranslationEnvironment() { memdelete(server); }
	RemapTranslationEnvironment(const RemapTranslationEnvironment &) = delete;
	RemapTranslationEnvironment &operator=(const RemapTranslationEnvironment &) = delete;
};

// Remaps read the project settings, the translation server's locale and files beside the resource:
// each test has a project folder, a server and a translation table of its own.
class ResourceRemapTest : public testing::Test {
protected:
	static void SetUpTestSuite() {
		ensure_resource_test_classes();
		if (!ClassDB::class_exists("TranslationServer")) {
			register_translation_classes();
		}
	}

	IoTempFolder folder;
	ProjectSettingsScope settings;
	RemapTranslationEnvironment environment;

	void SetUp() override { settings->set_resource_path(folder.text()); }
	void TearDown() override { ResourceLoader::drop_translation_remaps(); }

	void write(const char *p_name, const char *p_text = "x") {
		ASSERT_TRUE(write_native_file(folder.at(p_name), p_text));
	}
	// Sets the table entry for res://a.png and reads the table in.
	void remap_a(std::initializer_list<const char *> p_entries) {
		Array entries;
		for (const char *entry : p_entries) {
			entries.push_back(String(entry));
		}
		Dictionary remaps;
		remaps[String("res://a.png")] = entries;
		settings->set_setting("internationalization/locale/translation_remaps", remaps);
		ResourceLoader::read_translation_remaps();
	}
	std::string remapped(const char *p_path, bool *r_translated = nullptr) {
		return utf8_of(ResourceLoader::_path_remap(p_path, r_translated));
	}
};

TEST_F(ResourceRemapTest, TheClosestLocaleVariantWins) {
	write("a.png");
	write("a_de.png");
	write("a_de_at.png");
	write("a_fr.png");
	remap_a({ "res://a_de.png:de", "res://a_de_at.png:de_AT", "no separator", "res://a_fr.png: fr " });

	const struct {
		const char *locale;
		const char *path;
	} cases[] = {
		{ "de_AT", "res://a_de_at.png" },
		{ "de", "res://a_de.png" },
		{ "fr", "res://a_fr.png" }, // The locale is read without surrounding spaces.
		{ "ja", "res://a.png" },
	};
	for (const auto &c : cases) {
		environment.server->set_locale(c.locale);
		bool translated = false;
		EXPECT_EQ(remapped("res://a.png", &translated), c.path) << c.locale;
		EXPECT_TRUE(translated) << "every table path is marked, matched or not";
	}
	bool translated = false;
	EXPECT_EQ(remapped("res://b.png", &translated), "res://b.png");
	EXPECT_FALSE(translated);
}

TEST_F(ResourceRemapTest, EqualScoresGoToTheLaterEntry) {
	write("a_one.png");
	write("a_two.png");
	remap_a({ "res://a_one.png:de", "res://a_two.png:de" });
	environment.server->set_locale("de_AT");
	EXPECT_EQ(remapped("res://a.png"), "res://a_two.png");
}

TEST_F(ResourceRemapTest, AMissingVariantFallsBackWithAWarning) {
	write("a_de.png.import");
	remap_a({ "res://a_de.png:de" });
	environment.server->set_locale("de");
	ErrorCapture errors;
	EXPECT_EQ(remapped("res://a.png"), "res://a_de.png") << "an imported variant counts as present";
	EXPECT_TRUE(errors.empty());

	remap_a({ "res://a_xx.png:de" });
	EXPECT_EQ(remapped("res://a.png"), "res://a.png");
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().kind, ERROR_TYPE_WARNING);
	EXPECT_EQ(errors.last().error, "Translation remap 'res://a_xx.png' does not exist. Falling back to 'res://a.png'.");
}

TEST_F(ResourceRemapTest, AnInvalidLocaleStopsEveryRemap) {
	write("a.png.remap", "[remap]\npath=\"res://elsewhere.png\"\n");
	remap_a({ "res://a_de.png:de" });
	environment.server->set_locale("d");
	ASSERT_EQ(utf8_of(environment.server->get_locale()), "d");
	ErrorCapture errors;
	bool translated = false;
	EXPECT_EQ(remapped("res://a.png", &translated), "res://a.png");
	EXPECT_FALSE(translated);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"locale.length() < 2\" is true. Returning: p_path");
	EXPECT_EQ(errors.last().message,
			"Could not remap path 'res://a.png' for translation as configured locale 'd' is invalid.");
	EXPECT_EQ(errors.last().function, "_path_remap");

	// Without the table entry the redirection file applies.
	ResourceLoader::drop_translation_remaps();
	EXPECT_EQ(remapped("res://a.png"), "res://elsewhere.png");
}

TEST_F(ResourceRemapTest, RemapFilesRedirectOnlyThroughTheirPathAssignment) {
	const struct {
		const char *text;
		const char *path;
	} cases[] = {
		{ "[remap]\n\npath=\"res://.assets/x.res\"\n", "res://.assets/x.res" },
		{ "path=\"res://bare.res\"\n", "res://bare.res" },
		{ "[remap]\ntype=\"Texture2D\"\npath=\"res://.assets/x.res\"\n", "res://p.png" },
		{ "[other]\npath=\"res://.assets/x.res\"\n", "res://p.png" },
		{ "", "res://p.png" },
		{ "[remap]\n[remap]\npath=\"res://twice.res\"\n", "res://twice.res" },
	};
	for (const auto &c : cases) {
		write("p.png.remap", c.text);
		ErrorCapture errors;
		EXPECT_EQ(remapped("res://p.png"), c.path) << c.text;
		EXPECT_TRUE(errors.empty()) << c.text;
	}

	write("p.png.remap", "[remap]\n\npath=[1,\n");
	ErrorCapture errors;
	EXPECT_EQ(remapped("res://p.png"), "res://p.png");
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().function, "_path_remap");
	EXPECT_EQ(errors.last().error.rfind("Parse error: res://p.png.remap:4 error: ", 0), 0u) << errors.last().error;

	// A uid text in a table entry becomes its path first.
	ResourceUID uids;
	uids.add_id(12, "res://q.png");
	write("q.png");
	remap_a({ (std::string(utf8_of(ResourceUID::id_to_text(12))) + ":en").c_str() });
	EXPECT_EQ(remapped("res://a.png"), "res://q.png");
}

TEST_F(ResourceRemapTest, ALocaleChangeReloadsWhatWasLoadedThroughTheTable) {
	write("a_de.png");
	write("a_fr.png");
	remap_a({ "res://a_de.png:de", "res://a_fr.png:fr" });
	ScopedResourceTable files;
	Ref<ResourceHolder> german;
	german.instantiate();
	german->value = "Hallo";
	Ref<ResourceHolder> french;
	french.instantiate();
	french->value = "Bonjour";
	files.put("res://a_de.png", german);
	files.put("res://a_fr.png", french);

	environment.server->set_locale("de");
	const Ref<ResourceHolder> loaded = ResourceLoader::load("res://a.png");
	ASSERT_TRUE(loaded.is_valid());
	EXPECT_EQ(String(loaded->value), String("Hallo"));
	EXPECT_EQ(utf8_of(loaded->get_path()), "res://a.png");
	ASSERT_NE(ResourceLoader::translation_remapped_list().first(), nullptr);
	EXPECT_EQ(ResourceLoader::translation_remapped_list().first()->self(), loaded.ptr());

	environment.server->set_locale("fr");
	EXPECT_EQ(String(loaded->value), String("Bonjour"));

	ResourceLoader::drop_translation_remaps();
	EXPECT_EQ(ResourceLoader::translation_remapped_list().first(), nullptr);
	EXPECT_EQ(remapped("res://a.png"), "res://a.png");
}
