#pragma once

#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/templates/hash_map.h"
#include "core/templates/hash_set.h"
#include "core/templates/list.h"
#include "core/templates/vector.h"

#include <cstdint>

class Variant;
struct PropertyInfo;

// The front end of the shading language: token kinds and the tokenizer, the syntax tree the parser
// builds, and the recording of the first error of a parse. One object is used by one thread at a time
// and owns every node it allocated until its next clear or its destruction.
class ShaderLanguage {
public:
	enum TokenType {
		TK_EMPTY,
		TK_IDENTIFIER,
		TK_TRUE,
		TK_FALSE,
		TK_FLOAT_CONSTANT,
		TK_INT_CONSTANT,
		TK_UINT_CONSTANT,
		TK_STRING_CONSTANT,
		TK_TYPE_VOID,
		TK_TYPE_BOOL,
		TK_TYPE_BVEC2,
		TK_TYPE_BVEC3,
		TK_TYPE_BVEC4,
		TK_TYPE_INT,
		TK_TYPE_IVEC2,
		TK_TYPE_IVEC3,
		TK_TYPE_IVEC4,
		TK_TYPE_UINT,
		TK_TYPE_UVEC2,
		TK_TYPE_UVEC3,
		TK_TYPE_UVEC4,
		TK_TYPE_FLOAT,
		TK_TYPE_VEC2,
		TK_TYPE_VEC3,
		TK_TYPE_VEC4,
		TK_TYPE_MAT2,
		TK_TYPE_MAT3,
		TK_TYPE_MAT4,
		TK_TYPE_SAMPLER2D,
		TK_TYPE_ISAMPLER2D,
		TK_TYPE_USAMPLER2D,
		TK_TYPE_SAMPLER2DARRAY,
		TK_TYPE_ISAMPLER2DARRAY,
		TK_TYPE_USAMPLER2DARRAY,
		TK_TYPE_SAMPLER3D,
		TK_TYPE_ISAMPLER3D,
		TK_TYPE_USAMPLER3D,
		TK_TYPE_SAMPLERCUBE,
		TK_TYPE_SAMPLERCUBEARRAY,
		TK_TYPE_SAMPLEREXT,
		TK_INTERPOLATION_FLAT,
		TK_INTERPOLATION_SMOOTH,
		TK_CONST,
		TK_STRUCT,
		TK_PRECISION_LOW,
		TK_PRECISION_MID,
		TK_PRECISION_HIGH,
		TK_OP_EQUAL,
		TK_OP_NOT_EQUAL,
		TK_OP_LESS,
		TK_OP_LESS_EQUAL,
		TK_OP_GREATER,
		TK_OP_GREATER_EQUAL,
		TK_OP_AND,
		TK_OP_OR,
		TK_OP_NOT,
		TK_OP_ADD,
		TK_OP_SUB,
		TK_OP_MUL,
		TK_OP_DIV,
		TK_OP_MOD,
		TK_OP_SHIFT_LEFT,
		TK_OP_SHIFT_RIGHT,
		TK_OP_ASSIGN,
		TK_OP_ASSIGN_ADD,
		TK_OP_ASSIGN_SUB,
		TK_OP_ASSIGN_MUL,
		TK_OP_ASSIGN_DIV,
		TK_OP_ASSIGN_MOD,
		TK_OP_ASSIGN_SHIFT_LEFT,
		TK_OP_ASSIGN_SHIFT_RIGHT,
		TK_OP_ASSIGN_BIT_AND,
		TK_OP_ASSIGN_BIT_OR,
		TK_OP_ASSIGN_BIT_XOR,
		TK_OP_BIT_AND,
		TK_OP_BIT_OR,
		TK_OP_BIT_XOR,
		TK_OP_BIT_INVERT,
		TK_OP_INCREMENT,
		TK_OP_DECREMENT,
		TK_CF_IF,
		TK_CF_ELSE,
		TK_CF_FOR,
		TK_CF_WHILE,
		TK_CF_DO,
		TK_CF_SWITCH,
		TK_CF_CASE,
		TK_CF_DEFAULT,
		TK_CF_BREAK,
		TK_CF_CONTINUE,
		TK_CF_RETURN,
		TK_CF_DISCARD,
		TK_BRACKET_OPEN,
		TK_BRACKET_CLOSE,
		TK_CURLY_BRACKET_OPEN,
		TK_CURLY_BRACKET_CLOSE,
		TK_PARENTHESIS_OPEN,
		TK_PARENTHESIS_CLOSE,
		TK_QUESTION,
		TK_COMMA,
		TK_COLON,
		TK_SEMICOLON,
		TK_PERIOD,
		TK_UNIFORM,
		TK_UNIFORM_GROUP,
		TK_INSTANCE,
		TK_GLOBAL,
		TK_VARYING,
		TK_ARG_IN,
		TK_ARG_OUT,
		TK_ARG_INOUT,
		TK_RENDER_MODE,
		TK_STENCIL_MODE,
		TK_HINT_DEFAULT_WHITE_TEXTURE,
		TK_HINT_DEFAULT_BLACK_TEXTURE,
		TK_HINT_DEFAULT_TRANSPARENT_TEXTURE,
		TK_HINT_NORMAL_TEXTURE,
		TK_HINT_ROUGHNESS_NORMAL_TEXTURE,
		TK_HINT_ROUGHNESS_R,
		TK_HINT_ROUGHNESS_G,
		TK_HINT_ROUGHNESS_B,
		TK_HINT_ROUGHNESS_A,
		TK_HINT_ROUGHNESS_GRAY,
		TK_HINT_ANISOTROPY_TEXTURE,
		TK_HINT_SOURCE_COLOR,
		TK_HINT_COLOR_CONVERSION_DISABLED,
		TK_HINT_RANGE,
		TK_HINT_ENUM,
		TK_HINT_INSTANCE_INDEX,
		TK_HINT_SCREEN_TEXTURE,
		TK_HINT_NORMAL_ROUGHNESS_TEXTURE,
		TK_HINT_DEPTH_TEXTURE,
		TK_HINT_BLIT_SOURCE0,
		TK_HINT_BLIT_SOURCE1,
		TK_HINT_BLIT_SOURCE2,
		TK_HINT_BLIT_SOURCE3,
		TK_FILTER_NEAREST,
		TK_FILTER_LINEAR,
		TK_FILTER_NEAREST_MIPMAP,
		TK_FILTER_LINEAR_MIPMAP,
		TK_FILTER_NEAREST_MIPMAP_ANISOTROPIC,
		TK_FILTER_LINEAR_MIPMAP_ANISOTROPIC,
		TK_REPEAT_ENABLE,
		TK_REPEAT_DISABLE,
		TK_SHADER_TYPE,
		TK_CURSOR,
		TK_ERROR,
		TK_EOF,
		TK_MAX
	};

