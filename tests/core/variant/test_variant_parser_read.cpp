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
#include "tests/core/variant/variant_parser_object_fixtures.h"
#include "tests/core/variant/variant_parser_test_support.h"
#include "tests/support/test_stack.h"
#include "tests/core/io/resource_table_loader.h"

#include <gtest/gtest.h>


#include <cmath>
#include <string>

namespace {

using VP = VariantParser;

// The value of a text that must read without error.
Variant value_of(const char32_t *p_text) {
	const ReadResult result = read_text(String(p_text));
	EXPECT_EQ(result.error, OK) << String(p_text).to_utf8_bytes().get_data() << ": "
								<< result.error_text.to_utf8_bytes().get_data();
	return result.value;
}

TEST(VariantParserRead, ValuesOfEveryKeyword) {
	Projection projection;
	for (int column = 0; column < 4; column++) {
		projection.columns[column] = Vector4(column * 4 + 1, column * 4 + 2, column * 4 + 3, column * 4 + 4);
	}
	struct Case {
		const char32_t *text;
		Variant expected;
	};
	const Case cases[] = {
		{ U"null", Variant() },
		{ U"nil", Variant() },
		{ U"true", true },
		{ U"false", false },
		{ U"12", int64_t(12) },
		{ U"1.0", 1.0 },
		{ U"inf", INFINITY },
		{ U"-inf", -INFINITY },
		{ U"inf_neg", -INFINITY },
		{ U"\"text\"", "text" },
		{ U"&\"name\"", StringName("name") },
		{ U"#ff000080", Color(1, 0, 0, 128.0f / 255.0f) },
		{ U"Vector2(1, 2)", Vector2(1, 2) },
		{ U"Vector2i(1.9, -1.9)", Vector2i(1, -1) },
		{ U"Rect2(1, 2, 3, 4)", Rect2(1, 2, 3, 4) },
		{ U"Rect2i(1, 2, 3, 4)", Rect2i(1, 2, 3, 4) },
		{ U"Vector3(1, 2, 3)", Vector3(1, 2, 3) },
		{ U"Vector3i(1, 2, 3)", Vector3i(1, 2, 3) },
		{ U"Vector4(1, 2, 3, 4)", Vector4(1, 2, 3, 4) },
		{ U"Vector4i(1, 2, 3, 4)", Vector4i(1, 2, 3, 4) },
		{ U"Transform2D(1, 2, 3, 4, 5, 6)", Transform2D(1, 2, 3, 4, 5, 6) },
		{ U"Matrix32(1, 2, 3, 4, 5, 6)", Transform2D(1, 2, 3, 4, 5, 6) },
		{ U"Plane(1, 2, 3, 4)", Plane(1, 2, 3, 4) },
		{ U"Quaternion(1, 2, 3, 4)", Quaternion(1, 2, 3, 4) },
		{ U"Quat(1, 2, 3, 4)", Quaternion(1, 2, 3, 4) },
		{ U"AABB(1, 2, 3, 4, 5, 6)", AABB(Vector3(1, 2, 3), Vector3(4, 5, 6)) },
		{ U"Rect3(1, 2, 3, 4, 5, 6)", AABB(Vector3(1, 2, 3), Vector3(4, 5, 6)) },
		{ U"Basis(1, 2, 3, 4, 5, 6, 7, 8, 9)", Basis(1, 2, 3, 4, 5, 6, 7, 8, 9) },
		{ U"Matrix3(1, 2, 3, 4, 5, 6, 7, 8, 9)", Basis(1, 2, 3, 4, 5, 6, 7, 8, 9) },
		{ U"Transform3D(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12)",
				Transform3D(Basis(1, 2, 3, 4, 5, 6, 7, 8, 9), Vector3(10, 11, 12)) },
		{ U"Transform(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12)",
				Transform3D(Basis(1, 2, 3, 4, 5, 6, 7, 8, 9), Vector3(10, 11, 12)) },
		{ U"Projection(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16)", projection },
		{ U"Color(1, 0.5, 0, 1)", Color(1, 0.5, 0, 1) },
		{ U"NodePath(\"a/b:c\")", NodePath("a/b:c") },
		{ U"RID()", RID() },
		{ U"RID(77)", RID::from_uint64(77) },
		{ U"Callable()", Callable() },
		{ U"Signal()", Signal() },
		{ U"PackedByteArray(1, 2, 256)", PackedByteArray({ 1, 2, 0 }) },
		{ U"PoolByteArray(\"AQID\")", PackedByteArray({ 1, 2, 3 }) },
		{ U"ByteArray()", PackedByteArray() },
		{ U"PackedInt32Array(1, inf)", PackedInt32Array({ 1, INT32_MIN }) },
		{ U"IntArray(-5)", PackedInt32Array({ -5 }) },
		{ U"PackedInt64Array(9223372036854775807)", PackedInt64Array({ INT64_MAX }) },
		{ U"PackedFloat32Array(0.5, 1)", PackedFloat32Array({ 0.5f, 1.0f }) },
		{ U"PoolRealArray(2)", PackedFloat32Array({ 2.0f }) },
		{ U"PackedFloat64Array(0.1)", PackedFloat64Array({ 0.1 }) },
		{ U"PackedStringArray(\"a\", \"b\",)", PackedStringArray({ "a", "b" }) },
		{ U"StringArray()", PackedStringArray() },
		{ U"PackedVector2Array(1, 2, 3)", PackedVector2Array({ Vector2(1, 2) }) },
		{ U"Vector3Array(1, 2, 3, 4, 5, 6)", PackedVector3Array({ Vector3(1, 2, 3), Vector3(4, 5, 6) }) },
		{ U"PackedColorArray(1, 0, 0, 1)", PackedColorArray({ Color(1, 0, 0, 1) }) },
		{ U"PackedVector4Array(1, 2, 3, 4, 5)", PackedVector4Array({ Vector4(1, 2, 3, 4) }) },
		{ U"[1, \"a\", [],]", Array({ int64_t(1), "a", Array() }) },
	};
	for (const Case &c : cases) {
		const Variant value = value_of(c.text);
		EXPECT_EQ(value.get_type(), c.expected.get_type()) << String(c.text).to_utf8_bytes().get_data();
		EXPECT_TRUE(value == c.expected) << String(c.text).to_utf8_bytes().get_data();
	}
	EXPECT_TRUE(std::isnan(double(value_of(U"nan"))));
}

TEST(VariantParserRead, ErrorMessages) {
	struct Case {
		const char32_t *text;
		Error error;
		const char *message;
	};
	const Case cases[] = {
		{ U"}", ERR_PARSE_ERROR, "Expected value, got ''}''" },
		{ U"Vectr2(1, 2)", ERR_PARSE_ERROR, "Unexpected identifier 'Vectr2'" },
		{ U"Vector2(1, 2, 3)", ERR_PARSE_ERROR, "Expected 2 arguments for constructor" },
		{ U"Vector2()", ERR_PARSE_ERROR, "Expected 2 arguments for constructor" },
		{ U"Basis(1)", ERR_PARSE_ERROR, "Expected 9 arguments for constructor" },
		{ U"Projection(1)", ERR_PARSE_ERROR, "Expected 16 arguments for constructor" },
		{ U"Vector2(1, 2", ERR_PARSE_ERROR, "Expected ',' or ')' in constructor" },
		{ U"NodePath(&\"a\")", ERR_PARSE_ERROR, "Expected string as argument for NodePath()" },
		{ U"NodePath(+)", ERR_PARSE_ERROR, "Expected string as argument for NodePath()" },
		{ U"NodePath+", ERR_PARSE_ERROR, "Expected '('" },
		{ U"NodePath(\"a\"", ERR_PARSE_ERROR, "Expected ')'" },
		{ U"RID(\"a\")", ERR_PARSE_ERROR, "Expected number as argument or ')'" },
		{ U"RID(1, 2)", ERR_PARSE_ERROR, "Expected ')'" },
		{ U"Signal(1)", ERR_PARSE_ERROR, "Expected ')'" },
		{ U"Callable", ERR_PARSE_ERROR, "Expected '('" },
		{ U"PackedStringArray(1)", ERR_PARSE_ERROR, "Expected string" },
		{ U"PackedStringArray(\"a\" \"b\")", ERR_PARSE_ERROR, "Expected ',' or ')'" },
		{ U"PackedStringArray(\"a\",,)", ERR_PARSE_ERROR, "Expected string" },
		{ U"PackedByteArray", ERR_PARSE_ERROR, "Expected '(' in constructor" },
		{ U"PackedByteArray(\"@@\")", ERR_PARSE_ERROR, "Invalid base64-encoded string" },
		{ U"PackedByteArray(\"AQID\", 1)", ERR_PARSE_ERROR, "Expected ')' in constructor" },
		{ U"PackedByteArray(1, x)", ERR_PARSE_ERROR, "Expected number in constructor" },
		{ U"PackedByteArray(1 2)", ERR_PARSE_ERROR, "Expected ',' or ')' in constructor" },
		{ U"PackedByteArray([)", ERR_PARSE_ERROR, "Expected base64 string, or list of numbers in constructor" },
		{ U"PackedInt32Array(1,)", ERR_PARSE_ERROR, "Expected float in constructor" },
		{ U"[1 2]", ERR_PARSE_ERROR, "Expected ','" },
		{ U"[1,,]", ERR_PARSE_ERROR, "Expected value, got '',''" },
		{ U"[1, +]", ERR_PARSE_ERROR, "Unexpected character" },
		{ U"{1 2}", ERR_PARSE_ERROR, "Expected ':'" },
		{ U"{1: 2 3: 4}", ERR_PARSE_ERROR, "Expected '}' or ','" },
		{ U"{1: 2,, }", ERR_PARSE_ERROR, "Expected value, got '',''" },
		{ U"[1, 2", ERR_FILE_CORRUPT, "Unexpected EOF while parsing array" },
		{ U"{1: 2", ERR_FILE_CORRUPT, "Unexpected EOF while parsing dictionary" },
		{ U"{1:", ERR_FILE_CORRUPT, "Unexpected EOF while parsing dictionary" },
		{ U"[", ERR_FILE_CORRUPT, "Unexpected EOF while parsing array" },
		{ U"[1, ; comment", ERR_FILE_CORRUPT, "Unexpected EOF while parsing array" },
		{ U"{1", ERR_FILE_CORRUPT, "Unexpected EOF while parsing dictionary" },
		{ U"Array[int]([1]", ERR_PARSE_ERROR, "Expected ')'" },
		{ U"Array(", ERR_PARSE_ERROR, "Expected '['" },
		{ U"Array[1]", ERR_PARSE_ERROR, "Expected type identifier" },
		{ U"Array[int)", ERR_PARSE_ERROR, "Expected ']'" },
		{ U"Array[int][", ERR_PARSE_ERROR, "Expected '('" },
		{ U"Array[int]({", ERR_PARSE_ERROR, "Expected '['" },
		{ U"Dictionary[1", ERR_PARSE_ERROR, "Expected type identifier for key" },
		{ U"Dictionary[int]", ERR_PARSE_ERROR, "Expected ',' after key type" },
		{ U"Dictionary[int, 2]", ERR_PARSE_ERROR, "Expected type identifier for value" },
		{ U"Dictionary[int, int](", ERR_PARSE_ERROR, "Expected '{'" },
		{ U"Object(TextProbe, \"amount\": 1)", ERR_UNAUTHORIZED, "Object() is not allowed in this text" },
		{ U"Resource(\"res://a.tres\")", ERR_UNAUTHORIZED, "Resource references are not allowed in this text" },
	};
	for (const Case &c : cases) {
		const ReadResult result = read_text(String(c.text));
		EXPECT_EQ(result.error, c.error) << String(c.text).to_utf8_bytes().get_data();
		EXPECT_EQ(result.error_text, String(c.message)) << String(c.text).to_utf8_bytes().get_data();
	}
}

TEST(VariantParserRead, EofTokenIsExpectedValue) {
	VP::StreamString stream("");
	VP::ValueToken token;
	int32_t line = 0;
	String error;
	VP::get_token(&stream, token, line, error);
	Variant value;
	EXPECT_EQ(VP::read_value(token, value, &stream, line, error), ERR_PARSE_ERROR);
	EXPECT_EQ(error, String("Expected value, got 'EOF'"));
	EXPECT_EQ(read_text("").error, ERR_FILE_EOF);
	EXPECT_EQ(read_text("  ; only a comment\n").error, ERR_FILE_EOF);
}

TEST(VariantParserRead, ByteArrayFormsAgree) {
	EXPECT_TRUE(value_of(U"PackedByteArray(\"AQID\")") == value_of(U"PackedByteArray(1, 2, 3)"));
	EXPECT_TRUE(value_of(U"PackedByteArray(\"\")") == Variant(PackedByteArray()));
	EXPECT_TRUE(value_of(U"PackedByteArray(255, -1, 1.9, nan)") == Variant(PackedByteArray({ 255, 255, 1, 0 })));
}

TEST(VariantParserRead, ContainersAndKeys) {
	const Dictionary dict = value_of(U"{\n\"a\": 1,\n2: [3],\n\"a\": 4,\n}");
	EXPECT_EQ(dict.size(), 2);
	EXPECT_TRUE(dict[Variant("a")] == Variant(int64_t(4)));
	EXPECT_TRUE(dict[Variant(int64_t(2))] == Variant(Array({ int64_t(3) })));
	EXPECT_EQ(Dictionary(value_of(U"{}")).size(), 0);
	EXPECT_EQ(read_text("[,]").error_text, String("Expected value, got '',''")) << "a lone comma is not a value";
}

TEST(VariantParserRead, TypedArrays) {
	const Array ints = value_of(U"Array[int]([1, 2])");
	EXPECT_TRUE(ints.is_typed());
	EXPECT_EQ(ints.get_typed_builtin(), uint32_t(Variant::INT));
	EXPECT_EQ(ints.size(), 2);

	const ReadResult resources = read_text("Array[Resource]([])");
	ASSERT_EQ(resources.error, OK);
	EXPECT_TRUE(resources.error_text.is_empty());
	const Array typed = resources.value;
	EXPECT_EQ(typed.get_typed_builtin(), uint32_t(Variant::OBJECT));
	EXPECT_EQ(typed.get_typed_class_name(), StringName("Resource"));

	EXPECT_FALSE(Array(value_of(U"Array[Variant]([1])")).is_typed());
	EXPECT_FALSE(Array(value_of(U"Array[NoSuchClass]([])")).is_typed());
}

TEST(VariantParserRead, TypedDictionaries) {
	const Dictionary dict = value_of(U"Dictionary[Variant, int]({1: 2})");
	EXPECT_TRUE(dict[Variant(int64_t(1))] == Variant(int64_t(2)));
	EXPECT_FALSE(dict.is_typed_key());
	EXPECT_EQ(dict.get_typed_value_builtin(), uint32_t(Variant::INT));

	const ReadResult resources = read_text("Dictionary[Resource, Resource]({})");
	ASSERT_EQ(resources.error, OK);
	EXPECT_TRUE(resources.error_text.is_empty());
	const Dictionary typed = resources.value;
	EXPECT_EQ(typed.get_typed_key_class_name(), StringName("Resource"));
	EXPECT_EQ(typed.get_typed_value_class_name(), StringName("Resource"));
	EXPECT_FALSE(Dictionary(value_of(U"Dictionary[Variant, Variant]({})")).is_typed());
}

TEST(VariantParserRead, LinesCountedThroughValues) {
	const ReadResult result = read_text("[\n1,\n\"a\nb\",\n; note\n2]");
	EXPECT_EQ(result.error, OK);
	EXPECT_EQ(result.line, 5);
	const ReadResult failing = read_text("[\n1,\n\n x]");
	EXPECT_EQ(failing.line, 3);
}

// A handler that reads a string id and ")" and hands out a fixed resource or error.
struct HandlerFixture {
	Ref<Resource> resource;
	Error result = OK;
	String seen_id;

