#include "core/object/method_bind_typed.h"

#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Outer {
	struct Inner {
		enum Kind {
			KIND_A,
			KIND_B,
		};
	};
};

} // namespace

OV_BIND_ENUM(Outer::Inner::Kind)

namespace {

class MbTarget : public Object {
	OVCLASS(MbTarget, Object);

public:
	String last_text;
	int64_t last_number = 0;
	std::vector<Variant> received;
	Object *last_object = nullptr;
	int calls = 0;

	void take(const String &p_text, int p_number) {
		last_text = p_text;
		last_number = p_number;
		calls++;
	}
	void three(const Variant &p_a, const Variant &p_b, const Variant &p_c) { received = { p_a, p_b, p_c }; }
	int64_t twice(int64_t p_value) const { return p_value * 2; }
	Variant anything() const { return Variant(); }
	void take_object(MbTarget *p_object) {
		last_object = p_object;
		calls++;
	}
	Outer::Inner::Kind kind(Outer::Inner::Kind p_kind) { return p_kind; }
	String join(const String &p_a, const String &p_b) { return p_a + p_b; }
	bool negate(bool p_value) { return !p_value; }
	double half(float p_value) { return p_value / 2.0; }
	static int64_t add(int64_t p_a, int64_t p_b) { return p_a + p_b; }
	Variant sum(const Variant **p_args, int p_count, Callable::CallError &r_error) {
		int64_t total = 0;
		for (int i = 0; i < p_count; i++) {
			total += int64_t(*p_args[i]);
		}
		r_error.error = Callable::CallError::CALL_OK;
		return total;
	}
	void note(const Variant **, int p_count, Callable::CallError &) { last_number = p_count; }
};

class MethodBindTest : public testing::Test {
protected:
	MbTarget *target = nullptr;
	std::vector<MethodBind *> binds;

