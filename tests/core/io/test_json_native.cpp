#include "core/io/json.h"

#include "core/io/resource_loader.h"
#include "core/math/basis.h"
#include "core/math/vector2.h"
#include "core/math/vector3.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/object/ref_counted.h"
#include "core/string/narrow_string.h"
#include "core/string/node_path.h"
#include "core/string/string_name.h"
#include "core/templates/rid.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"

#include "tests/core/object/bound_method_cleanup.h"
#include "tests/core/object/object_test_access.h"
#include "tests/core/object/script_test_stubs.h"
#include "tests/support/error_capture.h"
#include "tests/support/test_stack.h"
#include "tests/core/io/resource_table_loader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

// An object with one stored property and one that is only shown, for the object encoding.
class JsonNativeProbe : public RefCounted {
	OVCLASS(JsonNativeProbe, RefCounted);

	int64_t level = 0;
	int64_t shown = 0;

protected:
	static void _bind_methods() {
		ClassDB::bind_method("set_level", &JsonNativeProbe::set_level);
		ClassDB::bind_method("get_level", &JsonNativeProbe::get_level);
		ClassDB::bind_method("set_shown", &JsonNativeProbe::set_shown);
		ClassDB::bind_method("get_shown", &JsonNativeProbe::get_shown);
		ClassDB::add_property(get_class_static(), PropertyInfo(Variant::INT, "level"), "set_level", "get_level");
		ClassDB::add_property(get_class_static(),
				PropertyInfo(Variant::INT, "shown", PROPERTY_HINT_NONE, String(), PROPERTY_USAGE_EDITOR), "set_shown",
				"get_shown");
	}

public:
	void set_level(int64_t p_level) { level = p_level; }
	int64_t get_level() const { return level; }
	void set_shown(int64_t p_shown) { shown = p_shown; }
	int64_t get_shown() const { return shown; }
};

// A plain object (not reference-counted) that counts its live instances.
class JsonNativePlain : public Object {
	OVCLASS(JsonNativePlain, Object);

public:
	static inline int live = 0;
	JsonNativePlain() { live++; }
	~JsonNativePlain() override { live--; }
};

namespace {

[[maybe_unused]] testing::Environment *const json_native_environment =
		testing::AddGlobalTestEnvironment(new BoundMethodCleanup({ "JsonNativeProbe" }));

class JsonNativeScript;

class JsonNativeScriptInstance : public ScriptInstanceStub {
public:
	Ref<Script> script;
	Ref<Script> get_script() const override { return script; }
};

// A script that objects can carry: its instances only name it.
class JsonNativeScript : public ScriptStub {
public:
	StringName get_instance_base_type() const override { return StringName("JsonNativeProbe"); }
	bool can_instantiate() const override { return true; }
	ScriptInstance *instance_create(Object *) override {
		JsonNativeScriptInstance *instance = memnew(JsonNativeScriptInstance);
		instance->script = Ref<Script>(this);
		return instance;
	}
};

std::string json_native_utf8(const String &p_text) {
	return p_text.to_utf8_bytes().get_data();
}

class JSONNativeTest : public testing::Test {
protected:
	static void SetUpTestSuite() {
		ensure_object_model_ready();
		static bool registered = false;
		if (!registered) {
			registered = true;
			ClassDB::register_class<JsonNativeProbe>();
			ClassDB::register_class<JsonNativePlain>();
		}
	}
};

TEST_F(JSONNativeTest, ScalarsBecomeTaggedStringsAndComeBackWithTheirType) {
	const double inf = std::numeric_limits<double>::infinity();
	struct Case {
		Variant value;
		const char *text;
	};
	const Case cases[] = {
		{ Variant(5), "i:5" },
		{ Variant(5.0), "f:5.0" },
		{ Variant(inf), "f:inf" },
		{ Variant(-inf), "f:-inf" },
		{ Variant(StringName("foo")), "sn:foo" },
		{ Variant(String("foo")), "s:foo" },
		{ Variant(NodePath("a/b")), "np:a/b" },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.text);
		const Variant encoded = JSON::from_native(c.value);
		EXPECT_EQ(encoded, Variant(c.text));
		const Variant decoded = JSON::to_native(encoded);
		EXPECT_EQ(decoded.get_type(), c.value.get_type());
		EXPECT_EQ(decoded, c.value);
	}
	EXPECT_EQ(JSON::from_native(Variant()), Variant());
	EXPECT_EQ(JSON::to_native(Variant(true)), Variant(true));

