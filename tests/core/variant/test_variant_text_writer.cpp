#include "core/io/resource_loader.h"
#include "core/io/resource_uid.h"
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
#include "core/string/node_path.h"
#include "core/templates/rid.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant_text_writer.h"
#include "tests/core/variant/test_variant_access.h"
#include "tests/core/variant/variant_parser_object_fixtures.h"
#include "tests/core/variant/variant_parser_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

String writer_text_of(const Variant &p_value, bool p_compatible = false) {
	String text;
	EXPECT_EQ(VariantTextWriter::write_to_text(p_value, text, nullptr, nullptr, p_compatible), OK);
	return text;
}

TEST(VariantTextWriter, FloatTexts) {
	struct Case {
		double value;
		const char *standard;
		const char *compatible;
	};
	const Case cases[] = {
		{ 1.0, "1.0", "1.0" },
		{ -0.0, "0.0", "0.0" },
		{ 100.0, "100.0", "100.0" },
		{ 1e15, "1e+15", "1e+15" },
		{ 1.5e16, "1.5e+16", "1.5e+16" },
		{ 123456789012345.0, "123456789012345.0", "123456789012345.0" },
		{ 0.00001, "1e-05", "1e-05" },
		{ 0.001, "0.001", "0.001" },
		{ -12.5, "-12.5", "-12.5" },
		{ 1e100, "1e+100", "1e+100" },
		{ 0.5, "0.5", "0.5" },
		{ 0.1, "0.1", "0.1" },
		{ double(0.1f), "0.1", "0.1" },
		{ INFINITY, "inf", "inf" },
		{ -INFINITY, "-inf", "inf_neg" },
		{ NAN, "nan", "nan" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(writer_text_of(c.value), String(c.standard)) << c.standard;
		EXPECT_EQ(writer_text_of(c.value, true), String(c.compatible)) << c.compatible;
	}
}

TEST(VariantTextWriter, ScalarAndMathForms) {
	Projection projection;
	struct Case {
		Variant value;
		const char32_t *text;
	};
	const Case cases[] = {
		{ Variant(), U"null" },
		{ true, U"true" },
		{ int64_t(-42), U"-42" },
		{ "line\nfeed \"q\" \\ it's", U"\"line\nfeed \\\"q\\\" \\\\ it's\"" },
		{ StringName("line\nfeed it's"), U"&\"line\\nfeed it\\'s\"" },
		{ NodePath("a/b:c"), U"NodePath(\"a/b:c\")" },
		{ Vector2(1, -0.0f), U"Vector2(1, 0)" },
		{ Vector2(-INFINITY, 0.5f), U"Vector2(-inf, 0.5)" },
		{ Vector2i(-1, 2), U"Vector2i(-1, 2)" },
		{ Rect2(1, 2, 3, 4), U"Rect2(1, 2, 3, 4)" },
		{ Rect2i(1, 2, 3, 4), U"Rect2i(1, 2, 3, 4)" },
		{ Vector3(1, 2, 3), U"Vector3(1, 2, 3)" },
		{ Vector3i(1, 2, 3), U"Vector3i(1, 2, 3)" },
		{ Transform2D(1, 2, 3, 4, 5, 6), U"Transform2D(1, 2, 3, 4, 5, 6)" },
		{ Vector4(1, 2, 3, 4), U"Vector4(1, 2, 3, 4)" },
		{ Vector4i(1, 2, 3, 4), U"Vector4i(1, 2, 3, 4)" },
		{ Plane(1, 2, 3, 4), U"Plane(1, 2, 3, 4)" },
		{ Quaternion(1, 2, 3, 4), U"Quaternion(1, 2, 3, 4)" },
		{ AABB(Vector3(1, 2, 3), Vector3(4, 5, 6)), U"AABB(1, 2, 3, 4, 5, 6)" },
		{ Basis(1, 2, 3, 4, 5, 6, 7, 8, 9), U"Basis(1, 2, 3, 4, 5, 6, 7, 8, 9)" },
		{ Transform3D(Basis(1, 2, 3, 4, 5, 6, 7, 8, 9), Vector3(10, 11, 12)),
				U"Transform3D(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12)" },
		{ projection, U"Projection(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)" },
		{ Color(1, 0.5f, 0, 1), U"Color(1, 0.5, 0, 1)" },
		{ RID(), U"RID()" },
		{ RID::from_uint64(uint64_t(-2)), U"RID(-2)" },
		{ Callable(), U"Callable()" },
		{ Signal(), U"Signal()" },
		{ PackedInt32Array({ -1, 2 }), U"PackedInt32Array(-1, 2)" },
		{ PackedInt64Array({ INT64_MIN }), U"PackedInt64Array(-9223372036854775808)" },
		{ PackedFloat32Array({ 1, 0.25f }), U"PackedFloat32Array(1, 0.25)" },
		{ PackedFloat64Array({ 1, 0.1 }), U"PackedFloat64Array(1, 0.1)" },
		{ PackedStringArray({ "a\nb", "it's" }), U"PackedStringArray(\"a\\nb\", \"it\\'s\")" },
		{ PackedVector2Array({ Vector2(1, 2), Vector2(3, 4) }), U"PackedVector2Array(1, 2, 3, 4)" },
		{ PackedVector3Array({ Vector3(1, 2, 3) }), U"PackedVector3Array(1, 2, 3)" },
		{ PackedColorArray({ Color(1, 0, 0, 1) }), U"PackedColorArray(1, 0, 0, 1)" },
		{ PackedVector4Array(), U"PackedVector4Array()" },
		{ Array(), U"[]" },
		{ Array({ int64_t(1), "a", Array() }), U"[1, \"a\", []]" },
		{ Dictionary(), U"{}" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(writer_text_of(c.value), String(c.text)) << String(c.text).to_utf8_bytes().get_data();
	}
}

TEST(VariantTextWriter, ByteArraysInBothVariants) {
	const PackedByteArray bytes({ 0, 255 });
	EXPECT_EQ(writer_text_of(bytes), String("PackedByteArray(\"AP8=\")"));
	EXPECT_EQ(writer_text_of(bytes, true), String("PackedByteArray(0, 255)"));
	EXPECT_EQ(writer_text_of(PackedByteArray()), String("PackedByteArray()"));
	EXPECT_EQ(writer_text_of(PackedByteArray(), true), String("PackedByteArray()"));
}

TEST(VariantTextWriter, DictionaryKeysSortedOnePerLine) {
	Dictionary dict;
	dict["b"] = 1;
	dict[int64_t(2)] = "two";
	dict["a"] = Array();
	dict[int64_t(1)] = Dictionary();
	EXPECT_EQ(writer_text_of(dict), String("{\n1: {},\n2: \"two\",\n\"a\": [],\n\"b\": 1\n}"));
}

TEST(VariantTextWriter, TypedArrayHeader) {
	Array ints;
	ints.set_typed(Variant::INT, StringName(), Variant());
	ints.push_back(1);
	ints.push_back(2);
	EXPECT_EQ(writer_text_of(ints), String("Array[int]([1, 2])"));
	Array resources;
	resources.set_typed(Variant::OBJECT, StringName("Resource"), Variant());
	EXPECT_EQ(writer_text_of(resources), String("Array[Resource]([])"));

	Dictionary strings;
	strings.set_typed(Variant::STRING, StringName(), Variant(), Variant::NIL, StringName(), Variant());
	strings["k"] = 1;
	EXPECT_EQ(writer_text_of(strings), String("Dictionary[String, Variant]({\n\"k\": 1\n})"));
}

TEST(VariantTextWriter, SelfContainingArrayStopsAtDepth) {
	Array array;
	array.push_back(array);
	ErrorCapture errors;
	const String text = writer_text_of(array);
	array.clear();
	const std::string expected = std::string(101, '[') + "[]" + std::string(101, ']');
	EXPECT_EQ(text, String(expected.c_str()));
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().text(), "Max recursion reached");
}

TEST(VariantTextWriter, UnknownTypeIsABug) {
	Variant broken;
	VariantTestAccess::set_raw_type(broken, 39);
	ErrorCapture errors;
	String text = "old";
	EXPECT_EQ(VariantTextWriter::write_to_text(broken, text), ERR_BUG);
	VariantTestAccess::set_raw_type(broken, Variant::NIL);
	EXPECT_TRUE(text.is_empty());
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().text(), "Unknown variant type");
	EXPECT_EQ(errors.last().function, "write");
}

