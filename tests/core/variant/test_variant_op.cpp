#include "core/variant/variant_op.h"

#include "core/math/transform_2d.h"
#include "core/string/ustring.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"

#include "tests/core/string/string_name_test_access.h"
#include "tests/core/variant/test_variant_access.h"
#include "tests/core/variant/test_variant_objects.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

namespace {

// Triples no built-in operator uses, so the test evaluators never stand in for real ones.
constexpr Variant::Operator PRODUCT_OP = Variant::OP_POWER;
constexpr Variant::Type PRODUCT_LEFT = Variant::SIGNAL;
constexpr Variant::Type PRODUCT_RIGHT = Variant::CALLABLE;
constexpr Variant::Operator PACKED_OP = Variant::OP_SHIFT_LEFT;
constexpr Variant::Type PACKED_LEFT = Variant::SIGNAL;
constexpr Variant::Type PACKED_RIGHT = Variant::SIGNAL;
// "in" with a Callable container: one answers a bool, the other an int.
constexpr Variant::Type IN_BOOL_CONTAINER = Variant::CALLABLE;
constexpr Variant::Type IN_INT_CONTAINER = Variant::SIGNAL;

void product_evaluate(const Variant &, const Variant &, Variant &r_ret, bool &r_valid) {
	r_ret = Variant(int64_t(42));
	r_valid = true;
}
void product_validated(const Variant *, const Variant *, Variant *r_ret) {
	*r_ret = Variant(int64_t(42));
}
void product_ptr(const void *, const void *, void *r_ret) {
	*static_cast<int64_t *>(r_ret) = 42;
}

// Builds a packed result in place, as the concatenation evaluators do.
void packed_evaluate(const Variant &, const Variant &, Variant &r_ret, bool &r_valid) {
	retype_result(r_ret, Variant::PACKED_INT32_ARRAY);
	VariantTestAccess::wrapped_array<int32_t>(r_ret).push_back(7);
	r_valid = true;
}

void in_bool_evaluate(const Variant &p_value, const Variant &, Variant &r_ret, bool &r_valid) {
	r_ret = Variant(int64_t(p_value) == 2);
	r_valid = true;
}

void in_int_evaluate(const Variant &, const Variant &, Variant &r_ret, bool &r_valid) {
	r_ret = Variant(int64_t(1));
	r_valid = true;
}

void clear_entry(Variant::Operator p_op, Variant::Type p_a, Variant::Type p_b) {
	register_operator_evaluator(p_op, p_a, p_b, Variant::NIL, nullptr, nullptr, nullptr);
}

class VariantOpTest : public testing::Test {
protected:
	static void SetUpTestSuite() { ensure_string_names_configured(); }

	void SetUp() override {
		register_operator_evaluator(PRODUCT_OP, PRODUCT_LEFT, PRODUCT_RIGHT, Variant::INT, product_evaluate,
				product_validated, product_ptr);
		register_operator_evaluator(PACKED_OP, PACKED_LEFT, PACKED_RIGHT, Variant::PACKED_INT32_ARRAY, packed_evaluate,
				nullptr, nullptr);
		register_operator_evaluator(Variant::OP_IN, Variant::INT, IN_BOOL_CONTAINER, Variant::BOOL, in_bool_evaluate,
				nullptr, nullptr);
		register_operator_evaluator(Variant::OP_IN, Variant::INT, IN_INT_CONTAINER, Variant::INT, in_int_evaluate,
				nullptr, nullptr);
	}

