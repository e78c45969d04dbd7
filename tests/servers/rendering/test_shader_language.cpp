#include "servers/rendering/shader_language.h"

#include "core/string/narrow_string.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using SL = ShaderLanguage;

std::string shader_text(const String &p_string) {
	return p_string.to_utf8_bytes().get_data();
}

// Sets p_code as the text to read, with the tokenizer at its start and no error recorded.
void load_code(SL &p_lang, const String &p_code) {
	p_lang.dump_tokens(p_code); // clear() keeps the code that dump_tokens set.
	p_lang.clear();
}

// Every token of p_code up to and including the first end or error token.
std::vector<SL::Token> tokenize(SL &p_lang, const String &p_code) {
	load_code(p_lang, p_code);
	std::vector<SL::Token> tokens;
	while (true) {
		tokens.push_back(p_lang._get_token());
		if (tokens.back().type == SL::TK_EOF || tokens.back().type == SL::TK_ERROR) {
			return tokens;
		}
	}
}

std::vector<SL::TokenType> kinds(const std::vector<SL::Token> &p_tokens) {
	std::vector<SL::TokenType> result;
	for (const SL::Token &tk : p_tokens) {
		result.push_back(tk.type);
	}
	return result;
}

} // namespace

TEST(ShaderTokenizer, EmptyTextCommentsAndCodePointZeroEndTheText) {
	SL lang;
	String zero_inside("a xb");
	zero_inside.ptrw()[2] = 0;
	for (const String &code : { String(), String(" \t\r\n "), String("// only a comment"), String("/* a */ // b\n"),
				 String("/* never closed \n") }) {
		SL::Token tk = tokenize(lang, code).back();
		EXPECT_EQ(tk.type, SL::TK_EOF) << shader_text(code);
		EXPECT_FALSE(lang.has_error());
	}
	std::vector<SL::Token> tokens = tokenize(lang, zero_inside);
	EXPECT_EQ(kinds(tokens), (std::vector<SL::TokenType>{ SL::TK_IDENTIFIER, SL::TK_EOF }));

	tokens = tokenize(lang, "uv /* unterminated");
	EXPECT_EQ(kinds(tokens), (std::vector<SL::TokenType>{ SL::TK_IDENTIFIER, SL::TK_EOF }));
	EXPECT_FALSE(lang.has_error());
}

TEST(ShaderTokenizer, OperatorsTakeTheLongestSequence) {
	SL lang;
	struct Case {
		const char *code;
		std::vector<SL::TokenType> kinds;
	};
	const Case cases[] = {
		{ "<<=", { SL::TK_OP_ASSIGN_SHIFT_LEFT, SL::TK_EOF } },
		{ ">>= >> >= >", { SL::TK_OP_ASSIGN_SHIFT_RIGHT, SL::TK_OP_SHIFT_RIGHT, SL::TK_OP_GREATER_EQUAL, SL::TK_OP_GREATER, SL::TK_EOF } },
		{ "a+++b", { SL::TK_IDENTIFIER, SL::TK_OP_INCREMENT, SL::TK_OP_ADD, SL::TK_IDENTIFIER, SL::TK_EOF } },
		{ "&& &= & || |= | /= / ~", { SL::TK_OP_AND, SL::TK_OP_ASSIGN_BIT_AND, SL::TK_OP_BIT_AND, SL::TK_OP_OR, SL::TK_OP_ASSIGN_BIT_OR, SL::TK_OP_BIT_OR, SL::TK_OP_ASSIGN_DIV, SL::TK_OP_DIV, SL::TK_OP_BIT_INVERT, SL::TK_EOF } },
		{ "1-2", { SL::TK_INT_CONSTANT, SL::TK_OP_SUB, SL::TK_INT_CONSTANT, SL::TK_EOF } },
		{ "1.0.x", { SL::TK_FLOAT_CONSTANT, SL::TK_PERIOD, SL::TK_IDENTIFIER, SL::TK_EOF } },
		{ "vec4 Vec4", { SL::TK_TYPE_VEC4, SL::TK_IDENTIFIER, SL::TK_EOF } },
		{ "stencil_mode samplerExternalOES repeat_disable", { SL::TK_STENCIL_MODE, SL::TK_TYPE_SAMPLEREXT, SL::TK_REPEAT_DISABLE, SL::TK_EOF } },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(kinds(tokenize(lang, c.code)), c.kinds) << c.code;
	}
	const char32_t cursor[] = { 'a', 0xFFFF, 0 };
	EXPECT_EQ(kinds(tokenize(lang, String(cursor))), (std::vector<SL::TokenType>{ SL::TK_IDENTIFIER, SL::TK_CURSOR, SL::TK_EOF }));
}

