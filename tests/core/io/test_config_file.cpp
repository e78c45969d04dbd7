#include "core/io/config_file.h"
#include "core/object/class_db.h"
#include "core/variant/array.h"

#include "file_access_test_support.h"
#include "tests/core/object/object_test_access.h"
#include "tests/support/bound_method_call.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class ConfigFileTest : public testing::Test {
protected:
	static void SetUpTestSuite() {
		ensure_object_model_ready();
		if (!ClassDB::is_class_exposed("ConfigFile")) {
			ClassDB::register_class<ConfigFile>();
		}
	}

	TestOS os; // The encrypted forms draw their initialisation vectors from its entropy.
	IoTempFolder folder;
	Ref<ConfigFile> config;

	void SetUp() override { config.instantiate(); }

	std::string text() const { return utf8_of(config->encode_to_text()); }
	std::vector<std::string> sections() const { return utf8_list(config->get_sections()); }
	std::vector<std::string> keys(const char *p_section) const {
		return utf8_list(config->get_section_keys(p_section));
	}
	// Saves and returns the file's bytes.
	std::string saved(const char *p_name) {
		EXPECT_EQ(config->save(folder.text_at(p_name)), OK);
		return read_native_file(folder.at(p_name));
	}
};

namespace {

String config_test_text(const char *p_utf8) {
	String text;
	text.append_utf8(p_utf8);
	return text;
}

Vector<uint8_t> config_test_key(uint8_t p_seed) {
	Vector<uint8_t> key;
	for (int i = 0; i < 32; i++) {
		key.push_back(uint8_t(p_seed + i * 7));
	}
	return key;
}

} // namespace

TEST_F(ConfigFileTest, WritesSectionsAndValuesAsText) {
	config->set_value("", "volume", 0.5);
	config->set_value("player", "name", "Ann");
	const std::string expected = "volume=0.5\n\n[player]\n\nname=\"Ann\"\n";
	EXPECT_EQ(text(), expected);
	EXPECT_EQ(saved("five.cfg"), expected);

	Ref<ConfigFile> read;
	read.instantiate();
	ASSERT_EQ(read->load(folder.text_at("five.cfg")), OK);
	EXPECT_EQ(read->get_value("", "volume"), Variant(0.5));
	EXPECT_EQ(read->get_value("player", "name"), Variant("Ann"));
}

TEST_F(ConfigFileTest, TheEmptySectionIsCreatedAtTheFrontAndWrittenWithoutHeader) {
	config->set_value("a", "x", 1);
	config->set_value("b", "x", 2);
	config->set_value("", "y", 3);
	EXPECT_EQ(sections(), (std::vector<std::string>{ "", "a", "b" }));
	EXPECT_EQ(text(), "y=3\n\n[a]\n\nx=1\n\n[b]\n\nx=2\n");
}

TEST_F(ConfigFileTest, NullRemovesTheKeyAndAnEmptiedSection) {
	ErrorCapture capture;
	config->set_value("a", "x", 1);
	config->set_value("a", "y", 2);
	config->set_value("a", "z", 3);
	config->set_value("a", "x", Variant());
	EXPECT_EQ(keys("a"), (std::vector<std::string>{ "y", "z" }));
	config->set_value("a", "y", 4);
	EXPECT_EQ(keys("a"), (std::vector<std::string>{ "y", "z" })); // A replaced key keeps its place.
	config->set_value("a", "y", Variant());
	config->set_value("a", "z", Variant());
	EXPECT_FALSE(config->has_section("a"));
	EXPECT_EQ(text(), "");
	config->set_value("missing", "k", Variant());
	EXPECT_TRUE(capture.empty());

	// The text null does the same.
	ASSERT_EQ(config->parse("[s]\nk=1\nk=null\n"), OK);
	EXPECT_FALSE(config->has_section("s"));
}