	enum DataType {
		TYPE_VOID,
		TYPE_BOOL,
		TYPE_BVEC2,
		TYPE_BVEC3,
		TYPE_BVEC4,
		TYPE_INT,
		TYPE_IVEC2,
		TYPE_IVEC3,
		TYPE_IVEC4,
		TYPE_UINT,
		TYPE_UVEC2,
		TYPE_UVEC3,
		TYPE_UVEC4,
		TYPE_FLOAT,
		TYPE_VEC2,
		TYPE_VEC3,
		TYPE_VEC4,
		TYPE_MAT2,
		TYPE_MAT3,
		TYPE_MAT4,
		TYPE_SAMPLER2D,
		TYPE_ISAMPLER2D,
		TYPE_USAMPLER2D,
		TYPE_SAMPLER2DARRAY,
		TYPE_ISAMPLER2DARRAY,
		TYPE_USAMPLER2DARRAY,
		TYPE_SAMPLER3D,
		TYPE_ISAMPLER3D,
		TYPE_USAMPLER3D,
		TYPE_SAMPLERCUBE,
		TYPE_SAMPLERCUBEARRAY,
		TYPE_SAMPLEREXT,
		TYPE_STRUCT,
		TYPE_MAX
	};

	enum DataPrecision {
		PRECISION_LOWP,
		PRECISION_MEDIUMP,
		PRECISION_HIGHP,
		PRECISION_DEFAULT,
	};

	enum DataInterpolation {
		INTERPOLATION_FLAT,
		INTERPOLATION_SMOOTH,
		INTERPOLATION_DEFAULT,
	};

	enum ArgumentQualifier {
		ARGUMENT_QUALIFIER_IN,
		ARGUMENT_QUALIFIER_OUT,
		ARGUMENT_QUALIFIER_INOUT,
	};

