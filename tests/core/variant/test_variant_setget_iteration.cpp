#include "core/math/color.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3.h"
#include "core/math/vector3i.h"
#include "core/object/object.h"
#include "core/string/narrow_string.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/templates/vector.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/dictionary.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Everything a loop over the value yields, in order; r_valid is the flag of the first failing step.
std::vector<Variant> iterate(const Variant &p_value, bool &r_valid, int p_limit = 64) {
	std::vector<Variant> elements;
	Variant iter;
	bool more = p_value.iter_init(iter, r_valid);
	while (more && r_valid && int(elements.size()) < p_limit) {
		elements.push_back(p_value.iter_get(iter, r_valid));
		if (!r_valid) {
			break;
		}
		more = p_value.iter_next(iter, r_valid);
	}
	return elements;
}

std::vector<Variant> iterate(const Variant &p_value) {
	bool valid = false;
	std::vector<Variant> elements = iterate(p_value, valid);
	EXPECT_TRUE(valid);
	return elements;
}

using Elements = std::vector<Variant>;

TEST(VariantIterationTest, NumbersAndRanges) {
	const struct {
		Variant value;
		Elements expected;
	} cases[] = {
		{ 3, { 0, 1, 2 } },
		{ 0, {} },
		{ -2, {} },
		{ 2.5, { 0.0, 1.0, 2.0 } },
		{ 0.0, {} },
		{ NAN, {} },
		{ Vector2(1.5f, 4), { 1.5, 2.5, 3.5 } },
		{ Vector2i(3, 3), {} },
		{ Vector2i(-2, 1), { -2, -1, 0 } },
		{ Vector3(0, 1, 0.25f), { 0.0, 0.25, 0.5, 0.75 } },
		{ Vector3(5, 0, -2), { 5.0, 3.0, 1.0 } },
		{ Vector3(0, 5, 0), {} },
		{ Vector3(0, 5, -1), {} },
		{ Vector3(2, 2, 1), {} },
		{ Vector3i(10, 0, -3), { 10, 7, 4, 1 } },
		{ Vector3i(0, 3, 0), {} },
	};
	for (const auto &c : cases) {
		const Elements elements = iterate(c.value);
		ASSERT_EQ(elements.size(), c.expected.size()) << c.value.stringify().to_utf8_bytes().get_data();
		for (size_t i = 0; i < elements.size(); i++) {
			EXPECT_EQ(elements[i], c.expected[i]) << i;
			EXPECT_EQ(elements[i].get_type(), c.expected[i].get_type()) << i;
		}
	}
}

// Steps that a large value absorbs would repeat forever; the range ends instead.
TEST(VariantIterationTest, AbsorbedStepsEndTheRange) {
	EXPECT_EQ(iterate(Vector3(1e8f, 2e8f, 1e-9f)).size(), 1u);
	Variant iter = 9007199254740992.0; // 2^53: adding 1 no longer changes it.
	bool valid = false;
	EXPECT_FALSE(Variant(1e300).iter_next(iter, valid));
	EXPECT_TRUE(valid);

	// Iterators handed back from outside wrap instead of overflowing.
	iter = INT64_MAX;
	EXPECT_TRUE(Variant(10).iter_next(iter, valid));
	EXPECT_EQ(iter, Variant(INT64_MIN));
	iter = int64_t(INT64_MAX - 1);
	EXPECT_TRUE(Variant(Vector3i(0, 10, 5)).iter_next(iter, valid));
	EXPECT_EQ(iter, Variant(int64_t(INT64_MIN + 3)));
	iter = NAN;
	EXPECT_FALSE(Variant(Vector2(0, 10)).iter_next(iter, valid));
}

