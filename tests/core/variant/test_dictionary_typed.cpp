#include "core/variant/dictionary.h"

#include "core/math/vector2.h"
#include "core/object/class_db.h"
#include "core/object/object.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/variant/array.h"
#include "core/variant/container_type_validate.h"
#include "core/variant/variant.h"

#include "tests/core/object/object_test_access.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class TdNode : public Object {
	OVCLASS(TdNode, Object);
};

class TdNode3D : public TdNode {
	OVCLASS(TdNode3D, TdNode);
};

class DictionaryTypedTest : public testing::Test {
protected:
	static void SetUpTestSuite() {
		ensure_object_model_ready();
		static bool registered = false;
		if (!registered) {
			registered = true;
			ClassDB::register_class<TdNode>();
			ClassDB::register_class<TdNode3D>();
		}
	}

	static void type(Dictionary &r_dictionary, Variant::Type p_key, Variant::Type p_value,
			const StringName &p_key_class = StringName(), const StringName &p_value_class = StringName()) {
		r_dictionary.set_typed(uint32_t(p_key), p_key_class, Variant(), uint32_t(p_value), p_value_class, Variant());
	}
};

const char *const SET_TYPED_CONDITION_TEXTS[] = {
	"Condition \"_p->read_only\" is true.",
	"Condition \"_p->variant_map.size() > 0\" is true.",
	"Condition \"_p->refcount.get() > 1\" is true.",
	"Condition \"_p->typed_key.type != Variant::NIL || _p->typed_value.type != Variant::NIL\" is true.",
	"Condition \"(p_key_class_name != StringName() && p_key_type != Variant::OBJECT) || (p_value_class_name != "
	"StringName() && p_value_type != Variant::OBJECT)\" is true.",
};

// Each case breaks exactly one of the conditions, in the order they are checked, and keeps every later
// one broken too: the first failing check is the one reported.
TEST_F(DictionaryTypedTest, SetTypedRefusesInOrder) {
	struct Case {
		const char *message;
		bool read_only, has_entry, shared, typed_before;
	};
	const Case cases[] = {
		{ "Dictionary is in read-only state.", true, true, true, true },
		{ "Type can only be set when dictionary is empty.", false, true, true, true },
		{ "Type can only be set when dictionary has no more than one user.", false, false, true, true },
		{ "Type can only be set once.", false, false, false, true },
		{ "Class names can only be set for type OBJECT.", false, false, false, false },
	};
	for (size_t i = 0; i < std::size(cases); i++) {
		const Case &c = cases[i];
		Dictionary dictionary;
		if (c.typed_before) {
			type(dictionary, Variant::INT, Variant::NIL);
		}
		if (c.has_entry) {
			dictionary.set(1, 1);
		}
		Dictionary other_holder;
		if (c.shared) {
			other_holder = dictionary;
		}
		if (c.read_only) {
			dictionary.make_read_only();
		}
		ErrorCapture errors;
		dictionary.set_typed(uint32_t(Variant::STRING), StringName("TdNode"), Variant(), uint32_t(Variant::NIL),
				StringName(), Variant());
		ASSERT_EQ(errors.count(), 1u) << i;
		EXPECT_EQ(errors.last().function, "set_typed");
		EXPECT_EQ(errors.last().error, SET_TYPED_CONDITION_TEXTS[i]);
		EXPECT_EQ(errors.last().message, c.message);
		EXPECT_EQ(dictionary.get_typed_key_builtin(), c.typed_before ? uint32_t(Variant::INT) : 0u);
	}

	// A class name on the value side with a non-object type is refused the same way.
	ErrorCapture errors;
	Dictionary dictionary;
	dictionary.set_typed(0, StringName(), Variant(), uint32_t(Variant::INT), StringName("TdNode"), Variant());
	EXPECT_EQ(errors.last().message, "Class names can only be set for type OBJECT.");
	EXPECT_FALSE(dictionary.is_typed());
}

TEST_F(DictionaryTypedTest, QueriesAfterTyping) {
	Dictionary values_only;
	type(values_only, Variant::NIL, Variant::OBJECT, StringName(), StringName("TdNode"));
	EXPECT_TRUE(values_only.is_typed());
	EXPECT_FALSE(values_only.is_typed_key());
	EXPECT_TRUE(values_only.is_typed_value());
	EXPECT_EQ(values_only.get_typed_value_builtin(), uint32_t(Variant::OBJECT));
	EXPECT_EQ(values_only.get_typed_value_class_name(), StringName("TdNode"));
	EXPECT_EQ(values_only.get_typed_key_class_name(), StringName());
	const Variant script = values_only.get_typed_value_script();
	EXPECT_EQ(script.get_type(), Variant::OBJECT);
	EXPECT_TRUE(script.has_no_object());
	EXPECT_EQ(values_only.get_typed_value_type().builtin_type, int32_t(Variant::OBJECT));
	EXPECT_EQ(values_only.get_typed_value_type().class_name, StringName("TdNode"));
	EXPECT_STREQ(values_only.get_value_validator().place_name, "TypedDictionary.Value");
	EXPECT_STREQ(values_only.get_key_validator().place_name, "TypedDictionary.Key");

	Dictionary a, b;
	type(a, Variant::STRING, Variant::INT);
	type(b, Variant::STRING, Variant::FLOAT);
	EXPECT_TRUE(a.is_same_typed_key(b));
	EXPECT_FALSE(a.is_same_typed_value(b));
	EXPECT_FALSE(a.is_same_typed(b));

	// The record form types both sides the same way.
	ContainerElementType key_type;
	key_type.builtin_type = Variant::STRING;
	ContainerElementType value_type;
	value_type.builtin_type = Variant::INT;
	Dictionary c;
	c.set_typed(key_type, value_type);
	EXPECT_TRUE(c.is_same_typed(a));
}