	enum Operator {
		OP_EQUAL,
		OP_NOT_EQUAL,
		OP_LESS,
		OP_LESS_EQUAL,
		OP_GREATER,
		OP_GREATER_EQUAL,
		OP_AND,
		OP_OR,
		OP_NOT,
		OP_NEGATE,
		OP_ADD,
		OP_SUB,
		OP_MUL,
		OP_DIV,
		OP_MOD,
		OP_SHIFT_LEFT,
		OP_SHIFT_RIGHT,
		OP_ASSIGN,
		OP_ASSIGN_ADD,
		OP_ASSIGN_SUB,
		OP_ASSIGN_MUL,
		OP_ASSIGN_DIV,
		OP_ASSIGN_MOD,
		OP_ASSIGN_SHIFT_LEFT,
		OP_ASSIGN_SHIFT_RIGHT,
		OP_ASSIGN_BIT_AND,
		OP_ASSIGN_BIT_OR,
		OP_ASSIGN_BIT_XOR,
		OP_BIT_AND,
		OP_BIT_OR,
		OP_BIT_XOR,
		OP_BIT_INVERT,
		OP_INCREMENT,
		OP_DECREMENT,
		OP_SELECT_IF,
		OP_SELECT_ELSE, // Only inside the expression list while an expression is parsed.
		OP_POST_INCREMENT,
		OP_POST_DECREMENT,
		OP_CALL,
		OP_CONSTRUCT,
		OP_STRUCT,
		OP_INDEX,
		OP_EMPTY,
		OP_MAX
	};

	enum FlowOperation {
		FLOW_OP_IF,
		FLOW_OP_RETURN,
		FLOW_OP_FOR,
		FLOW_OP_WHILE,
		FLOW_OP_DO,
		FLOW_OP_BREAK,
		FLOW_OP_SWITCH,
		FLOW_OP_CASE,
		FLOW_OP_DEFAULT,
		FLOW_OP_CONTINUE,
		FLOW_OP_DISCARD,
	};

	enum FunctionTag {
		TAG_GLOBAL,
		TAG_ARRAY,
	};

	enum TextureFilter {
		FILTER_NEAREST,
		FILTER_LINEAR,
		FILTER_NEAREST_MIPMAP,
		FILTER_LINEAR_MIPMAP,
		FILTER_NEAREST_MIPMAP_ANISOTROPIC,
		FILTER_LINEAR_MIPMAP_ANISOTROPIC,
		FILTER_DEFAULT,
	};

	enum TextureRepeat {
		REPEAT_DISABLE,
		REPEAT_ENABLE,
		REPEAT_DEFAULT,
	};

	// One component of a constant value; the owning data type says which member is meant.
	union Scalar {
		bool boolean = false;
		int32_t sint;
		uint32_t uint;
		float real;
	};

	static constexpr int MAX_INSTANCE_UNIFORM_INDICES = 16;

	struct Node {
		enum Type {
			NODE_TYPE_SHADER,
			NODE_TYPE_FUNCTION,
			NODE_TYPE_BLOCK,
			NODE_TYPE_VARIABLE,
			NODE_TYPE_VARIABLE_DECLARATION,
			NODE_TYPE_CONSTANT,
			NODE_TYPE_OPERATOR,
			NODE_TYPE_CONTROL_FLOW,
			NODE_TYPE_MEMBER,
			NODE_TYPE_ARRAY,
			NODE_TYPE_ARRAY_CONSTRUCT,
			NODE_TYPE_STRUCT,
		};

		Node *next = nullptr; // The parser's allocation list, not a tree link.
		Type type;

		virtual DataType get_datatype() const { return TYPE_VOID; }
		virtual String get_datatype_name() const { return String(); }
		virtual int get_array_size() const { return 0; }
		virtual bool is_indexed() const { return false; }
		virtual Vector<Scalar> get_values() const { return Vector<Scalar>(); }

		explicit Node(Type p_type) :
				type(p_type) {}
		virtual ~Node() = default;
		Node(const Node &) = delete;
		Node &operator=(const Node &) = delete;
	};

	struct BlockNode;