	EXPECT_EQ(JSON::from_native(Variant(-0.0)), Variant("f:0.0"));
	const double zero = JSON::to_native(JSON::from_native(Variant(-0.0)));
	EXPECT_FALSE(std::signbit(zero));
	EXPECT_EQ(JSON::from_native(Variant(std::nan(""))), Variant("f:nan"));
	EXPECT_TRUE(std::isnan(double(JSON::to_native(Variant("f:nan")))));
}

TEST_F(JSONNativeTest, RefusedShapes) {
	struct Case {
		Variant json;
		const char *error;
		const char *message;
	};
	Dictionary no_type;
	Dictionary int_type;
	int_type["type"] = "int";
	Dictionary bool_type;
	bool_type["type"] = "bool";
	Dictionary long_vector;
	long_vector["type"] = "Vector2";
	long_vector["args"] = Array{ Variant(1.0), Variant(2.0), Variant(3.0) };
	Dictionary odd_vectors;
	odd_vectors["type"] = "PackedVector3Array";
	odd_vectors["args"] = Array{ 1.0, 2.0, 3.0, 4.0, 5.0 };
	Dictionary unknown;
	unknown["type"] = "NoSuchClass";
	Dictionary odd_dictionary;
	odd_dictionary["type"] = "Dictionary";
	odd_dictionary["args"] = Array{ Variant("s:a") };
	const Case cases[] = {
		{ Variant(5.0), "Method/function failed. Returning: Variant()", "Variant type \"float\" is not JSON-compliant." },
		{ Variant("hello"), "Method/function failed. Returning: Variant()",
				"Invalid string, the type prefix is not recognized." },
		{ no_type, "Condition \"!dict.has(\"type\")\" is true. Returning: Variant()", "" },
		{ int_type, "Method/function failed. Returning: Variant()",
				"Unexpected \"type\": Variant type \"int\" must be represented as a string." },
		{ bool_type, "Method/function failed. Returning: Variant()",
				"Unexpected \"type\": Variant type \"bool\" is JSON-compliant." },
		{ long_vector, "Condition \"args.size() != (2)\" is true. Returning: Variant()", "" },
		{ odd_vectors, "Condition \"args.size() % (3) != 0\" is true. Returning: Variant()", "" },
		{ odd_dictionary, "Condition \"args.size() % (2) != 0\" is true. Returning: Variant()", "" },
		{ unknown, "Condition \"!ClassDB::class_exists(p_type)\" is true. Returning: Variant()",
				"Invalid type \"NoSuchClass\"." },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.error);
		ErrorCapture errors;
		EXPECT_EQ(JSON::to_native(c.json), Variant());
		ASSERT_EQ(errors.count(), 1u);
		EXPECT_EQ(errors.last().error, c.error);
		EXPECT_EQ(errors.last().message, c.message);
	}
}

TEST_F(JSONNativeTest, BuiltInTypesRoundTrip) {
	Basis basis;
	basis.set_column(0, Vector3(1, 2, 3));
	basis.set_column(1, Vector3(4, 5, 6));
	basis.set_column(2, Vector3(7, 8, 9));
	const Variant encoded = JSON::from_native(basis);
	EXPECT_EQ(Dictionary(encoded)["args"], Variant(Array{ 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0 }));
	EXPECT_EQ(JSON::to_native(encoded), Variant(basis));

	const Variant values[] = {
		Variant(Vector2(1.5, -2)),
		Variant(Vector2i(3, 4)),
		Variant(Vector3(1, 2, 3)),
		Variant(Color(0.5, 0.25, 1, 1)),
		Variant(PackedByteArray{ 0, 255 }),
		Variant(PackedInt64Array{ int64_t(1) << 40 }),
		Variant(PackedStringArray{ "a", "b" }),
		Variant(PackedVector2Array{ Vector2(1, 2), Vector2(3, 4) }),
		Variant(Array{ Variant(1), Variant("x"), Variant(Array{ Variant(2.5) }) }),
	};
	for (const Variant &value : values) {
		SCOPED_TRACE(json_native_utf8(String(value)));
		// Through text as well, as a file or a peer would carry it.
		const Variant decoded = JSON::to_native(JSON::parse_string(JSON::stringify(JSON::from_native(value))));
		EXPECT_EQ(decoded.get_type(), value.get_type());
		EXPECT_EQ(decoded, value);
	}

	// An untyped array is a plain JSON array.
	EXPECT_EQ(JSON::from_native(Array{ Variant(1), Variant("a") }), Variant(Array{ Variant("i:1"), Variant("s:a") }));

	Dictionary rid;
	rid["type"] = "RID";
	rid["args"] = "ignored";
	EXPECT_EQ(JSON::to_native(rid), Variant(RID()));
}