TEST(VariantTextWriter, PiecesGoToTheStoreInOrder) {
	struct Pieces {
		std::vector<std::string> list;
		static Error store(void *p_user_data, const String &p_piece) {
			static_cast<Pieces *>(p_user_data)->list.push_back(p_piece.to_utf8_bytes().get_data());
			return FAILED; // Ignored by the writer.
		}
	};
	Pieces pieces;
	EXPECT_EQ(VariantTextWriter::write(Array({ int64_t(1), Vector2(1, 2) }), &Pieces::store, &pieces, nullptr, nullptr),
			OK);
	const std::vector<std::string> expected = { "[", "1", ", ", "Vector2(1, 2)", "]" };
	EXPECT_EQ(pieces.list, expected);
}

class VariantTextWriterObjects : public testing::Test {
protected:
	static void SetUpTestSuite() { register_text_probe_classes(); }
};

TEST_F(VariantTextWriterObjects, ObjectsAndReferences) {
	Ref<TextProbe> probe;
	probe.instantiate();
	probe->amount = 5;
	probe->label = "not stored";
	const String text = writer_text_of(Array({ probe, int64_t(1) }));
	EXPECT_TRUE(text.begins_with("[Object(TextProbe,")) << text.to_utf8_bytes().get_data();
	EXPECT_NE(text.find("\"amount\":5"), -1) << text.to_utf8_bytes().get_data();
	EXPECT_EQ(text.find("label"), -1);
	EXPECT_TRUE(text.ends_with(")\n, 1]")) << text.to_utf8_bytes().get_data();

	Ref<Resource> with_uid;
	with_uid.instantiate();
	with_uid->set_path("res://a \"b\".tres");
	ResourceUID uids;
	uids.enable_reverse_table();
	uids.add_id(34, with_uid->get_path());
	EXPECT_EQ(writer_text_of(with_uid), String("Resource(\"uid://ba\", \"res://a \\\"b\\\".tres\")"));

	Ref<Resource> plain;
	plain.instantiate();
	plain->set_path("res://plain.tres");
	EXPECT_EQ(writer_text_of(plain), String("Resource(\"res://plain.tres\")"));
	plain->set_path("res://scene.tscn::1");
	EXPECT_TRUE(writer_text_of(plain).begins_with("Object(Resource,"));

	struct Callback {
		static String text(void *p_user_data, const Ref<Resource> &p_resource) {
			return *static_cast<String *>(p_user_data);
		}
	};
	String replacement = "SubResource(\"x\")";
	String written;
	VariantTextWriter::write_to_text(plain, written, &Callback::text, &replacement);
	EXPECT_EQ(written, replacement);

	EXPECT_EQ(writer_text_of(Variant(static_cast<Object *>(nullptr))), String("null"));
}

