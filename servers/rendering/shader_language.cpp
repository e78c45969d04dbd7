#include "servers/rendering/shader_language.h"

#include "core/reporting/error_macros.h"
#include "core/string/char_utils.h"
#include "core/string/vformat.h"

#include <array>

namespace {

const char *const shader_token_names[ShaderLanguage::TK_MAX] = {
	"EMPTY",
	"IDENTIFIER",
	"TRUE",
	"FALSE",
	"FLOAT_CONSTANT",
	"INT_CONSTANT",
	"UINT_CONSTANT",
	"STRING_CONSTANT",
	"TYPE_VOID",
	"TYPE_BOOL",
	"TYPE_BVEC2",
	"TYPE_BVEC3",
	"TYPE_BVEC4",
	"TYPE_INT",
	"TYPE_IVEC2",
	"TYPE_IVEC3",
	"TYPE_IVEC4",
	"TYPE_UINT",
	"TYPE_UVEC2",
	"TYPE_UVEC3",
	"TYPE_UVEC4",
	"TYPE_FLOAT",
	"TYPE_VEC2",
	"TYPE_VEC3",
	"TYPE_VEC4",
	"TYPE_MAT2",
	"TYPE_MAT3",
	"TYPE_MAT4",
	"TYPE_SAMPLER2D",
	"TYPE_ISAMPLER2D",
	"TYPE_USAMPLER2D",
	"TYPE_SAMPLER2DARRAY",
	"TYPE_ISAMPLER2DARRAY",
	"TYPE_USAMPLER2DARRAY",
	"TYPE_SAMPLER3D",
	"TYPE_ISAMPLER3D",
	"TYPE_USAMPLER3D",
	"TYPE_SAMPLERCUBE",
	"TYPE_SAMPLERCUBEARRAY",
	"TYPE_SAMPLEREXT",
	"INTERPOLATION_FLAT",
	"INTERPOLATION_SMOOTH",
	"CONST",
	"STRUCT",
	"PRECISION_LOW",
	"PRECISION_MID",
	"PRECISION_HIGH",
	"OP_EQUAL",
	"OP_NOT_EQUAL",
	"OP_LESS",
	"OP_LESS_EQUAL",
	"OP_GREATER",
	"OP_GREATER_EQUAL",
	"OP_AND",
	"OP_OR",
	"OP_NOT",
	"OP_ADD",
	"OP_SUB",
	"OP_MUL",
	"OP_DIV",
	"OP_MOD",
	"OP_SHIFT_LEFT",
	"OP_SHIFT_RIGHT",
	"OP_ASSIGN",
	"OP_ASSIGN_ADD",
	"OP_ASSIGN_SUB",
	"OP_ASSIGN_MUL",
	"OP_ASSIGN_DIV",
	"OP_ASSIGN_MOD",
	"OP_ASSIGN_SHIFT_LEFT",
	"OP_ASSIGN_SHIFT_RIGHT",
	"OP_ASSIGN_BIT_AND",
	"OP_ASSIGN_BIT_OR",
	"OP_ASSIGN_BIT_XOR",
	"OP_BIT_AND",
	"OP_BIT_OR",
	"OP_BIT_XOR",
	"OP_BIT_INVERT",
	"OP_INCREMENT",
	"OP_DECREMENT",
	"CF_IF",
	"CF_ELSE",
	"CF_FOR",
	"CF_WHILE",
	"CF_DO",
	"CF_SWITCH",
	"CF_CASE",
	"CF_DEFAULT",
	"CF_BREAK",
	"CF_CONTINUE",
	"CF_RETURN",
	"CF_DISCARD",
	"BRACKET_OPEN",
	"BRACKET_CLOSE",
	"CURLY_BRACKET_OPEN",
	"CURLY_BRACKET_CLOSE",
	"PARENTHESIS_OPEN",
	"PARENTHESIS_CLOSE",
	"QUESTION",
	"COMMA",
	"COLON",
	"SEMICOLON",
	"PERIOD",
	"UNIFORM",
	"UNIFORM_GROUP",
	"INSTANCE",
	"GLOBAL",
	"VARYING",
	"ARG_IN",
	"ARG_OUT",
	"ARG_INOUT",
	"RENDER_MODE",
	"STENCIL_MODE",
	"HINT_DEFAULT_WHITE_TEXTURE",
	"HINT_DEFAULT_BLACK_TEXTURE",
	"HINT_DEFAULT_TRANSPARENT_TEXTURE",
	"HINT_NORMAL_TEXTURE",
	"HINT_ROUGHNESS_NORMAL_TEXTURE",
	"HINT_ROUGHNESS_R",
	"HINT_ROUGHNESS_G",
	"HINT_ROUGHNESS_B",
	"HINT_ROUGHNESS_A",
	"HINT_ROUGHNESS_GRAY",
	"HINT_ANISOTROPY_TEXTURE",
	"HINT_SOURCE_COLOR",
	"HINT_COLOR_CONVERSION_DISABLED",
	"HINT_RANGE",
	"HINT_ENUM",
	"HINT_INSTANCE_INDEX",
	"HINT_SCREEN_TEXTURE",
	"HINT_NORMAL_ROUGHNESS_TEXTURE",
	"HINT_DEPTH_TEXTURE",
	"HINT_BLIT_SOURCE0",
	"HINT_BLIT_SOURCE1",
	"HINT_BLIT_SOURCE2",
	"HINT_BLIT_SOURCE3",
	"FILTER_NEAREST",
	"FILTER_LINEAR",
	"FILTER_NEAREST_MIPMAP",
	"FILTER_LINEAR_MIPMAP",
	"FILTER_NEAREST_MIPMAP_ANISOTROPIC",
	"FILTER_LINEAR_MIPMAP_ANISOTROPIC",
	"REPEAT_ENABLE",
	"REPEAT_DISABLE",
	"SHADER_TYPE",
	"CURSOR",
	"ERROR",
	"EOF",
};

const char *const shader_operator_texts[ShaderLanguage::OP_MAX] = {
	"==", "!=", "<", "<=", ">", ">=", "&&", "||", "!", "-", "+", "-", "*", "/", "%", "<<", ">>", "=", "+=", "-=",
	"*=", "/=", "%=", "<<=", ">>=", "&=", "|=", "^=", "&", "|", "^", "~", "++", "--", "?", ":", "++", "--", "()",
	"construct", "", "index", "empty"
};

const char *const shader_datatype_names[ShaderLanguage::TYPE_MAX + 1] = {
	"void", "bool", "bvec2", "bvec3", "bvec4", "int", "ivec2", "ivec3", "ivec4", "uint", "uvec2", "uvec3",
	"uvec4", "float", "vec2", "vec3", "vec4", "mat2", "mat3", "mat4", "sampler2D", "isampler2D", "usampler2D",
	"sampler2DArray", "isampler2DArray", "usampler2DArray", "sampler3D", "isampler3D", "usampler3D",
	"samplerCube", "samplerCubeArray", "samplerExternalOES", "struct", "invalid"
};

const char *const shader_hint_names[ShaderLanguage::ShaderNode::Uniform::HINT_MAX] = {
	"",
	"hint_range",
	"hint_enum",
	"source_color",
	"color_conversion_disabled",
	"hint_normal",
	"hint_roughness_normal",
	"hint_roughness_r",
	"hint_roughness_g",
	"hint_roughness_b",
	"hint_roughness_a",
	"hint_roughness_gray",
	"hint_default_black",
	"hint_default_white",
	"hint_default_transparent",
	"hint_anisotropy",
	"hint_screen_texture",
	"hint_blit_source0",
	"hint_blit_source1",
	"hint_blit_source2",
	"hint_blit_source3",
	"hint_normal_roughness_texture",
	"hint_depth_texture",
};

const char *const shader_filter_names[ShaderLanguage::FILTER_DEFAULT] = {
	"filter_nearest",
	"filter_linear",
	"filter_nearest_mipmap",
	"filter_linear_mipmap",
	"filter_nearest_mipmap_anisotropic",
	"filter_linear_mipmap_anisotropic",
};

// The name at p_index of a table of p_count names, or the empty text outside it.
template <size_t N>
String shader_table_name(const char *const (&p_table)[N], int64_t p_index) {
	if (p_index < 0 || p_index >= int64_t(N)) {
		return String();
	}
	return String(p_table[p_index]);
}

// Which non-digit characters may continue a numeric constant, by scanning state: 0 at the start,
// 1 after a point or the hexadecimal prefix, 2 after an exponent, 3 after the exponent's sign,
// 4 after a suffix. Constant data, so parsers on several threads share it without a race.
constexpr int SHADER_NUMBER_STATES = 5;
using ShaderSuffixTable = std::array<std::array<bool, 127>, SHADER_NUMBER_STATES>;

constexpr ShaderSuffixTable make_shader_suffix_table() {
	ShaderSuffixTable table{};
	const char *accepted[SHADER_NUMBER_STATES] = { ".xefu+-", "efu", "f+-", "f", "" };
	for (int state = 0; state < SHADER_NUMBER_STATES; state++) {
		for (const char *c = accepted[state]; *c != 0; c++) {
			table[state][size_t(*c)] = true;
		}
	}
	return table;
}

constexpr ShaderSuffixTable shader_suffix_table = make_shader_suffix_table();

bool shader_is_digit(char32_t p_char) {
	return p_char >= '0' && p_char <= '9';
}

bool shader_is_ascii_letter(char32_t p_char) {
	return (p_char >= 'a' && p_char <= 'z') || (p_char >= 'A' && p_char <= 'Z');
}

bool shader_is_identifier_char(char32_t p_char) {
	return shader_is_ascii_letter(p_char) || shader_is_digit(p_char) || p_char == '_';
}

// A constant as the token listing shows it: whole numbers without a fraction.
String shader_constant_text(double p_value) {
	if (p_value > -1e15 && p_value < 1e15 && p_value == double(int64_t(p_value))) {
		return String::num_int64(int64_t(p_value));
	}
	return String::num(p_value);
}

} // namespace

