#include "core/math/expression.h"
#include "core/math/vector2.h"
#include "core/object/class_db.h"
#include "core/object/method_bind.h"
#include "core/object/method_bind_typed.h"
#include "core/string/narrow_string.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"

#include "expression_test_support.h"
#include "tests/core/object/bound_method_cleanup.h"
#include "tests/support/error_capture.h"
#include "tests/support/test_stack.h"

#include <gtest/gtest.h>


#include <string>
#include <vector>

namespace {

// A base object with a member, a constant method and methods that change it.
class ExpressionProbe : public Object {
	OVCLASS(ExpressionProbe, Object);

public:
	int64_t member = 41;
	int64_t f_calls = 0;

	void set_member(int64_t p_value) { member = p_value; }
	int64_t get_member() const { return member; }
	int64_t value() const { return 7; }
	bool f() {
		f_calls++;
		return true;
	}
	int64_t touch() { return ++member; }

protected:
	static void _bind_methods() {
		ClassDB::bind_method("set_member", &ExpressionProbe::set_member);
		ClassDB::bind_method("get_member", &ExpressionProbe::get_member);
		ClassDB::bind_method("value", &ExpressionProbe::value);
		ClassDB::bind_method("f", &ExpressionProbe::f);
		ClassDB::bind_method("touch", &ExpressionProbe::touch);
		ClassDB::add_property(get_class_static(), PropertyInfo(Variant::INT, "member"), "set_member", "get_member");
	}
};

[[maybe_unused]] testing::Environment *const expression_environment =
		testing::AddGlobalTestEnvironment(new BoundMethodCleanup({ "Expression", "ExpressionProbe" }));

std::string text_of(const String &p_text) {
	return std::string(p_text.to_utf8_bytes().get_data());
}

Vector<String> names(std::initializer_list<const char *> p_names) {
	Vector<String> result;
	for (const char *name : p_names) {
		result.push_back(name);
	}
	return result;
}

Array array_of(std::initializer_list<Variant> p_values) {
	Array array;
	for (const Variant &value : p_values) {
		array.push_back(value);
	}
	return array;
}

class ExpressionTest : public testing::Test {
protected:
	Ref<Expression> expression;
	ExpressionProbe *probe = nullptr;

	static void SetUpTestSuite() {
		ensure_expression_tables();
		static bool registered = false;
		if (!registered) {
			registered = true;
			ClassDB::register_class<ExpressionProbe>();
			ClassDB::register_class<Expression>();
		}
	}
	void SetUp() override {
		ensure_expression_tables();
		expression.instantiate();
		probe = memnew(ExpressionProbe);
	}
	void TearDown() override { memdelete(probe); }