TEST(VariantIterationTest, TextsAndContainers) {
	EXPECT_TRUE(iterate(Variant("")).empty());
	const Variant ab = "ab";
	Variant iter;
	bool valid = false;
	ASSERT_TRUE(ab.iter_init(iter, valid));
	EXPECT_EQ(iter, Variant(0));
	EXPECT_EQ(ab.iter_get(iter, valid), Variant("a"));
	ASSERT_TRUE(ab.iter_next(iter, valid));
	EXPECT_EQ(iter, Variant(1));
	EXPECT_EQ(ab.iter_get(iter, valid), Variant("b"));
	EXPECT_FALSE(ab.iter_next(iter, valid));
	EXPECT_EQ(iter, Variant(1));
	EXPECT_EQ(ab.iter_get(Variant(5), valid), Variant(""));
	EXPECT_TRUE(valid);

	Dictionary dictionary;
	dictionary["a"] = 1;
	dictionary["b"] = 2;
	EXPECT_EQ(iterate(dictionary), (Elements{ "a", "b" }));
	EXPECT_TRUE(iterate(Array()).empty());
	EXPECT_EQ(iterate(Array{ 1, "x" }), (Elements{ 1, "x" }));
	EXPECT_EQ(iterate(PackedByteArray{ 7, 9 }), (Elements{ 7, 9 }));
	const Elements floats = iterate(PackedFloat32Array{ 0.5f });
	ASSERT_EQ(floats.size(), 1u);
	EXPECT_EQ(floats[0].get_type(), Variant::FLOAT);
	EXPECT_EQ(floats[0], Variant(0.5));
	EXPECT_EQ(iterate(PackedInt64Array{ INT64_MIN }), (Elements{ INT64_MIN }));
	EXPECT_EQ(iterate(PackedStringArray{ "s" }), (Elements{ "s" }));

	// A position outside the container (it changed, or the iterator came from elsewhere) is not read.
	ErrorCapture errors;
	for (const Variant &container : { Variant(Array{ 1 }), Variant(PackedInt32Array{ 1 }) }) {
		for (const Variant &position : { Variant(1), Variant(-1), Variant(INT32_MAX) }) {
			valid = true;
			EXPECT_EQ(container.iter_get(position, valid).get_type(), Variant::NIL);
			EXPECT_FALSE(valid);
		}
	}
	EXPECT_EQ(errors.count(), 0);
}

TEST(VariantIterationTest, ValuesThatDoNotIterate) {
	for (const Variant &value :
			{ Variant(true), Variant(Color()), Variant(Callable()), Variant(StringName("ab")), Variant() }) {
		Variant iter = 4;
		bool valid = true;
		EXPECT_FALSE(value.iter_init(iter, valid));
		EXPECT_FALSE(valid);
		valid = true;
		EXPECT_FALSE(value.iter_next(iter, valid));
		EXPECT_FALSE(valid);
		valid = true;
		EXPECT_EQ(value.iter_get(iter, valid).get_type(), Variant::NIL);
		EXPECT_FALSE(valid);
		EXPECT_EQ(iter, Variant(4));
	}
}

// An object that counts to a limit through the iteration methods, the way a script would.
class CountingObject : public Object {
public:
	int64_t limit = 3;
	bool empties_array = false;
	bool has_methods = true;

	Variant callp(const StringName &p_method, const Variant **p_args, int p_argcount,
			Callable::CallError &r_error) override {
		r_error.error = Callable::CallError::CALL_OK;
		if (!has_methods || p_argcount != 1) {
			r_error.error = Callable::CallError::CALL_ERROR_INVALID_METHOD;
			return Variant();
		}
		if (p_method == StringName("_iter_get")) {
			return p_args[0]->operator int64_t() * 10;
		}
		Array holder = *p_args[0];
		if (empties_array) {
			holder.clear();
			return true;
		}
		if (p_method == StringName("_iter_init")) {
			holder[0] = 0;
			return limit > 0;
		}
		if (p_method == StringName("_iter_next")) {
			holder[0] = holder[0].operator int64_t() + 1;
			return holder[0].operator int64_t() < limit;
		}
		r_error.error = Callable::CallError::CALL_ERROR_INVALID_METHOD;
		return Variant();
	}
};

TEST(VariantIterationTest, ObjectsIterateThroughTheirMethods) {
	CountingObject *object = memnew(CountingObject);
	const Variant value = static_cast<Object *>(object);
	EXPECT_EQ(iterate(value), (Elements{ 0, 10, 20 }));

	bool valid = true;
	object->has_methods = false;
	iterate(value, valid);
	EXPECT_FALSE(valid);

	object->has_methods = true;
	object->empties_array = true;
	Variant iter = 7;
	EXPECT_FALSE(value.iter_init(iter, valid));
	EXPECT_FALSE(valid);
	EXPECT_EQ(iter, Variant(7));

	memdelete(object);
	// A freed object is not called.
	valid = true;
	EXPECT_FALSE(value.iter_init(iter, valid));
	EXPECT_FALSE(valid);
	EXPECT_EQ(value.iter_get(iter, valid).get_type(), Variant::NIL);
	EXPECT_FALSE(valid);
}

} // namespace