#define SHADER_KW(m_token, m_text, m_flags) { ShaderLanguage::m_token, m_text, m_flags, {}, {} }

const ShaderLanguage::Keyword ShaderLanguage::keyword_table[KEYWORD_COUNT + 1] = {
	SHADER_KW(TK_TRUE, "true", 0x19),
	SHADER_KW(TK_FALSE, "false", 0x19),
	SHADER_KW(TK_TYPE_VOID, "void", 0x20),
	SHADER_KW(TK_TYPE_BOOL, "bool", 0xE5),
	SHADER_KW(TK_TYPE_BVEC2, "bvec2", 0xE5),
	SHADER_KW(TK_TYPE_BVEC3, "bvec3", 0xE5),
	SHADER_KW(TK_TYPE_BVEC4, "bvec4", 0xE5),
	SHADER_KW(TK_TYPE_INT, "int", 0xE5),
	SHADER_KW(TK_TYPE_IVEC2, "ivec2", 0xE5),
	SHADER_KW(TK_TYPE_IVEC3, "ivec3", 0xE5),
	SHADER_KW(TK_TYPE_IVEC4, "ivec4", 0xE5),
	SHADER_KW(TK_TYPE_UINT, "uint", 0xE5),
	SHADER_KW(TK_TYPE_UVEC2, "uvec2", 0xE5),
	SHADER_KW(TK_TYPE_UVEC3, "uvec3", 0xE5),
	SHADER_KW(TK_TYPE_UVEC4, "uvec4", 0xE5),
	SHADER_KW(TK_TYPE_FLOAT, "float", 0x1E5),
	SHADER_KW(TK_TYPE_VEC2, "vec2", 0x1E5),
	SHADER_KW(TK_TYPE_VEC3, "vec3", 0x1E5),
	SHADER_KW(TK_TYPE_VEC4, "vec4", 0x1E5),
	SHADER_KW(TK_TYPE_MAT2, "mat2", 0x1E5),
	SHADER_KW(TK_TYPE_MAT3, "mat3", 0x1E5),
	SHADER_KW(TK_TYPE_MAT4, "mat4", 0x1E5),
	SHADER_KW(TK_TYPE_SAMPLER2D, "sampler2D", 0x84),
	SHADER_KW(TK_TYPE_ISAMPLER2D, "isampler2D", 0x84),
	SHADER_KW(TK_TYPE_USAMPLER2D, "usampler2D", 0x84),
	SHADER_KW(TK_TYPE_SAMPLER2DARRAY, "sampler2DArray", 0x84),
	SHADER_KW(TK_TYPE_ISAMPLER2DARRAY, "isampler2DArray", 0x84),
	SHADER_KW(TK_TYPE_USAMPLER2DARRAY, "usampler2DArray", 0x84),
	SHADER_KW(TK_TYPE_SAMPLER3D, "sampler3D", 0x84),
	SHADER_KW(TK_TYPE_ISAMPLER3D, "isampler3D", 0x84),
	SHADER_KW(TK_TYPE_USAMPLER3D, "usampler3D", 0x84),
	SHADER_KW(TK_TYPE_SAMPLERCUBE, "samplerCube", 0x84),
	SHADER_KW(TK_TYPE_SAMPLERCUBEARRAY, "samplerCubeArray", 0x84),
	SHADER_KW(TK_TYPE_SAMPLEREXT, "samplerExternalOES", 0x84),
	SHADER_KW(TK_INTERPOLATION_FLAT, "flat", 0x400),
	SHADER_KW(TK_INTERPOLATION_SMOOTH, "smooth", 0x400),
	SHADER_KW(TK_PRECISION_LOW, "lowp", 0x201),
	SHADER_KW(TK_PRECISION_MID, "mediump", 0x201),
	SHADER_KW(TK_PRECISION_HIGH, "highp", 0x201),
	SHADER_KW(TK_UNIFORM, "uniform", 0x820),
	SHADER_KW(TK_UNIFORM_GROUP, "group_uniforms", 0x20),
	{ TK_VARYING, "varying", 0x20, { "particles", "sky", "fog", nullptr }, {} },
	SHADER_KW(TK_CONST, "const", 0x1021),
	SHADER_KW(TK_STRUCT, "struct", 0x20),
	SHADER_KW(TK_SHADER_TYPE, "shader_type", 0x4000),
	SHADER_KW(TK_RENDER_MODE, "render_mode", 0x20),
	SHADER_KW(TK_STENCIL_MODE, "stencil_mode", 0x20),
	SHADER_KW(TK_INSTANCE, "instance", 0x2020),
	SHADER_KW(TK_GLOBAL, "global", 0x2020),
	SHADER_KW(TK_CF_IF, "if", 0x1),
	SHADER_KW(TK_CF_ELSE, "else", 0x1),
	SHADER_KW(TK_CF_FOR, "for", 0x1),
	SHADER_KW(TK_CF_WHILE, "while", 0x1),
	SHADER_KW(TK_CF_DO, "do", 0x1),
	SHADER_KW(TK_CF_SWITCH, "switch", 0x1),
	SHADER_KW(TK_CF_CASE, "case", 0x1),
	SHADER_KW(TK_CF_DEFAULT, "default", 0x1),
	SHADER_KW(TK_CF_BREAK, "break", 0x1),
	SHADER_KW(TK_CF_CONTINUE, "continue", 0x1),
	SHADER_KW(TK_CF_RETURN, "return", 0x1),
	{ TK_CF_DISCARD, "discard", 0x1, { "particles", "sky", "fog", nullptr }, { "vertex", nullptr } },
	SHADER_KW(TK_ARG_IN, "in", 0x2),
	SHADER_KW(TK_ARG_OUT, "out", 0x2),
	SHADER_KW(TK_ARG_INOUT, "inout", 0x2),
	SHADER_KW(TK_HINT_SOURCE_COLOR, "source_color", 0),
	SHADER_KW(TK_HINT_COLOR_CONVERSION_DISABLED, "color_conversion_disabled", 0),
	SHADER_KW(TK_HINT_RANGE, "hint_range", 0),
	SHADER_KW(TK_HINT_ENUM, "hint_enum", 0),
	SHADER_KW(TK_HINT_INSTANCE_INDEX, "instance_index", 0),
	SHADER_KW(TK_HINT_NORMAL_TEXTURE, "hint_normal", 0),
	SHADER_KW(TK_HINT_DEFAULT_WHITE_TEXTURE, "hint_default_white", 0),
	SHADER_KW(TK_HINT_DEFAULT_BLACK_TEXTURE, "hint_default_black", 0),
	SHADER_KW(TK_HINT_DEFAULT_TRANSPARENT_TEXTURE, "hint_default_transparent", 0),
	SHADER_KW(TK_HINT_ANISOTROPY_TEXTURE, "hint_anisotropy", 0),
	SHADER_KW(TK_HINT_ROUGHNESS_R, "hint_roughness_r", 0),
	SHADER_KW(TK_HINT_ROUGHNESS_G, "hint_roughness_g", 0),
	SHADER_KW(TK_HINT_ROUGHNESS_B, "hint_roughness_b", 0),
	SHADER_KW(TK_HINT_ROUGHNESS_A, "hint_roughness_a", 0),
	SHADER_KW(TK_HINT_ROUGHNESS_NORMAL_TEXTURE, "hint_roughness_normal", 0),
	SHADER_KW(TK_HINT_ROUGHNESS_GRAY, "hint_roughness_gray", 0),
	SHADER_KW(TK_HINT_SCREEN_TEXTURE, "hint_screen_texture", 0),
	SHADER_KW(TK_HINT_NORMAL_ROUGHNESS_TEXTURE, "hint_normal_roughness_texture", 0),
	SHADER_KW(TK_HINT_DEPTH_TEXTURE, "hint_depth_texture", 0),
	SHADER_KW(TK_HINT_BLIT_SOURCE0, "hint_blit_source0", 0),
	SHADER_KW(TK_HINT_BLIT_SOURCE1, "hint_blit_source1", 0),
	SHADER_KW(TK_HINT_BLIT_SOURCE2, "hint_blit_source2", 0),
	SHADER_KW(TK_HINT_BLIT_SOURCE3, "hint_blit_source3", 0),
	SHADER_KW(TK_FILTER_NEAREST, "filter_nearest", 0),
	SHADER_KW(TK_FILTER_LINEAR, "filter_linear", 0),
	SHADER_KW(TK_FILTER_NEAREST_MIPMAP, "filter_nearest_mipmap", 0),
	SHADER_KW(TK_FILTER_LINEAR_MIPMAP, "filter_linear_mipmap", 0),
	SHADER_KW(TK_FILTER_NEAREST_MIPMAP_ANISOTROPIC, "filter_nearest_mipmap_anisotropic", 0),
	SHADER_KW(TK_FILTER_LINEAR_MIPMAP_ANISOTROPIC, "filter_linear_mipmap_anisotropic", 0),
	SHADER_KW(TK_REPEAT_ENABLE, "repeat_enable", 0),
	SHADER_KW(TK_REPEAT_DISABLE, "repeat_disable", 0),
	{ TK_ERROR, nullptr, 0, {}, {} },
};