TEST_F(DictionaryTypedTest, TypingWithNilKeepsItUntypedForLater) {
	Dictionary dictionary;
	type(dictionary, Variant::NIL, Variant::NIL);
	EXPECT_FALSE(dictionary.is_typed());
	EXPECT_STREQ(dictionary.get_key_validator().place_name, "TypedDictionary.Key");
	type(dictionary, Variant::INT, Variant::NIL);
	EXPECT_TRUE(dictionary.is_typed_key());
}

TEST_F(DictionaryTypedTest, TypedEntriesAreConvertedOrRefused) {
	Dictionary dictionary;
	type(dictionary, Variant::STRING_NAME, Variant::FLOAT);
	EXPECT_TRUE(dictionary.set(Variant("k"), Variant(2)));
	EXPECT_EQ(dictionary.key_at_position(0).get_type(), Variant::STRING_NAME);
	EXPECT_EQ(dictionary.value_at_position(0).get_type(), Variant::FLOAT);

	ErrorCapture errors;
	EXPECT_FALSE(dictionary.set(Variant(1), Variant(2)));
	EXPECT_TRUE(errors.has_error("Method/function failed. Returning: false", "_internal_validate"));
	EXPECT_EQ(errors.reports()[0].message,
			"Attempted to set a variable of type 'int' into a TypedDictionary.Key of type 'StringName'.");
}

TEST_F(DictionaryTypedTest, AssignBetweenUntypedSharesContainerValues) {
	Array shared{ Variant(1) };
	Dictionary source;
	source.set(Variant("b"), 1);
	source.set(Variant("a"), shared);
	Dictionary destination;
	destination.set(Variant("old"), 0);
	destination.assign(source);
	ASSERT_EQ(destination.size(), 2);
	EXPECT_EQ(String(destination.key_at_position(0)), "b");
	EXPECT_TRUE(Array(destination.value_at_position(1)).shares_data_with(shared));
	EXPECT_FALSE(destination.shares_data_with(source));

	// Itself, or another handle of itself: nothing changes.
	Dictionary same = destination;
	destination.assign(same);
	destination.assign(destination);
	EXPECT_EQ(destination.size(), 2);
}

TEST_F(DictionaryTypedTest, AssignConvertsEveryEntryOrNothing) {
	Dictionary source;
	source.set(Variant("a"), 1);
	source.set(Variant(2), 2);

	Dictionary destination;
	type(destination, Variant::STRING, Variant::NIL);
	destination.set(Variant("kept"), 0);
	ErrorCapture errors;
	destination.assign(source);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().function, "assign");
	EXPECT_EQ(errors.last().error, "Method/function failed.");
	EXPECT_EQ(errors.last().message, "Unable to convert key from \"int\" to \"String\".");
	ASSERT_EQ(destination.size(), 1);
	EXPECT_EQ(String(destination.key_at_position(0)), "kept");

	// Values: the message names the key as it was prepared.
	Dictionary values;
	values.set(Variant(StringName("a")), Variant("text"));
	Dictionary float_values;
	type(float_values, Variant::STRING, Variant::FLOAT);
	errors.clear();
	float_values.assign(values);
	EXPECT_EQ(errors.last().message, "Unable to convert value at key \"a\" from \"String\" to \"float\".");
	EXPECT_TRUE(float_values.is_empty());

	// Keys that become equal keep the first position and the later value.
	Dictionary numbers;
	numbers.set(Variant(1.2), Variant("first"));
	numbers.set(Variant(3), Variant("other"));
	numbers.set(Variant(1.7), Variant("second"));
	Dictionary int_keys;
	type(int_keys, Variant::INT, Variant::STRING_NAME);
	int_keys.assign(numbers);
	ASSERT_EQ(int_keys.size(), 2);
	EXPECT_EQ(int64_t(int_keys.key_at_position(0)), 1);
	EXPECT_EQ(int_keys.value_at_position(0), Variant(StringName("second")));
	EXPECT_EQ(int64_t(int_keys.key_at_position(1)), 3);
}

