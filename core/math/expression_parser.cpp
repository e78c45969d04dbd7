#include "core/math/expression.h"

#include "core/math/expression_nodes.h"
#include "core/reporting/error_macros.h"
#include "core/string/vformat.h"

// One entry of a level's flat list: an operator, or an operand's node.
struct Expression::ExpressionNode {
	bool is_op = false;
	Variant::Operator op = Variant::OP_ADD;
	ENode *node = nullptr;
};

namespace {

constexpr int32_t LOOSEST_PRIORITY = 14;

// Smaller binds tighter; -1 for an operator the parser never produces.
int32_t operator_priority(Variant::Operator p_op) {
	switch (p_op) {
		case Variant::OP_POWER:
			return 0;
		case Variant::OP_BIT_NEGATE:
			return 1;
		case Variant::OP_NEGATE:
			return 2;
		case Variant::OP_MULTIPLY:
		case Variant::OP_DIVIDE:
		case Variant::OP_MODULE:
			return 3;
		case Variant::OP_ADD:
		case Variant::OP_SUBTRACT:
			return 4;
		case Variant::OP_SHIFT_LEFT:
		case Variant::OP_SHIFT_RIGHT:
			return 5;
		case Variant::OP_BIT_AND:
			return 6;
		case Variant::OP_BIT_XOR:
			return 7;
		case Variant::OP_BIT_OR:
			return 8;
		case Variant::OP_EQUAL:
		case Variant::OP_NOT_EQUAL:
		case Variant::OP_LESS:
		case Variant::OP_LESS_EQUAL:
		case Variant::OP_GREATER:
		case Variant::OP_GREATER_EQUAL:
			return 9;
		case Variant::OP_IN:
			return 11;
		case Variant::OP_NOT:
			return 12;
		case Variant::OP_AND:
			return 13;
		case Variant::OP_OR:
			return 14;
		default:
			return -1;
	}
}

bool is_unary_operator(Variant::Operator p_op) {
	return p_op == Variant::OP_BIT_NEGATE || p_op == Variant::OP_NEGATE || p_op == Variant::OP_NOT;
}

// The operator an operator token stands for after an operand; false for any other token.
bool operator_of_token(Expression::TokenType p_type, Variant::Operator &r_op) {
	switch (p_type) {
		case Expression::TK_OP_IN:
			r_op = Variant::OP_IN;
			return true;
		case Expression::TK_OP_EQUAL:
			r_op = Variant::OP_EQUAL;
			return true;
		case Expression::TK_OP_NOT_EQUAL:
			r_op = Variant::OP_NOT_EQUAL;
			return true;
		case Expression::TK_OP_LESS:
			r_op = Variant::OP_LESS;
			return true;
		case Expression::TK_OP_LESS_EQUAL:
			r_op = Variant::OP_LESS_EQUAL;
			return true;
		case Expression::TK_OP_GREATER:
			r_op = Variant::OP_GREATER;
			return true;
		case Expression::TK_OP_GREATER_EQUAL:
			r_op = Variant::OP_GREATER_EQUAL;
			return true;
		case Expression::TK_OP_AND:
			r_op = Variant::OP_AND;
			return true;
		case Expression::TK_OP_OR:
			r_op = Variant::OP_OR;
			return true;
		case Expression::TK_OP_NOT:
			r_op = Variant::OP_NOT;
			return true;
		case Expression::TK_OP_ADD:
			r_op = Variant::OP_ADD;
			return true;
		case Expression::TK_OP_SUB:
			r_op = Variant::OP_SUBTRACT;
			return true;
		case Expression::TK_OP_MUL:
			r_op = Variant::OP_MULTIPLY;
			return true;
		case Expression::TK_OP_DIV:
			r_op = Variant::OP_DIVIDE;
			return true;
		case Expression::TK_OP_MOD:
			r_op = Variant::OP_MODULE;
			return true;
		case Expression::TK_OP_POW:
			r_op = Variant::OP_POWER;
			return true;
		case Expression::TK_OP_SHIFT_LEFT:
			r_op = Variant::OP_SHIFT_LEFT;
			return true;
		case Expression::TK_OP_SHIFT_RIGHT:
			r_op = Variant::OP_SHIFT_RIGHT;
			return true;
		case Expression::TK_OP_BIT_AND:
			r_op = Variant::OP_BIT_AND;
			return true;
		case Expression::TK_OP_BIT_OR:
			r_op = Variant::OP_BIT_OR;
			return true;
		case Expression::TK_OP_BIT_XOR:
			r_op = Variant::OP_BIT_XOR;
			return true;
		case Expression::TK_OP_BIT_INVERT:
			r_op = Variant::OP_BIT_NEGATE;
			return true;
		default:
			return false;
	}
}

// The prefix operator a token stands for before an operand; false for any other token.
bool prefix_operator_of_token(Expression::TokenType p_type, Variant::Operator &r_op) {
	switch (p_type) {
		case Expression::TK_OP_NOT:
			r_op = Variant::OP_NOT;
			return true;
		case Expression::TK_OP_SUB:
			r_op = Variant::OP_NEGATE;
			return true;
		case Expression::TK_OP_BIT_INVERT:
			r_op = Variant::OP_BIT_NEGATE;
			return true;
		default:
			return false;
	}
}

int32_t deepest_of(const Vector<Expression::ENode *> &p_nodes) {
	int32_t deepest = 0;
	for (int64_t i = 0; i < p_nodes.size(); i++) {
		if (p_nodes[i]->depth > deepest) {
			deepest = p_nodes[i]->depth;
		}
	}
	return deepest;
}

int32_t deeper_of(const Expression::ENode *p_a, const Expression::ENode *p_b) {
	const int32_t a = p_a != nullptr ? p_a->depth : 0;
	const int32_t b = p_b != nullptr ? p_b->depth : 0;
	return a > b ? a : b;
}

// Keeps the count of open sub-expression parses for the duration of one.
class ParseDepthScope {
	int32_t &depth;

public:
	explicit ParseDepthScope(int32_t &r_depth) :
			depth(r_depth) { depth++; }
	~ParseDepthScope() { depth--; }
};

} // namespace