TEST(ShaderTokenizer, NumericConstantsAndTheirErrors) {
	SL lang;
	struct Good {
		const char *code;
		SL::TokenType kind;
		double value;
	};
	const Good good[] = {
		{ "2.f", SL::TK_FLOAT_CONSTANT, 2.0 },
		{ "2.0f", SL::TK_FLOAT_CONSTANT, 2.0 },
		{ "2e3f", SL::TK_FLOAT_CONSTANT, 2000.0 },
		{ "2E-3", SL::TK_FLOAT_CONSTANT, 0.002 },
		{ ".5", SL::TK_FLOAT_CONSTANT, 0.5 },
		{ "5.", SL::TK_FLOAT_CONSTANT, 5.0 },
		{ "1e-2", SL::TK_FLOAT_CONSTANT, 0.01 },
		{ "0X1F", SL::TK_INT_CONSTANT, 31.0 },
		{ "0xFFFFFFFFu", SL::TK_UINT_CONSTANT, 4294967295.0 },
		{ "10u", SL::TK_UINT_CONSTANT, 10.0 },
		{ "123456789012345678901234567890", SL::TK_INT_CONSTANT, 0.0 },
	};
	for (const Good &g : good) {
		std::vector<SL::Token> tokens = tokenize(lang, g.code);
		ASSERT_EQ(tokens.size(), 2u) << g.code;
		EXPECT_EQ(tokens[0].type, g.kind) << g.code;
		if (g.value != 0.0) {
			EXPECT_DOUBLE_EQ(tokens[0].constant, g.value) << g.code;
		}
		EXPECT_EQ(tokens[1].type, SL::TK_EOF) << g.code;
	}

	struct Bad {
		const char *code;
		const char *message;
	};
	const Bad bad[] = {
		{ "1.x", "Invalid (float) numeric constant" },
		{ "2f", "Invalid (float) numeric constant" },
		{ "2e", "Invalid (float) numeric constant" },
		{ "2e+", "Invalid (float) numeric constant" },
		{ "1.5u", "Invalid (float) numeric constant" },
		{ "0x100000000", "Invalid (hexadecimal) numeric constant" },
		{ "0x", "Invalid (hexadecimal) numeric constant" },
		{ "0x1g", "Invalid (hexadecimal) numeric constant" },
		{ "1u2", "Invalid (unsigned integer) numeric constant" },
		{ "12abc", "Invalid (integer) numeric constant" },
	};
	for (const Bad &b : bad) {
		std::vector<SL::Token> tokens = tokenize(lang, b.code);
		ASSERT_EQ(tokens.size(), 1u) << b.code;
		EXPECT_EQ(tokens[0].type, SL::TK_ERROR) << b.code;
		EXPECT_EQ(shader_text(tokens[0].text), b.message) << b.code;
		EXPECT_EQ(shader_text(lang.get_error_text()), b.message) << b.code;
	}
}

TEST(ShaderTokenizer, StringsIdentifiersAndUnknownCharacters) {
	SL lang;
	std::vector<SL::Token> tokens = tokenize(lang, "\"a\\\"b\"");
	ASSERT_EQ(tokens[0].type, SL::TK_STRING_CONSTANT);
	EXPECT_EQ(shader_text(tokens[0].text), "a\"b");
	tokens = tokenize(lang, "\"a\\\\b\"");
	EXPECT_EQ(shader_text(tokens[0].text), "a\\b");

	struct Bad {
		String code;
		const char *message;
	};
	const Bad bad[] = {
		{ "\"a\\nb\"", "Only \" and \\ escape characters supported." },
		{ "\"a\nb\"", "Unexpected end of string." },
		{ "\"abc", "EOF reached before string termination." },
		{ "#", "Tokenizer: Unknown character #35: '#'" },
		{ "\f", "Tokenizer: Unknown character #12" },
		{ "@x", "Invalid include enter/exit hint token (@@> and @@<)" },
		{ "@@<file.gdshaderinc\n", "Invalid include exit hint @@< without matching enter hint." },
	};
	for (const Bad &b : bad) {
		tokens = tokenize(lang, b.code);
		EXPECT_EQ(tokens.back().type, SL::TK_ERROR) << b.message;
		EXPECT_EQ(shader_text(lang.get_error_text()), b.message);
	}

	tokens = tokenize(lang, "my_dus_name");
	EXPECT_EQ(shader_text(tokens[0].text), "my_name");
}