	void TearDown() override {
		clear_entry(PRODUCT_OP, PRODUCT_LEFT, PRODUCT_RIGHT);
		clear_entry(PACKED_OP, PACKED_LEFT, PACKED_RIGHT);
		clear_entry(Variant::OP_IN, Variant::INT, IN_BOOL_CONTAINER);
		clear_entry(Variant::OP_IN, Variant::INT, IN_INT_CONTAINER);
	}
};

TEST_F(VariantOpTest, RegisteredTripleIsDispatchedInAllThreeForms) {
	Variant result("previous");
	bool valid = false;
	Variant::evaluate(PRODUCT_OP, Variant(Signal()), Variant(Callable()), result, valid);
	EXPECT_TRUE(valid);
	EXPECT_EQ(result.get_type(), Variant::INT);
	EXPECT_EQ(int64_t(result), 42);

	EXPECT_EQ(Variant::get_operator_return_type(PRODUCT_OP, PRODUCT_LEFT, PRODUCT_RIGHT), Variant::INT);
	EXPECT_EQ(Variant::get_validated_operator_evaluator(PRODUCT_OP, PRODUCT_LEFT, PRODUCT_RIGHT), &product_validated);
	EXPECT_EQ(Variant::get_ptr_operator_evaluator(PRODUCT_OP, PRODUCT_LEFT, PRODUCT_RIGHT), &product_ptr);
	// The operands in the other order are another triple.
	EXPECT_EQ(Variant::get_operator_return_type(PRODUCT_OP, PRODUCT_RIGHT, PRODUCT_LEFT), Variant::NIL);
}

TEST_F(VariantOpTest, UnregisteredTripleGivesNilAndReleasesTheResult) {
	ErrorCapture errors;
	bool destroyed = false;
	DestructionProbe *probe = memnew(DestructionProbe(&destroyed));
	Variant result(probe);
	bool valid = true;
	Variant::evaluate(Variant::OP_ADD, Variant(1), Variant("a"), result, valid);
	EXPECT_FALSE(valid);
	EXPECT_EQ(result.get_type(), Variant::NIL);
	EXPECT_TRUE(destroyed);

	// A unary operator with a right operand that is not Nil is not registered either.
	result = Variant({ Variant(1) });
	valid = true;
	Variant::evaluate(Variant::OP_NOT, Variant(true), Variant(1), result, valid);
	EXPECT_FALSE(valid);
	EXPECT_EQ(result.get_type(), Variant::NIL);
	EXPECT_TRUE(errors.empty());

	// Lookups answer Nil and null without a report.
	EXPECT_EQ(Variant::get_operator_return_type(Variant::OP_ADD, Variant::INT, Variant::STRING), Variant::NIL);
	EXPECT_EQ(Variant::get_validated_operator_evaluator(Variant::OP_ADD, Variant::INT, Variant::STRING), nullptr);
	EXPECT_EQ(Variant::get_ptr_operator_evaluator(Variant::OP_ADD, Variant::INT, Variant::STRING), nullptr);
	EXPECT_TRUE(errors.empty());
}

struct RangeCase {
	int op;
	int type_a;
	int type_b;
	const char *report;
};

TEST_F(VariantOpTest, OutOfRangeNumbersTouchNeitherResultNorFlag) {
	const RangeCase cases[] = {
		{ 25, Variant::INT, Variant::INT, "Index p_op = 25 is out of bounds (Variant::OP_MAX = 25)." },
		{ -1, Variant::INT, Variant::INT, "Index p_op = -1 is out of bounds (Variant::OP_MAX = 25)." },
		{ Variant::OP_ADD, 39, Variant::INT, "Index type_a = 39 is out of bounds (Variant::VARIANT_MAX = 39)." },
		{ Variant::OP_ADD, Variant::INT, 39, "Index type_b = 39 is out of bounds (Variant::VARIANT_MAX = 39)." },
		{ Variant::OP_ADD, Variant::INT, -7, "Index type_b = -7 is out of bounds (Variant::VARIANT_MAX = 39)." },
	};
	for (const RangeCase &c : cases) {
		Variant left(1);
		Variant right(2);
		VariantTestAccess::set_raw_type(left, c.type_a);
		VariantTestAccess::set_raw_type(right, c.type_b);
		Variant result("kept");
		bool valid = true;
		ErrorCapture errors;
		Variant::evaluate(Variant::Operator(c.op), left, right, result, valid);
		EXPECT_EQ(errors.count(), 1u) << c.report;
		EXPECT_TRUE(errors.has_error(c.report, "evaluate")) << c.report;
		EXPECT_TRUE(valid);
		EXPECT_EQ(String(result), "kept");
		// The records hold no payload of their own: give them a type they can be destroyed with.
		VariantTestAccess::set_raw_type(left, Variant::INT);
		VariantTestAccess::set_raw_type(right, Variant::INT);
	}
}

TEST_F(VariantOpTest, LookupsReportTheirOwnNames) {
	const RangeCase cases[] = {
		{ 25, Variant::INT, Variant::INT, "Index p_operator = 25 is out of bounds (Variant::OP_MAX = 25)." },
		{ Variant::OP_ADD, 39, Variant::INT, "Index p_type_a = 39 is out of bounds (Variant::VARIANT_MAX = 39)." },
		{ Variant::OP_ADD, Variant::INT, 40, "Index p_type_b = 40 is out of bounds (Variant::VARIANT_MAX = 39)." },
		{ -3, -3, -3, "Index p_operator = -3 is out of bounds (Variant::OP_MAX = 25)." },
	};
	for (const RangeCase &c : cases) {
		const Variant::Operator op = Variant::Operator(c.op);
		const Variant::Type a = Variant::Type(c.type_a);
		const Variant::Type b = Variant::Type(c.type_b);
		ErrorCapture errors;
		EXPECT_EQ(Variant::get_operator_return_type(op, a, b), Variant::NIL);
		EXPECT_EQ(Variant::get_validated_operator_evaluator(op, a, b), nullptr);
		EXPECT_EQ(Variant::get_ptr_operator_evaluator(op, a, b), nullptr);
		ASSERT_EQ(errors.count(), 3u) << c.report;
		EXPECT_TRUE(errors.has_error(c.report, "get_operator_return_type"));
		EXPECT_TRUE(errors.has_error(c.report, "get_validated_operator_evaluator"));
		EXPECT_TRUE(errors.has_error(c.report, "get_ptr_operator_evaluator"));
	}

	// Registration refuses the same numbers and writes nothing.
	ErrorCapture errors;
	register_operator_evaluator(Variant::Operator(25), Variant::INT, Variant::INT, Variant::INT, product_evaluate,
			nullptr, nullptr);
	register_operator_evaluator(Variant::OP_ADD, Variant::INT, Variant::INT, Variant::Type(39), product_evaluate,
			nullptr, nullptr);
	EXPECT_EQ(errors.count(), 2u);
	EXPECT_TRUE(errors.has_error("Index p_return_type = 39 is out of bounds (Variant::VARIANT_MAX = 39).",
			"register_operator_evaluator"));
}

TEST_F(VariantOpTest, OperatorNames) {
	EXPECT_EQ(Variant::get_operator_name(Variant::OP_POSITIVE), "unary+");
	EXPECT_EQ(Variant::get_operator_name(Variant::OP_NEGATE), "unary-");
	EXPECT_EQ(Variant::get_operator_name(Variant::OP_IN), "in");
	EXPECT_EQ(Variant::get_operator_name(Variant::OP_BIT_OR), "|");
	EXPECT_EQ(Variant::get_operator_name(Variant::OP_EQUAL), "==");

	ErrorCapture errors;
	EXPECT_EQ(Variant::get_operator_name(Variant::OP_MAX), "");
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_TRUE(errors.has_error("Index p_op = 25 is out of bounds (OP_MAX = 25).", "get_operator_name"));
}

TEST_F(VariantOpTest, Containment) {
	ErrorCapture errors;
	bool valid = false;
	EXPECT_TRUE(Variant(Callable()).in(Variant(2), &valid));
	EXPECT_TRUE(valid);
	EXPECT_FALSE(Variant(Callable()).in(Variant(3), &valid));
	EXPECT_TRUE(valid);
	EXPECT_FALSE(Variant(Callable()).in(Variant(2.0)));

	// No "in" for this pair: false, the flag false, no report.
	valid = true;
	EXPECT_FALSE(Variant(1).in(Variant(1), &valid));
	EXPECT_FALSE(valid);
	EXPECT_TRUE(errors.empty());

	// A result that is not a bool.
	EXPECT_FALSE(Variant(Signal()).in(Variant(2), &valid));
	EXPECT_TRUE(valid);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"ret.type != BOOL\" is true. Returning: false");
	EXPECT_EQ(errors.last().function, "in");
}