bool Expression::_check_depth(ENode *p_node) {
	int32_t children = 0;
	switch (p_node->type) {
		case ENode::TYPE_OPERATOR: {
			const OperatorNode *op = static_cast<const OperatorNode *>(p_node);
			children = deeper_of(op->operands[0], op->operands[1]);
		} break;
		case ENode::TYPE_INDEX: {
			const IndexNode *index = static_cast<const IndexNode *>(p_node);
			children = deeper_of(index->base, index->index);
		} break;
		case ENode::TYPE_NAMED_INDEX:
			children = deeper_of(static_cast<const NamedIndexNode *>(p_node)->base, nullptr);
			break;
		case ENode::TYPE_ARRAY:
			children = deepest_of(static_cast<const ArrayNode *>(p_node)->array);
			break;
		case ENode::TYPE_DICTIONARY:
			children = deepest_of(static_cast<const DictionaryNode *>(p_node)->dict);
			break;
		case ENode::TYPE_CONSTRUCTOR:
			children = deepest_of(static_cast<const ConstructorNode *>(p_node)->arguments);
			break;
		case ENode::TYPE_BUILTIN_FUNC:
			children = deepest_of(static_cast<const BuiltinFuncNode *>(p_node)->arguments);
			break;
		case ENode::TYPE_CALL: {
			const CallNode *call = static_cast<const CallNode *>(p_node);
			children = deeper_of(call->base, nullptr);
			const int32_t arguments = deepest_of(call->arguments);
			children = arguments > children ? arguments : children;
		} break;
		default:
			break;
	}
	p_node->depth = children + 1;
	if (p_node->depth > MAX_DEPTH) {
		_set_error("Expression nested too deeply.");
		return false;
	}
	return true;
}

