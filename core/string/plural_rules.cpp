#include "core/string/plural_rules.h"

#include "core/math/expression.h"
#include "core/reporting/error_macros.h"
#include "core/string/char_utils.h"
#include "core/string/vformat.h"
#include "core/templates/vector.h"
#include "core/variant/array.h"
#include "core/variant/variant.h"

#include <climits>

namespace {

// The one input every node's expression reads.
const Vector<String> &input_names() {
	static const Vector<String> names = { String("n") };
	return names;
}

bool is_blank(char32_t p_char) {
	return p_char == ' ' || p_char == '\t' || p_char == '\r' || p_char == '\n';
}

bool is_word_char(char32_t p_char) {
	return is_digit(p_char) || (p_char >= 'a' && p_char <= 'z') || (p_char >= 'A' && p_char <= 'Z') || p_char == '_';
}

// The length of the token of a C plural expression at p_pos, or 0 when none starts there. Anything
// else the evaluator would read (names, calls, strings, shifts, powers) is refused.
int64_t c_plural_token_length(const String &p_text, int64_t p_pos) {
	const int64_t length = p_text.length();
	const char32_t c = p_text[p_pos];
	const char32_t next = p_pos + 1 < length ? p_text[p_pos + 1] : 0;
	if (is_blank(c)) {
		return 1;
	}
	if (c == 'n') {
		return is_word_char(next) ? 0 : 1;
	}
	if (is_digit(c)) {
		int64_t end = p_pos;
		while (end < length && is_digit(p_text[end])) {
			end++;
		}
		return end < length && (is_word_char(p_text[end]) || p_text[end] == '.') ? 0 : end - p_pos;
	}
	switch (c) {
		case '(':
		case ')':
		case '?':
		case ':':
		case '/':
		case '%':
		case '+':
		case '-':
			return 1;
		case '*':
			return next == '*' ? 0 : 1;
		case '!':
			return next == '=' ? 2 : 1;
		case '<':
		case '>':
			if (next == c) {
				return 0;
			}
			return next == '=' ? 2 : 1;
		case '=':
			return next == '=' ? 2 : 0;
		case '&':
		case '|':
			return next == c ? 2 : 0;
		default:
			return 0;
	}
}

// The position of the first character that starts no token of a C plural expression, or -1.
int64_t find_foreign_token(const String &p_text) {
	int64_t pos = 0;
	while (pos < p_text.length()) {
		const int64_t token_length = c_plural_token_length(p_text, pos);
		if (token_length == 0) {
			return pos;
		}
		pos += token_length;
	}
	return -1;
}

} // namespace

PluralRules::PluralRules(int p_nplurals, const String &p_plural_rule) :
		nplurals(p_nplurals), plural_rule(p_plural_rule) {
	test_tree.instantiate();
	test_tree_valid = _build_test_tree(plural_rule, test_tree);
	expr.instantiate();
}

PluralRules::~PluralRules() {}

PluralRules *PluralRules::parse(const String &p_rules) {
	const int64_t nplurals_eq = p_rules.find_char('=');
	FAIL_COND_V_MSG(nplurals_eq == -1, nullptr, "Invalid plural rules format. Missing equal sign for `nplurals`.");

	const int64_t nplurals_semi_col = p_rules.find_char(';', nplurals_eq);
	FAIL_COND_V_MSG(nplurals_semi_col == -1, nullptr, "Invalid plural rules format. Missing semicolon for `nplurals`.");

	const String nplurals_str = p_rules.substr(nplurals_eq + 1, nplurals_semi_col - (nplurals_eq + 1)).strip_edges();
	FAIL_COND_V_MSG(!nplurals_str.is_valid_int(), nullptr, "Invalid plural rules format. `nplurals` should be an integer.");

	const int64_t nplurals = nplurals_str.to_int();
	FAIL_COND_V_MSG(nplurals < 1, nullptr, "Invalid plural rules format. `nplurals` should be at least 1.");

	const int64_t expression_eq = p_rules.find_char('=', nplurals_semi_col + 1);
	FAIL_COND_V_MSG(expression_eq == -1, nullptr, "Invalid plural rules format. Missing equal sign for `plural`.");

	int64_t expression_end = p_rules.rfind_character(';');
	if (expression_end <= expression_eq) {
		REPORT_WARNING("Invalid plural rules format. Missing semicolon at the end of `plural` expression. Assuming ends at the end of the string.");
		expression_end = p_rules.length();
	}

	const int64_t expression_start = expression_eq + 1;
	FAIL_COND_V_MSG(expression_end <= expression_start, nullptr, "Invalid plural rules format. `plural` expression is empty.");

	const String plural_rule = p_rules.substr(expression_start, expression_end - expression_start).strip_edges();
	const int64_t foreign = find_foreign_token(plural_rule);
	FAIL_COND_V_MSG(foreign != -1, nullptr,
			vformat("Invalid plural rules format. `plural` expression may only use n, integers, parentheses and C operators; found \"%s\".",
					plural_rule.substr(foreign, 16)));

	PluralRules *rules = memnew(PluralRules(int(nplurals > INT_MAX ? INT_MAX : nplurals), plural_rule));
	if (!rules->test_tree_valid) {
		memdelete(rules);
		return nullptr;
	}
	return rules;
}