// Reading back what the writer wrote gives the value again, in both variants.
TEST_F(VariantTextWriterObjects, RoundTripEveryType) {
	Projection projection;
	projection.columns[3] = Vector4(0.25f, -1e-7f, 3e20f, INFINITY);
	Dictionary dict;
	dict[Vector2(1, 2)] = StringName("n");
	dict["k"] = Array({ PackedStringArray({ "\a\v\"'\\" }) });
	Array typed;
	typed.set_typed(Variant::STRING, StringName(), Variant());
	typed.push_back("x");
	Dictionary typed_dict;
	typed_dict.set_typed(Variant::INT, StringName(), Variant(), Variant::STRING, StringName(), Variant());
	typed_dict[int64_t(3)] = "three";
	const Variant values[] = {
		Variant(),
		false,
		int64_t(INT64_MIN),
		0.1,
		-1e-300,
		-INFINITY,
		U"tab\t \u00e9 \U0001F600 \"q\" \\",
		Vector2(0.1f, -3),
		Vector2i(INT32_MIN, 7),
		Rect2(1, 2, 3, 4),
		Rect2i(-1, -2, 3, 4),
		Vector3(1e-30f, 2, 3),
		Vector3i(1, 2, 3),
		Transform2D(1, 2, 3, 4, 5, 6),
		Vector4(1, 2, 3, 4),
		Vector4i(1, 2, 3, 4),
		Plane(1, 2, 3, 4),
		Quaternion(0.5f, 0.5f, 0.5f, 0.5f),
		AABB(Vector3(1, 2, 3), Vector3(4, 5, 6)),
		Basis(1, 2, 3, 4, 5, 6, 7, 8, 9),
		Transform3D(Basis(1, 2, 3, 4, 5, 6, 7, 8, 9), Vector3(10, 11, 12)),
		projection,
		Color(0.2f, 0.4f, 0.6f, 0.8f),
		StringName(U"name\n\u00e9"),
		NodePath("/root/a:b"),
		RID::from_uint64(12345),
		dict,
		Array({ int64_t(1), "two", Array({ 3.5 }) }),
		typed,
		typed_dict,
		PackedByteArray({ 0, 1, 254, 255 }),
		PackedInt32Array({ INT32_MIN, INT32_MAX }),
		PackedInt64Array({ INT64_MIN, INT64_MAX }),
		PackedFloat32Array({ 0.1f, -INFINITY }),
		PackedFloat64Array({ 0.1, 1e300 }),
		PackedStringArray({ "", "a,b", "line\nfeed" }),
		PackedVector2Array({ Vector2(1, 2) }),
		PackedVector3Array({ Vector3(1, 2, 3) }),
		PackedColorArray({ Color(0.1f, 0.2f, 0.3f, 0.4f) }),
		PackedVector4Array({ Vector4(1, 2, 3, 4) }),
	};
	for (const bool compatible : { false, true }) {
		for (const Variant &value : values) {
			const String text = writer_text_of(value, compatible);
			const ReadResult read = read_text(text);
			ASSERT_EQ(read.error, OK) << text.to_utf8_bytes().get_data() << ": "
									  << read.error_text.to_utf8_bytes().get_data();
			EXPECT_EQ(read.value.get_type(), value.get_type()) << text.to_utf8_bytes().get_data();
			EXPECT_TRUE(read.value.hash_compare(value)) << text.to_utf8_bytes().get_data();
		}
	}
	// A double exact in 32 bits is written with the 32-bit digits and reads back as their double.
	EXPECT_EQ(double(read_text(writer_text_of(double(0.1f))).value), 0.1);
	// Callables and signals are written empty.
	EXPECT_EQ(read_text(writer_text_of(Callable())).value.get_type(), Variant::CALLABLE);
	// Objects come back as new instances when the reader may make them.
	Ref<TextProbe> probe;
	probe.instantiate();
	probe->amount = Vector2(1, 2);
	const ReadResult object = read_text(writer_text_of(probe), nullptr, true);
	ASSERT_EQ(object.error, OK) << object.error_text.to_utf8_bytes().get_data();
	const Ref<TextProbe> copy = object.value;
	ASSERT_TRUE(copy.is_valid());
	EXPECT_NE(copy.ptr(), probe.ptr());
	EXPECT_TRUE(copy->amount == Variant(Vector2(1, 2)));
}

} // namespace