TEST_F(JSONNativeTest, TypedContainersKeepTheirTypes) {
	Array ints;
	ints.set_typed(Variant::INT, StringName(), Variant());
	ints.push_back(3);
	const Dictionary encoded = JSON::from_native(ints);
	EXPECT_EQ(encoded["elem_type"], Variant("int"));
	const Array decoded = JSON::to_native(encoded);
	EXPECT_EQ(decoded.get_typed_builtin(), uint32_t(Variant::INT));
	EXPECT_EQ(decoded, ints);

	Dictionary typed;
	typed.set_typed(Variant::STRING, StringName(), Variant(), Variant::FLOAT, StringName(), Variant());
	typed["k"] = 1.5;
	const Dictionary typed_decoded = JSON::to_native(JSON::from_native(typed));
	EXPECT_EQ(typed_decoded.get_typed_key_builtin(), uint32_t(Variant::STRING));
	EXPECT_EQ(typed_decoded.get_typed_value_builtin(), uint32_t(Variant::FLOAT));
	EXPECT_EQ(typed_decoded["k"], Variant(1.5));
}

TEST_F(JSONNativeTest, ObjectsNeedTheCallersPermission) {
	Ref<JsonNativeProbe> probe;
	probe.instantiate();
	probe->set_level(7);
	probe->set_shown(9);

	ErrorCapture errors;
	EXPECT_EQ(JSON::from_native(probe), Variant());
	EXPECT_EQ(errors.last().error, "Condition \"!p_full_objects\" is true. Returning: Variant()");

	const Dictionary encoded = JSON::from_native(probe, true);
	EXPECT_EQ(encoded["type"], Variant("JsonNativeProbe"));
	const Array props = encoded["props"];
	EXPECT_TRUE(props.has(Variant("level")));
	EXPECT_FALSE(props.has(Variant("shown")));

	errors.clear();
	EXPECT_EQ(JSON::to_native(encoded), Variant());
	EXPECT_EQ(errors.last().error, "Condition \"!p_allow_objects\" is true. Returning: Variant()");

	const Ref<JsonNativeProbe> rebuilt = JSON::to_native(encoded, true);
	ASSERT_TRUE(rebuilt.is_valid());
	EXPECT_EQ(rebuilt->get_level(), 7);
	EXPECT_EQ(rebuilt->get_shown(), 0);

	Array objects;
	objects.set_typed(Variant::OBJECT, "JsonNativeProbe", Variant());
	objects.push_back(probe);
	errors.clear();
	EXPECT_EQ(JSON::from_native(objects), Variant());
	EXPECT_EQ(errors.last().error, "Condition \"!p_full_objects\" is true. Returning: false");
	const Dictionary encoded_objects = JSON::from_native(objects, true);
	EXPECT_EQ(encoded_objects["elem_type"], Variant("JsonNativeProbe"));
	EXPECT_EQ(JSON::to_native(encoded_objects), Variant());
	const Array decoded_objects = JSON::to_native(encoded_objects, true);
	EXPECT_EQ(decoded_objects.get_typed_class_name(), StringName("JsonNativeProbe"));
	ASSERT_EQ(decoded_objects.size(), 1);
	EXPECT_EQ(Ref<JsonNativeProbe>(decoded_objects[0])->get_level(), 7);
}

