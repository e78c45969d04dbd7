#include "core/io/xml_parser.h"

#include "core/object/class_db.h"
#include "core/string/narrow_string.h"
#include "core/string/ustring.h"
#include "core/templates/vector.h"

#include "tests/core/io/pack_test_support.h"
#include "tests/core/object/bound_method_cleanup.h"
#include "tests/core/object/object_test_access.h"
#include "tests/support/bound_method_call.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

[[maybe_unused]] testing::Environment *const xml_parser_environment =
		testing::AddGlobalTestEnvironment(new BoundMethodCleanup({ "XMLParser" }));

std::string xml_utf8(const String &p_text) {
	return p_text.to_utf8_bytes().get_data();
}

Vector<uint8_t> xml_bytes_of(const std::string &p_text) {
	Vector<uint8_t> bytes;
	for (char c : p_text) {
		bytes.push_back(uint8_t(c));
	}
	return bytes;
}

class XMLParserTest : public testing::Test {
protected:
	static void SetUpTestSuite() {
		ensure_object_model_ready();
		static bool registered = false;
		if (!registered) {
			registered = true;
			ClassDB::register_class<XMLParser>();
		}
	}

	Ref<XMLParser> parser;
	void SetUp() override { parser.instantiate(); }

	void open(const std::string &p_text) { ASSERT_EQ(parser->open_buffer(xml_bytes_of(p_text)), OK); }
	std::string name() const { return xml_utf8(parser->get_node_name()); }
	std::string data() const { return xml_utf8(parser->get_node_data()); }
	std::string attribute(const char *p_name) const { return xml_utf8(parser->get_named_attribute_value_safe(p_name)); }
};

TEST_F(XMLParserTest, EmptyElementWithAttributes) {
	open("<a b='1' c='x &amp; y'/>");
	ASSERT_EQ(parser->read(), OK);
	EXPECT_EQ(parser->get_node_type(), XMLParser::NODE_ELEMENT);
	EXPECT_EQ(name(), "a");
	EXPECT_TRUE(parser->is_empty());
	ASSERT_EQ(parser->get_attribute_count(), 2);
	EXPECT_EQ(xml_utf8(parser->get_attribute_name(0)), "b");
	EXPECT_EQ(xml_utf8(parser->get_attribute_value(0)), "1");
	EXPECT_EQ(xml_utf8(parser->get_attribute_name(1)), "c");
	EXPECT_EQ(xml_utf8(parser->get_named_attribute_value("c")), "x & y");
	EXPECT_TRUE(parser->has_attribute("b"));
	EXPECT_FALSE(parser->has_attribute("B"));
	EXPECT_EQ(parser->read(), ERR_FILE_EOF);
}

TEST_F(XMLParserTest, ElementForms) {
	open("<br/>");
	ASSERT_EQ(parser->read(), OK);
	EXPECT_EQ(name(), "br");
	EXPECT_TRUE(parser->is_empty());

	open("<a></a >x");
	ASSERT_EQ(parser->read(), OK);
	EXPECT_EQ(parser->get_node_type(), XMLParser::NODE_ELEMENT);
	EXPECT_FALSE(parser->is_empty());
	ASSERT_EQ(parser->read(), OK);
	EXPECT_EQ(parser->get_node_type(), XMLParser::NODE_ELEMENT_END);
	EXPECT_EQ(name(), "a ");

	// Values are found whatever stands between the name and the quote; a name runs to a blank or "=".
	open("<e k = \"v\" j~'w' k='2'>");
	ASSERT_EQ(parser->read(), OK);
	EXPECT_EQ(parser->get_attribute_count(), 2);
	EXPECT_EQ(attribute("k"), "v");
	EXPECT_EQ(attribute("j~'w'"), "2");
}

TEST_F(XMLParserTest, WhitespaceRunsOfThreeBytesAreText) {
	open("<a>\n  <b/>x");
	ASSERT_EQ(parser->read(), OK);
	ASSERT_EQ(parser->read(), OK);
	EXPECT_EQ(parser->get_node_type(), XMLParser::NODE_TEXT);
	EXPECT_EQ(data(), "\n  ");
	// Attribute queries still answer for the last element.
	EXPECT_EQ(parser->get_current_line(), 1);

	for (const char *short_run : { "<a>\n<b/>x", "<a>\n <b/>x" }) {
		SCOPED_TRACE(short_run);
		open(short_run);
		ASSERT_EQ(parser->read(), OK);
		ASSERT_EQ(parser->read(), OK);
		EXPECT_EQ(parser->get_node_type(), XMLParser::NODE_ELEMENT);
		EXPECT_EQ(name(), "b");
	}
}

