#include "core/os/memory.h"
#include "core/string/plural_rules.h"
#include "core/string/vformat.h"
#include "core/string/ustring.h"

#include "string_test_support.h"
#include "tests/core/math/expression_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct PluralRulesTestAccess {
	static LRUCache<int, int> &cache(const PluralRules &p_rules) { return p_rules.result_cache; }
	static const String &rule(const PluralRules &p_rules) { return p_rules.plural_rule; }
};

namespace {

// Owns what parse returned.
class ParsedRules {
	PluralRules *rules;

public:
	explicit ParsedRules(const String &p_header) :
			rules(PluralRules::parse(p_header)) {}
	~ParsedRules() {
		if (rules != nullptr) {
			memdelete(rules);
		}
	}
	ParsedRules(const ParsedRules &) = delete;
	ParsedRules &operator=(const ParsedRules &) = delete;

	PluralRules *get() const { return rules; }
	PluralRules *operator->() const { return rules; }
};

class PluralRulesTest : public testing::Test {
protected:
	static void SetUpTestSuite() { ensure_expression_tables(); }
};

std::vector<int> indices_for(const PluralRules &p_rules, std::initializer_list<int> p_counts) {
	std::vector<int> indices;
	for (int n : p_counts) {
		indices.push_back(p_rules.evaluate(n));
	}
	return indices;
}

TEST_F(PluralRulesTest, LocaleRulesGiveTheirForms) {
	struct RuleCase {
		const char *header;
		int nplurals;
		std::vector<int> counts;
		std::vector<int> indices;
	};
	const RuleCase cases[] = {
		{ "nplurals=1; plural=0;", 1, { 0, 1, 2, 1000 }, { 0, 0, 0, 0 } },
		// Outer parentheses dropped; a bare condition gives 1 or 0.
		{ "nplurals=2; plural=(n != 1);", 2, { 1, 0, 2 }, { 0, 1, 1 } },
		// Keeps its parentheses: the text ends in a plain value.
		{ "nplurals=3; plural=(n==1) ? 0 : (n>=2 && n<=4) ? 1 : 2;", 3, { 1, 3, 5, 0 }, { 0, 1, 2, 2 } },
		{ "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n != 0 ? 1 : 2);", 3, { 21, 0, 11, 1 }, { 0, 2, 1, 0 } },
		{ "nplurals=6; plural=(n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 && n%100<=99 ? 4 : 5);",
				6, { 0, 1, 2, 103, 111, 100 }, { 0, 1, 2, 3, 4, 5 } },
		{ "nplurals=3; plural=n==1 ? 0 : (n==0 || (n%100 > 0 && n%100 < 20)) ? 1 : 2;", 3, { 1, 0, 19, 20 },
				{ 0, 1, 1, 2 } },
		// A parenthesised conditional in the true branch may hold parentheses of its own.
		{ "nplurals=3; plural=n > 5 ? ((n%10==1) ? 0 : 1) : 2;", 3, { 11, 12, 3 }, { 0, 1, 2 } },
		// Negative counts run through the same arithmetic.
		{ "nplurals=2; plural=(n > 1);", 2, { -5, 1, 2 }, { 0, 0, 1 } },
	};
	for (const RuleCase &c : cases) {
		SCOPED_TRACE(c.header);
		ErrorCapture errors;
		ParsedRules rules(c.header);
		ASSERT_NE(rules.get(), nullptr);
		EXPECT_EQ(rules->get_nplurals(), c.nplurals);
		for (size_t i = 0; i < c.counts.size(); i++) {
			EXPECT_EQ(rules->evaluate(c.counts[i]), c.indices[i]) << "n = " << c.counts[i];
		}
		EXPECT_TRUE(errors.empty());
	}
}

TEST_F(PluralRulesTest, MalformedHeadersAreRefused) {
	struct ErrorCase {
		const char *header;
		const char *condition;
		const char *message;
	};
	const ErrorCase cases[] = {
		{ "nplurals 2; plural 0;", "Condition \"nplurals_eq == -1\" is true. Returning: nullptr",
				"Invalid plural rules format. Missing equal sign for `nplurals`." },
		{ "", "Condition \"nplurals_eq == -1\" is true. Returning: nullptr",
				"Invalid plural rules format. Missing equal sign for `nplurals`." },
		{ "nplurals=2 plural=0", "Condition \"nplurals_semi_col == -1\" is true. Returning: nullptr",
				"Invalid plural rules format. Missing semicolon for `nplurals`." },
		{ "nplurals=two; plural=0;", "Condition \"!nplurals_str.is_valid_int()\" is true. Returning: nullptr",
				"Invalid plural rules format. `nplurals` should be an integer." },
		{ "nplurals=; plural=0;", "Condition \"!nplurals_str.is_valid_int()\" is true. Returning: nullptr",
				"Invalid plural rules format. `nplurals` should be an integer." },
		{ "nplurals=0; plural=0;", "Condition \"nplurals < 1\" is true. Returning: nullptr",
				"Invalid plural rules format. `nplurals` should be at least 1." },
		{ "nplurals=-2; plural=0;", "Condition \"nplurals < 1\" is true. Returning: nullptr",
				"Invalid plural rules format. `nplurals` should be at least 1." },
		{ "nplurals=2; plural 0;", "Condition \"expression_eq == -1\" is true. Returning: nullptr",
				"Invalid plural rules format. Missing equal sign for `plural`." },
		{ "nplurals=2; plural=;", "Condition \"expression_end <= expression_start\" is true. Returning: nullptr",
				"Invalid plural rules format. `plural` expression is empty." },
	};
	for (const ErrorCase &c : cases) {
		SCOPED_TRACE(c.header);
		ErrorCapture errors;
		ParsedRules rules(c.header);
		EXPECT_EQ(rules.get(), nullptr);
		ASSERT_EQ(errors.count(), 1u);
		EXPECT_EQ(errors.last().error, c.condition);
		EXPECT_EQ(errors.last().message, c.message);
		EXPECT_EQ(errors.last().function, "parse");
	}
}

TEST_F(PluralRulesTest, MissingFinalSemicolonWarnsAndReadsToTheEnd) {
	ErrorCapture errors;
	ParsedRules rules("nplurals=2; plural=(n != 1)");
	ASSERT_NE(rules.get(), nullptr);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().kind, ERROR_TYPE_WARNING);
	EXPECT_EQ(errors.last().text(),
			"Invalid plural rules format. Missing semicolon at the end of `plural` expression. Assuming ends at the end of the string.");
	EXPECT_EQ(indices_for(*rules.get(), { 1, 2 }), (std::vector<int>{ 0, 1 }));