#undef SHADER_KW

// Names.

String ShaderLanguage::get_precision_name(DataPrecision p_type) {
	static const char *const names[] = { "lowp", "mediump", "highp" };
	return shader_table_name(names, p_type);
}

String ShaderLanguage::get_interpolation_name(DataInterpolation p_interpolation) {
	static const char *const names[] = { "flat", "smooth" };
	return shader_table_name(names, p_interpolation);
}

String ShaderLanguage::get_datatype_name(DataType p_type) {
	return shader_table_name(shader_datatype_names, p_type);
}

String ShaderLanguage::get_uniform_hint_name(ShaderNode::Uniform::Hint p_hint) {
	return shader_table_name(shader_hint_names, p_hint);
}

String ShaderLanguage::get_texture_filter_name(TextureFilter p_filter) {
	return shader_table_name(shader_filter_names, p_filter);
}

String ShaderLanguage::get_texture_repeat_name(TextureRepeat p_repeat) {
	static const char *const names[] = { "repeat_disable", "repeat_enable" };
	return shader_table_name(names, p_repeat);
}

String ShaderLanguage::get_token_text(const Token &p_token) {
	String name = shader_table_name(shader_token_names, p_token.type);
	switch (p_token.type) {
		case TK_FLOAT_CONSTANT:
		case TK_INT_CONSTANT:
		case TK_UINT_CONSTANT:
			return name + "(" + shader_constant_text(p_token.constant) + ")";
		case TK_IDENTIFIER:
		case TK_ERROR:
			return name + "(" + String(p_token.text) + ")";
		default:
			return name;
	}
}