TEST_F(XMLParserTest, AccessorsRefuseTheWrongNodeKind) {
	open("<a>text<b/>");
	ASSERT_EQ(parser->read(), OK);
	ErrorCapture errors;
	EXPECT_EQ(data(), "");
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().function, "get_node_data");
	EXPECT_EQ(errors.last().error, "Condition \"node_type != NODE_TEXT\" is true. Returning: \"\"");

	ASSERT_EQ(parser->read(), OK);
	EXPECT_EQ(data(), "text");
	EXPECT_EQ(name(), "");
	ASSERT_EQ(errors.count(), 2u);
	EXPECT_EQ(errors.last().function, "get_node_name");
	EXPECT_EQ(errors.last().error, "Condition \"node_type == NODE_TEXT\" is true. Returning: \"\"");

	EXPECT_EQ(xml_utf8(parser->get_attribute_name(0)), "");
	EXPECT_EQ(errors.last().function, "get_attribute_name");
	EXPECT_EQ(xml_utf8(parser->get_named_attribute_value("zz")), "");
	EXPECT_EQ(errors.last().function, "get_named_attribute_value");
	EXPECT_EQ(errors.last().error, "Condition \"idx < 0\" is true. Returning: \"\"");
	EXPECT_EQ(errors.last().message, "Attribute not found: 'zz'.");
	errors.clear();
	EXPECT_EQ(attribute("zz"), "");
	EXPECT_TRUE(errors.empty());
}

TEST_F(XMLParserTest, DeclarationsCommentsAndCData) {
	open("<?xml version=\"1.0\"?><!-- a\n\n --><!DOCTYPE x [<!ELEMENT x ANY>]><![CDATA[a<b&lt;]]><x/>");
	ASSERT_EQ(parser->read(), OK);
	EXPECT_EQ(parser->get_node_type(), XMLParser::NODE_UNKNOWN);
	EXPECT_EQ(name(), "?xml version=\"1.0\"?");

	ASSERT_EQ(parser->read(), OK);
	EXPECT_EQ(parser->get_node_type(), XMLParser::NODE_COMMENT);
	EXPECT_EQ(name(), " a\n\n ");
	EXPECT_EQ(parser->get_current_line(), 0);

	ASSERT_EQ(parser->read(), OK);
	EXPECT_EQ(parser->get_node_type(), XMLParser::NODE_COMMENT);
	EXPECT_EQ(name(), "DOCTYPE x [<!ELEMENT x ANY>]");

	ASSERT_EQ(parser->read(), OK);
	EXPECT_EQ(parser->get_node_type(), XMLParser::NODE_CDATA);
	EXPECT_EQ(name(), "a<b&lt;");

	ASSERT_EQ(parser->read(), OK);
	EXPECT_EQ(name(), "x");
}

TEST_F(XMLParserTest, TextEntities) {
	open("<a>&#65;&#x41;&#0;&foo;&&#X41;&lt;</a>");
	ASSERT_EQ(parser->read(), OK);
	ASSERT_EQ(parser->read(), OK);
	EXPECT_EQ(data(), "AA&#0;&foo;&&#X41;<");
}

TEST_F(XMLParserTest, TheLastByteNeverStartsANode) {
	open("<a>x");
	ASSERT_EQ(parser->read(), OK);
	EXPECT_EQ(parser->read(), ERR_FILE_EOF);
	EXPECT_EQ(name(), "a");

	open("<a>xy");
	ASSERT_EQ(parser->read(), OK);
	ASSERT_EQ(parser->read(), OK);
	EXPECT_EQ(data(), "xy");
}

TEST_F(XMLParserTest, UnterminatedConstructsRunToTheEnd) {
	const char *const inputs[] = { "<a b='1", "<!-- open", "<![CDATA[x", "<![CDATA]]>", "<!DOCTYPE <", "<a b", "</a",
		"<?pi", "<" };
	for (const char *input : inputs) {
		SCOPED_TRACE(input);
		const std::string text = input;
		ASSERT_EQ(parser->_open_buffer(reinterpret_cast<const uint8_t *>(text.data()), text.size()), OK);
		int reads = 0;
		while (parser->read() == OK && reads < 10) {
			reads++;
		}
		EXPECT_LT(reads, 10);
	}
}

