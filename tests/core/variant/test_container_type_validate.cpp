#include "core/variant/container_type_validate.h"

#include "core/math/color.h"
#include "core/object/class_db.h"
#include "core/object/object.h"
#include "core/string/node_path.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/variant/array.h"

#include "tests/core/object/object_test_access.h"
#include "tests/core/object/script_test_stubs.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

namespace {

class CtvNode : public Object {
	OVCLASS(CtvNode, Object);
};

class CtvNode3D : public CtvNode {
	OVCLASS(CtvNode3D, CtvNode);
};

class CtvOther : public Object {
	OVCLASS(CtvOther, Object);
};

// A script that inherits another by a link the test sets; its instances stand in for nothing.
class CtvScript : public ScriptStub {
	OVCLASS(CtvScript, Script);

public:
	Ref<Script> base;

	bool can_instantiate() const override { return true; }
	bool inherits_script(const Ref<Script> &p_script) const override {
		for (const Script *s = this; s != nullptr; s = static_cast<const CtvScript *>(s)->base.ptr()) {
			if (s == p_script.ptr()) {
				return true;
			}
		}
		return false;
	}
	ScriptInstance *instance_create(Object *) override { return memnew(ScriptInstanceStub); }
};

class CtvScriptInstance : public ScriptInstanceStub {
public:
	Ref<Script> script;
	Ref<Script> get_script() const override { return script; }
};

class ContainerTypeValidateTest : public testing::Test {
protected:
	static void SetUpTestSuite() {
		ensure_object_model_ready();
		static bool registered = false;
		if (!registered) {
			registered = true;
			ClassDB::register_class<CtvNode>();
			ClassDB::register_class<CtvNode3D>();
			ClassDB::register_class<CtvOther>();
			ClassDB::register_class<CtvScript>();
		}
	}