TEST_F(DictionaryTypedTest, AssignRefusesWholeTypesWithTwoMessages) {
	struct Case {
		Variant::Type source_key, source_value, key, value;
		const char *message;
	};
	const Case cases[] = {
		{ Variant::OBJECT, Variant::NIL, Variant::INT, Variant::NIL,
				"Cannot assign contents of \"Dictionary[Object, Nil]\" to \"Dictionary[int, Nil]\"." },
		{ Variant::INT, Variant::NIL, Variant::OBJECT, Variant::NIL,
				"Cannot assign contents of \"Dictionary[int, Nil]\" to \"Dictionary[Object, Nil]\"." },
		// Types that do not convert strictly: the message lacks its last quote.
		{ Variant::STRING, Variant::NIL, Variant::INT, Variant::NIL,
				"Cannot assign contents of \"Dictionary[String, Nil]\" to \"Dictionary[int, Nil]." },
		{ Variant::NIL, Variant::VECTOR2, Variant::NIL, Variant::COLOR,
				"Cannot assign contents of \"Dictionary[Nil, Vector2]\" to \"Dictionary[Nil, Color]." },
	};
	for (const Case &c : cases) {
		Dictionary source;
		type(source, c.source_key, c.source_value);
		Dictionary destination;
		type(destination, c.key, c.value);
		ErrorCapture errors;
		// Refused even when the source is empty.
		destination.assign(source);
		ASSERT_EQ(errors.count(), 1u) << c.message;
		EXPECT_EQ(errors.last().function, "assign");
		EXPECT_EQ(errors.last().message, c.message);
	}
}

// A refused key is reported before a refused value type is looked at.
TEST_F(DictionaryTypedTest, KeysAreTakenOverBeforeValues) {
	Dictionary source;
	type(source, Variant::NIL, Variant::STRING);
	source.set(Variant(Vector2()), Variant("v"));
	Dictionary destination;
	type(destination, Variant::INT, Variant::INT);
	ErrorCapture errors;
	destination.assign(source);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().message, "Unable to convert key from \"Vector2\" to \"int\".");
}

TEST_F(DictionaryTypedTest, AssignChecksObjectsWhenNarrowing) {
	TdNode *node = memnew(TdNode);
	TdNode3D *node3d = memnew(TdNode3D);
	Dictionary source;
	type(source, Variant::OBJECT, Variant::NIL, StringName("TdNode"));
	source.set(Variant(node3d), 1);
	source.set(Variant(), 2);

	Dictionary narrower;
	type(narrower, Variant::OBJECT, Variant::NIL, StringName("TdNode3D"));
	narrower.assign(source);
	EXPECT_EQ(narrower.size(), 2);

	source.set(Variant(node), 3);
	Dictionary refused;
	type(refused, Variant::OBJECT, Variant::NIL, StringName("TdNode3D"));
	ErrorCapture errors;
	refused.assign(source);
	EXPECT_TRUE(refused.is_empty());
	ASSERT_EQ(errors.count(), 2u);
	EXPECT_EQ(errors.reports()[0].function, "_internal_validate_object");
	EXPECT_EQ(errors.reports()[0].message,
			"Attempted to assign an object of type 'TdNode' into a TypedDictionary.Key, which does not inherit from "
			"'TdNode3D'.");
	EXPECT_EQ(errors.reports()[1].message, "Unable to convert key from \"Object\" to \"Object\".");

	// Wider typing takes the objects unchecked.
	Dictionary wider;
	type(wider, Variant::OBJECT, Variant::NIL);
	wider.assign(source);
	EXPECT_EQ(wider.size(), 3);

	memdelete(node);
	memdelete(node3d);
}

TEST_F(DictionaryTypedTest, AssignIgnoresTheReadOnlyState) {
	Dictionary source;
	source.set(1, 2);
	Dictionary locked;
	locked.make_read_only();
	locked.assign(source);
	EXPECT_EQ(locked.size(), 1);
	EXPECT_TRUE(locked.is_read_only());
}

TEST_F(DictionaryTypedTest, TypedConstructorConvertsTheBase) {
	Dictionary base;
	base.set(Variant("x"), Variant(1));
	const Dictionary typed(base, uint32_t(Variant::STRING_NAME), StringName(), Variant(), uint32_t(Variant::FLOAT),
			StringName(), Variant());
	EXPECT_EQ(typed.key_at_position(0).get_type(), Variant::STRING_NAME);
	EXPECT_EQ(typed.value_at_position(0).get_type(), Variant::FLOAT);
	EXPECT_EQ(base.key_at_position(0).get_type(), Variant::STRING);

	ErrorCapture errors;
	const Dictionary refused(base, uint32_t(Variant::INT), StringName(), Variant(), 0, StringName(), Variant());
	EXPECT_TRUE(refused.is_typed_key());
	EXPECT_TRUE(refused.is_empty());

	// A refused typing leaves the new dictionary untyped, filled from the base.
	const Dictionary untyped(base, uint32_t(Variant::INT), StringName("TdNode"), Variant(), 0, StringName(), Variant());
	EXPECT_FALSE(untyped.is_typed());
	EXPECT_EQ(untyped.size(), 1);
}

} // namespace