	struct FunctionNode : public Node {
		struct Argument {
			ArgumentQualifier qualifier = ARGUMENT_QUALIFIER_IN;
			StringName name;
			DataType type = TYPE_VOID;
			StringName struct_name;
			DataPrecision precision = PRECISION_DEFAULT;
			bool tex_argument_check = false;
			TextureFilter tex_argument_filter = FILTER_DEFAULT;
			TextureRepeat tex_argument_repeat = REPEAT_DEFAULT;
			bool tex_builtin_check = false;
			StringName tex_builtin;
			int tex_hint = 0; // A ShaderNode::Uniform::Hint; meaningful only while tex_argument_check holds.
			bool is_const = false;
			int array_size = 0;
			HashMap<StringName, HashSet<int>> tex_argument_connect;
		};

		StringName name;
		StringName written_name;
		DataType return_type = TYPE_VOID;
		StringName return_struct_name;
		DataPrecision return_precision = PRECISION_DEFAULT;
		int return_array_size = 0;
		Vector<Argument> arguments;
		BlockNode *body = nullptr;
		bool can_discard = false;

		DataType get_datatype() const override { return return_type; }
		String get_datatype_name() const override { return String(return_struct_name); }
		int get_array_size() const override { return return_array_size; }

		FunctionNode() :
				Node(NODE_TYPE_FUNCTION) {}
	};

	struct BlockNode : public Node {
		enum BlockType {
			BLOCK_TYPE_STANDARD,
			BLOCK_TYPE_FOR_INIT,
			BLOCK_TYPE_FOR_CONDITION,
			BLOCK_TYPE_FOR_EXPRESSION,
			BLOCK_TYPE_SWITCH,
			BLOCK_TYPE_CASE,
			BLOCK_TYPE_DEFAULT,
		};

		struct Variable {
			DataType type = TYPE_VOID;
			StringName struct_name;
			DataPrecision precision = PRECISION_DEFAULT;
			int line = 0; // Of the declaration; completion reads it.
			int array_size = 0;
			bool is_const = false;
			Vector<Scalar> values;
		};

		FunctionNode *parent_function = nullptr;
		BlockNode *parent_block = nullptr;
		BlockType block_type = BLOCK_TYPE_STANDARD;
		FunctionTag block_tag = TAG_GLOBAL;
		HashMap<StringName, Variable> variables;
		List<Node *> statements;
		bool single_statement = false;
		bool use_comma_between_statements = false;
		bool fold_operators = true;
		DataType expected_type = TYPE_VOID;
		HashSet<int> case_labels;

		BlockNode() :
				Node(NODE_TYPE_BLOCK) {}
	};

	struct ControlFlowNode : public Node {
		FlowOperation flow_op = FLOW_OP_IF;
		Vector<Node *> expressions;
		Vector<BlockNode *> blocks;

		ControlFlowNode() :
				Node(NODE_TYPE_CONTROL_FLOW) {}
	};

	struct VariableNode : public Node {
		DataType datatype = TYPE_VOID;
		StringName name;
		StringName written_name; // On a call's callee: the name as written, while name is the overload's.
		StringName struct_name;
		bool is_const = false;
		bool is_local = false;

		DataType get_datatype() const override { return datatype; }
		String get_datatype_name() const override { return String(struct_name); }

		VariableNode() :
				Node(NODE_TYPE_VARIABLE) {}
	};

	struct VariableDeclarationNode : public Node {
		struct Declaration {
			StringName name;
			uint32_t size = 0;
			Node *size_expression = nullptr;
			Vector<Node *> initializer;
			bool single_expression = false;
		};

		DataPrecision precision = PRECISION_DEFAULT;
		DataType datatype = TYPE_VOID;
		String struct_name;
		bool is_const = false;
		Vector<Declaration> declarations;

		DataType get_datatype() const override { return datatype; }

		VariableDeclarationNode() :
				Node(NODE_TYPE_VARIABLE_DECLARATION) {}
	};

	struct ConstantNode : public Node {
		DataType datatype = TYPE_VOID;
		String struct_name;
		int array_size = 0;
		Vector<Scalar> values;
		Vector<VariableDeclarationNode::Declaration> array_value;

		DataType get_datatype() const override { return datatype; }
		String get_datatype_name() const override { return struct_name; }
		int get_array_size() const override { return array_size; }
		Vector<Scalar> get_values() const override { return values; }

		ConstantNode() :
				Node(NODE_TYPE_CONSTANT) {}
	};

	struct OperatorNode : public Node {
		DataType result_type = TYPE_VOID;
		DataPrecision result_precision = PRECISION_DEFAULT;
		int return_array_size = 0;
		Operator op = OP_EQUAL;
		StringName struct_name;
		Vector<Node *> arguments;
		Vector<Scalar> values;