	// With nothing after the equal sign the rule is empty all the same.
	errors.clear();
	ParsedRules empty("nplurals=2; plural=");
	EXPECT_EQ(empty.get(), nullptr);
	ASSERT_EQ(errors.count(), 2u);
	EXPECT_EQ(errors.last().message, "Invalid plural rules format. `plural` expression is empty.");
}

TEST_F(PluralRulesTest, BlanksAndTrailingTextAreIgnored) {
	ErrorCapture errors;
	ParsedRules plain("nplurals=3; plural=(n==1 ? 0 : n==2 ? 1 : 2);");
	ParsedRules spaced(" nplurals = 3 ;  plural = (n==1 ? 0 : n==2 ? 1 : 2) ; ");
	ParsedRules other_words("count=3; rule=(n==1 ? 0 : n==2 ? 1 : 2); trailing words");
	ASSERT_NE(plain.get(), nullptr);
	ASSERT_NE(spaced.get(), nullptr);
	ASSERT_NE(other_words.get(), nullptr);
	EXPECT_EQ(PluralRulesTestAccess::rule(*spaced.get()), PluralRulesTestAccess::rule(*plain.get()));
	EXPECT_EQ(spaced->get_nplurals(), 3);
	const std::vector<int> expected = { 2, 0, 1, 2 };
	EXPECT_EQ(indices_for(*plain.get(), { 0, 1, 2, 3 }), expected);
	EXPECT_EQ(indices_for(*spaced.get(), { 0, 1, 2, 3 }), expected);
	EXPECT_EQ(indices_for(*other_words.get(), { 0, 1, 2, 3 }), expected);
	EXPECT_TRUE(errors.empty());
}