bool PluralRules::_build_test_tree(const String &p_rule, const Ref<EQNode> &p_node, int p_depth) {
	FAIL_COND_V_MSG(p_depth > MAX_CONDITIONAL_DEPTH, false,
			vformat("Invalid plural rules format. Conditionals nest deeper than %d.", MAX_CONDITIONAL_DEPTH));

	String rule = p_rule;
	if (rule.begins_with("(") && rule.ends_with(")")) {
		int depth = 0;
		for (int64_t i = 1; i < rule.length() - 1 && depth >= 0; i++) {
			if (rule[i] == '(') {
				depth++;
			} else if (rule[i] == ')') {
				depth--;
			}
		}
		if (depth == 0) {
			rule = rule.substr(1, rule.length() - 2);
		}
	}

	const int64_t q = _find_outside_parentheses(rule, '?');
	const int64_t c = _find_outside_parentheses(rule, ':');
	if (q == -1) {
		p_node->expression = rule.strip_edges();
		return true;
	}
	FAIL_COND_V_MSG(c == -1 || c < q, false,
			vformat("Invalid plural rules format. \"?\" without \":\" in \"%s\".", rule.strip_edges()));

	p_node->expression = rule.substr(0, q).strip_edges();
	p_node->when_true.instantiate();
	p_node->when_false.instantiate();
	return _build_test_tree(rule.substr(q + 1, c - q - 1).strip_edges(), p_node->when_true, p_depth + 1) &&
			_build_test_tree(rule.substr(c + 1).strip_edges(), p_node->when_false, p_depth + 1);
}

int64_t PluralRules::_find_outside_parentheses(const String &p_text, char32_t p_character) {
	// Counted, so that a parenthesised condition may hold conditionals of its own.
	int depth = 0;
	for (int64_t i = 0; i < p_text.length(); i++) {
		const char32_t c = p_text[i];
		if (c == '(') {
			depth++;
		} else if (c == ')') {
			depth = depth > 0 ? depth - 1 : 0;
		} else if (depth == 0 && c == p_character) {
			return i;
		}
	}
	return -1;
}

int PluralRules::_eq_test(const Array &p_inputs, const Ref<EQNode> &p_node, const Variant &p_result) const {
	if (p_node.is_null()) {
		return int32_t(p_result);
	}

	const Error err = expr->parse(p_node->expression, input_names());
	FAIL_COND_V_MSG(err != OK, 0,
			vformat("Cannot parse expression \"%s\". Error: %s", p_node->expression, expr->get_error_text()));

	// Plain arithmetic on n needs no calls; none but constant ones are allowed.
	const Variant value = expr->execute(p_inputs, nullptr, true, true);
	FAIL_COND_V_MSG(expr->has_execute_failed(), 0, vformat("Cannot evaluate expression \"%s\".", p_node->expression));

	if (value.booleanize()) {
		return _eq_test(p_inputs, p_node->when_true, value);
	}
	return _eq_test(p_inputs, p_node->when_false, value);
}

int PluralRules::evaluate(int p_n) const {
	if (const int *cached = result_cache.getptr(p_n)) {
		return *cached;
	}
	Array inputs;
	inputs.push_back(p_n);
	const int index = _eq_test(inputs, test_tree, Variant(0));
	result_cache.insert(p_n, index);
	return index;
}
