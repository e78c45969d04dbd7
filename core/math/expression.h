#pragma once

#include "core/object/ref_counted.h"
#include "core/reporting/error_list.h"
#include "core/string/ustring.h"
#include "core/templates/vector.h"
#include "core/variant/variant.h"

#include <cstdint>

class Array;

// Computes a value from one line of text, such as "sin(x) * 2 + offset.y". The text is parsed once
// with the names of the inputs it may use; the tree is then evaluated any number of times against an
// array of input values and an optional base object whose members and methods bare names refer to.
//
// execute calls any method of the base object and any global utility function: callers evaluating
// text from outside (consoles, the remote debugger) pass const_calls_only and a harmless base. One
// object is used by one thread at a time.
class Expression : public RefCounted {
	OVCLASS(Expression, RefCounted);

public:
	// Nesting of brackets and operators, and so the depth of the tree, is bounded so that parsing
	// and evaluation fit a 1 MiB stack, in the instrumented test build too.
	static constexpr int32_t MAX_DEPTH = 512;

	enum TokenType : int32_t {
		TK_CURLY_BRACKET_OPEN,
		TK_CURLY_BRACKET_CLOSE,
		TK_BRACKET_OPEN,
		TK_BRACKET_CLOSE,
		TK_PARENTHESIS_OPEN,
		TK_PARENTHESIS_CLOSE,
		TK_IDENTIFIER,
		TK_BUILTIN_FUNC,
		TK_SELF,
		TK_CONSTANT,
		TK_BASIC_TYPE,
		TK_COLON,
		TK_COMMA,
		TK_PERIOD,
		TK_OP_IN,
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
		TK_OP_POW,
		TK_OP_SHIFT_LEFT,
		TK_OP_SHIFT_RIGHT,
		TK_OP_BIT_AND,
		TK_OP_BIT_OR,
		TK_OP_BIT_XOR,
		TK_OP_BIT_INVERT,
		TK_INPUT,
		TK_EOF,
		TK_ERROR,
		TK_MAX
	};

	// Display names of the token kinds, for diagnostics.
	static const char *token_name[TK_MAX];

	struct Token {
		TokenType type = TK_EOF;
		// The payload of constants, type numbers, identifiers and input indices.
		Variant value;
	};

	// The tree's nodes (defined in expression_nodes.h). Every node of a parse is owned by the list
	// `nodes`; the tree links do not own.
	struct ENode;
	struct InputNode;
	struct ConstantNode;
	struct SelfNode;
	struct OperatorNode;
	struct IndexNode;
	struct NamedIndexNode;
	struct ArrayNode;
	struct DictionaryNode;
	struct ConstructorNode;
	struct BuiltinFuncNode;
	struct CallNode;

protected:
	// The tokenizer's state, kept reachable for subclasses that read other token sets.
	String expression_text;
	int32_t text_pos = 0;
	String error_str;
	// The last parse failed, or none happened yet.
	bool error_set = true;

	ENode *root = nullptr;
	ENode *nodes = nullptr;
	Vector<String> input_names;
	bool execution_error = false;

	// How many parses of a bracketed or prefixed sub-expression are open.
	int32_t parse_depth = 0;

	// Records the first error of a parse; later ones are dropped.
	void _set_error(const String &p_error);
	// Reads the next token at text_pos and advances past it.
	virtual Error _get_token(Token &r_token);

	// The code point at text_pos, advancing by one; 0 at the end (without moving).
	char32_t _read_char();
	// The code point at text_pos without advancing; 0 at the end.
	char32_t _peek_char() const;

	ENode *_parse_expression();

	static void _bind_methods();

private:
	struct ExpressionNode;

	// Creates a node and links it at the head of `nodes`.
	template <class T>
	T *_alloc_node();
	// Sets the node's depth from its children; records an error when the tree grows too deep.
	bool _check_depth(ENode *p_node);

	Error _read_string(char32_t p_quote, Token &r_token);
	Error _read_number(char32_t p_first, Token &r_token);
	void _read_word(char32_t p_first, Token &r_token);
	Error _make_error(const String &p_error, Token &r_token);

	// One function per kind of operand and list, so that a level of nesting costs only the frames of
	// the kind being read: the deepest accepted text must parse on a 1 MiB stack.
	ENode *_parse_operand(const Token &p_token);
	[[gnu::noinline]] ENode *_parse_group();
	[[gnu::noinline]] ENode *_parse_array();
	[[gnu::noinline]] ENode *_parse_dictionary();
	[[gnu::noinline]] ENode *_parse_name(const String &p_name);
	[[gnu::noinline]] ENode *_parse_builtin_call(const StringName &p_function);
	[[gnu::noinline]] ENode *_parse_construction(Variant::Type p_type);
	bool _expect_open_parenthesis();
	[[gnu::noinline]] bool _check_argument_count(const StringName &p_function, int32_t p_count);
	ENode *_parse_postfix(ENode *p_node);
	bool _parse_argument_list(Vector<ENode *> &r_arguments, TokenType p_close, const char *p_error);
	ENode *_reduce(Vector<ExpressionNode> &r_list);
	ENode *_make_operator(Variant::Operator p_op, ENode *p_first, ENode *p_second);

	bool _evaluate_node(const ENode *p_node, const Array &p_inputs, Object *p_instance, bool p_const_calls_only,
			Variant &r_ret, String &r_error_str) const;

	void _clear_nodes();

public:
	// OK, or ERR_INVALID_PARAMETER when the text does not parse (get_error_text tells why). Text after
	// a complete expression is not read.
	Error parse(const String &p_expression, const Vector<String> &p_input_names = Vector<String>());
	// The value, or null after a failure; with p_show_error clear a failure is not reported and the
	// result is whatever the failing step had written.
	Variant execute(const Array &p_inputs, Object *p_base = nullptr, bool p_show_error = true,
			bool p_const_calls_only = false);
	bool has_execute_failed() const { return execution_error; }
	String get_error_text() const { return error_str; }

	Expression() = default;
	~Expression() override;
};