String ShaderLanguage::get_operator_text(Operator p_op) {
	return shader_table_name(shader_operator_texts, p_op);
}

// Nodes whose type follows an array method call or an index.

ShaderLanguage::DataType ShaderLanguage::MemberNode::get_datatype() const {
	return call_expression != nullptr ? call_expression->get_datatype() : datatype;
}

String ShaderLanguage::MemberNode::get_datatype_name() const {
	return call_expression != nullptr ? call_expression->get_datatype_name() : String(struct_name);
}

int ShaderLanguage::MemberNode::get_array_size() const {
	return (call_expression != nullptr || index_expression != nullptr) ? 0 : array_size;
}

ShaderLanguage::DataType ShaderLanguage::ArrayNode::get_datatype() const {
	return call_expression != nullptr ? call_expression->get_datatype() : datatype;
}

String ShaderLanguage::ArrayNode::get_datatype_name() const {
	return call_expression != nullptr ? call_expression->get_datatype_name() : String(struct_name);
}

int ShaderLanguage::ArrayNode::get_array_size() const {
	return (call_expression != nullptr || index_expression != nullptr) ? 0 : array_size;
}

// Token classification.

bool ShaderLanguage::is_token_datatype(TokenType p_type) {
	return p_type >= TK_TYPE_VOID && p_type <= TK_TYPE_SAMPLEREXT;
}