	static ContainerTypeValidate typed(Variant::Type p_type, const StringName &p_class = StringName()) {
		ContainerTypeValidate validate;
		validate.type = p_type;
		validate.class_name = p_class;
		validate.place_name = "TypedArray";
		return validate;
	}
};

TEST_F(ContainerTypeValidateTest, UntypedAcceptsEverythingUnchanged) {
	const ContainerTypeValidate untyped;
	for (Variant value : { Variant(), Variant(1), Variant("x"), Variant(Color(1, 0, 0)) }) {
		const Variant::Type type = value.get_type();
		EXPECT_TRUE(untyped.validate(value, "push_back"));
		EXPECT_EQ(value.get_type(), type);
	}
}

TEST_F(ContainerTypeValidateTest, ConvertsWhatTheStrictTableAllows) {
	struct Case {
		Variant::Type type;
		Variant value;
		Variant::Type stored;
	};
	const Case cases[] = {
		{ Variant::FLOAT, Variant(3), Variant::FLOAT },
		{ Variant::FLOAT, Variant(true), Variant::FLOAT },
		{ Variant::STRING_NAME, Variant("n"), Variant::STRING_NAME },
		{ Variant::STRING, Variant(StringName("n")), Variant::STRING },
		{ Variant::STRING, Variant(NodePath("a/b")), Variant::STRING },
		{ Variant::INT, Variant(7), Variant::INT },
	};
	for (const Case &c : cases) {
		Variant value = c.value;
		EXPECT_TRUE(typed(c.type).validate(value, "push_back")) << int(c.type);
		EXPECT_EQ(value.get_type(), c.stored);
	}
	Variant three(3);
	typed(Variant::FLOAT).validate(three, "push_back");
	EXPECT_EQ(double(three), 3.0);
}

TEST_F(ContainerTypeValidateTest, RejectsWithTheOperationAndPlace) {
	ErrorCapture errors;
	Variant value(5);
	EXPECT_FALSE(typed(Variant::STRING).validate(value, "push_back"));
	EXPECT_EQ(value.get_type(), Variant::INT);
	ASSERT_EQ(errors.count(), 1);
	EXPECT_EQ(errors.last().function, "_internal_validate");
	EXPECT_EQ(errors.last().error, "Method/function failed. Returning: false");
	EXPECT_EQ(errors.last().message, "Attempted to push_back a variable of type 'int' into a TypedArray of type 'String'.");

}

// The conversion is the constructor table's: a Color is built from an int through the Color copy row,
// which converts the bits 0xRRGGBBAA.
TEST_F(ContainerTypeValidateTest, ConvertsThroughTheConstructorTable) {
	ErrorCapture errors;
	Variant number(int64_t(0xff0000ff));
	EXPECT_TRUE(typed(Variant::COLOR).validate(number, "insert"));
	EXPECT_EQ(number.get_type(), Variant::COLOR);
	EXPECT_EQ(Color(number), Color(1, 0, 0, 1));

	Array integers{ Variant(1), Variant(2.5) };
	Variant packed(integers);
	EXPECT_TRUE(typed(Variant::PACKED_INT32_ARRAY).validate(packed, "set"));
	ASSERT_EQ(packed.get_type(), Variant::PACKED_INT32_ARRAY);
	EXPECT_EQ(PackedInt32Array(packed)[1], 2);
	EXPECT_TRUE(errors.empty());
}

TEST_F(ContainerTypeValidateTest, ObjectTypingAcceptsNilAndNullObjects) {
	ErrorCapture errors;
	Variant nil;
	EXPECT_TRUE(typed(Variant::OBJECT, "CtvNode").validate(nil, "push_back"));
	Variant null_object(static_cast<const Object *>(nullptr));
	EXPECT_TRUE(typed(Variant::OBJECT, "CtvNode").validate(null_object, "push_back"));
	EXPECT_EQ(errors.count(), 0);
}

TEST_F(ContainerTypeValidateTest, ClassRestriction) {
	ErrorCapture errors;
	CtvNode3D *child = memnew(CtvNode3D);
	CtvOther *other = memnew(CtvOther);
	Variant child_value(child);
	Variant other_value(other);

	EXPECT_TRUE(typed(Variant::OBJECT, "CtvNode").validate(child_value, "push_back"));
	EXPECT_TRUE(typed(Variant::OBJECT).validate(other_value, "push_back"));
	EXPECT_EQ(errors.count(), 0);
	EXPECT_FALSE(typed(Variant::OBJECT, "CtvNode").validate(other_value, "fill"));
	ASSERT_EQ(errors.count(), 1);
	EXPECT_EQ(errors.last().function, "_internal_validate_object");
	EXPECT_EQ(errors.last().message,
			"Attempted to fill an object of type 'CtvOther' into a TypedArray, which does not inherit from 'CtvNode'.");

	// A freed object is never touched: it passes like a null one.
	memdelete(other);
	errors.clear();
	EXPECT_TRUE(typed(Variant::OBJECT, "CtvNode").validate(other_value, "push_back"));
	EXPECT_EQ(errors.count(), 0);
	child_value = Variant();
	memdelete(child);
}

TEST_F(ContainerTypeValidateTest, EqualityAndCovers) {
	EXPECT_TRUE(typed(Variant::INT) == typed(Variant::INT));
	ContainerTypeValidate other_place = typed(Variant::INT);
	other_place.place_name = "container";
	EXPECT_TRUE(typed(Variant::INT) == other_place);
	EXPECT_FALSE(typed(Variant::INT) == typed(Variant::FLOAT));
	EXPECT_FALSE(typed(Variant::OBJECT, "CtvNode") == typed(Variant::OBJECT));

	EXPECT_TRUE(typed(Variant::INT).covers(typed(Variant::INT)));
	EXPECT_FALSE(typed(Variant::INT).covers(typed(Variant::FLOAT)));
	EXPECT_FALSE(typed(Variant::INT).covers(ContainerTypeValidate()));
	EXPECT_TRUE(typed(Variant::OBJECT).covers(typed(Variant::OBJECT, "CtvNode")));
	EXPECT_FALSE(typed(Variant::OBJECT, "CtvNode").covers(typed(Variant::OBJECT)));
	EXPECT_TRUE(typed(Variant::OBJECT, "CtvNode").covers(typed(Variant::OBJECT, "CtvNode3D")));
	EXPECT_FALSE(typed(Variant::OBJECT, "CtvNode3D").covers(typed(Variant::OBJECT, "CtvNode")));
	EXPECT_FALSE(typed(Variant::OBJECT, "CtvNode").covers(typed(Variant::OBJECT, "CtvOther")));
}

// An object carrying the script through an instance of its own.
CtvNode *node_with_script(const Ref<Script> &p_script) {
	CtvNode *node = memnew(CtvNode);
	if (p_script.is_valid()) {
		CtvScriptInstance *instance = memnew(CtvScriptInstance);
		instance->script = p_script;
		node->set_script_instance(instance);
	}
	return node;
}

TEST_F(ContainerTypeValidateTest, ScriptRestrictionFollowsScriptInheritance) {
	Ref<CtvScript> base;
	base.instantiate();
	Ref<CtvScript> derived;
	derived.instantiate();
	derived->base = base;
	Ref<CtvScript> unrelated;
	unrelated.instantiate();

	ContainerTypeValidate restricted = typed(Variant::OBJECT, "CtvNode");
	restricted.script = base;
	ErrorCapture errors;
	struct Case {
		Ref<Script> carried;
		bool accepted;
	};
	const Case cases[] = { { base, true }, { derived, true }, { unrelated, false }, { Ref<Script>(), false } };
	for (const Case &c : cases) {
		errors.clear();
		CtvNode *node = node_with_script(c.carried);
		Variant value(node);
		EXPECT_EQ(restricted.validate(value, "append"), c.accepted);
		if (!c.accepted) {
			ASSERT_EQ(errors.count(), 1u);
			EXPECT_EQ(errors.last().function, "_internal_validate_object");
			// The required script is named by its own class.
			EXPECT_EQ(errors.last().message,
					"Attempted to append an object into a TypedArray, that does not inherit from 'CtvScript'.");
		}
		value = Variant();
		memdelete(node);
	}

	ContainerTypeValidate by_derived = typed(Variant::OBJECT, "CtvNode");
	by_derived.script = derived;
	EXPECT_TRUE(restricted.covers(by_derived));
	EXPECT_FALSE(by_derived.covers(restricted));
	EXPECT_FALSE(restricted.covers(typed(Variant::OBJECT, "CtvNode")));
	EXPECT_FALSE(restricted == by_derived);
}

TEST_F(ContainerTypeValidateTest, ATypedArrayKeepsItsScriptAlive) {
	Array array;
	{
		Ref<CtvScript> script;
		script.instantiate();
		array.set_typed(Variant::OBJECT, "CtvNode", Variant(script.ptr()));
	}
	const Ref<Script> kept = array.get_typed_script();
	ASSERT_TRUE(kept.is_valid());
	EXPECT_EQ(kept->get_class_name(), StringName("CtvScript"));
}

} // namespace
