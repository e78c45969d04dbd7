#include "core/math/expression.h"

#include "core/math/expression_nodes.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/reporting/error_macros.h"
#include "core/string/vformat.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"

namespace {

// Pointers to the values, as the call paths take them.
struct ArgumentPointers {
	Vector<const Variant *> pointers;

	explicit ArgumentPointers(const Vector<Variant> &p_values) {
		pointers.resize(p_values.size());
		const Variant **write = pointers.ptrw();
		for (int64_t i = 0; i < p_values.size(); i++) {
			write[i] = &p_values[i];
		}
	}
	const Variant **ptr() { return pointers.is_empty() ? nullptr : pointers.ptrw(); }
	int32_t size() const { return int32_t(pointers.size()); }
};

// What every node's evaluation reads, passed down as one reference to keep the recursion's frames
// small: the deepest accepted tree must evaluate on a 1 MiB stack.
struct EvaluationContext {
	const Array &inputs;
	Object *instance;
	bool const_calls_only;
	String &error_str;
};

bool evaluate_node(const Expression::ENode *p_node, EvaluationContext &r_context, Variant &r_ret);

// The error texts, formatted away from the recursion's frames.
[[gnu::noinline]] void set_operands_error(Variant::Operator p_op, const Variant &p_a, const Variant &p_b,
		EvaluationContext &r_context) {
	r_context.error_str = vformat(runtime_translate("Invalid operands to operator %s, %s and %s."),
			Variant::get_operator_name(p_op), Variant::get_type_name(p_a.get_type()),
			Variant::get_type_name(p_b.get_type()));
}

[[gnu::noinline]] void set_index_error(const Variant &p_key, const Variant &p_base, EvaluationContext &r_context) {
	r_context.error_str = vformat(runtime_translate("Invalid index of type %s for base type %s"),
			Variant::get_type_name(p_key.get_type()), Variant::get_type_name(p_base.get_type()));
}

[[gnu::noinline]] void set_named_index_error(const StringName &p_name, const Variant &p_base,
		EvaluationContext &r_context) {
	r_context.error_str = vformat(runtime_translate("Invalid named index '%s' for base type %s"), String(p_name),
			Variant::get_type_name(p_base.get_type()));
}

[[gnu::noinline]] void set_call_error(const StringName &p_method, EvaluationContext &r_context) {
	r_context.error_str = vformat(runtime_translate("On call to '%s':"), String(p_method));
}

// Each node kind in a function of its own, so that the frame of one level of recursion holds only
// the locals of the kind being evaluated.
[[gnu::noinline]] bool evaluate_list(const Vector<Expression::ENode *> &p_list, EvaluationContext &r_context,
		Vector<Variant> &r_values) {
	r_values.resize(p_list.size());
	Variant *values = r_values.ptrw();
	for (int64_t i = 0; i < p_list.size(); i++) {
		if (!evaluate_node(p_list[i], r_context, values[i])) {
			return false;
		}
	}
	return true;
}

[[gnu::noinline]] bool evaluate_input(const Expression::InputNode *p_input, EvaluationContext &r_context,
		Variant &r_ret) {
	const int32_t index = p_input->index;
	if (index < 0 || index >= r_context.inputs.size()) {
		r_context.error_str =
				vformat(runtime_translate("Invalid input %d (not passed) in expression"), int64_t(index));
		return false;
	}
	r_ret = r_context.inputs[int(index)];
	return true;
}

[[gnu::noinline]] bool evaluate_self(EvaluationContext &r_context, Variant &r_ret) {
	if (r_context.instance == nullptr) {
		r_context.error_str = runtime_translate("self can't be used because instance is null (not passed)");
		return false;
	}
	r_ret = r_context.instance;
	return true;
}

[[gnu::noinline]] bool evaluate_operator(const Expression::OperatorNode *p_op, EvaluationContext &r_context,
		Variant &r_ret) {
	Variant a;
	if (!evaluate_node(p_op->operands[0], r_context, a)) {
		return false;
	}
	Variant b;
	if (p_op->operands[1] != nullptr && !evaluate_node(p_op->operands[1], r_context, b)) {
		return false;
	}
	bool valid = true;
	Variant::evaluate(p_op->op, a, b, r_ret, valid);
	if (!valid) {
		set_operands_error(p_op->op, a, b, r_context);
		return false;
	}
	return true;
}

[[gnu::noinline]] bool evaluate_index(const Expression::IndexNode *p_index, EvaluationContext &r_context,
		Variant &r_ret) {
	Variant base;
	if (!evaluate_node(p_index->base, r_context, base)) {
		return false;
	}
	Variant key;
	if (!evaluate_node(p_index->index, r_context, key)) {
		return false;
	}
	bool valid = false;
	r_ret = base.get(key, &valid);
	if (!valid) {
		set_index_error(key, base, r_context);
		return false;
	}
	return true;
}

[[gnu::noinline]] bool evaluate_named_index(const Expression::NamedIndexNode *p_member, EvaluationContext &r_context,
		Variant &r_ret) {
	Variant base;
	if (!evaluate_node(p_member->base, r_context, base)) {
		return false;
	}
	bool valid = false;
	r_ret = base.get_named(p_member->name, valid);
	if (!valid) {
		set_named_index_error(p_member->name, base, r_context);
		return false;
	}
	return true;
}

[[gnu::noinline]] bool evaluate_array(const Expression::ArrayNode *p_array, EvaluationContext &r_context,
		Variant &r_ret) {
	Vector<Variant> elements;
	if (!evaluate_list(p_array->array, r_context, elements)) {
		return false;
	}
	Array array;
	array.resize(int(elements.size()));
	for (int64_t i = 0; i < elements.size(); i++) {
		array.set(int(i), elements[i]);
	}
	r_ret = array;
	return true;
}

[[gnu::noinline]] bool evaluate_dictionary(const Expression::DictionaryNode *p_dictionary,
		EvaluationContext &r_context, Variant &r_ret) {
	// Keys and values in text order; a repeated key takes the later value.
	Vector<Variant> pairs;
	if (!evaluate_list(p_dictionary->dict, r_context, pairs)) {
		return false;
	}
	Dictionary dictionary;
	for (int64_t i = 0; i + 1 < pairs.size(); i += 2) {
		dictionary[pairs[i]] = pairs[i + 1];
	}
	r_ret = dictionary;
	return true;
}

[[gnu::noinline]] bool evaluate_constructor(const Expression::ConstructorNode *p_constructor,
		EvaluationContext &r_context, Variant &r_ret) {
	Vector<Variant> arguments;
	if (!evaluate_list(p_constructor->arguments, r_context, arguments)) {
		return false;
	}
	ArgumentPointers pointers(arguments);
	Callable::CallError error;
	Variant::construct(p_constructor->data_type, r_ret, pointers.ptr(), pointers.size(), error);
	if (error.error != Callable::CallError::CALL_OK) {
		r_context.error_str = vformat(runtime_translate("Invalid arguments to construct '%s'"),
				Variant::get_type_name(p_constructor->data_type));
		return false;
	}
	return true;
}

[[gnu::noinline]] bool evaluate_builtin_func(const Expression::BuiltinFuncNode *p_call, EvaluationContext &r_context,
		Variant &r_ret) {
	Vector<Variant> arguments;
	if (!evaluate_list(p_call->arguments, r_context, arguments)) {
		return false;
	}
	ArgumentPointers pointers(arguments);
	r_ret = Variant();
	Callable::CallError error;
	Variant::call_utility_function(p_call->func, &r_ret, pointers.ptr(), pointers.size(), error);
	if (error.error != Callable::CallError::CALL_OK) {
		r_context.error_str = "Builtin call failed: " +
				Variant::describe_call_error(p_call->func, pointers.ptr(), pointers.size(), error);
		return false;
	}
	return true;
}

[[gnu::noinline]] bool evaluate_call(const Expression::CallNode *p_call, EvaluationContext &r_context,
		Variant &r_ret) {
	Variant base;
	if (!evaluate_node(p_call->base, r_context, base)) {
		return false;
	}
	Vector<Variant> arguments;
	if (!evaluate_list(p_call->arguments, r_context, arguments)) {
		return false;
	}
	ArgumentPointers pointers(arguments);
	Callable::CallError error;
	if (r_context.const_calls_only) {
		base.callp_const(p_call->method, pointers.ptr(), pointers.size(), r_ret, error);
	} else {
		base.callp(p_call->method, pointers.ptr(), pointers.size(), r_ret, error);
	}
	if (error.error != Callable::CallError::CALL_OK) {
		set_call_error(p_call->method, r_context);
		return false;
	}
	return true;
}

// Children depth first, left to right; the first failing child fails the node with its text.
bool evaluate_node(const Expression::ENode *p_node, EvaluationContext &r_context, Variant &r_ret) {
	using ENode = Expression::ENode;
	switch (p_node->type) {
		case ENode::TYPE_INPUT:
			return evaluate_input(static_cast<const Expression::InputNode *>(p_node), r_context, r_ret);
		case ENode::TYPE_CONSTANT:
			r_ret = static_cast<const Expression::ConstantNode *>(p_node)->value;
			return true;
		case ENode::TYPE_SELF:
			return evaluate_self(r_context, r_ret);
		case ENode::TYPE_OPERATOR:
			return evaluate_operator(static_cast<const Expression::OperatorNode *>(p_node), r_context, r_ret);
		case ENode::TYPE_INDEX:
			return evaluate_index(static_cast<const Expression::IndexNode *>(p_node), r_context, r_ret);
		case ENode::TYPE_NAMED_INDEX:
			return evaluate_named_index(static_cast<const Expression::NamedIndexNode *>(p_node), r_context, r_ret);
		case ENode::TYPE_ARRAY:
			return evaluate_array(static_cast<const Expression::ArrayNode *>(p_node), r_context, r_ret);
		case ENode::TYPE_DICTIONARY:
			return evaluate_dictionary(static_cast<const Expression::DictionaryNode *>(p_node), r_context, r_ret);
		case ENode::TYPE_CONSTRUCTOR:
			return evaluate_constructor(static_cast<const Expression::ConstructorNode *>(p_node), r_context, r_ret);
		case ENode::TYPE_BUILTIN_FUNC:
			return evaluate_builtin_func(static_cast<const Expression::BuiltinFuncNode *>(p_node), r_context, r_ret);
		case ENode::TYPE_CALL:
			return evaluate_call(static_cast<const Expression::CallNode *>(p_node), r_context, r_ret);
	}
	return false;
}

} // namespace