bool ShaderLanguage::is_token_variable_datatype(TokenType p_type) {
	return p_type >= TK_TYPE_VOID && p_type <= TK_TYPE_MAT4;
}

ShaderLanguage::DataType ShaderLanguage::get_token_datatype(TokenType p_type) {
	return DataType(p_type - TK_TYPE_VOID);
}

bool ShaderLanguage::is_token_interpolation(TokenType p_type) {
	return p_type == TK_INTERPOLATION_FLAT || p_type == TK_INTERPOLATION_SMOOTH;
}

ShaderLanguage::DataInterpolation ShaderLanguage::get_token_interpolation(TokenType p_type) {
	return p_type == TK_INTERPOLATION_FLAT ? INTERPOLATION_FLAT : INTERPOLATION_SMOOTH;
}

bool ShaderLanguage::is_token_precision(TokenType p_type) {
	return p_type == TK_PRECISION_LOW || p_type == TK_PRECISION_MID || p_type == TK_PRECISION_HIGH;
}

ShaderLanguage::DataPrecision ShaderLanguage::get_token_precision(TokenType p_type) {
	if (p_type == TK_PRECISION_LOW) {
		return PRECISION_LOWP;
	}
	return p_type == TK_PRECISION_HIGH ? PRECISION_HIGHP : PRECISION_MEDIUMP;
}

bool ShaderLanguage::is_token_arg_qualifier(TokenType p_type) {
	return p_type == TK_ARG_IN || p_type == TK_ARG_OUT || p_type == TK_ARG_INOUT;
}

// State.

ShaderLanguage::ShaderLanguage() {
	clear();
}

ShaderLanguage::~ShaderLanguage() {
	clear();
}

void ShaderLanguage::clear() {
	char_index = 0;
	tk_line = 1;
	include_stack.resize(0);
	include_stack.push_back(IncludePosition());
	handled_include_markers.clear();
	error_set = false;
	error_str = String();
	error_line = 0;

	while (nodes != nullptr) {
		Node *node = nodes;
		nodes = node->next;
		memdelete(node);
	}
}

String ShaderLanguage::dump_tokens(const String &p_code) {
	clear();
	code = p_code;
	String result;
	for (Token tk = _get_token(); tk.type != TK_ERROR && tk.type != TK_EOF; tk = _get_token()) {
		result += String::num_int64(tk_line) + ": " + get_token_text(tk) + "\n";
	}
	return result;
}

// The tokenizer.

char32_t ShaderLanguage::_char_at(int p_offset) const {
	const int64_t index = int64_t(char_index) + p_offset;
	return (index >= 0 && index < code.length()) ? code[index] : char32_t(0);
}

