#include "core/math/aabb.h"
#include "core/math/basis.h"
#include "core/math/color.h"
#include "core/math/plane.h"
#include "core/math/projection.h"
#include "core/math/quaternion.h"
#include "core/math/rect2.h"
#include "core/math/rect2i.h"
#include "core/math/transform_2d.h"
#include "core/math/transform_3d.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3.h"
#include "core/math/vector3i.h"
#include "core/math/vector4.h"
#include "core/math/vector4i.h"
#include "core/object/object.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/templates/list.h"
#include "core/variant/callable.h"
#include "core/variant/dictionary.h"
#include "tests/core/variant/setget_test_support.h"
#include "tests/support/error_capture.h"

#include <cmath>
#include <string>

namespace {

class VariantNamedMembersTest : public SetGetFixture {};

Variant set_member(Variant p_base, const char *p_name, const Variant &p_value, bool *r_valid = nullptr) {
	bool valid = false;
	p_base.set_named(StringName(p_name), p_value, valid);
	if (r_valid != nullptr) {
		*r_valid = valid;
	}
	return p_base;
}

Variant get_member(const Variant &p_base, const char *p_name) {
	bool valid = false;
	Variant result = p_base.get_named(StringName(p_name), valid);
	EXPECT_TRUE(valid) << p_name;
	return result;
}

TEST_F(VariantNamedMembersTest, QueriesAnswerByInternedCaseSensitiveName) {
	ErrorCapture errors;
	EXPECT_TRUE(Variant::has_member(Variant::VECTOR2, StringName("x")));
	EXPECT_FALSE(Variant::has_member(Variant::VECTOR2, StringName("X")));
	EXPECT_FALSE(Variant::has_member(Variant::VECTOR2, StringName()));
	EXPECT_EQ(Variant::get_member_type(Variant::VECTOR2, StringName("w")), Variant::NIL);
	EXPECT_EQ(Variant::get_member_type(Variant::TRANSFORM3D, StringName("basis")), Variant::BASIS);
	EXPECT_EQ(Variant::get_member_type(Variant::COLOR, StringName("r8")), Variant::INT);
	EXPECT_EQ(Variant::get_member_count(Variant::NIL), 0);
	EXPECT_EQ(Variant::get_member_count(Variant::COLOR), 14);
	EXPECT_EQ(Variant::get_member_validated_setter(Variant::VECTOR2, StringName("q")), nullptr);
	EXPECT_EQ(errors.count(), 0);
}

TEST_F(VariantNamedMembersTest, CatalogueHasSixtyTwoMembersInOrder) {
	const int32_t expected[Variant::VARIANT_MAX] = { 0, 0, 0, 0, 0, 2, 2, 3, 3, 3, 3, 3, 4, 4, 5, 4, 3, 3, 2, 4, 14 };
	int32_t total = 0;
	for (int32_t type = 0; type < Variant::VARIANT_MAX; type++) {
		EXPECT_EQ(Variant::get_member_count(Variant::Type(type)), expected[type]) << type;
		total += Variant::get_member_count(Variant::Type(type));
	}
	EXPECT_EQ(total, 62);

	List<StringName> names;
	names.push_back(StringName("kept"));
	Variant::get_member_list(Variant::COLOR, &names);
	const char *color_names[] = { "kept", "r", "g", "b", "a", "r8", "g8", "b8", "a8", "h", "s", "v", "ok_hsl_h",
		"ok_hsl_s", "ok_hsl_l" };
	ASSERT_EQ(names.size(), 15);
	int32_t i = 0;
	for (const List<StringName>::Element *e = names.front(); e != nullptr; e = e->next()) {
		EXPECT_EQ(e->get(), StringName(color_names[i++]));
	}
}

TEST_F(VariantNamedMembersTest, BadTypeNumbersReportOnceAndFallBack) {
	for (int32_t bad : { 39, -1 }) {
		const Variant::Type type = Variant::Type(bad);
		const std::string text = "Index p_type = " + std::to_string(bad) + " is out of bounds (Variant::VARIANT_MAX = 39).";
		ErrorCapture errors;
		EXPECT_FALSE(Variant::has_member(type, StringName("x")));
		EXPECT_TRUE(errors.has_error(text, "has_member"));
		EXPECT_EQ(Variant::get_member_type(type, StringName("x")), Variant::VARIANT_MAX);
		EXPECT_EQ(Variant::get_member_count(type), -1);
		EXPECT_EQ(Variant::get_member_validated_setter(type, StringName("x")), nullptr);
		EXPECT_EQ(Variant::get_member_validated_getter(type, StringName("x")), nullptr);
		EXPECT_EQ(Variant::get_member_ptr_setter(type, StringName("x")), nullptr);
		EXPECT_EQ(Variant::get_member_ptr_getter(type, StringName("x")), nullptr);
		List<StringName> names;
		Variant::get_member_list(type, &names);
		EXPECT_TRUE(names.is_empty());
		EXPECT_EQ(errors.count(), 8);
		EXPECT_TRUE(errors.has_error(text, "get_member_list"));
	}
}

TEST_F(VariantNamedMembersTest, SetNamedOnValueTypes) {
	bool valid = false;
	EXPECT_EQ(set_member(Vector2(1, 2), "x", 3, &valid), Variant(Vector2(3, 2)));
	EXPECT_TRUE(valid);
	EXPECT_EQ(set_member(Vector2(1, 2), "x", "3", &valid), Variant(Vector2(1, 2)));
	EXPECT_FALSE(valid);
	EXPECT_EQ(set_member(Vector2(1, 2), "normalized", 3, &valid), Variant(Vector2(1, 2)));
	EXPECT_FALSE(valid);
	set_member(Variant(), "x", 3, &valid);
	EXPECT_FALSE(valid);
	set_member(Variant(5), "x", 3, &valid);
	EXPECT_FALSE(valid);
}

TEST_F(VariantNamedMembersTest, GetNamedFallsBackToBuiltinMethods) {
	const Variant x = get_member(Vector2(3, 4), "x");
	EXPECT_EQ(x.get_type(), Variant::FLOAT);
	EXPECT_EQ(double(x), 3.0);

	Variant base = "abc";
	bool valid = false;
	const Variant method = base.get_named(StringName("length"), valid);
	EXPECT_TRUE(valid);
	ASSERT_EQ(method.get_type(), Variant::CALLABLE);
	base = "changed";
	EXPECT_EQ(Callable(method).call(), Variant(int64_t(3)));

	EXPECT_EQ(Variant().get_named(StringName("no_such_thing"), valid).get_type(), Variant::NIL);
	EXPECT_FALSE(valid);
}

TEST_F(VariantNamedMembersTest, DictionaryNamesAreStringNameKeys) {
	Dictionary dictionary;
	dictionary[Variant("a")] = 7;
	const Variant base = dictionary;
	bool valid = false;
	EXPECT_EQ(base.get_named(StringName("a"), valid), Variant(7));
	EXPECT_TRUE(valid);
	EXPECT_EQ(base.get_named(StringName("keys"), valid).get_type(), Variant::NIL);
	EXPECT_FALSE(valid);

	Variant target = dictionary;
	target.set_named(StringName("fresh"), 1, valid);
	EXPECT_TRUE(valid);
	EXPECT_TRUE(dictionary.has(Variant(StringName("fresh"))));
	EXPECT_EQ(dictionary[Variant(StringName("fresh"))].get_type(), Variant::INT);
	target.set_named(StringName(), 2, valid);
	EXPECT_TRUE(valid);
	EXPECT_EQ(dictionary.size(), 3);
	EXPECT_EQ(target.get_named(StringName(), valid), Variant(2));
	EXPECT_TRUE(valid);

	dictionary.make_read_only();
	ErrorCapture errors;
	target.set_named(StringName("other"), 3, valid);
	EXPECT_FALSE(valid);
	EXPECT_FALSE(dictionary.has(Variant(StringName("other"))));
	EXPECT_EQ(errors.count(), 1);
	EXPECT_EQ(errors.last().text(), "Dictionary is in read-only state.");
}

TEST_F(VariantNamedMembersTest, FreedObjectGivesInstanceBaseIsNull) {
	Object *object = memnew(Object);
	Variant base = object;
	memdelete(object);
	ErrorCapture errors;
	bool valid = true;
	EXPECT_EQ(base.get_named(StringName("x"), valid), Variant("Instance base is null."));
	EXPECT_FALSE(valid);
	valid = true;
	base.set_named(StringName("x"), 1, valid);
	EXPECT_FALSE(valid);
	EXPECT_EQ(errors.count(), 0);
}

TEST_F(VariantNamedMembersTest, UnregisterEmptiesAndDuplicatesCountTwice) {
	unregister_members();
	for (int32_t type = 0; type < Variant::VARIANT_MAX; type++) {
		EXPECT_EQ(Variant::get_member_count(Variant::Type(type)), 0);
	}
	EXPECT_FALSE(Variant::has_member(Variant::VECTOR2, StringName("x")));
	bool valid = true;
	set_member(Vector2(), "x", 1, &valid);
	EXPECT_FALSE(valid);

	register_named_members();
	MemberEntry other = MemberEntry();
	other.member_type = Variant::STRING;
	register_member(Variant::VECTOR2, StringName("x"), other);
	EXPECT_EQ(Variant::get_member_count(Variant::VECTOR2), 3);
	EXPECT_EQ(Variant::get_member_type(Variant::VECTOR2, StringName("x")), Variant::FLOAT);
}

TEST_F(VariantNamedMembersTest, IntegerComponentsTruncateAndWrap) {
	const struct {
		Variant value;
		int32_t stored;
	} cases[] = {
		{ 2.9, 2 },
		{ -2.9, -2 },
		{ int64_t(4294967296LL + 5), 5 },
		{ int64_t(-1), -1 },
		{ NAN, INT32_MIN },
		{ 1e20, INT32_MIN },
	};
	for (const auto &c : cases) {
		bool valid = false;
		const Variant result = set_member(Vector2i(7, 7), "x", c.value, &valid);
		EXPECT_TRUE(valid);
		EXPECT_EQ(result, Variant(Vector2i(c.stored, 7))) << double(c.value);
		EXPECT_EQ(get_member(result, "x"), Variant(int64_t(c.stored)));
	}
}

TEST_F(VariantNamedMembersTest, RectanglesAndBoxes) {
	bool valid = true;
	set_member(Rect2(1, 1, 2, 2), "position", Vector2i(0, 0), &valid);
	EXPECT_FALSE(valid);
	const Variant moved = set_member(Rect2(1, 1, 2, 2), "position", Vector2(5, 5), &valid);
	EXPECT_TRUE(valid);
	EXPECT_EQ(get_member(moved, "end"), Variant(Vector2(7, 7)));

	EXPECT_EQ(get_member(Rect2(1, 1, 2, 2), "end"), Variant(Vector2(3, 3)));
	const Variant shrunk = set_member(Rect2(1, 1, 2, 2), "end", Vector2(0, 0), &valid);
	EXPECT_EQ(shrunk, Variant(Rect2(1, 1, -1, -1)));

	EXPECT_EQ(get_member(Rect2i(1, 2, 3, 4), "end"), Variant(Vector2i(4, 6)));
	EXPECT_EQ(get_member(Rect2i(INT32_MAX, 0, 1, 0), "end"), Variant(Vector2i(INT32_MIN, 0)));
	EXPECT_EQ(set_member(AABB(Vector3(1, 1, 1), Vector3(1, 1, 1)), "end", Vector3(4, 4, 4)),
			Variant(AABB(Vector3(1, 1, 1), Vector3(3, 3, 3))));
}

TEST_F(VariantNamedMembersTest, MatricesAndPlanes) {
	EXPECT_EQ(get_member(Basis(), "x"), Variant(Vector3(1, 0, 0)));
	const Variant changed = set_member(Basis(), "y", Vector3(1, 2, 3));
	EXPECT_EQ(changed, Variant(Basis(1, 1, 0, 0, 2, 0, 0, 3, 1)));

	// get_named hands the getter a Nil result, which must receive its own Basis storage.
	const Transform3D transform(Basis(2, 0, 0, 0, 2, 0, 0, 0, 2), Vector3(1, 2, 3));
	EXPECT_EQ(get_member(transform, "basis"), Variant(transform.basis));
	const Variant set_basis = set_member(transform, "basis", Basis());
	EXPECT_EQ(set_basis, Variant(Transform3D(Basis(), Vector3(1, 2, 3))));

	const Variant plane = set_member(Plane(1, 2, 3, 4), "x", 9);
	EXPECT_EQ(get_member(plane, "normal"), Variant(Vector3(9, 2, 3)));
	EXPECT_EQ(get_member(set_member(plane, "normal", Vector3(0, 0, 1)), "x"), Variant(0.0));

	EXPECT_EQ(get_member(Transform2D(), "origin"), Variant(Vector2()));
	Projection projection;
	EXPECT_EQ(get_member(projection, "w"), Variant(Vector4(0, 0, 0, 1)));
}

TEST_F(VariantNamedMembersTest, ColorChannelsAndModels) {
	for (const auto &c : { std::pair<float, int64_t>{ 0.5f, 128 }, { 1.5f, 255 }, { -0.2f, 0 }, { NAN, 0 } }) {
		EXPECT_EQ(get_member(Color(c.first, 0, 0), "r8"), Variant(c.second)) << c.first;
	}
	for (const auto &c : { std::pair<Variant, float>{ 300, 1.0f }, { -5, 0.0f }, { 127.9, 127.0f / 255.0f }, { NAN, 0.0f } }) {
		EXPECT_EQ(set_member(Color(0.3f, 0, 0), "r8", c.first), Variant(Color(c.second, 0, 0)));
	}

	const Variant grey = set_member(Color(0.5f, 0.5f, 0.5f), "h", 0.3);
	const Color grey_color = grey;
	EXPECT_EQ(grey_color.r, grey_color.g);
	EXPECT_EQ(grey_color.g, grey_color.b);
	EXPECT_EQ(get_member(grey, "h"), Variant(0.0));

	const Color brighter = set_member(Color(0.5f, 0.25f, 0, 0.4f), "v", 1.0);
	EXPECT_EQ(brighter.a, 0.4f);
	EXPECT_FLOAT_EQ(brighter.r, 1.0f);
	EXPECT_FLOAT_EQ(brighter.g, 0.5f);

	const Color lighter = set_member(Color(0.5f, 0.25f, 0, 0.4f), "ok_hsl_l", 0.9);
	EXPECT_EQ(lighter.a, 0.4f);
	bool valid = true;
	set_member(Color(), "ok_hsl_l", "x", &valid);
	EXPECT_FALSE(valid);
}

} // namespace