	static Error read(void *p_context, VP::Stream *p_stream, Ref<Resource> &r_resource, int32_t &r_line,
			String &r_err_str) {
		HandlerFixture *self = static_cast<HandlerFixture *>(p_context);
		VP::ValueToken token;
		VP::get_token(p_stream, token, r_line, r_err_str);
		self->seen_id = token.value;
		VP::get_token(p_stream, token, r_line, r_err_str);
		if (token.kind != VP::TOKEN_CLOSE_PAREN) {
			r_err_str = "handler wants ')'";
			return ERR_PARSE_ERROR;
		}
		if (self->result != OK) {
			r_err_str = "handler failed";
			return self->result;
		}
		r_resource = self->resource;
		return OK;
	}
};

class VariantParserReadObjects : public testing::Test {
protected:
	static void SetUpTestSuite() { register_text_probe_classes(); }

	ScopedResourceTable resources;
};

TEST_F(VariantParserReadObjects, ObjectFormNeedsPermission) {
	const ReadResult result = read_text("Object(TextProbe, \"amount\": 5, \"unknown\": 1,)", nullptr, true);
	ASSERT_EQ(result.error, OK) << result.error_text.to_utf8_bytes().get_data();
	const Ref<TextProbe> probe = result.value;
	ASSERT_TRUE(probe.is_valid());
	EXPECT_TRUE(probe->amount == Variant(int64_t(5)));

	const ReadResult bare = read_text("Object(TextProbe,)", nullptr, true);
	EXPECT_EQ(bare.error, OK);
	const ReadResult plain = read_text("Object(TextPlainProbe,)", nullptr, true);
	ASSERT_EQ(plain.error, OK);
	Object *plain_object = plain.value.get_live_object();
	ASSERT_NE(plain_object, nullptr);
	memdelete(plain_object);
}

TEST_F(VariantParserReadObjects, ObjectFormErrors) {
	struct Case {
		const char *text;
		Error error;
		const char *message;
	};
	const Case cases[] = {
		{ "Object(TextProbe)", ERR_PARSE_ERROR, "Expected ',' after object type" },
		{ "Object(TextPlainProbe)", ERR_PARSE_ERROR, "Expected ',' after object type" },
		{ "Object(NoSuchClass,)", ERR_PARSE_ERROR, "Can't instantiate Object() of type 'NoSuchClass'" },
		{ "Object(\"TextProbe\",)", ERR_PARSE_ERROR, "Expected identifier with type of object" },
		{ "Object[", ERR_PARSE_ERROR, "Expected '('" },
		{ "Object(TextProbe, amount: 1)", ERR_PARSE_ERROR, "Expected property name as string" },
		{ "Object(TextProbe, \"amount\" 1)", ERR_PARSE_ERROR, "Expected ':'" },
		{ "Object(TextProbe, \"amount\": 1 \"b\": 2)", ERR_PARSE_ERROR, "Expected '}' or ','" },
		{ "Object(TextPlainProbe, \"amount\": 1", ERR_FILE_CORRUPT, "Unexpected EOF while parsing Object()" },
		{ "Object(TextProbe, \"amount\": [", ERR_FILE_CORRUPT, "Unexpected EOF while parsing array" },
	};
	for (const Case &c : cases) {
		const ReadResult result = read_text(c.text, nullptr, true);
		EXPECT_EQ(result.error, c.error) << c.text;
		EXPECT_EQ(result.error_text, String(c.message)) << c.text;
	}
}

TEST_F(VariantParserReadObjects, HandlersReadReferences) {
	HandlerFixture fixture;
	fixture.resource.instantiate();
	VP::ResourceRefHandlers handlers;
	handlers.context = &fixture;
	handlers.on_ext_resource = &HandlerFixture::read;
	handlers.on_sub_resource = &HandlerFixture::read;

	ReadResult result = read_text("ExtResource(\"1_a\")", &handlers);
	ASSERT_EQ(result.error, OK);
	EXPECT_EQ(fixture.seen_id, String("1_a"));
	EXPECT_EQ(result.value.get_live_object(), fixture.resource.ptr());

	fixture.result = ERR_FILE_NOT_FOUND;
	result = read_text("[ExtResource(\"2\"), 1]", &handlers);
	ASSERT_EQ(result.error, OK) << "a missing external file does not stop the read";
	const Array array = result.value;
	EXPECT_EQ(array[0].get_type(), Variant::OBJECT);
	EXPECT_EQ(array[0].get_live_object(), nullptr);

	result = read_text("SubResource(\"3\")", &handlers);
	EXPECT_EQ(result.error, ERR_FILE_NOT_FOUND) << "only external references tolerate missing files";

	fixture.result = ERR_FILE_MISSING_DEPENDENCIES;
	result = read_text("{\"k\": ExtResource(\"4\")}", &handlers);
	EXPECT_EQ(result.error, OK);
	EXPECT_TRUE(Dictionary(result.value).has("k"));

	result = read_text("Resource(\"res://x\")", &handlers);
	EXPECT_EQ(result.error, ERR_UNAUTHORIZED) << "no handler for Resource: the loader is not allowed";
}

TEST_F(VariantParserReadObjects, ReferencesThroughTheLoader) {
	ResourceUID uids;
	Ref<Resource> by_uid;
	by_uid.instantiate();
	Ref<Resource> by_path;
	by_path.instantiate();
	resources.put("res://by_uid.tres", by_uid);
	resources.put("res://by_path.tres", by_path);
	const ResourceUID::ID id = uids.text_to_id("uid://bc");
	uids.add_id(id, "res://by_uid.tres");

	ReadResult result = read_text("Resource(\"uid://bc\", \"res://by_path.tres\")", nullptr, true);
	ASSERT_EQ(result.error, OK) << result.error_text.to_utf8_bytes().get_data();
	EXPECT_EQ(result.value.get_live_object(), by_uid.ptr());

	result = read_text("Resource(\"res://by_path.tres\", \"uid://zz\")", nullptr, true);
	ASSERT_EQ(result.error, OK);
	EXPECT_EQ(result.value.get_live_object(), by_path.ptr());

	struct Case {
		const char *text;
		const char *message;
	};
	const Case cases[] = {
		{ "SubResource(\"1_abc\")", "Can't load resource at path: 1_abc with uid: " },
		{ "Resource(\"uid://x\")", "Can't load resource at path:  with uid: uid://x" },
		{ "Resource(1)", "Expected string as argument for Resource()" },
		{ "Resource(\"a\", 1)", "Expected string in Resource reference" },
		{ "Resource(\"uid://a\", \"uid://b\")", "Two uid:// paths in one Resource reference" },
		{ "Resource(\"a\", \"b\")", "Two non-uid paths in one Resource reference" },
		{ "Resource(\"res://by_path.tres\" 1)", "Expected ')'" },
	};
	for (const Case &c : cases) {
		result = read_text(c.text, nullptr, true);
		EXPECT_EQ(result.error, ERR_PARSE_ERROR) << c.text;
		EXPECT_EQ(result.error_text, String(c.message)) << c.text;
	}
}

TEST_F(VariantParserReadObjects, TypedArrayOfRegisteredClass) {
	const Array probes = value_of(U"Array[TextProbe]([])");
	EXPECT_EQ(probes.get_typed_class_name(), StringName("TextProbe"));
}

// Nesting is bounded: deeper text is refused, and the limit itself fits a 1 MiB stack.
struct DepthRun {
	std::string text;
	bool allow_objects = false;
	Error error = OK;
	String message;
	Variant value; // Released by the caller's thread: taking deep values apart is not the reader's job.
};

void *read_on_thread(void *p_run) {
	DepthRun *run = static_cast<DepthRun *>(p_run);
	const ReadResult result = read_text(String(run->text.c_str()), nullptr, run->allow_objects);
	run->error = result.error;
	run->message = result.error_text;
	run->value = result.value;
	return nullptr;
}

void run_with_small_stack(DepthRun &r_run) {
	ASSERT_TRUE(run_with_test_stack(&read_on_thread, &r_run));
}

std::string nested(const std::string &p_open, const std::string &p_inner, const std::string &p_close, int p_depth) {
	std::string text;
	for (int i = 0; i < p_depth; i++) {
		text += p_open;
	}
	text += p_inner;
	for (int i = 0; i < p_depth; i++) {
		text += p_close;
	}
	return text;
}

TEST_F(VariantParserReadObjects, DepthLimitOnSmallStack) {
	struct Case {
		std::string text;
		bool allowed;
	};
	const Case cases[] = {
		{ nested("[", "", "]", 1024), true },
		{ nested("[", "", "]", 1025), false },
		{ nested("{1:", "2", "}", 1023), true },
		{ nested("{1:", "2", "}", 1024), false },
		{ nested("Array[Array]([", "", "])", 1024), true },
		{ nested("Array[Array]([", "", "])", 1025), false },
		{ nested("Object(TextProbe, \"amount\": ", "1", ")", 50), true },
		{ nested("Object(TextProbe, \"amount\": ", "1", ")", 1024), false },
		{ nested("[", "", "]", 200000), false },
	};
	for (const Case &c : cases) {
		DepthRun run;
		run.text = c.text;
		run.allow_objects = true;
		run_with_small_stack(run);
		if (c.allowed) {
			EXPECT_EQ(run.error, OK) << c.text.substr(0, 40) << " " << run.message.to_utf8_bytes().get_data();
		} else {
			EXPECT_EQ(run.error, ERR_PARSE_ERROR) << c.text.substr(0, 40);
			EXPECT_EQ(run.message, String("Values nested deeper than 1024 levels"));
		}
	}
}

} // namespace