ShaderLanguage::Token ShaderLanguage::_make_token(TokenType p_type, const StringName &p_text) {
	Token tk;
	tk.type = p_type;
	tk.text = p_text;
	tk.line = uint16_t(tk_line);
	if (p_type == TK_ERROR) {
		_record_error(String(p_text));
	}
	return tk;
}

ShaderLanguage::TokenPosition ShaderLanguage::_get_token_position() const {
	TokenPosition pos;
	pos.char_index = char_index;
	pos.tk_line = tk_line;
	return pos;
}

void ShaderLanguage::_set_token_position(const TokenPosition &p_pos) {
	char_index = p_pos.char_index;
	tk_line = p_pos.tk_line;
}

ShaderLanguage::Token ShaderLanguage::_peek() {
	const TokenPosition pos = _get_token_position();
	Token tk = _get_token();
	_set_token_position(pos);
	return tk;
}

bool ShaderLanguage::_peek_next_on_line(Token &r_token) {
	const TokenPosition pos = _get_token_position();
	_get_token();
	const Token tk = _get_token();
	_set_token_position(pos);
	if (tk.line != uint16_t(pos.tk_line)) {
		return false;
	}
	r_token = tk;
	return true;
}

ShaderLanguage::Token ShaderLanguage::_scan_string() {
	String text;
	bool escaped = false;
	while (true) {
		const char32_t c = _char_at(0);
		if (c == 0) {
			return _make_token(TK_ERROR, runtime_translate("EOF reached before string termination."));
		}
		if (c == '\n') {
			return _make_token(TK_ERROR, runtime_translate("Unexpected end of string."));
		}
		if (c == '"') {
			if (!escaped) {
				char_index++;
				return _make_token(TK_STRING_CONSTANT, text);
			}
			text += c;
			escaped = false;
		} else if (c == '\\') {
			if (escaped) {
				text += c;
			}
			escaped = !escaped;
		} else if (escaped) {
			return _make_token(TK_ERROR, runtime_translate("Only \" and \\ escape characters supported."));
		} else {
			text += c;
		}
		char_index++;
	}
}

bool ShaderLanguage::_scan_include_marker(Token &r_token) {
	const bool enter = _char_at(0) == '@' && _char_at(1) == '>';
	const bool exit = _char_at(0) == '@' && _char_at(1) == '<';
	if (!enter && !exit) {
		r_token = _make_token(TK_ERROR, runtime_translate("Invalid include enter/exit hint token (@@> and @@<)"));
		return true;
	}
	char_index += 2;
	String path;
	// The preprocessor ends every marker line with a line feed; the end of the text stops it as well.
	for (char32_t c = _char_at(0); c != '\n' && c != 0; c = _char_at(0)) {
		path += c;
		char_index++;
	}

	if (enter) {
		const String key = ">>" + path;
		if (!handled_include_markers.has(key)) {
			handled_include_markers.insert(key);
			include_stack.write[include_stack.size() - 1].line = tk_line;
			IncludePosition position;
			position.file = path;
			include_stack.push_back(position);
		}
		// Met again after a position restore, the include is already on the stack: the line of the
		// entry below must stay as it was, and lines count from the included file's start again.
		tk_line = 0;
		return false;
	}

	const String key = "<<" + path;
	if (!handled_include_markers.has(key)) {
		handled_include_markers.insert(key);
		if (include_stack.size() <= 1) {
			r_token = _make_token(TK_ERROR, runtime_translate("Invalid include exit hint @@< without matching enter hint."));
			return true;
		}
		include_stack.remove_at(include_stack.size() - 1);
	}
	tk_line = include_stack[include_stack.size() - 1].line - 1;
	return false;
}