TEST_F(ConfigFileTest, GetValueUsesTheDefaultSilentlyAndReportsWithoutOne) {
	config->set_value("a", "x", 1);
	ErrorCapture capture;
	EXPECT_EQ(config->get_value("a", "missing", 5), Variant(5));
	EXPECT_EQ(config->get_value("nowhere", "x", "d"), Variant("d"));
	EXPECT_TRUE(capture.empty());

	EXPECT_EQ(config->get_value("a", "missing"), Variant());
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.last().function, "get_value");
	EXPECT_EQ(capture.last().message,
			"Couldn't find the given section \"a\" and key \"missing\", and no default was given.");
	EXPECT_TRUE(capture.last().error.find("p_default.get_type() == Variant::NIL") != std::string::npos);
}

TEST_F(ConfigFileTest, MissingSectionsAndKeysAreReported) {
	config->set_value("a", "x", 1);
	struct Case {
		std::function<void()> action;
		const char *function;
		const char *condition;
		const char *message;
	};
	const Case cases[] = {
		{ [&] { EXPECT_TRUE(config->get_section_keys("b").is_empty()); }, "get_section_keys",
				"!values.has(p_section)", "Cannot get keys from nonexistent section \"b\"." },
		{ [&] { config->erase_section("b"); }, "erase_section", "!values.has(p_section)",
				"Cannot erase nonexistent section \"b\"." },
		{ [&] { config->erase_section_key("b", "x"); }, "erase_section_key", "!values.has(p_section)",
				"Cannot erase key \"x\" from nonexistent section \"b\"." },
		{ [&] { config->erase_section_key("a", "y"); }, "erase_section_key", "!values[p_section].has(p_key)",
				"Cannot erase nonexistent key \"y\" from section \"a\"." },
	};
	for (const Case &c : cases) {
		ErrorCapture capture;
		c.action();
		ASSERT_EQ(capture.count(), 1u) << c.message;
		EXPECT_EQ(capture.last().function, c.function);
		EXPECT_EQ(capture.last().message, c.message);
		EXPECT_TRUE(capture.last().error.find(c.condition) != std::string::npos) << capture.last().error;
	}
	EXPECT_EQ(config->get_value("a", "x"), Variant(1));

	config->erase_section_key("a", "x");
	EXPECT_FALSE(config->has_section("a"));
	config->set_value("c", "k", 1);
	config->erase_section("c");
	EXPECT_TRUE(config->get_sections().is_empty());
}

TEST_F(ConfigFileTest, KeysThatNeedQuotesRoundTrip) {
	const char *const names[] = { "a b", "a=b", "a;b", "[a]", "a]b", "a\"b", "sp ace\\x", "back\\slash", "ключ", "tab\there",
		"plain_key.1" };
	for (const char *name : names) {
		config->set_value("s", config_test_text(name), config_test_text(name));
	}
	const std::string written = saved("quoted.cfg");
	EXPECT_NE(written.find("\"a b\"=\"a b\"\n"), std::string::npos) << written;
	EXPECT_NE(written.find("\"a\\\"b\"="), std::string::npos) << written;
	EXPECT_NE(written.find("\"sp ace\\\\x\"="), std::string::npos) << written;
	EXPECT_NE(written.find("\nback\\slash="), std::string::npos) << written;
	EXPECT_NE(written.find("\nplain_key.1="), std::string::npos) << written;

	Ref<ConfigFile> from_file;
	from_file.instantiate();
	ASSERT_EQ(from_file->load(folder.text_at("quoted.cfg")), OK);
	Ref<ConfigFile> from_text;
	from_text.instantiate();
	ASSERT_EQ(from_text->parse(config->encode_to_text()), OK);
	for (const Ref<ConfigFile> &read : { from_file, from_text }) {
		EXPECT_EQ(utf8_list(read->get_section_keys("s")), keys("s"));
		for (const char *name : names) {
			EXPECT_EQ(read->get_value("s", config_test_text(name), Variant()), Variant(config_test_text(name))) << name;
		}
	}
}