bool Expression::_parse_argument_list(Vector<ENode *> &r_arguments, TokenType p_close, const char *p_error) {
	while (true) {
		int32_t before = text_pos;
		Token token;
		_get_token(token);
		if (error_set) {
			return false;
		}
		if (token.type == p_close) {
			return true;
		}
		text_pos = before;

		ENode *argument = _parse_expression();
		if (argument == nullptr) {
			return false;
		}
		r_arguments.push_back(argument);

		before = text_pos;
		_get_token(token);
		if (error_set) {
			return false;
		}
		if (token.type == p_close) {
			// Read again at the top, which ends the list.
			text_pos = before;
		} else if (token.type != TK_COMMA) {
			_set_error(p_error);
			return false;
		}
	}
}

Expression::ENode *Expression::_parse_dictionary() {
	DictionaryNode *dictionary = _alloc_node<DictionaryNode>();
	while (true) {
		int32_t before = text_pos;
		Token token;
		_get_token(token);
		if (error_set) {
			return nullptr;
		}
		if (token.type == TK_CURLY_BRACKET_CLOSE) {
			break;
		}
		text_pos = before;

		ENode *key = _parse_expression();
		if (key == nullptr) {
			return nullptr;
		}
		_get_token(token);
		if (error_set) {
			return nullptr;
		}
		if (token.type != TK_COLON) {
			_set_error("Expected ':'");
			return nullptr;
		}
		ENode *value = _parse_expression();
		if (value == nullptr) {
			return nullptr;
		}
		dictionary->dict.push_back(key);
		dictionary->dict.push_back(value);

		before = text_pos;
		_get_token(token);
		if (error_set) {
			return nullptr;
		}
		if (token.type == TK_CURLY_BRACKET_CLOSE) {
			text_pos = before;
		} else if (token.type != TK_COMMA) {
			_set_error("Expected ',' or '}'");
			return nullptr;
		}
	}
	return _check_depth(dictionary) ? dictionary : nullptr;
}

Expression::ENode *Expression::_parse_group() {
	ENode *inner = _parse_expression();
	if (inner == nullptr) {
		return nullptr;
	}
	Token close;
	_get_token(close);
	if (error_set) {
		return nullptr;
	}
	if (close.type != TK_PARENTHESIS_CLOSE) {
		_set_error("Expected ')'");
		return nullptr;
	}
	return inner;
}

Expression::ENode *Expression::_parse_array() {
	ArrayNode *array = _alloc_node<ArrayNode>();
	if (!_parse_argument_list(array->array, TK_BRACKET_CLOSE, "Expected ',' or ']'")) {
		return nullptr;
	}
	return _check_depth(array) ? array : nullptr;
}

Expression::ENode *Expression::_parse_name(const String &p_name) {
	const int32_t before = text_pos;
	Token next;
	_get_token(next);
	if (next.type == TK_PARENTHESIS_OPEN) {
		// A name followed by ( is always a method of the base object, even an input's name.
		CallNode *call = _alloc_node<CallNode>();
		call->base = _alloc_node<SelfNode>();
		call->method = p_name;
		if (!_parse_argument_list(call->arguments, TK_PARENTHESIS_CLOSE, "Expected ',' or ')'")) {
			return nullptr;
		}
		return _check_depth(call) ? call : nullptr;
	}
	text_pos = before;
	for (int64_t i = 0; i < input_names.size(); i++) {
		if (input_names[i] == p_name) {
			InputNode *input = _alloc_node<InputNode>();
			input->index = int32_t(i);
			return input;
		}
	}
	NamedIndexNode *member = _alloc_node<NamedIndexNode>();
	member->base = _alloc_node<SelfNode>();
	member->name = p_name;
	return _check_depth(member) ? member : nullptr;
}

bool Expression::_expect_open_parenthesis() {
	Token open;
	_get_token(open);
	if (error_set) {
		return false;
	}
	if (open.type != TK_PARENTHESIS_OPEN) {
		_set_error("Expected '('");
		return false;
	}
	return true;
}