TEST_F(JSONNativeTest, ScriptTypedContainersNameTheScriptPath) {
	Ref<JsonNativeScript> script;
	script.instantiate();
	script->set_path("res://probe.stub");
	ScopedResourceTable resources;
	resources.put("res://probe.stub", script);

	Array objects;
	objects.set_typed(Variant::OBJECT, "JsonNativeProbe", Variant(script));
	const Dictionary encoded = JSON::from_native(objects, true);
	EXPECT_EQ(encoded["elem_type"], Variant("res://probe.stub"));
	const Array decoded = JSON::to_native(encoded, true);
	EXPECT_EQ(decoded.get_typed_script(), Variant(script));
	EXPECT_EQ(decoded.get_typed_class_name(), StringName("JsonNativeProbe"));

	// An object's script is written as its path and loaded again.
	Ref<JsonNativeProbe> probe;
	probe.instantiate();
	probe->set_script(script);
	const Dictionary encoded_probe = JSON::from_native(probe, true);
	const Array props = encoded_probe["props"];
	const int64_t at = props.find(Variant("script"));
	ASSERT_GE(at, 0);
	EXPECT_EQ(props[int(at + 1)], Variant("s:res://probe.stub"));
	const Ref<JsonNativeProbe> rebuilt = JSON::to_native(encoded_probe, true);
	ASSERT_TRUE(rebuilt.is_valid());
	EXPECT_EQ(rebuilt->get_script(), Variant(script));
	probe->set_script(Variant());
	rebuilt->set_script(Variant());

	Dictionary missing = encoded.duplicate();
	missing["elem_type"] = "res://missing.stub";
	ErrorCapture errors;
	EXPECT_EQ(JSON::to_native(missing, true), Variant());
	EXPECT_EQ(errors.last().message, "Invalid script path \"res://missing.stub\".");
}

TEST_F(JSONNativeTest, AnObjectAbandonedHalfBuiltIsFreed) {
	Dictionary encoded;
	encoded["type"] = "JsonNativePlain";
	encoded["props"] = Array{ Variant("script"), Variant("s:res://missing.stub") };
	const int before = JsonNativePlain::live;
	ErrorCapture errors;
	EXPECT_EQ(JSON::to_native(encoded, true), Variant());
	EXPECT_EQ(errors.last().message, "Invalid script path \"res://missing.stub\".");
	EXPECT_EQ(JsonNativePlain::live, before);

	// Built whole, it is the caller's.
	encoded["props"] = Array();
	Object *built = JSON::to_native(encoded, true);
	ASSERT_NE(built, nullptr);
	EXPECT_EQ(JsonNativePlain::live, before + 1);
	memdelete(built);
}

struct JsonNativeDepthRun {
	Variant decoded;
	Variant encoded;
	int decode_reports = 0;
	int encode_reports = 0;
};

void *json_native_nested(void *p_data) {
	JsonNativeDepthRun *run = static_cast<JsonNativeDepthRun *>(p_data);
	// Two sibling arrays past the deepest level allowed, each refused on its own.
	Array outer;
	Array current = outer;
	for (int i = 0; i < 1024; i++) {
		Array inner;
		current.push_back(inner);
		current = inner;
	}
	current.push_back(Array{ Variant(1) });
	current.push_back(Array{ Variant(2) });
	{
		ErrorCapture errors;
		run->encoded = JSON::from_native(outer);
		run->encode_reports = int(errors.count());
	}
	ErrorCapture errors;
	run->decoded = JSON::to_native(JSON::from_native(Variant(outer)));
	run->decode_reports = int(errors.count());
	return nullptr;
}

Array json_innermost(Array p_array, int p_levels) {
	for (int i = 0; i < p_levels; i++) {
		p_array = p_array[0];
	}
	return p_array;
}

TEST_F(JSONNativeTest, DeepNestingComesBackEmpty) {
	JsonNativeDepthRun run;
	ASSERT_TRUE(run_with_test_stack(&json_native_nested, &run));
	EXPECT_EQ(run.encode_reports, 2);
	const Array last = json_innermost(run.encoded, 1024);
	ASSERT_EQ(last.size(), 2);
	EXPECT_TRUE(Array(last[0]).is_empty());
	EXPECT_TRUE(Array(last[1]).is_empty());
	// Decoding the refused (empty) arrays again reaches the same level.
	EXPECT_EQ(run.decode_reports, 4);
}

} // namespace