Expression::~Expression() {
	_clear_nodes();
}

void Expression::_clear_nodes() {
	ENode *node = nodes;
	while (node != nullptr) {
		ENode *next = node->next;
		memdelete(node);
		node = next;
	}
	nodes = nullptr;
	root = nullptr;
}

Error Expression::parse(const String &p_expression, const Vector<String> &p_input_names) {
	_clear_nodes();
	error_str = String();
	error_set = false;
	text_pos = 0;
	parse_depth = 0;
	input_names = p_input_names;
	expression_text = p_expression;

	root = _parse_expression();
	if (error_set) {
		root = nullptr;
		_clear_nodes();
		return ERR_INVALID_PARAMETER;
	}
	return OK;
}

Variant Expression::execute(const Array &p_inputs, Object *p_base, bool p_show_error, bool p_const_calls_only) {
	FAIL_COND_V_MSG(error_set, Variant(), vformat("There was previously a parse error: %s.", error_str));

	execution_error = false;
	Variant output;
	String error_text;
	if (!_evaluate_node(root, p_inputs, p_base, p_const_calls_only, output, error_text)) {
		execution_error = true;
		error_str = error_text;
		FAIL_COND_V_MSG(p_show_error, Variant(), error_str);
	}
	return output;
}

bool Expression::_evaluate_node(const ENode *p_node, const Array &p_inputs, Object *p_instance,
		bool p_const_calls_only, Variant &r_ret, String &r_error_str) const {
	EvaluationContext context{ p_inputs, p_instance, p_const_calls_only, r_error_str };
	return evaluate_node(p_node, context, r_ret);
}

void Expression::_bind_methods() {
	ClassDB::bind_method("parse", &Expression::parse, Vector<String>());
	ClassDB::bind_method("execute", &Expression::execute, Array(), Variant(), true, false);
	ClassDB::bind_method("has_execute_failed", &Expression::has_execute_failed);
	ClassDB::bind_method("get_error_text", &Expression::get_error_text);
}