	// The value of a text that must parse and run.
	Variant run(const char *p_text, const Array &p_inputs = Array(), Object *p_base = nullptr,
			const Vector<String> &p_names = Vector<String>()) {
		EXPECT_EQ(expression->parse(p_text, p_names), OK) << p_text << ": " << text_of(expression->get_error_text());
		const Variant result = expression->execute(p_inputs, p_base);
		EXPECT_FALSE(expression->has_execute_failed()) << p_text << ": " << text_of(expression->get_error_text());
		return result;
	}
	// The error text of a text that must parse and fail when run quietly.
	std::string run_error(const char *p_text, const Array &p_inputs = Array(), Object *p_base = nullptr,
			bool p_const_calls_only = false) {
		EXPECT_EQ(expression->parse(p_text), OK) << p_text << ": " << text_of(expression->get_error_text());
		ErrorCapture errors;
		expression->execute(p_inputs, p_base, false, p_const_calls_only);
		EXPECT_TRUE(expression->has_execute_failed()) << p_text;
		EXPECT_EQ(errors.count(), 0u) << p_text;
		return text_of(expression->get_error_text());
	}
};

TEST_F(ExpressionTest, PrecedenceAndGrouping) {
	struct Case {
		const char *text;
		Variant value;
	};
	const Case cases[] = {
		{ "2 + 3 * 4", int64_t(14) },
		{ "(2 + 3) * 4", int64_t(20) },
		{ "2 ** 3 ** 2", int64_t(64) },
		{ "-2 ** 2", int64_t(-4) },
		{ "10 - 4 - 3", int64_t(3) },
		{ "- - 5", int64_t(5) },
		{ "~5", int64_t(-6) },
		{ "not not true", true },
		{ "!false", true },
		{ "6 & 3 == 2", true },
		{ "1 == 1 in [true]", true },
		{ "not 1 == 2", true },
		{ "true and not false", true },
		{ "false or 1 < 2 and 3 > 4", false },
		{ "1 << 3 | 1", int64_t(9) },
		{ "7 % 4 ^ 1", int64_t(2) },
		{ "1 2", int64_t(1) },
	};
	for (const Case &c : cases) {
		const Variant result = run(c.text);
		EXPECT_EQ(result.get_type(), c.value.get_type()) << c.text;
		EXPECT_TRUE(result == c.value) << c.text << " gave " << text_of(String(result));
	}
}

TEST_F(ExpressionTest, LiteralsCallsAndAccesses) {
	EXPECT_TRUE(run("[1, 2, ]") == Variant(array_of({ int64_t(1), int64_t(2) })));
	EXPECT_EQ(Array(run("[]")).size(), 0);
	EXPECT_EQ(Dictionary(run("{}")).size(), 0);
	const Dictionary dictionary = run("{'a': 1, }");
	EXPECT_EQ(dictionary.size(), 1);
	EXPECT_TRUE(dictionary["a"] == Variant(int64_t(1)));
	// A repeated key takes the later value.
	EXPECT_TRUE(run("{1: 'a', 1: 'b'}[1]") == Variant("b"));
	EXPECT_TRUE(run("Vector2(1, 2).y") == Variant(2.0));
	EXPECT_TRUE(run("Vector2(1, 2)") == Variant(Vector2(1, 2)));
	EXPECT_TRUE(run("sin(0)") == Variant(0.0));
	EXPECT_TRUE(run("max(1, 5, 3)") == Variant(int64_t(5)));
	EXPECT_TRUE(run("'abc'.length()") == Variant(int64_t(3)));
	EXPECT_TRUE(run("[4, 5, 6][-1]") == Variant(int64_t(6)));
	EXPECT_TRUE(run("2 in [1, 2]") == Variant(true));
}

TEST_F(ExpressionTest, InputsByPositionAndByName) {
	EXPECT_TRUE(run("$0 + $1", array_of({ int64_t(1), int64_t(2) })) == Variant(int64_t(3)));
	EXPECT_TRUE(run("a + b", array_of({ int64_t(2), int64_t(3) }), nullptr, names({ "a", "b" })) == Variant(int64_t(5)));
	// The first of two equal names wins.
	EXPECT_TRUE(run("a", array_of({ int64_t(1), int64_t(2) }), nullptr, names({ "a", "a" })) == Variant(int64_t(1)));
	// A name used as a key is resolved like any other name.
	const Dictionary keyed = run("{a: 1}", array_of({ "k" }), nullptr, names({ "a" }));
	EXPECT_TRUE(keyed["k"] == Variant(int64_t(1)));
	const Dictionary by_member = run("{member: 1}", Array(), probe);
	EXPECT_TRUE(by_member[int64_t(41)] == Variant(int64_t(1)));
}

TEST_F(ExpressionTest, BareNamesReachTheBaseObject) {
	EXPECT_TRUE(run("member + 1", Array(), probe) == Variant(int64_t(42)));
	EXPECT_TRUE(run("self.value() * 2", Array(), probe) == Variant(int64_t(14)));
	// A name followed by ( calls the base object's method, even when an input has that name.
	EXPECT_TRUE(run("f()", array_of({ int64_t(5) }), probe, names({ "f" })) == Variant(true));
	EXPECT_EQ(probe->f_calls, 1);
	// No short-circuit: both operands are evaluated.
	EXPECT_TRUE(run("false and f()", Array(), probe) == Variant(false));
	EXPECT_EQ(probe->f_calls, 2);
}

TEST_F(ExpressionTest, ParseErrorsAndTheirTexts) {
	struct Case {
		const char *text;
		const char *error;
	};
	const Case cases[] = {
		{ "", "Expected expression." },
		{ "1 +", "Expected expression." },
		{ "2 ** -3", "Unexpected two consecutive operators." },
		{ "a == not b", "Unexpected two consecutive operators." },
		{ "sin(1, 2)", "Builtin func 'sin' expects 1 argument(s)." },
		{ "sin", "Expected '('" },
		{ "Vector2", "Expected '('" },
		{ "(1", "Expected ')'" },
		{ "[1 2]", "Expected ',' or ']'" },
		{ "f(1 2)", "Expected ',' or ')'" },
		{ "{1: 2 3}", "Expected ',' or '}'" },
		{ "{1 2}", "Expected ':'" },
		{ "a.", "Expected identifier after '.'" },
		{ "a.true", "Expected identifier after '.'" },
		{ "a[1", "Expected ']' at end of index." },
		{ "a = b", "Expected '='" },
		{ "'open", "Unterminated String" },
	};
	for (const Case &c : cases) {
		ErrorCapture errors;
		EXPECT_EQ(expression->parse(c.text), ERR_INVALID_PARAMETER) << c.text;
		EXPECT_EQ(text_of(expression->get_error_text()), c.error) << c.text;
		EXPECT_EQ(errors.count(), 0u) << c.text;
	}
	EXPECT_EQ(expression->parse("2 ** (-3)"), OK);
	EXPECT_EQ(expression->parse("max()"), OK);
}

TEST_F(ExpressionTest, OperandsWithoutAnOperatorAreAParserBug) {
	ErrorCapture errors;
	EXPECT_EQ(expression->parse("a not b"), ERR_INVALID_PARAMETER);
	EXPECT_EQ(text_of(expression->get_error_text()), "Yet another parser bug....");
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().function, "_parse_expression");
	EXPECT_EQ(errors.last().error, "Method/function failed. Returning: nullptr");
}