bool Expression::_check_argument_count(const StringName &p_function, int32_t p_count) {
	if (Variant::is_utility_function_vararg(p_function)) {
		return true;
	}
	const int32_t expected = Variant::get_utility_function_argument_count(p_function);
	if (expected != p_count) {
		_set_error(vformat("Builtin func '%s' expects %d argument(s).", String(p_function), expected));
		return false;
	}
	return true;
}

Expression::ENode *Expression::_parse_builtin_call(const StringName &p_function) {
	if (!_expect_open_parenthesis()) {
		return nullptr;
	}
	BuiltinFuncNode *call = _alloc_node<BuiltinFuncNode>();
	call->func = p_function;
	if (!_parse_argument_list(call->arguments, TK_PARENTHESIS_CLOSE, "Expected ',' or ')'")) {
		return nullptr;
	}
	if (!_check_argument_count(p_function, int32_t(call->arguments.size()))) {
		return nullptr;
	}
	return _check_depth(call) ? call : nullptr;
}

Expression::ENode *Expression::_parse_construction(Variant::Type p_type) {
	if (!_expect_open_parenthesis()) {
		return nullptr;
	}
	ConstructorNode *constructor = _alloc_node<ConstructorNode>();
	constructor->data_type = p_type;
	if (!_parse_argument_list(constructor->arguments, TK_PARENTHESIS_CLOSE, "Expected ',' or ')'")) {
		return nullptr;
	}
	return _check_depth(constructor) ? constructor : nullptr;
}

Expression::ENode *Expression::_parse_operand(const Token &p_token) {
	switch (p_token.type) {
		case TK_CURLY_BRACKET_OPEN:
			return _parse_dictionary();
		case TK_BRACKET_OPEN:
			return _parse_array();
		case TK_PARENTHESIS_OPEN:
			return _parse_group();
		case TK_IDENTIFIER:
			return _parse_name(p_token.value);
		case TK_BUILTIN_FUNC:
			return _parse_builtin_call(String(p_token.value));
		case TK_BASIC_TYPE:
			return _parse_construction(Variant::Type(int64_t(p_token.value)));
		case TK_SELF:
			return _alloc_node<SelfNode>();
		case TK_CONSTANT: {
			ConstantNode *constant = _alloc_node<ConstantNode>();
			constant->value = p_token.value;
			return constant;
		}
		case TK_INPUT: {
			InputNode *input = _alloc_node<InputNode>();
			input->index = int32_t(int64_t(p_token.value));
			return input;
		}
		default:
			_set_error("Expected expression.");
			return nullptr;
	}
}

Expression::ENode *Expression::_parse_postfix(ENode *p_node) {
	ENode *node = p_node;
	while (true) {
		const int32_t before = text_pos;
		Token token;
		_get_token(token);
		if (error_set) {
			return nullptr;
		}
		if (token.type == TK_PERIOD) {
			_get_token(token);
			if (error_set) {
				return nullptr;
			}
			if (token.type != TK_IDENTIFIER && token.type != TK_BUILTIN_FUNC) {
				_set_error("Expected identifier after '.'");
				return nullptr;
			}
			const StringName name = String(token.value);
			const int32_t after_name = text_pos;
			_get_token(token);
			if (token.type == TK_PARENTHESIS_OPEN) {
				CallNode *call = _alloc_node<CallNode>();
				call->base = node;
				call->method = name;
				if (!_parse_argument_list(call->arguments, TK_PARENTHESIS_CLOSE, "Expected ',' or ')'")) {
					return nullptr;
				}
				node = call;
			} else {
				text_pos = after_name;
				NamedIndexNode *member = _alloc_node<NamedIndexNode>();
				member->base = node;
				member->name = name;
				node = member;
			}
		} else if (token.type == TK_BRACKET_OPEN) {
			ENode *key = _parse_expression();
			if (key == nullptr) {
				return nullptr;
			}
			_get_token(token);
			if (error_set) {
				return nullptr;
			}
			if (token.type != TK_BRACKET_CLOSE) {
				_set_error("Expected ']' at end of index.");
				return nullptr;
			}
			IndexNode *index = _alloc_node<IndexNode>();
			index->base = node;
			index->index = key;
			node = index;
		} else {
			text_pos = before;
			return node;
		}
		if (!_check_depth(node)) {
			return nullptr;
		}
	}
}