TEST_F(ConfigFileTest, ReadsHandWrittenText) {
	ErrorCapture capture;
	const char *const text_in = "; a comment\n"
								"top = 1 ; trailing comment\n"
								"my key = 2\n"
								"[two words]\n"
								"ab;comment\n"
								"cd = 3\n"
								"a=4 b=5\n"
								"[]\n"
								"still = 6\n"
								"[two words]\n"
								"again = 7\n"
								"=8\n"
								"dangling";
	ASSERT_EQ(config->parse(text_in), OK);
	EXPECT_TRUE(capture.empty());
	EXPECT_EQ(sections(), (std::vector<std::string>{ "", "two words" }));
	EXPECT_EQ(keys(""), (std::vector<std::string>{ "top", "mykey" }));
	EXPECT_EQ(keys("two words"), (std::vector<std::string>{ "abcd", "a", "b", "still", "again" }));
	EXPECT_EQ(config->get_value("two words", "abcd"), Variant(3));
}

TEST_F(ConfigFileTest, EscapedBracketInAHeader) {
	ASSERT_EQ(config->parse("[a\\]b]\nk=1\n"), OK);
	EXPECT_EQ(sections(), std::vector<std::string>{ "a]b" });
	EXPECT_EQ(saved("bracket.cfg"), "[a\\]b]\n\nk=1\n");
	EXPECT_EQ(text(), "[a]b]\n\nk=1\n");

	Ref<ConfigFile> read;
	read.instantiate();
	ASSERT_EQ(read->load(folder.text_at("bracket.cfg")), OK);
	EXPECT_EQ(utf8_list(read->get_sections()), std::vector<std::string>{ "a]b" });
}

TEST_F(ConfigFileTest, SyntaxErrorKeepsWhatCameBefore) {
	ASSERT_TRUE(write_native_file(folder.at("broken.cfg"), "[s]\na=1\nb=2\n\nc=Vector2(1,\nd=4\n"));
	const String path = folder.text_at("broken.cfg");
	ErrorCapture capture;
	const Error err = config->load(path);
	EXPECT_NE(err, OK);
	EXPECT_NE(err, ERR_FILE_EOF);
	EXPECT_EQ(keys("s"), (std::vector<std::string>{ "a", "b" }));
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.last().function, "_parse");
	const std::string prefix = "ConfigFile parse error at " + utf8_of(path) + ":5: ";
	EXPECT_EQ(capture.last().message.substr(0, prefix.size()), prefix) << capture.last().message;

	capture.clear();
	EXPECT_EQ(config->parse("x=\"open"), ERR_PARSE_ERROR);
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.last().message.rfind("ConfigFile parse error at <string>:0: ", 0), 0u) << capture.last().message;

	capture.clear();
	EXPECT_EQ(config->parse("[never closed"), ERR_PARSE_ERROR);
	EXPECT_EQ(capture.last().message, "ConfigFile parse error at <string>:0: Unexpected EOF while parsing simple tag.");
}

TEST_F(ConfigFileTest, LoadingAgainMerges) {
	ASSERT_TRUE(write_native_file(folder.at("one.cfg"), "[a]\nx=1\ny=2\n"));
	ASSERT_TRUE(write_native_file(folder.at("two.cfg"), "[b]\nz=4\n[a]\nx=3\n"));
	ASSERT_EQ(config->load(folder.text_at("one.cfg")), OK);
	ASSERT_EQ(config->load(folder.text_at("two.cfg")), OK);
	EXPECT_EQ(sections(), (std::vector<std::string>{ "a", "b" }));
	EXPECT_EQ(keys("a"), (std::vector<std::string>{ "x", "y" }));
	EXPECT_EQ(config->get_value("a", "x"), Variant(3));

	EXPECT_EQ(config->load(folder.text_at("absent.cfg")), ERR_FILE_NOT_FOUND);
	EXPECT_EQ(keys("a"), (std::vector<std::string>{ "x", "y" }));
	config->clear();
	EXPECT_TRUE(config->get_sections().is_empty());
}

TEST_F(ConfigFileTest, EmptyConfigurationWritesAnEmptyFile) {
	ASSERT_TRUE(write_native_file(folder.at("empty.cfg"), "old contents"));
	EXPECT_EQ(saved("empty.cfg"), "");
}

