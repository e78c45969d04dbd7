// Array's methods that take callables, called by name: failing callbacks, the shapes of their results,
// and callbacks that change the very array being walked.

#include "core/variant/array.h"
#include "tests/core/variant/builtin_method_test_support.h"
#include "tests/core/variant/test_array_callables.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <string>

using namespace array_callables;

namespace {

Variant callback_int(int64_t p_value) {
	return Variant(p_value);
}

Array callback_ints(std::initializer_list<int64_t> p_values) {
	Array array;
	for (const int64_t value : p_values) {
		array.push_back(Variant(value));
	}
	return array;
}

bool is_untyped_empty_array(const Variant &p_value) {
	if (p_value.get_type() != Variant::ARRAY) {
		return false;
	}
	const Array array = p_value;
	return array.is_empty() && !array.is_typed();
}

} // namespace

TEST(BuiltinArrayCallbacks, AFailingCallbackEndsTheWalkWithTheFailureResult) {
	struct Case {
		const char *method;
		const char *condition;
		Variant expected; // Nil stands for the empty untyped array where the method returns an array.
		bool returns_array;
	};
	const Case cases[] = {
		{ "find_custom", "Method/function failed. Returning: ret", callback_int(-1), false },
		{ "rfind_custom", "Method/function failed. Returning: -1", callback_int(-1), false },
		{ "filter", "Method/function failed. Returning: Array()", Variant(), true },
		{ "map", "Method/function failed. Returning: Array()", Variant(), true },
		{ "reduce", "Method/function failed. Returning: Variant()", Variant(), false },
		{ "any", "Method/function failed. Returning: false", Variant(false), false },
		{ "all", "Method/function failed. Returning: false", Variant(false), false },
	};
	Array array;
	array.set_typed(Variant::INT, StringName(), Variant());
	array.push_back(callback_int(1));
	array.push_back(callback_int(2));
	for (const Case &c : cases) {
		SCOPED_TRACE(c.method);
		ErrorCapture errors;
		const BuiltinCallResult result = call_method(array, c.method, { failing_callable() }, Variant("sentinel"));
		EXPECT_EQ(result.error.error, Callable::CallError::CALL_OK);
		if (c.returns_array) {
			EXPECT_TRUE(is_untyped_empty_array(result.value));
		} else {
			EXPECT_TRUE(same_variant(result.value, c.expected));
		}
		// The last report is the method's; describing the callable may report before it.
		ASSERT_GE(errors.count(), 1u);
		EXPECT_EQ(errors.last().error, c.condition);
		EXPECT_EQ(errors.last().function, c.method);
		const std::string prefix = std::string("Error calling method from '") + c.method + "': ";
		EXPECT_EQ(errors.last().message.compare(0, prefix.size(), prefix), 0) << errors.last().message;
		EXPECT_EQ(errors.last().message.back(), '.');
	}

	ErrorCapture errors;
	EXPECT_TRUE(same_variant(method(array, "find_custom", { unary([](const Variant &) { return callback_int(1); }) }), callback_int(-1)));
	EXPECT_EQ(errors.last().message, "Error on method from 'find_custom': Return type of callable must be boolean.");
}

TEST(BuiltinArrayCallbacks, ShapesOfTheFunctionalResults) {
	int calls = 0;
	const Callable add = binary([&calls](const Variant &p_a, const Variant &p_b) {
		calls++;
		return callback_int(int64_t(p_a) + int64_t(p_b));
	});
	EXPECT_TRUE(same_variant(method(callback_ints({ 5 }), "reduce", { add }), callback_int(5)));
	EXPECT_EQ(calls, 0);
	EXPECT_TRUE(same_variant(method(Array(), "reduce", { add, 0 }), callback_int(0)));
	EXPECT_TRUE(same_variant(method(callback_ints({ 1, 2, 3 }), "reduce", { add, 10 }), callback_int(16)));

	Array numbers;
	numbers.set_typed(Variant::INT, StringName(), Variant());
	numbers.push_back(callback_int(1));
	numbers.push_back(callback_int(2));
	const Array odd = method(numbers, "filter", { unary([](const Variant &p_v) { return Variant(int64_t(p_v) % 2 == 1); }) });
	EXPECT_EQ(odd.get_typed_builtin(), uint32_t(Variant::INT));
	EXPECT_EQ(odd.size(), 1);
	const Array doubled = method(numbers, "map", { unary([](const Variant &p_v) { return callback_int(int64_t(p_v) * 2); }) });
	EXPECT_FALSE(doubled.is_typed());
	EXPECT_TRUE(same_variant(doubled[1], callback_int(4)));

	const Callable positive = unary([](const Variant &p_v) { return Variant(int64_t(p_v) > 0); });
	EXPECT_TRUE(same_variant(method(Array(), "all", { positive }), Variant(true)));
	EXPECT_TRUE(same_variant(method(Array(), "any", { positive }), Variant(false)));
	EXPECT_TRUE(same_variant(method(callback_ints({ -1, 2 }), "any", { positive }), Variant(true)));
	EXPECT_TRUE(same_variant(method(callback_ints({ -1, 2 }), "all", { positive }), Variant(false)));
}