		DataType get_datatype() const override { return result_type; }
		String get_datatype_name() const override { return String(struct_name); }
		int get_array_size() const override { return return_array_size; }
		bool is_indexed() const override { return op == OP_INDEX; }
		Vector<Scalar> get_values() const override { return values; }

		OperatorNode() :
				Node(NODE_TYPE_OPERATOR) {}
	};

	struct MemberNode : public Node {
		DataType base_datatype = TYPE_VOID;
		bool base_is_const = false;
		StringName base_struct_name;
		DataPrecision precision = PRECISION_DEFAULT;
		DataType datatype = TYPE_VOID;
		int array_size = 0;
		StringName struct_name;
		StringName name;
		Node *owner = nullptr;
		Node *index_expression = nullptr;
		Node *assign_expression = nullptr;
		Node *call_expression = nullptr;
		bool has_swizzling_duplicates = false;

		DataType get_datatype() const override;
		String get_datatype_name() const override;
		int get_array_size() const override;
		bool is_indexed() const override { return index_expression != nullptr || call_expression != nullptr; }

		MemberNode() :
				Node(NODE_TYPE_MEMBER) {}
	};

	struct ArrayNode : public Node {
		DataType datatype = TYPE_VOID;
		StringName struct_name;
		StringName name;
		Node *index_expression = nullptr;
		Node *call_expression = nullptr;
		Node *assign_expression = nullptr;
		bool is_const = false;
		int array_size = 0;
		bool is_local = false;

		DataType get_datatype() const override;
		String get_datatype_name() const override;
		int get_array_size() const override;
		bool is_indexed() const override { return index_expression != nullptr; }

		ArrayNode() :
				Node(NODE_TYPE_ARRAY) {}
	};

	struct ArrayConstructNode : public Node {
		DataType datatype = TYPE_VOID;
		String struct_name;
		Vector<Node *> initializer;

		DataType get_datatype() const override { return datatype; }
		String get_datatype_name() const override { return struct_name; }
		int get_array_size() const override { return int(initializer.size()); }

		ArrayConstructNode() :
				Node(NODE_TYPE_ARRAY_CONSTRUCT) {}
	};

	struct StructNode : public Node {
		List<MemberNode *> members;

		StructNode() :
				Node(NODE_TYPE_STRUCT) {}
	};

	struct ShaderNode : public Node {
		struct Constant {
			StringName name;
			DataType type = TYPE_VOID;
			StringName struct_name;
			DataPrecision precision = PRECISION_DEFAULT;
			ConstantNode *initializer = nullptr;
			int array_size = 0;
		};

		struct Function {
			StringName name;
			StringName written_name;
			FunctionNode *function = nullptr;
			HashSet<StringName> called_functions;
			bool callable = false;
		};

		struct Varying {
			enum Stage {
				STAGE_UNKNOWN,
				STAGE_VERTEX,
				STAGE_FRAGMENT,
			};

			// Where the declaration stands in the text.
			struct SourcePosition {
				int char_idx = 0;
				int line = 0;
			};

			Stage stage = STAGE_UNKNOWN;
			DataType type = TYPE_VOID;
			DataInterpolation interpolation = INTERPOLATION_FLAT;
			DataPrecision precision = PRECISION_MEDIUMP;
			int array_size = 0;
			SourcePosition declared_at;
		};

		struct Uniform {
			enum Hint {
				HINT_NONE,
				HINT_RANGE,
				HINT_ENUM,
				HINT_SOURCE_COLOR,
				HINT_COLOR_CONVERSION_DISABLED,
				HINT_NORMAL,
				HINT_ROUGHNESS_NORMAL,
				HINT_ROUGHNESS_R,
				HINT_ROUGHNESS_G,
				HINT_ROUGHNESS_B,
				HINT_ROUGHNESS_A,
				HINT_ROUGHNESS_GRAY,
				HINT_DEFAULT_BLACK,
				HINT_DEFAULT_WHITE,
				HINT_DEFAULT_TRANSPARENT,
				HINT_ANISOTROPY,
				HINT_SCREEN_TEXTURE,
				HINT_BLIT_SOURCE0,
				HINT_BLIT_SOURCE1,
				HINT_BLIT_SOURCE2,
				HINT_BLIT_SOURCE3,
				HINT_NORMAL_ROUGHNESS_TEXTURE,
				HINT_DEPTH_TEXTURE,
				HINT_MAX
			};

