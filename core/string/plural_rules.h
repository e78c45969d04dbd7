#pragma once

#include "core/object/object.h"
#include "core/object/ref_counted.h"
#include "core/string/ustring.h"
#include "core/templates/lru.h"

class Array;
class Expression;
class Variant;

// The plural-forms header of a message catalogue, "nplurals=3; plural=(n==1 ? 0 : n==2 ? 1 : 2);",
// read into a tree of conditions and evaluated for a count n to give the index of the plural form.
// Each condition and value is evaluated by one shared Expression with the single input n; recent
// results are cached.
//
// The header comes from catalogue files, so parse accepts only what a C plural expression is made
// of: n, decimal integers, blanks, parentheses and the operators ? : ! * / % + - < <= > >= == != &&
// ||. Conditionals must be complete ("?" with its ":") and nest at most MAX_CONDITIONAL_DEPTH deep.
//
// Not thread-safe: evaluate updates the cache and re-parses the shared Expression, so callers
// serialise their evaluations.
class PluralRules : public Object {
	OVCLASS(PluralRules, Object);
	friend struct PluralRulesTestAccess;

public:
	// A condition with both subtrees, or a value (a leaf) with neither.
	class EQNode : public RefCounted {
		OVCLASS(EQNode, RefCounted);

	public:
		String expression; // Without surrounding blanks.
		Ref<EQNode> when_true;
		Ref<EQNode> when_false;
	};

	static constexpr int RESULT_CACHE_CAPACITY = 64;
	// Far above the deepest rule in use (five conditionals); bounds the tree walks' recursion.
	static constexpr int MAX_CONDITIONAL_DEPTH = 64;

private:
	mutable LRUCache<int, int> result_cache{ RESULT_CACHE_CAPACITY };
	int nplurals = 1;
	String plural_rule;
	Ref<EQNode> test_tree;
	Ref<Expression> expr;
	// Cleared by _build_test_tree when the rule has no sound tree; parse then refuses it.
	bool test_tree_valid = true;

	PluralRules(int p_nplurals, const String &p_plural_rule);

	// Fills p_node from p_rule, and its subtrees below it; false (after a report) for a rule whose
	// conditionals cannot be split or nest too deep.
	bool _build_test_tree(const String &p_rule, const Ref<EQNode> &p_node, int p_depth = 0);
	// The position of the first p_character outside any parentheses, or -1.
	static int64_t _find_outside_parentheses(const String &p_text, char32_t p_character);
	int _eq_test(const Array &p_inputs, const Ref<EQNode> &p_node, const Variant &p_result) const;

public:
	// A new instance owned by the caller, or null after a report when the header is malformed.
	static PluralRules *parse(const String &p_rules);

	// The plural-form index for p_n; 0 when a condition or value fails to evaluate.
	int evaluate(int p_n) const;
	int get_nplurals() const { return nplurals; }

	~PluralRules() override;
};