TEST_F(XMLParserTest, SeekAndSkipSection) {
	open("<a><b><c/></b></a><d/>");
	ASSERT_EQ(parser->read(), OK);
	parser->skip_section();
	EXPECT_EQ(parser->get_node_type(), XMLParser::NODE_ELEMENT_END);
	EXPECT_EQ(name(), "a");
	ASSERT_EQ(parser->read(), OK);
	EXPECT_EQ(name(), "d");
	const uint64_t d_offset = parser->get_node_offset();
	EXPECT_EQ(d_offset, 18u);

	ErrorCapture errors;
	EXPECT_EQ(parser->seek(22), ERR_FILE_EOF);
	EXPECT_EQ(errors.last().function, "seek");
	EXPECT_EQ(errors.last().error, "Condition \"p_pos >= length\" is true. Returning: ERR_FILE_EOF");

	ASSERT_EQ(parser->seek(3), OK);
	EXPECT_EQ(name(), "b");
	ASSERT_EQ(parser->seek(d_offset), OK);
	EXPECT_EQ(name(), "d");

	parser->close();
	EXPECT_EQ(parser->get_node_type(), XMLParser::NODE_NONE);
	EXPECT_EQ(parser->read(), ERR_FILE_EOF);
	EXPECT_EQ(parser->seek(0), ERR_FILE_EOF);
	EXPECT_EQ(errors.last().error, "Parameter \"data\" is null.");
}

TEST_F(XMLParserTest, OpenRefusals) {
	ErrorCapture errors;
	EXPECT_EQ(parser->open_buffer(Vector<uint8_t>()), ERR_INVALID_DATA);
	EXPECT_EQ(errors.last().function, "open_buffer");
	EXPECT_EQ(errors.last().error, "Condition \"p_buffer.is_empty()\" is true. Returning: ERR_INVALID_DATA");

	const uint8_t byte = '<';
	EXPECT_EQ(parser->_open_buffer(&byte, 0), ERR_INVALID_DATA);
	EXPECT_EQ(errors.last().error, "Condition \"p_size == 0\" is true. Returning: ERR_INVALID_DATA");
	EXPECT_EQ(parser->_open_buffer(nullptr, 3), ERR_INVALID_DATA);
	EXPECT_EQ(errors.last().error, "Parameter \"p_buffer\" is null.");
}

class XMLParserFileTest : public PackTest {};

TEST_F(XMLParserFileTest, OpensFiles) {
	Ref<XMLParser> parser;
	parser.instantiate();
	ASSERT_EQ(parser->open(write("doc.xml", "<root a=\"1\">\n<x/>\n</root>")), OK);
	ASSERT_EQ(parser->read(), OK);
	EXPECT_EQ(xml_utf8(parser->get_named_attribute_value("a")), "1");

	ErrorCapture errors;
	EXPECT_EQ(parser->open(write("empty.xml", "")), ERR_FILE_CORRUPT);
	EXPECT_EQ(errors.last().function, "open");
	EXPECT_EQ(errors.last().error, "Condition \"length < 1\" is true. Returning: ERR_FILE_CORRUPT");
	// The earlier input is still in place.
	ASSERT_EQ(parser->read(), OK);
	EXPECT_EQ(xml_utf8(parser->get_node_name()), "x");

	const String missing = folder.text_at("missing.xml");
	EXPECT_NE(parser->open(missing), OK);
	EXPECT_EQ(errors.last().error, "Condition \"err != OK\" is true. Returning: err");
	EXPECT_EQ(xml_utf8(String(errors.last().message.c_str())), "Cannot open file '" + xml_utf8(missing) + "'.");
}

TEST_F(XMLParserTest, ScriptInterface) {
	EXPECT_EQ(call_bound(parser.ptr(), "XMLParser", "open_buffer", { Variant(xml_bytes_of("<a k='v'/>")) }),
			Variant(int64_t(OK)));
	EXPECT_EQ(call_bound(parser.ptr(), "XMLParser", "read", {}), Variant(int64_t(OK)));
	EXPECT_EQ(call_bound(parser.ptr(), "XMLParser", "get_node_type", {}), Variant(int64_t(XMLParser::NODE_ELEMENT)));
	EXPECT_EQ(call_bound(parser.ptr(), "XMLParser", "get_named_attribute_value_safe", { Variant("k") }), Variant("v"));
	bool found = false;
	EXPECT_EQ(ClassDB::get_integer_constant("XMLParser", "NODE_UNKNOWN", &found), 6);
	EXPECT_TRUE(found);
	EXPECT_EQ(ClassDB::get_method("XMLParser", "close"), nullptr);
}

} // namespace