TEST_F(PluralRulesTest, CacheKeepsTheSixtyFourMostRecentCounts) {
	ParsedRules rules("nplurals=2; plural=(n != 1);");
	ASSERT_NE(rules.get(), nullptr);
	LRUCache<int, int> &cache = PluralRulesTestAccess::cache(*rules.get());

	for (int n = 0; n < 65; n++) {
		rules->evaluate(n);
	}
	EXPECT_EQ(cache.size(), 64u);
	EXPECT_EQ(cache.getptr(0), nullptr); // The least recently used went first.
	EXPECT_EQ(rules->evaluate(0), 1); // And comes back with the same index.
	EXPECT_EQ(cache.size(), 64u);
	EXPECT_EQ(cache.getptr(1), nullptr); // Now 1 was the oldest.

	// A lookup refreshes: 2 survives the next new count, 3 does not.
	rules->evaluate(2);
	rules->evaluate(100);
	EXPECT_NE(cache.getptr(2), nullptr);
	EXPECT_EQ(cache.getptr(3), nullptr);

	// Answers come from the cache while a count is held there.
	cache.insert(7, 5);
	EXPECT_EQ(rules->evaluate(7), 5);
}

TEST_F(PluralRulesTest, EvaluationErrorsGiveZeroAndAreCached) {
	ErrorCapture errors;
	ParsedRules unbalanced("nplurals=2; plural=(n;");
	ASSERT_NE(unbalanced.get(), nullptr);
	EXPECT_EQ(unbalanced->evaluate(3), 0);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"err != OK\" is true. Returning: 0");
	EXPECT_EQ(errors.last().message.rfind("Cannot parse expression \"(n\". Error: ", 0), 0u) << errors.last().message;
	EXPECT_EQ(errors.last().function, "_eq_test");
	EXPECT_EQ(unbalanced->evaluate(3), 0);
	EXPECT_EQ(errors.count(), 1u); // Cached: not evaluated again.

	errors.clear();
	ParsedRules by_zero("nplurals=2; plural=n % 0 == 1 ? 1 : 0;");
	ASSERT_NE(by_zero.get(), nullptr);
	EXPECT_EQ(by_zero->evaluate(4), 0);
	EXPECT_TRUE(errors.has_error("Condition \"expr->has_execute_failed()\" is true. Returning: 0", "_eq_test"));
	EXPECT_EQ(errors.last().message, "Cannot evaluate expression \"n % 0 == 1\".");
}