			enum Scope {
				SCOPE_LOCAL,
				SCOPE_INSTANCE,
				SCOPE_GLOBAL,
			};

			int order = 0;
			int property_order = 0;
			int texture_order = 0;
			int texture_binding = 0;
			DataType type = TYPE_VOID;
			DataPrecision precision = PRECISION_DEFAULT;
			int array_size = 0;
			Vector<Scalar> default_value;
			Scope scope = SCOPE_LOCAL;
			Hint hint = HINT_NONE;
			bool is_color = false;
			TextureFilter filter = FILTER_DEFAULT;
			TextureRepeat repeat = REPEAT_DEFAULT;
			float hint_range[3] = { 0.0f, 1.0f, 0.001f };
			Vector<String> hint_enum_names;
			int instance_index = 0;
			String group;
		};

		struct Struct {
			StringName name;
			StructNode *struct_node = nullptr;
		};

		HashMap<StringName, Constant> constants;
		HashMap<StringName, Varying> varyings;
		HashMap<StringName, Uniform> uniforms;
		HashMap<StringName, Struct> structs;
		HashMap<StringName, Function> functions;
		Vector<StringName> render_modes;
		Vector<StringName> stencil_modes;
		int stencil_reference = -1;
		Vector<Function> vfunctions;
		Vector<Constant> vconstants;
		Vector<Struct> vstructs;

		ShaderNode() :
				Node(NODE_TYPE_SHADER) {}
	};

	struct Token {
		TokenType type = TK_EMPTY;
		StringName text;
		double constant = 0.0;
		uint16_t line = 0; // The low 16 bits of the line the token ended on.
	};

	struct TokenPosition {
		int char_index = 0;
		int tk_line = 1;
	};

	struct IncludePosition {
		String file;
		int line = 0;
	};

	// A keyword of the language. The flag words and the two exclusion lists are carried as data
	// for the completion of keywords; the lists end at the first null entry.
	struct Keyword {
		TokenType token;
		const char *text;
		uint32_t flags;
		const char *excluded_shader_types[4];
		const char *excluded_functions[2];
	};

	static constexpr int KEYWORD_COUNT = 95;
	// The keywords in recognition order and one end entry whose text is null.
	static const Keyword keyword_table[KEYWORD_COUNT + 1];

	// The built-in functions and type constructors. A call matches the first fitting row, so the
	// order of the rows is part of the language.
	static constexpr int MAX_ARGS = 5;
	struct BuiltinFunctionEntry {
		const char *name; // Null in the end row.
		DataType return_type;
		DataType argument_types[MAX_ARGS]; // TYPE_VOID after the last argument.
		const char *argument_names[MAX_ARGS]; // Null after the last named argument.
		FunctionTag tag;
		bool high_end_only;
	};
	static constexpr int BUILTIN_FUNCTION_COUNT = 751;
	static const BuiltinFunctionEntry builtin_function_table[BUILTIN_FUNCTION_COUNT + 1];

	// Arguments that receive results, so a call must pass something assignable there.
	struct BuiltinOutArgument {
		static constexpr int MAX_ARGS = 2;
		const char *name; // Null in the end row.
		int arguments[MAX_ARGS]; // -1 when unused.
	};
	static const BuiltinOutArgument builtin_out_arguments[];

	// Arguments that must be integer constants within a range.
	struct BuiltinConstArgument {
		const char *name; // Null in the end row.
		int arg;
		int min;
		int max;
	};
	static const BuiltinConstArgument builtin_const_arguments[];

	// Built-ins that exist only for fragment processing; the list ends with a null name.
	static const char *const fragment_only_functions[];

	// Append the keywords and built-in names (or the built-in names alone) to r_list, each once.
	static void list_keywords(List<String> *r_list);
	static void list_builtin_function_names(List<String> *r_list);

	static String get_precision_name(DataPrecision p_type);
	static String get_interpolation_name(DataInterpolation p_interpolation);
	static String get_datatype_name(DataType p_type);
	static String get_uniform_hint_name(ShaderNode::Uniform::Hint p_hint);
	static String get_texture_filter_name(TextureFilter p_filter);
	static String get_texture_repeat_name(TextureRepeat p_repeat);