TEST(BuiltinArrayCallbacks, CustomOrderingTreatsAFailedComparisonAsFalse) {
	const Array array = callback_ints({ 3, 1, 2 });
	ErrorCapture errors;
	method(array, "sort_custom", { failing_callable() });
	ASSERT_FALSE(errors.empty());
	EXPECT_EQ(errors.last().error, "Condition \"err.error != Callable::CallError::CALL_OK\" is true. Returning: false");
	EXPECT_TRUE(has_message_prefix(errors, "Error calling compare method: "));
	EXPECT_EQ(array.size(), 3);

	const Callable less = binary([](const Variant &p_a, const Variant &p_b) { return Variant(int64_t(p_a) < int64_t(p_b)); });
	method(array, "sort_custom", { less });
	EXPECT_TRUE(same_variant(array[0], callback_int(1)) && same_variant(array[2], callback_int(3)));
	EXPECT_TRUE(same_variant(method(callback_ints({ 1, 2, 2, 3 }), "bsearch_custom", { 2, less }), callback_int(1)));
	EXPECT_TRUE(same_variant(method(callback_ints({ 1, 2, 2, 3 }), "bsearch_custom", { 2, less, false }), callback_int(3)));
}

TEST(BuiltinArrayCallbacks, CallbacksThatChangeTheWalkedArrayStayInBounds) {
	// Each callback empties the array and refills it with a different number of elements.
	const auto churn = [](Array p_array, int64_t p_new_size) {
		p_array.clear();
		for (int64_t i = 0; i < p_new_size; i++) {
			p_array.push_back(callback_int(100 + i));
		}
	};
	for (const int64_t new_size : { int64_t(0), int64_t(1), int64_t(40) }) {
		SCOPED_TRACE(new_size);
		const auto churning_less = [churn, new_size](const Array &p_array) {
			return binary([p_array, churn, new_size](const Variant &p_a, const Variant &p_b) {
				churn(p_array, new_size);
				return Variant(int64_t(p_a) < int64_t(p_b));
			});
		};
		const Array array = callback_ints({ 5, 4, 3, 2, 1, 9, 8, 7, 6, 0, 11, 10, 13, 12, 15, 14, 17, 16 });
		method(array, "sort_custom", { churning_less(array) });
		// The sort works on a copy and stores it back: the original elements, ordered.
		ASSERT_EQ(array.size(), 18);
		for (int i = 0; i < 18; i++) {
			EXPECT_TRUE(same_variant(array[i], callback_int(i))) << i;
		}

		const Array searched = callback_ints({ 1, 2, 3, 4, 5, 6, 7, 8 });
		const Variant found = method(searched, "bsearch_custom", { 6, churning_less(searched) });
		EXPECT_TRUE(same_variant(found, callback_int(5)));

		for (const char *walk : { "find_custom", "rfind_custom", "filter", "map", "any", "all" }) {
			const Array walked = callback_ints({ 1, 2, 3 });
			const Callable change = unary([walked, churn, new_size](const Variant &) {
				churn(walked, new_size);
				return Variant(false);
			});
			const BuiltinCallResult result = call_method(walked, walk, { change });
			EXPECT_EQ(result.error.error, Callable::CallError::CALL_OK) << walk;
		}
		const Array reduced = callback_ints({ 1, 2, 3 });
		const Callable change_reduce = binary([reduced, churn, new_size](const Variant &, const Variant &p_b) {
			churn(reduced, new_size);
			return p_b;
		});
		EXPECT_EQ(call_method(reduced, "reduce", { change_reduce }).error.error, Callable::CallError::CALL_OK);
	}
}