TEST_F(ExpressionTest, ExecuteRefusesWithoutASuccessfulParse) {
	ErrorCapture errors;
	EXPECT_EQ(expression->execute(Array()).get_type(), Variant::NIL);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().function, "execute");
	EXPECT_EQ(errors.last().error, "Condition \"error_set\" is true. Returning: Variant()");
	EXPECT_EQ(errors.last().message, "There was previously a parse error: .");

	expression->parse("1 +");
	errors.clear();
	EXPECT_EQ(expression->execute(Array()).get_type(), Variant::NIL);
	EXPECT_EQ(errors.last().message, "There was previously a parse error: Expected expression..");
}

TEST_F(ExpressionTest, EvaluationErrorsAndTheirTexts) {
	EXPECT_EQ(run_error("$0 + $1", array_of({ int64_t(1) })), "Invalid input 1 (not passed) in expression");
	EXPECT_EQ(run_error("member"), "self can't be used because instance is null (not passed)");
	EXPECT_EQ(run_error("self"), "self can't be used because instance is null (not passed)");
	EXPECT_EQ(run_error("[1, 2][5]"), "Invalid index of type int for base type Array");
	EXPECT_EQ(run_error("1 + [1]"), "Invalid operands to operator +, int and Array.");
	EXPECT_EQ(run_error("Vector2(1, 2).q"), "Invalid named index 'q' for base type Vector2");
	EXPECT_EQ(run_error("Vector2([], {})"), "Invalid arguments to construct 'Vector2'");
	EXPECT_EQ(run_error("'abc'.nope()"), "On call to 'nope':");
	EXPECT_EQ(run_error("max()").rfind("Builtin call failed: ", 0), 0u) << text_of(expression->get_error_text());
	// The first failing child stops the evaluation.
	EXPECT_EQ(run_error("[$3, f()]", Array(), probe), "Invalid input 3 (not passed) in expression");
	EXPECT_EQ(probe->f_calls, 0);
}

TEST_F(ExpressionTest, ShownFailuresReportAndQuietOnesOnlyRecord) {
	ASSERT_EQ(expression->parse("$0"), OK);
	ErrorCapture errors;
	EXPECT_EQ(expression->execute(Array()).get_type(), Variant::NIL);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().function, "execute");
	EXPECT_EQ(errors.last().error, "Condition \"p_show_error\" is true. Returning: Variant()");
	EXPECT_EQ(errors.last().message, "Invalid input 0 (not passed) in expression");
	EXPECT_TRUE(expression->has_execute_failed());

	// A later success clears the flag and leaves the text.
	EXPECT_TRUE(expression->execute(array_of({ int64_t(9) })) == Variant(int64_t(9)));
	EXPECT_FALSE(expression->has_execute_failed());
	EXPECT_EQ(text_of(expression->get_error_text()), "Invalid input 0 (not passed) in expression");
}

TEST_F(ExpressionTest, ConstantCallsOnlyRefusesMethodsThatChangeTheirBase) {
	EXPECT_EQ(run_error("touch()", Array(), probe, true), "On call to 'touch':");
	EXPECT_EQ(probe->member, 41);
	ASSERT_EQ(expression->parse("value() + member + 'abc'.length()"), OK);
	EXPECT_TRUE(expression->execute(Array(), probe, true, true) == Variant(int64_t(51)));
	EXPECT_FALSE(expression->has_execute_failed());
}

TEST_F(ExpressionTest, AHugeInputIndexFailsAtExecute) {
	std::string text = "$";
	text.append(100000, '7');
	ASSERT_EQ(expression->parse(String(text.c_str())), OK);
	ErrorCapture errors;
	expression->execute(array_of({ int64_t(1) }), nullptr, false);
	EXPECT_EQ(text_of(expression->get_error_text()), "Invalid input 2147483647 (not passed) in expression");
}