	// Facts per data type and conversions of constant values into engine values.
	static uint32_t get_datatype_size(DataType p_type);
	static uint32_t get_component_count(DataType p_type);
	static int get_datatype_cardinality(DataType p_type);
	static DataType get_scalar_datatype(DataType p_type);
	static bool is_scalar_datatype(DataType p_type);
	static bool is_float_datatype(DataType p_type);
	static bool is_sampler_datatype(DataType p_type);
	static bool is_color_hint(ShaderNode::Uniform::Hint p_hint);
	static bool is_operator_token(TokenType p_type);
	static bool is_assign_operator_token(TokenType p_type);
	static bool is_hint_token(TokenType p_type);
	static bool is_flow_keyword(const String &p_keyword);
	static bool convert_constant_to_type(const ConstantNode *p_constant, DataType p_to, Scalar *r_out = nullptr);
	static Variant constant_values_to_variant(const Vector<Scalar> &p_values, DataType p_type, int p_array_size,
			ShaderNode::Uniform::Hint p_hint = ShaderNode::Uniform::HINT_NONE);
	static Variant default_value_of_datatype(DataType p_type, int p_array_size,
			ShaderNode::Uniform::Hint p_hint = ShaderNode::Uniform::HINT_NONE);
	static PropertyInfo uniform_property_info(const ShaderNode::Uniform &p_uniform);

	static String get_token_text(const Token &p_token);
	static String get_operator_text(Operator p_op);

	static bool is_token_datatype(TokenType p_type);
	static bool is_token_variable_datatype(TokenType p_type);
	static DataType get_token_datatype(TokenType p_type);
	static bool is_token_interpolation(TokenType p_type);
	static DataInterpolation get_token_interpolation(TokenType p_type);
	static bool is_token_precision(TokenType p_type);
	static DataPrecision get_token_precision(TokenType p_type);
	static bool is_token_arg_qualifier(TokenType p_type);

	// Resets the parse state and frees every node of the previous parse.
	void clear();
	String dump_tokens(const String &p_code);

	// The tokenizer, which the parser pulls from one token at a time.
	Token _get_token();
	Token _make_token(TokenType p_type, const StringName &p_text = StringName());
	Token _peek();
	bool _peek_next_on_line(Token &r_token);
	TokenPosition _get_token_position() const;
	void _set_token_position(const TokenPosition &p_pos);

	// Recording of the first error of a parse and the shared wordings of its messages.
	void _record_error(const String &p_str);
	void _report_expected(const String &p_what);
	void _report_expected(const String &p_what, const String &p_or_what);
	void _report_expected_after(const String &p_what, const String &p_after);
	void _report_parser_bug();
	void _report_redefinition(const String &p_name);
	static String _format_shader_type_list(const HashSet<String> &p_shader_types);

	template <class T>
	T *alloc_node() {
		T *node = memnew(T);
		node->next = nodes;
		nodes = node;
		return node;
	}

	bool has_error() const { return error_set; }
	const String &get_error_text() const { return error_str; }
	int get_error_line() const { return error_line; }
	const Vector<IncludePosition> &get_include_positions() const { return include_stack; }
	int get_token_line() const { return tk_line; }

	ShaderLanguage();
	~ShaderLanguage();
	ShaderLanguage(const ShaderLanguage &) = delete;
	ShaderLanguage &operator=(const ShaderLanguage &) = delete;

private:
	String code;
	int char_index = 0;
	int tk_line = 1;
	Vector<IncludePosition> include_stack;
	HashSet<String> handled_include_markers;

	bool error_set = false;
	String error_str;
	int error_line = 0;

	Node *nodes = nullptr;

	char32_t _char_at(int p_offset) const;
	Token _scan_number();
	Token _scan_string();
	// Follows an include marker; true with r_token set when it gave an error token.
	bool _scan_include_marker(Token &r_token);
};

static_assert(ShaderLanguage::TK_MAX == 148);
static_assert(ShaderLanguage::TYPE_MAX == 33);
static_assert(ShaderLanguage::OP_MAX == 43);
static_assert(ShaderLanguage::ShaderNode::Uniform::HINT_MAX == 23);
static_assert(ShaderLanguage::TK_TYPE_VOID - 8 == ShaderLanguage::TYPE_VOID);
static_assert(ShaderLanguage::TK_TYPE_SAMPLEREXT - 8 == ShaderLanguage::TYPE_SAMPLEREXT);
static_assert(sizeof(ShaderLanguage::Scalar) == 4);