TEST(ShaderTokenizer, IncludeMarkersKeepLinesOfEachFile) {
	SL lang;
	load_code(lang, "a\n@@>inc\nb\nc\n@@<inc\nd");
	EXPECT_EQ(lang._get_token().line, 1);
	const SL::TokenPosition before = lang._get_token_position();
	SL::Token b = lang._get_token();
	EXPECT_EQ(shader_text(b.text), "b");
	EXPECT_EQ(b.line, 1); // First line of the included file.
	ASSERT_EQ(lang.get_include_positions().size(), 2);
	EXPECT_EQ(shader_text(lang.get_include_positions()[1].file), "inc");

	// Reading the marker again after a restore does not push a second time.
	lang._set_token_position(before);
	EXPECT_EQ(lang._get_token().line, 1);
	EXPECT_EQ(lang.get_include_positions().size(), 2);

	EXPECT_EQ(lang._get_token().line, 2); // c
	SL::Token d = lang._get_token();
	EXPECT_EQ(shader_text(d.text), "d");
	EXPECT_EQ(d.line, 2); // Back in the main text, on the line of the include.
	EXPECT_EQ(lang.get_include_positions().size(), 1);
	EXPECT_FALSE(lang.has_error());
}

TEST(ShaderTokenizer, LineNumbersWrapAtSixteenBits) {
	SL lang;
	String code;
	for (int i = 0; i < 65536; i++) {
		code += "\n";
	}
	code += "x";
	SL::Token tk = tokenize(lang, code)[0];
	EXPECT_EQ(tk.line, 1);
	EXPECT_EQ(lang.get_token_line(), 65537);
}

TEST(ShaderTokenizer, TokenTextsDumpAndPeeking) {
	SL lang;
	std::vector<SL::Token> tokens = tokenize(lang, "uv 3 stencil_mode");
	EXPECT_EQ(shader_text(SL::get_token_text(tokens[0])), "IDENTIFIER(uv)");
	EXPECT_EQ(shader_text(SL::get_token_text(tokens[1])), "INT_CONSTANT(3)");
	EXPECT_EQ(shader_text(SL::get_token_text(tokens[2])), "STENCIL_MODE");
	EXPECT_EQ(shader_text(SL::get_token_text(tokens[3])), "EOF");

	EXPECT_EQ(shader_text(lang.dump_tokens("a\n1.5 #")), "1: IDENTIFIER(a)\n2: FLOAT_CONSTANT(1.5)\n");

	load_code(lang, "a b\nc");
	SL::Token next;
	ASSERT_TRUE(lang._peek_next_on_line(next));
	EXPECT_EQ(shader_text(next.text), "b");
	EXPECT_EQ(shader_text(lang._peek().text), "a");
	lang._get_token();
	next = SL::Token();
	EXPECT_FALSE(lang._peek_next_on_line(next));
	EXPECT_EQ(next.type, SL::TK_EMPTY);

	EXPECT_EQ(shader_text(SL::get_operator_text(SL::OP_ASSIGN_SHIFT_LEFT)), "<<=");
	EXPECT_EQ(shader_text(SL::get_operator_text(SL::OP_STRUCT)), "");
	EXPECT_EQ(shader_text(SL::get_operator_text(SL::OP_EMPTY)), "empty");
}

TEST(ShaderTokenizer, KeywordTableAndClassification) {
	EXPECT_NE(SL::keyword_table[SL::KEYWORD_COUNT - 1].text, nullptr);
	EXPECT_STREQ(SL::keyword_table[SL::KEYWORD_COUNT - 1].text, "repeat_disable");
	EXPECT_EQ(SL::keyword_table[SL::KEYWORD_COUNT].text, nullptr);
	EXPECT_EQ(SL::keyword_table[SL::KEYWORD_COUNT].token, SL::TK_ERROR);
	EXPECT_TRUE(SL::is_token_datatype(SL::TK_TYPE_SAMPLEREXT));
	EXPECT_FALSE(SL::is_token_variable_datatype(SL::TK_TYPE_SAMPLER2D));
	EXPECT_EQ(SL::get_token_datatype(SL::TK_TYPE_MAT3), SL::TYPE_MAT3);
	EXPECT_EQ(SL::get_token_precision(SL::TK_PRECISION_LOW), SL::PRECISION_LOWP);
	EXPECT_EQ(SL::get_token_precision(SL::TK_IDENTIFIER), SL::PRECISION_MEDIUMP);
	EXPECT_EQ(SL::get_token_interpolation(SL::TK_IDENTIFIER), SL::INTERPOLATION_SMOOTH);
	EXPECT_TRUE(SL::is_token_arg_qualifier(SL::TK_ARG_INOUT));
}