TEST_F(PluralRulesTest, RulesBeyondCPluralExpressionsAreRefused) {
	const char *const rules[] = {
		"nplurals=2; plural=OS.get_name() == \"x\";",
		"nplurals=2; plural=str(n) == \"1\";",
		"nplurals=2; plural=print(n);",
		"nplurals=2; plural=n == 1 ? 0 : abs(n);",
		"nplurals=2; plural=Vector2(n, 1).x;",
		"nplurals=2; plural=self;",
		"nplurals=2; plural=[n][0];",
		"nplurals=2; plural={};",
		"nplurals=2; plural=nn;",
		"nplurals=2; plural=n1;",
		"nplurals=2; plural=1.5;",
		"nplurals=2; plural=0x10;",
		"nplurals=2; plural=1e3;",
		"nplurals=2; plural=n << 1;",
		"nplurals=2; plural=n >> 1;",
		"nplurals=2; plural=n ** 2;",
		"nplurals=2; plural=n = 1;",
		"nplurals=2; plural=n === 1;",
		"nplurals=2; plural=n & 1;",
		"nplurals=2; plural=n | 1;",
		"nplurals=2; plural=~n;",
		"nplurals=2; plural=n ^ 1;",
		"nplurals=2; plural=n in [1];",
		"nplurals=2; plural=n; 'x';",
		"nplurals=2; plural=n \x01 1;",
		"nplurals=2; plural=n $ 1;",
	};
	for (const char *header : rules) {
		SCOPED_TRACE(header);
		ErrorCapture errors;
		ParsedRules parsed(header);
		EXPECT_EQ(parsed.get(), nullptr);
		ASSERT_EQ(errors.count(), 1u);
		EXPECT_EQ(errors.last().function, "parse");
		EXPECT_EQ(errors.last().message.rfind("Invalid plural rules format. `plural` expression may only use n, integers, parentheses and C operators; found \"", 0), 0u)
				<< errors.last().message;
	}

	// Every token of a C plural expression passes.
	ErrorCapture errors;
	ParsedRules all("nplurals=9; plural=(!(n < 1) && n <= 2 || n > 3 && n >= 4 && n == 5 || n != 6) ? n * 2 / 1 % 7 + 1 - 1 : -n;");
	ASSERT_NE(all.get(), nullptr);
	EXPECT_EQ(all->evaluate(5), 3);
	EXPECT_TRUE(errors.empty());
}

TEST_F(PluralRulesTest, UnsoundConditionalsAreRefused) {
	struct UnsoundCase {
		const char *header;
		const char *message;
	};
	const UnsoundCase cases[] = {
		{ "nplurals=2; plural=n==1 ? 0;", "Invalid plural rules format. \"?\" without \":\" in \"n==1 ? 0\"." },
		{ "nplurals=2; plural=(n==1 ? 0);", "Invalid plural rules format. \"?\" without \":\" in \"n==1 ? 0\"." },
		// Unparenthesised in the true branch: the first ":" ends it.
		{ "nplurals=3; plural=n>1 ? n>2 ? 2 : 1 : 0;", "Invalid plural rules format. \"?\" without \":\" in \"n>2 ? 2\"." },
		{ "nplurals=2; plural=n : 1 ? 0;", "Invalid plural rules format. \"?\" without \":\" in \"n : 1 ? 0\"." },
	};
	for (const UnsoundCase &c : cases) {
		SCOPED_TRACE(c.header);
		ErrorCapture errors;
		ParsedRules parsed(c.header);
		EXPECT_EQ(parsed.get(), nullptr);
		ASSERT_EQ(errors.count(), 1u);
		EXPECT_EQ(errors.last().message, c.message);
		EXPECT_EQ(errors.last().function, "_build_test_tree");
	}
}

TEST_F(PluralRulesTest, ConditionalsNestOnlySoDeep) {
	// A chain of k conditionals in the false branches: "n==0 ? 0 : n==1 ? 1 : ... : k".
	const auto chain = [](int p_conditionals) {
		String rule;
		for (int i = 0; i < p_conditionals; i++) {
			rule += vformat("n==%d ? %d : ", i, i % 2);
		}
		return String("nplurals=2; plural=") + rule + "1;";
	};

	ErrorCapture errors;
	ParsedRules deepest(chain(PluralRules::MAX_CONDITIONAL_DEPTH));
	ASSERT_NE(deepest.get(), nullptr);
	EXPECT_EQ(deepest->evaluate(63), 1);
	EXPECT_EQ(deepest->evaluate(62), 0);
	EXPECT_EQ(deepest->evaluate(1000), 1);
	EXPECT_TRUE(errors.empty());

	ParsedRules too_deep(chain(PluralRules::MAX_CONDITIONAL_DEPTH + 1));
	EXPECT_EQ(too_deep.get(), nullptr);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().message, "Invalid plural rules format. Conditionals nest deeper than 64.");

	errors.clear();
	ParsedRules very_deep(chain(5000));
	EXPECT_EQ(very_deep.get(), nullptr);
	EXPECT_EQ(errors.count(), 1u);
}

} // namespace