ShaderLanguage::Token ShaderLanguage::_scan_number() {
	String text;
	int state = 0;
	bool hexadecimal = false;
	bool point = false;
	bool exponent = false;
	bool float_suffix = false;
	bool uint_suffix = false;
	bool suffix_seen = false;
	bool digit_after_exponent = false;
	bool error = false;

	for (int i = 0;; i++) {
		const char32_t c = lower_case_of(_char_at(i));
		if (shader_is_digit(c)) {
			if (suffix_seen) {
				error = true;
				break;
			}
			if (exponent) {
				digit_after_exponent = true;
			}
		} else if (c < 127 && shader_suffix_table[state][c]) {
			if (c == 'x') {
				hexadecimal = true;
				state = 1;
			} else if (c == '.') {
				point = true;
				state = 1;
			} else if (c == 'e' && !hexadecimal) {
				exponent = true;
				state = 2;
			} else if (c == 'f' && !hexadecimal) {
				if (!point && !exponent) {
					return _make_token(TK_ERROR, runtime_translate("Invalid (float) numeric constant"));
				}
				float_suffix = true;
				suffix_seen = true;
				state = 4;
			} else if (c == 'u') {
				uint_suffix = true;
				suffix_seen = true;
				state = 4;
			} else if (c == '+' || c == '-') {
				if (!exponent) {
					break;
				}
				state = 3;
			}
		} else if (!(hexadecimal && c >= 'a' && c <= 'f')) {
			error = c == '_' || shader_is_ascii_letter(c);
			break;
		}
		text += c;
	}

	const bool is_float = point || exponent || float_suffix;
	const char *hex_error = "Invalid (hexadecimal) numeric constant";
	const char *float_error = "Invalid (float) numeric constant";
	const char *uint_error = "Invalid (unsigned integer) numeric constant";
	const char *int_error = "Invalid (integer) numeric constant";
	if (error) {
		if (hexadecimal) {
			return _make_token(TK_ERROR, runtime_translate(hex_error));
		}
		if (is_float) {
			return _make_token(TK_ERROR, runtime_translate(float_error));
		}
		return _make_token(TK_ERROR, runtime_translate(uint_suffix ? uint_error : int_error));
	}

	const int consumed = int(text.length());
	const char32_t last = consumed > 0 ? text[consumed - 1] : char32_t(0);
	if (hexadecimal) {
		if (uint_suffix) {
			text = text.left(consumed - 1);
		}
		if (text.length() > 10 || !text.is_valid_hex_number(true)) {
			return _make_token(TK_ERROR, runtime_translate(hex_error));
		}
	} else if (is_float) {
		bool valid = true;
		if (exponent && (!digit_after_exponent || !(shader_is_digit(last) || last == 'f'))) {
			valid = false;
		}
		if (point) {
			if (float_suffix ? last != 'f' : !(shader_is_digit(last) || last == '.')) {
				valid = false;
			}
		} else if (float_suffix && last != 'f') {
			valid = false;
		}
		if (float_suffix) {
			text = text.left(consumed - 1);
		}
		if (!valid || !text.is_valid_float()) {
			return _make_token(TK_ERROR, runtime_translate(float_error));
		}
	} else {
		if (uint_suffix) {
			text = text.left(consumed - 1);
		}
		if (!text.is_valid_int()) {
			return _make_token(TK_ERROR, runtime_translate(uint_suffix ? uint_error : int_error));
		}
	}

	char_index += consumed;
	Token tk;
	tk.type = is_float ? TK_FLOAT_CONSTANT : (uint_suffix ? TK_UINT_CONSTANT : TK_INT_CONSTANT);
	tk.constant = hexadecimal ? double(text.hex_to_int()) : text.to_float();
	tk.line = uint16_t(tk_line);
	return tk;
}