TEST(ShaderErrors, FirstErrorWinsWithItsLineAndIncludePosition) {
	SL lang;
	load_code(lang, "a\n@@>inc\nb\n# $");
	lang._get_token();
	lang._get_token();
	SL::Token first = lang._get_token();
	EXPECT_EQ(first.type, SL::TK_ERROR);
	lang._report_parser_bug();
	EXPECT_EQ(shader_text(lang.get_error_text()), "Tokenizer: Unknown character #35: '#'");
	EXPECT_EQ(lang.get_error_line(), 2);
	EXPECT_EQ(lang.get_include_positions()[lang.get_include_positions().size() - 1].line, 2);

	struct Case {
		void (*report)(SL &);
		const char *message;
	};
	const Case cases[] = {
		{ [](SL &l) { l._report_expected("}"); }, "Expected a '}'." },
		{ [](SL &l) { l._report_expected(";", ","); }, "Expected a ';' or ','." },
		{ [](SL &l) { l._report_expected_after("(", "if"); }, "Expected a '(' after 'if'." },
		{ [](SL &l) { l._report_parser_bug(); }, "Parser bug." },
		{ [](SL &l) { l._report_redefinition("x"); }, "Redefinition of 'x'." },
	};
	for (const Case &c : cases) {
		lang.clear();
		c.report(lang);
		EXPECT_TRUE(lang.has_error());
		EXPECT_EQ(shader_text(lang.get_error_text()), c.message);
	}

	HashSet<String> types;
	EXPECT_EQ(shader_text(SL::_format_shader_type_list(types)), "");
	types.insert("spatial");
	types.insert("canvas_item");
	EXPECT_EQ(shader_text(SL::_format_shader_type_list(types)), "'spatial', 'canvas_item'");
}

TEST(ShaderSyntaxTree, NameTablesAndNodeQueries) {
	EXPECT_EQ(shader_text(SL::get_datatype_name(SL::TYPE_STRUCT)), "struct");
	EXPECT_EQ(shader_text(SL::get_datatype_name(SL::TYPE_MAX)), "invalid");
	EXPECT_EQ(shader_text(SL::get_datatype_name(SL::DataType(34))), "");
	EXPECT_EQ(shader_text(SL::get_datatype_name(SL::DataType(-1))), "");
	EXPECT_EQ(shader_text(SL::get_datatype_name(SL::TYPE_SAMPLEREXT)), "samplerExternalOES");
	EXPECT_EQ(shader_text(SL::get_uniform_hint_name(SL::ShaderNode::Uniform::HINT_NONE)), "");
	EXPECT_EQ(shader_text(SL::get_uniform_hint_name(SL::ShaderNode::Uniform::HINT_DEPTH_TEXTURE)), "hint_depth_texture");
	EXPECT_EQ(shader_text(SL::get_texture_filter_name(SL::FILTER_DEFAULT)), "");
	EXPECT_EQ(shader_text(SL::get_texture_repeat_name(SL::REPEAT_DEFAULT)), "");
	EXPECT_EQ(shader_text(SL::get_texture_repeat_name(SL::REPEAT_DISABLE)), "repeat_disable");
	EXPECT_EQ(shader_text(SL::get_precision_name(SL::PRECISION_DEFAULT)), "");
	EXPECT_EQ(shader_text(SL::get_interpolation_name(SL::INTERPOLATION_SMOOTH)), "smooth");

	SL lang;
	SL::OperatorNode *call = lang.alloc_node<SL::OperatorNode>();
	call->op = SL::OP_CALL;
	call->result_type = SL::TYPE_INT;
	SL::MemberNode *member = lang.alloc_node<SL::MemberNode>();
	member->datatype = SL::TYPE_VEC3;
	member->array_size = 4;
	EXPECT_EQ(member->get_datatype(), SL::TYPE_VEC3);
	EXPECT_EQ(member->get_array_size(), 4);
	EXPECT_FALSE(member->is_indexed());
	member->call_expression = call;
	EXPECT_EQ(member->get_datatype(), SL::TYPE_INT);
	EXPECT_EQ(member->get_array_size(), 0);
	EXPECT_TRUE(member->is_indexed());

	EXPECT_FALSE(call->is_indexed());
	call->op = SL::OP_INDEX;
	EXPECT_TRUE(call->is_indexed());

	SL::ArrayConstructNode *construct = lang.alloc_node<SL::ArrayConstructNode>();
	construct->initializer = { call, call, call };
	EXPECT_EQ(construct->get_array_size(), 3);

	SL::ShaderNode *shader = lang.alloc_node<SL::ShaderNode>();
	EXPECT_EQ(shader->stencil_reference, -1);
	EXPECT_EQ(shader->type, SL::Node::NODE_TYPE_SHADER);

	// A failed parse leaves nodes unattached; the next clear frees them all (the sanitizer checks).
	load_code(lang, "# oops");
	lang._get_token();
	lang.alloc_node<SL::BlockNode>()->variables.insert("v", SL::BlockNode::Variable());
	lang.clear();
	lang.clear();
}