Expression::ENode *Expression::_parse_expression() {
	if (parse_depth >= MAX_DEPTH) {
		_set_error("Expression nested too deeply.");
		return nullptr;
	}
	const ParseDepthScope scope(parse_depth);

	Vector<ExpressionNode> list;
	while (true) {
		Token token;
		_get_token(token);
		if (error_set) {
			return nullptr;
		}
		ExpressionNode entry;
		if (prefix_operator_of_token(token.type, entry.op)) {
			entry.is_op = true;
			list.push_back(entry);
			continue;
		}

		ENode *operand = _parse_operand(token);
		if (operand == nullptr) {
			return nullptr;
		}
		operand = _parse_postfix(operand);
		if (operand == nullptr) {
			return nullptr;
		}
		entry.node = operand;
		list.push_back(entry);

		const int32_t before = text_pos;
		_get_token(token);
		if (error_set) {
			return nullptr;
		}
		ExpressionNode op_entry;
		if (!operator_of_token(token.type, op_entry.op)) {
			text_pos = before;
			break;
		}
		op_entry.is_op = true;
		list.push_back(op_entry);
	}
	return _reduce(list);
}

Expression::ENode *Expression::_make_operator(Variant::Operator p_op, ENode *p_first, ENode *p_second) {
	OperatorNode *op = _alloc_node<OperatorNode>();
	op->op = p_op;
	op->operands[0] = p_first;
	op->operands[1] = p_second;
	return _check_depth(op) ? op : nullptr;
}

// Reduces by priority: every operator of the tightest level left, the leftmost first. One pass per
// level gives the same order of reductions as picking the tightest leftmost operator again after each
// one, in linear rather than quadratic time.
Expression::ENode *Expression::_reduce(Vector<ExpressionNode> &r_list) {
	for (int32_t priority = 0; priority <= LOOSEST_PRIORITY && r_list.size() > 1; priority++) {
		Vector<ExpressionNode> reduced;
		const int64_t count = r_list.size();
		int64_t i = 0;
		while (i < count) {
			const ExpressionNode &entry = r_list[i];
			if (!entry.is_op || operator_priority(entry.op) != priority) {
				reduced.push_back(entry);
				i++;
				continue;
			}
			if (is_unary_operator(entry.op)) {
				// A run of prefix operators applies from the innermost outwards.
				int64_t operand = i;
				while (operand < count && r_list[operand].is_op) {
					operand++;
				}
				if (operand == count) {
					_set_error("Unexpected end of expression.");
					return nullptr;
				}
				ENode *node = r_list[operand].node;
				for (int64_t k = operand - 1; k >= i; k--) {
					node = _make_operator(r_list[k].op, node, nullptr);
					if (node == nullptr) {
						return nullptr;
					}
				}
				ExpressionNode applied;
				applied.node = node;
				reduced.push_back(applied);
				i = operand + 1;
				continue;
			}
			if (reduced.is_empty() || reduced[reduced.size() - 1].is_op || i + 1 >= count) {
				_set_error("Unexpected end of expression.");
				return nullptr;
			}
			if (r_list[i + 1].is_op) {
				_set_error("Unexpected two consecutive operators.");
				return nullptr;
			}
			ExpressionNode &left = reduced.write[reduced.size() - 1];
			ENode *node = _make_operator(entry.op, left.node, r_list[i + 1].node);
			if (node == nullptr) {
				return nullptr;
			}
			left.node = node;
			i += 2;
		}
		r_list = reduced;
	}
	if (r_list.size() != 1) {
		// Operands left side by side with no operator between them ("a not b").
		_set_error("Yet another parser bug....");
		report_error("_parse_expression", __FILE__, __LINE__, "Method/function failed. Returning: nullptr");
		return nullptr;
	}
	return r_list[0].node;
}
