#pragma once

// The tree of a parsed Expression. Only the expression's own sources and its subclasses include this.

#include "core/math/expression.h"
#include "core/os/memory.h"
#include "core/string/string_name.h"

struct Expression::ENode {
	enum Type : int32_t {
		TYPE_INPUT,
		TYPE_CONSTANT,
		TYPE_SELF,
		TYPE_OPERATOR,
		TYPE_INDEX,
		TYPE_NAMED_INDEX,
		TYPE_ARRAY,
		TYPE_DICTIONARY,
		TYPE_CONSTRUCTOR,
		TYPE_BUILTIN_FUNC,
		TYPE_CALL
	};

	// The node allocated before this one. The list is freed by a loop, not by each node freeing its
	// successor: a long text makes a long list, and recursion would overflow the stack.
	ENode *next = nullptr;
	Type type = TYPE_INPUT;
	// Levels of the subtree below and including this node; bounds the evaluation's recursion.
	int32_t depth = 1;

	virtual ~ENode() {}
};

struct Expression::InputNode : public ENode {
	int32_t index = 0;
	InputNode() { type = TYPE_INPUT; }
};

struct Expression::ConstantNode : public ENode {
	Variant value;
	ConstantNode() { type = TYPE_CONSTANT; }
};

struct Expression::SelfNode : public ENode {
	SelfNode() { type = TYPE_SELF; }
};

struct Expression::OperatorNode : public ENode {
	Variant::Operator op = Variant::OP_ADD;
	// The second operand is null for a unary operator.
	ENode *operands[2] = { nullptr, nullptr };
	OperatorNode() { type = TYPE_OPERATOR; }
};

struct Expression::IndexNode : public ENode {
	ENode *base = nullptr;
	ENode *index = nullptr;
	IndexNode() { type = TYPE_INDEX; }
};

struct Expression::NamedIndexNode : public ENode {
	ENode *base = nullptr;
	StringName name;
	NamedIndexNode() { type = TYPE_NAMED_INDEX; }
};

struct Expression::ArrayNode : public ENode {
	Vector<ENode *> array;
	ArrayNode() { type = TYPE_ARRAY; }
};

struct Expression::DictionaryNode : public ENode {
	// Keys and values alternating.
	Vector<ENode *> dict;
	DictionaryNode() { type = TYPE_DICTIONARY; }
};

struct Expression::ConstructorNode : public ENode {
	Variant::Type data_type = Variant::NIL;
	Vector<ENode *> arguments;
	ConstructorNode() { type = TYPE_CONSTRUCTOR; }
};

struct Expression::BuiltinFuncNode : public ENode {
	StringName func;
	Vector<ENode *> arguments;
	BuiltinFuncNode() { type = TYPE_BUILTIN_FUNC; }
};

struct Expression::CallNode : public ENode {
	ENode *base = nullptr;
	StringName method;
	Vector<ENode *> arguments;
	CallNode() { type = TYPE_CALL; }
};

template <class T>
T *Expression::_alloc_node() {
	T *node = memnew(T);
	node->next = nodes;
	nodes = node;
	return node;
}