TEST_F(ConfigFileTest, ValuesAreReadWithoutCreatingObjects) {
	ErrorCapture capture;
	const Error err = config->parse("obj = Object(RefCounted,\"script\":null)\n");
	EXPECT_NE(err, OK);
	EXPECT_FALSE(config->has_section_key("", "obj"));
}

TEST_F(ConfigFileTest, WriteFailureIsReported) {
	config->set_value("", "k", "value");
	EXPECT_EQ(config->save("/dev/full"), ERR_FILE_CANT_WRITE);
	EXPECT_EQ(config->save_encrypted("/dev/full", config_test_key(1)), ERR_FILE_CANT_WRITE);
}

TEST_F(ConfigFileTest, EncryptedRoundTrips) {
	config->set_value("", "top", 1);
	config->set_value("save", "gold", 250);
	const String with_key = folder.text_at("key.cfg");
	const String with_password = folder.text_at("pass.cfg");
	ASSERT_EQ(config->save_encrypted(with_key, config_test_key(3)), OK);
	ASSERT_EQ(config->save_encrypted_pass(with_password, "test password"), OK);
	EXPECT_EQ(read_native_file(folder.at("key.cfg")).find("gold"), std::string::npos);

	Ref<ConfigFile> read;
	read.instantiate();
	ASSERT_EQ(read->load_encrypted(with_key, config_test_key(3)), OK);
	EXPECT_EQ(read->encode_to_text(), config->encode_to_text());
	read->clear();
	ASSERT_EQ(read->load_encrypted_pass(with_password, "test password"), OK);
	EXPECT_EQ(read->encode_to_text(), config->encode_to_text());

	ErrorCapture capture;
	read->clear();
	EXPECT_NE(read->load_encrypted(with_key, config_test_key(4)), OK);
	EXPECT_NE(read->load_encrypted_pass(with_password, "wrong password"), OK);
	EXPECT_TRUE(read->get_sections().is_empty());
	EXPECT_EQ(read->load_encrypted(folder.text_at("absent.cfg"), config_test_key(3)), ERR_FILE_NOT_FOUND);
}

TEST_F(ConfigFileTest, BadKeyLeavesTheExistingFileIntact) {
	const String path = folder.text_at("kept.cfg");
	config->set_value("", "k", 1);
	ASSERT_EQ(config->save_encrypted(path, config_test_key(5)), OK);
	const std::string before = read_native_file(folder.at("kept.cfg"));

	ErrorCapture capture;
	Vector<uint8_t> short_key = config_test_key(5);
	short_key.resize(16);
	EXPECT_EQ(config->save_encrypted(path, short_key), ERR_INVALID_PARAMETER);
	EXPECT_EQ(capture.count(), 1u);
	EXPECT_EQ(read_native_file(folder.at("kept.cfg")), before);
}

TEST_F(ConfigFileTest, ScriptInterface) {
	const char *const expected[] = { "set_value", "get_value", "has_section", "has_section_key", "get_sections",
		"get_section_keys", "erase_section", "erase_section_key", "load", "parse", "save", "encode_to_text",
		"load_encrypted", "load_encrypted_pass", "save_encrypted", "save_encrypted_pass", "clear" };
	List<MethodInfo> methods;
	ClassDB::get_method_list("ConfigFile", &methods, true);
	std::vector<std::string> names;
	for (const List<MethodInfo>::Element *info = methods.front(); info != nullptr; info = info->next()) {
		names.push_back(utf8_of(info->get().name));
	}
	EXPECT_EQ(names, std::vector<std::string>(std::begin(expected), std::end(expected)));
	EXPECT_EQ(ClassDB::get_method("ConfigFile", "get_value")->get_default_argument_count(), 1);

	call_bound(config.ptr(), "ConfigFile", "set_value", { "s", "k", 7 });
	EXPECT_EQ(call_bound(config.ptr(), "ConfigFile", "get_value", { "s", "k" }), Variant(7));
	EXPECT_EQ(call_bound(config.ptr(), "ConfigFile", "get_value", { "s", "none", 9 }), Variant(9));
	EXPECT_EQ(call_bound(config.ptr(), "ConfigFile", "encode_to_text", {}), Variant("[s]\n\nk=7\n"));
}