TEST_F(ExpressionTest, RegisteredWithItsDefaults) {
	EXPECT_TRUE(ClassDB::is_parent_class("Expression", "RefCounted"));
	MethodBind *parse = ClassDB::get_method("Expression", "parse");
	MethodBind *execute = ClassDB::get_method("Expression", "execute");
	ASSERT_NE(parse, nullptr);
	ASSERT_NE(execute, nullptr);
	EXPECT_EQ(parse->get_default_argument_count(), 1);
	EXPECT_EQ(execute->get_default_argument_count(), 4);
	EXPECT_TRUE(ClassDB::get_method("Expression", "has_execute_failed")->is_const());
	EXPECT_TRUE(ClassDB::get_method("Expression", "get_error_text")->is_const());

	// Through the binds, as a script calls them.
	Object *object = ClassDB::instantiate("Expression");
	ASSERT_NE(object, nullptr);
	Ref<Expression> held(Object::cast_to<Expression>(object));
	const Variant text = "$0 * 2";
	const Variant *parse_args[] = { &text };
	Callable::CallError error;
	EXPECT_TRUE(parse->call(object, parse_args, 1, error) == Variant(int64_t(OK)));
	const Variant inputs = array_of({ int64_t(21) });
	const Variant *execute_args[] = { &inputs };
	EXPECT_TRUE(execute->call(object, execute_args, 1, error) == Variant(int64_t(42)));
}

// Nesting, prefix runs and operator chains are bounded, and the deepest accepted tree parses and runs
// on a thread with a 1 MiB stack.
struct DeepRun {
	std::string text;
	Error parsed = OK;
	std::string error;
	Variant value;
};

void *run_deep(void *p_run) {
	DeepRun *run = static_cast<DeepRun *>(p_run);
	Ref<Expression> expression;
	expression.instantiate();
	run->parsed = expression->parse(String(run->text.c_str()));
	run->error = text_of(expression->get_error_text());
	if (run->parsed == OK) {
		run->value = expression->execute(Array(), nullptr, false);
	}
	return nullptr;
}

void run_on_small_stack(DeepRun &r_run) {
	ASSERT_TRUE(run_with_test_stack(&run_deep, &r_run));
}

std::string repeated(const std::string &p_piece, int p_count) {
	std::string text;
	for (int i = 0; i < p_count; i++) {
		text += p_piece;
	}
	return text;
}

TEST_F(ExpressionTest, DepthIsBoundedAndTheBoundFitsASmallStack) {
	const int deepest = Expression::MAX_DEPTH - 1;
	struct Case {
		std::string text;
		bool accepted;
		Variant value;
	};
	const Case cases[] = {
		{ repeated("(", deepest) + "1" + repeated(")", deepest), true, int64_t(1) },
		{ repeated("(", deepest + 1) + "1" + repeated(")", deepest + 1), false, Variant() },
		{ repeated("-", deepest) + "1", true, int64_t(-1) },
		{ repeated("-", deepest + 1) + "1", false, Variant() },
		{ "1" + repeated("+1", deepest), true, int64_t(deepest + 1) },
		{ "1" + repeated("+1", deepest + 1), false, Variant() },
		{ "1" + repeated("*1+1", 100000), false, Variant() },
		// The innermost empty array needs no level of its own.
		{ repeated("[", deepest + 1) + repeated("]", deepest + 1), true, Variant() },
		{ repeated("[", deepest + 2) + repeated("]", deepest + 2), false, Variant() },
		// Fails when run (an integer has no size), but only after evaluating the whole chain.
		{ "{}" + repeated(".size()", deepest), true, Variant() },
		{ "{}" + repeated(".size()", deepest + 1), false, Variant() },
		{ repeated("sin(", deepest) + "0" + repeated(")", deepest), true, 0.0 },
	};
	for (const Case &c : cases) {
		DeepRun deep;
		deep.text = c.text;
		run_on_small_stack(deep);
		const std::string head = c.text.substr(0, 12);
		if (c.accepted) {
			EXPECT_EQ(deep.parsed, OK) << head << " " << deep.error;
			if (c.value.get_type() != Variant::NIL) {
				EXPECT_TRUE(deep.value == c.value) << head;
			}
		} else {
			EXPECT_EQ(deep.parsed, ERR_INVALID_PARAMETER) << head;
			EXPECT_EQ(deep.error, "Expression nested too deeply.") << head;
		}
	}
}

TEST_F(ExpressionTest, WideTextsAreNotDeep) {
	const std::string wide = "[" + repeated("1,", 100000) + "1]";
	EXPECT_EQ(Array(run(wide.c_str())).size(), 100001);
}

} // namespace