TEST_F(VariantOpTest, PackedResultGetsAWrapperOfItsOwn) {
	Variant shared(PackedInt32Array({ 1, 2 }));
	Variant result(shared);
	bool valid = false;
	Variant::evaluate(PACKED_OP, Variant(Signal()), Variant(Signal()), result, valid);
	EXPECT_TRUE(valid);
	EXPECT_NE(VariantTestAccess::wrapper(result), VariantTestAccess::wrapper(shared));
	const PackedInt32Array made = result;
	ASSERT_EQ(made.size(), 1);
	EXPECT_EQ(made[0], 7);
	const PackedInt32Array kept = shared;
	ASSERT_EQ(kept.size(), 2);
	EXPECT_EQ(kept[1], 2);
	EXPECT_EQ(VariantTestAccess::wrapper(shared)->refcount.get(), 1u);
}

TEST_F(VariantOpTest, RetypeResult) {
	// The same type is kept for overwriting: a pooled block stays.
	Variant transform(Transform2D(1, 2, 3, 4, 5, 6));
	const void *block = VariantTestAccess::payload_pointer(transform);
	retype_result(transform, Variant::TRANSFORM2D);
	EXPECT_EQ(VariantTestAccess::payload_pointer(transform), block);
	EXPECT_EQ(Transform2D(transform), Transform2D(1, 2, 3, 4, 5, 6));

	// Another type is released and replaced by the default value.
	Variant text("abc");
	retype_result(text, Variant::TRANSFORM2D);
	EXPECT_EQ(text.get_type(), Variant::TRANSFORM2D);
	EXPECT_EQ(Transform2D(text), Transform2D());
	retype_result(text, Variant::ARRAY);
	EXPECT_EQ(text.get_type(), Variant::ARRAY);
	EXPECT_TRUE(Array(text).is_empty());
	retype_result(text, Variant::INT);
	EXPECT_EQ(text.get_type(), Variant::INT);

	// A packed result is always re-made.
	Variant packed(PackedByteArray({ 1 }));
	retype_result(packed, Variant::PACKED_BYTE_ARRAY);
	EXPECT_TRUE(PackedByteArray(packed).is_empty());
	EXPECT_EQ(VariantTestAccess::wrapper(packed)->refcount.get(), 1u);
}

TEST_F(VariantOpTest, RegisteringTheOperatorsEmptiesTheTables) {
	register_variant_operators();
	EXPECT_EQ(Variant::get_operator_return_type(PRODUCT_OP, PRODUCT_LEFT, PRODUCT_RIGHT), Variant::NIL);
	Variant result(5);
	bool valid = true;
	Variant::evaluate(PRODUCT_OP, Variant(Signal()), Variant(Callable()), result, valid);
	EXPECT_FALSE(valid);
	EXPECT_EQ(result.get_type(), Variant::NIL);
	unregister_variant_operators();
}

} // namespace