	void SetUp() override { target = memnew(MbTarget); }
	void TearDown() override {
		for (MethodBind *bind : binds) {
			memdelete(bind);
		}
		memdelete(target);
	}
	MethodBind *keep(MethodBind *p_bind) {
		binds.push_back(p_bind);
		return p_bind;
	}
	Variant call(MethodBind *p_bind, std::vector<Variant> p_args, Callable::CallError &r_error) {
		std::vector<const Variant *> pointers;
		for (const Variant &arg : p_args) {
			pointers.push_back(&arg);
		}
		return p_bind->call(target, pointers.data(), int(pointers.size()), r_error);
	}
};

TEST_F(MethodBindTest, DefaultsFillMissingArgumentsAndExtrasAreIgnored) {
	MethodBind *bind = keep(create_method_bind(&MbTarget::take));
	bind->set_default_arguments(Vector<Variant>({ Variant(5) }));
	Callable::CallError error;

	call(bind, { Variant("hi") }, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
	EXPECT_EQ(target->last_text, "hi");
	EXPECT_EQ(target->last_number, 5);

	call(bind, {}, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS);
	EXPECT_EQ(error.expected, 2);
	EXPECT_EQ(target->calls, 1);

	call(bind, { Variant("a"), Variant(7), Variant(9) }, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
	EXPECT_EQ(target->last_number, 7);
	EXPECT_EQ(target->calls, 2);

	EXPECT_TRUE(bind->has_default_argument(1));
	EXPECT_FALSE(bind->has_default_argument(0));
	EXPECT_EQ(int64_t(bind->get_default_argument(1)), 5);
	EXPECT_EQ(bind->get_default_argument(0).get_type(), Variant::NIL);
}

TEST_F(MethodBindTest, TheLastDefaultsGoToTheLastParameters) {
	MethodBind *bind = keep(create_method_bind(&MbTarget::three));
	bind->set_default_arguments(Vector<Variant>({ Variant("x"), Variant("y") }));
	Callable::CallError error;
	call(bind, { Variant(1) }, error);
	ASSERT_EQ(target->received.size(), 3u);
	EXPECT_EQ(int64_t(target->received[0]), 1);
	EXPECT_EQ(String(target->received[1]), "x");
	EXPECT_EQ(String(target->received[2]), "y");
	call(bind, { Variant(1), Variant(2) }, error);
	EXPECT_EQ(String(target->received[2]), "y");
}

TEST_F(MethodBindTest, ObjectParametersGetNullForFreedOrForeignObjects) {
	MethodBind *bind = keep(create_method_bind(&MbTarget::take_object));
	Callable::CallError error;
	MbTarget *other = memnew(MbTarget);
	Variant held(other);
	call(bind, { held }, error);
	EXPECT_EQ(target->last_object, other);
	memdelete(other);
	call(bind, { held }, error);
	EXPECT_EQ(target->last_object, nullptr);
	EXPECT_EQ(target->calls, 2);

	Object *plain = memnew(Object);
	target->last_object = target;
	call(bind, { Variant(plain) }, error);
	EXPECT_EQ(target->last_object, nullptr);
	memdelete(plain);
}

TEST_F(MethodBindTest, DescriptionsAndFlags) {
	MethodBind *take = keep(create_method_bind(&MbTarget::take));
	EXPECT_EQ(take->get_argument_count(), 2);
	EXPECT_EQ(take->get_argument_type(-1), Variant::NIL);
	EXPECT_EQ(take->get_argument_type(0), Variant::STRING);
	EXPECT_EQ(take->get_argument_type(1), Variant::INT);
	EXPECT_EQ(take->get_instance_class(), StringName("MbTarget"));
	EXPECT_EQ(take->get_hint_flags(), uint32_t(METHOD_FLAG_NORMAL));
	EXPECT_EQ(take->get_return_info(), PropertyInfo());

	for (int index : { -1, 2 }) {
		ErrorCapture errors;
		EXPECT_EQ(take->get_argument_info(index), PropertyInfo());
		ASSERT_EQ(errors.count(), 1u);
		EXPECT_EQ(errors.last().function, "get_argument_info");
		EXPECT_NE(errors.last().error.find("Index p_argument = " + std::to_string(index)), std::string::npos);
		EXPECT_NE(errors.last().error.find("(get_argument_count() = 2)"), std::string::npos);
	}

	MethodBind *twice = keep(create_method_bind(&MbTarget::twice));
	EXPECT_EQ(twice->get_hint_flags(), 5u);
	EXPECT_TRUE(twice->is_const());
	EXPECT_TRUE(twice->has_return());
	EXPECT_EQ(twice->get_argument_type(-1), Variant::INT);

	MethodBind *anything = keep(create_method_bind(&MbTarget::anything));
	EXPECT_EQ(anything->get_return_info().type, Variant::NIL);
	EXPECT_EQ(anything->get_return_info().usage, 0x20006u);

	MethodBind *kind = keep(create_method_bind(&MbTarget::kind));
	EXPECT_EQ(kind->get_argument_info(0).class_name, StringName("Inner.Kind"));
	EXPECT_EQ(kind->get_argument_info(0).usage, 65542u);

	MethodBind *object = keep(create_method_bind(&MbTarget::take_object));
	EXPECT_EQ(object->get_argument_info(0).type, Variant::OBJECT);
	EXPECT_EQ(object->get_argument_info(0).class_name, StringName("MbTarget"));

	MethodBind *add = keep(create_static_method_bind("MbTarget", &MbTarget::add));
	EXPECT_EQ(add->get_hint_flags(), uint32_t(METHOD_FLAG_NORMAL | METHOD_FLAG_STATIC));
	Callable::CallError error;
	EXPECT_EQ(int64_t(add->call(nullptr, nullptr, 0, error)), 0);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS);
	Variant a(2), b(3);
	const Variant *args[] = { &a, &b };
	EXPECT_EQ(int64_t(add->call(nullptr, args, 2, error)), 5);
	EXPECT_GE(add->get_method_id(), 0);
	EXPECT_EQ(add->get_method_id(), object->get_method_id() + 1);
}

TEST_F(MethodBindTest, ValidatedAndPointerCallsAgreeWithTheVariantCall) {
	MethodBind *join = keep(create_method_bind(&MbTarget::join));
	Variant a("ab"), b("cd");
	const Variant *args[] = { &a, &b };
	Variant result = String();
	join->validated_call(target, args, &result);
	EXPECT_EQ(String(result), "abcd");

	String pa("x"), pb("y"), out;
	const void *pargs[] = { &pa, &pb };
	join->ptrcall(target, pargs, &out);
	EXPECT_EQ(out, "xy");

	MethodBind *negate = keep(create_method_bind(&MbTarget::negate));
	uint8_t flag = 1, flag_out = 7;
	const void *flag_args[] = { &flag };
	negate->ptrcall(target, flag_args, &flag_out);
	EXPECT_EQ(flag_out, 0);

	MethodBind *half = keep(create_method_bind(&MbTarget::half));
	double in = 3.0, half_out = 0;
	const void *half_args[] = { &in };
	half->ptrcall(target, half_args, &half_out);
	EXPECT_EQ(half_out, 1.5);

	MethodBind *twice = keep(create_method_bind(&MbTarget::twice));
	int64_t number = 21, number_out = 0;
	const void *number_args[] = { &number };
	twice->ptrcall(target, number_args, &number_out);
	EXPECT_EQ(number_out, 42);

	MethodBind *take_object = keep(create_method_bind(&MbTarget::take_object));
	Object *other = target;
	const void *object_args[] = { &other };
	take_object->ptrcall(target, object_args, nullptr);
	EXPECT_EQ(target->last_object, target);
	const void *null_args[] = { nullptr };
	take_object->ptrcall(target, null_args, nullptr);
	EXPECT_EQ(target->last_object, nullptr);
}

TEST_F(MethodBindTest, VarargBinds) {
	MethodInfo info("sum", PropertyInfo(Variant::INT, "first"), PropertyInfo(Variant::INT, "second"));
	MethodBind *sum = keep(create_vararg_method_bind(&MbTarget::sum, info));
	EXPECT_TRUE(sum->is_vararg());
	EXPECT_TRUE(sum->has_return());
	EXPECT_EQ(sum->get_hint_flags(), 17u);
	EXPECT_EQ(sum->get_argument_count(), 2);
	EXPECT_EQ(sum->get_argument_info(1).name, "second");
	const PropertyInfo fifth = sum->gen_argument_type_info(5);
	EXPECT_EQ(fifth.name, "arg_5");
	EXPECT_EQ(fifth.type, Variant::NIL);
	EXPECT_EQ(fifth.usage, 0x20006u);
	EXPECT_EQ(sum->get_return_info().usage, 0x20006u);

	Callable::CallError error;
	EXPECT_EQ(int64_t(call(sum, { Variant(1), Variant(2), Variant(3) }, error)), 6);

	MethodBind *note = keep(create_vararg_method_bind(&MbTarget::note, MethodInfo("note")));
	EXPECT_FALSE(note->has_return());
	EXPECT_EQ(call(note, { Variant(1), Variant(2) }, error).get_type(), Variant::NIL);
	EXPECT_EQ(target->last_number, 2);

	ErrorCapture errors;
	Variant result(4);
	sum->validated_call(target, nullptr, &result);
	EXPECT_EQ(errors.last().message, "Validated call can't be used with vararg methods. This is a bug.");
	EXPECT_EQ(errors.last().function, "validated_call");
	sum->ptrcall(target, nullptr, &result);
	EXPECT_EQ(errors.last().message, "ptrcall can't be used with vararg methods. This is a bug.");
	EXPECT_EQ(errors.last().function, "ptrcall");
	EXPECT_EQ(int64_t(result), 4);
}

// Worked out by hand from the hashed words (MurmurHash3 block steps from the seed 0x7F07C65, then
// the 32-bit finaliser), so that a change in which fields enter the hash, or in their order, fails.
TEST(MethodHashTest, PinnedValuesOfKnownSignatures) {
	// Words: no return, one argument, its type INT (2), no defaults, not const, not vararg.
	const MethodInfo one_int("a", PropertyInfo(Variant::INT, "x"));
	EXPECT_EQ(one_int.compatibility_hash(), 1286410249u);

	// Words: a return, two arguments, return type FLOAT (3), argument types INT (2) and STRING (4),
	// no defaults, const, not vararg.
	MethodInfo returning("b", PropertyInfo(Variant::INT, "x"), PropertyInfo(Variant::STRING, "y"));
	returning.return_val = PropertyInfo(Variant::FLOAT, "");
	returning.flags |= METHOD_FLAG_CONST;
	EXPECT_EQ(returning.compatibility_hash(), 3963934213u);

	// Words: no return, no arguments, no defaults, not const, vararg.
	MethodInfo vararg("c");
	vararg.flags |= METHOD_FLAG_VARARG;
	EXPECT_EQ(vararg.compatibility_hash(), 1876828698u);
}

TEST(MethodHashTest, FirstStepAndWhatEntersTheHash) {
	EXPECT_EQ(hash_murmur3_one_32(0, 0x7F07C65), 873697370u);
	EXPECT_EQ(hash_murmur3_one_32(1, 0x7F07C65), 1446504008u);

	MethodInfo base("a", PropertyInfo(Variant::INT, "x"));
	MethodInfo renamed("b", PropertyInfo(Variant::INT, "y"));
	EXPECT_EQ(base.compatibility_hash(), renamed.compatibility_hash());
	MethodInfo with_default = base;
	with_default.default_arguments.push_back(Variant(1));
	EXPECT_NE(base.compatibility_hash(), with_default.compatibility_hash());
	MethodInfo as_const = base;
	as_const.flags |= METHOD_FLAG_CONST;
	EXPECT_NE(base.compatibility_hash(), as_const.compatibility_hash());
	MethodInfo as_static = base;
	as_static.flags |= METHOD_FLAG_STATIC;
	EXPECT_EQ(base.compatibility_hash(), as_static.compatibility_hash());
	MethodInfo variant_result = base;
	variant_result.return_val.usage |= PROPERTY_USAGE_NIL_IS_VARIANT;
	EXPECT_NE(base.compatibility_hash(), variant_result.compatibility_hash());

	MethodBind *twice = create_method_bind(&MbTarget::twice);
	const uint32_t plain = twice->get_hash();
	twice->set_default_arguments(Vector<Variant>({ Variant(1) }));
	EXPECT_NE(twice->get_hash(), plain);
	memdelete(twice);
}

TEST(EnumClassInfoNameTest, Cases) {
	const char *cases[][2] = {
		{ "Error", "Error" },
		{ "Object::ConnectFlags", "Object.ConnectFlags" },
		{ "Outer::Inner::Kind", "Inner.Kind" },
		{ "::Top", "Top" },
	};
	for (const auto &test : cases) {
		EXPECT_EQ(enum_class_info_name(test[0]), test[1]) << test[0];
	}
}

} // namespace