ShaderLanguage::Token ShaderLanguage::_get_token() {
	while (true) {
		const char32_t c = _char_at(0);
		char_index++;
		switch (c) {
			case 0:
				return _make_token(TK_EOF);
			case 0xFFFF:
				return _make_token(TK_CURSOR);
			case '\t':
			case '\r':
			case ' ':
				continue;
			case '\n':
				tk_line++;
				continue;
			case '/': {
				const char32_t next = _char_at(0);
				if (next == '*') {
					char_index++;
					while (true) {
						const char32_t in = _char_at(0);
						if (in == 0) {
							return _make_token(TK_EOF);
						}
						if (in == '*' && _char_at(1) == '/') {
							char_index += 2;
							break;
						}
						if (in == '\n') {
							tk_line++;
						}
						char_index++;
					}
					continue;
				}
				if (next == '/') {
					while (true) {
						const char32_t in = _char_at(0);
						if (in == 0) {
							return _make_token(TK_EOF);
						}
						char_index++;
						if (in == '\n') {
							tk_line++;
							break;
						}
					}
					continue;
				}
				if (next == '=') {
					char_index++;
					return _make_token(TK_OP_ASSIGN_DIV);
				}
				return _make_token(TK_OP_DIV);
			}
			case '"':
				return _scan_string();
			case '@': {
				Token tk;
				if (_scan_include_marker(tk)) {
					return tk;
				}
				continue;
			}
			case '!':
				if (_char_at(0) == '=') {
					char_index++;
					return _make_token(TK_OP_NOT_EQUAL);
				}
				return _make_token(TK_OP_NOT);
			case '%':
				if (_char_at(0) == '=') {
					char_index++;
					return _make_token(TK_OP_ASSIGN_MOD);
				}
				return _make_token(TK_OP_MOD);
			case '&':
				if (_char_at(0) == '=') {
					char_index++;
					return _make_token(TK_OP_ASSIGN_BIT_AND);
				}
				if (_char_at(0) == '&') {
					char_index++;
					return _make_token(TK_OP_AND);
				}
				return _make_token(TK_OP_BIT_AND);
			case '*':
				if (_char_at(0) == '=') {
					char_index++;
					return _make_token(TK_OP_ASSIGN_MUL);
				}
				return _make_token(TK_OP_MUL);
			case '+':
				if (_char_at(0) == '=') {
					char_index++;
					return _make_token(TK_OP_ASSIGN_ADD);
				}
				if (_char_at(0) == '+') {
					char_index++;
					return _make_token(TK_OP_INCREMENT);
				}
				return _make_token(TK_OP_ADD);
			case '-':
				if (_char_at(0) == '=') {
					char_index++;
					return _make_token(TK_OP_ASSIGN_SUB);
				}
				if (_char_at(0) == '-') {
					char_index++;
					return _make_token(TK_OP_DECREMENT);
				}
				return _make_token(TK_OP_SUB);
			case '<':
				if (_char_at(0) == '=') {
					char_index++;
					return _make_token(TK_OP_LESS_EQUAL);
				}
				if (_char_at(0) == '<') {
					if (_char_at(1) == '=') {
						char_index += 2;
						return _make_token(TK_OP_ASSIGN_SHIFT_LEFT);
					}
					char_index++;
					return _make_token(TK_OP_SHIFT_LEFT);
				}
				return _make_token(TK_OP_LESS);
			case '>':
				if (_char_at(0) == '=') {
					char_index++;
					return _make_token(TK_OP_GREATER_EQUAL);
				}
				if (_char_at(0) == '>') {
					if (_char_at(1) == '=') {
						char_index += 2;
						return _make_token(TK_OP_ASSIGN_SHIFT_RIGHT);
					}
					char_index++;
					return _make_token(TK_OP_SHIFT_RIGHT);
				}
				return _make_token(TK_OP_GREATER);
			case '=':
				if (_char_at(0) == '=') {
					char_index++;
					return _make_token(TK_OP_EQUAL);
				}
				return _make_token(TK_OP_ASSIGN);
			case '^':
				if (_char_at(0) == '=') {
					char_index++;
					return _make_token(TK_OP_ASSIGN_BIT_XOR);
				}
				return _make_token(TK_OP_BIT_XOR);
			case '|':
				if (_char_at(0) == '=') {
					char_index++;
					return _make_token(TK_OP_ASSIGN_BIT_OR);
				}
				if (_char_at(0) == '|') {
					char_index++;
					return _make_token(TK_OP_OR);
				}
				return _make_token(TK_OP_BIT_OR);
			case '~':
				return _make_token(TK_OP_BIT_INVERT);
			case '(':
				return _make_token(TK_PARENTHESIS_OPEN);
			case ')':
				return _make_token(TK_PARENTHESIS_CLOSE);
			case '[':
				return _make_token(TK_BRACKET_OPEN);
			case ']':
				return _make_token(TK_BRACKET_CLOSE);
			case '{':
				return _make_token(TK_CURLY_BRACKET_OPEN);
			case '}':
				return _make_token(TK_CURLY_BRACKET_CLOSE);
			case '?':
				return _make_token(TK_QUESTION);
			case ':':
				return _make_token(TK_COLON);
			case ';':
				return _make_token(TK_SEMICOLON);
			case ',':
				return _make_token(TK_COMMA);
			default:
				break;
		}

		char_index--;
		if (shader_is_digit(c) || (c == '.' && shader_is_digit(_char_at(1)))) {
			return _scan_number();
		}
		if (c == '.') {
			char_index++;
			return _make_token(TK_PERIOD);
		}
		if (shader_is_ascii_letter(c) || c == '_') {
			String text;
			while (shader_is_identifier_char(_char_at(0))) {
				text += _char_at(0);
				char_index++;
			}
			for (int i = 0; keyword_table[i].text != nullptr; i++) {
				if (text == keyword_table[i].text) {
					return _make_token(keyword_table[i].token);
				}
			}
			return _make_token(TK_IDENTIFIER, text.replace("_dus_", "_"));
		}
		if (c > 32) {
			return _make_token(TK_ERROR, runtime_translate("Tokenizer: Unknown character #") + String::num_int64(c) + ": '" + String::chr(c) + "'");
		}
		return _make_token(TK_ERROR, runtime_translate("Tokenizer: Unknown character #") + String::num_int64(c));
	}
}

// Error recording.

void ShaderLanguage::_record_error(const String &p_str) {
	if (error_set) {
		return;
	}
	FATAL_COND(include_stack.is_empty());
	error_line = tk_line;
	error_set = true;
	error_str = p_str;
	include_stack.write[include_stack.size() - 1].line = tk_line;
}

void ShaderLanguage::_report_expected(const String &p_what) {
	_record_error(vformat(runtime_translate("Expected a '%s'."), p_what));
}

void ShaderLanguage::_report_expected(const String &p_what, const String &p_or_what) {
	_record_error(vformat(runtime_translate("Expected a '%s' or '%s'."), p_what, p_or_what));
}

void ShaderLanguage::_report_expected_after(const String &p_what, const String &p_after) {
	_record_error(vformat(runtime_translate("Expected a '%s' after '%s'."), p_what, p_after));
}

void ShaderLanguage::_report_parser_bug() {
	_record_error(runtime_translate("Parser bug."));
}

void ShaderLanguage::_report_redefinition(const String &p_name) {
	_record_error(vformat(runtime_translate("Redefinition of '%s'."), p_name));
}

String ShaderLanguage::_format_shader_type_list(const HashSet<String> &p_shader_types) {
	Vector<String> quoted;
	for (const String &name : p_shader_types) {
		quoted.push_back("'" + name + "'");
	}
	return String(", ").join(quoted);
}
