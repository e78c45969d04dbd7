#include "core/io/marshalls.h"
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
#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/object/object.h"
#include "core/string/narrow_string.h"
#include "core/string/node_path.h"
#include "core/templates/rid.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"

#include "tests/core/io/resource_table_loader.h"
#include "tests/core/object/object_test_access.h"
#include "tests/core/object/script_test_stubs.h"
#include "tests/support/error_capture.h"
#include "tests/support/test_stack.h"

#include <gtest/gtest.h>


#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A script whose instances only name it, so that attaching it can be seen.
class MarshallsScriptInstance : public ScriptInstanceStub {
public:
	Ref<Script> script;
	Ref<Script> get_script() const override { return script; }
};

class MarshallsScript : public ScriptStub {
public:
	bool can_instantiate() const override { return true; }
	StringName get_instance_base_type() const override { return "MarshallsCounted"; }
	ScriptInstance *instance_create(Object *) override {
		MarshallsScriptInstance *instance = memnew(MarshallsScriptInstance);
		instance->script = Ref<Script>(this);
		return instance;
	}
};

// A counted class with two stored properties and one that is not stored.
class MarshallsCounted : public RefCounted {
	OVCLASS(MarshallsCounted, RefCounted);

public:
	int64_t value = 0;
	String label;
	int64_t transient = 0;

	void set_value(int64_t p_value) { value = p_value; }
	int64_t get_value() const { return value; }
	void set_label(const String &p_label) { label = p_label; }
	String get_label() const { return label; }
	void set_transient(int64_t p_transient) { transient = p_transient; }
	int64_t get_transient() const { return transient; }

protected:
	static void _bind_methods() {
		ClassDB::bind_method("set_value", &MarshallsCounted::set_value);
		ClassDB::bind_method("get_value", &MarshallsCounted::get_value);
		ClassDB::bind_method("set_label", &MarshallsCounted::set_label);
		ClassDB::bind_method("get_label", &MarshallsCounted::get_label);
		ClassDB::bind_method("set_transient", &MarshallsCounted::set_transient);
		ClassDB::bind_method("get_transient", &MarshallsCounted::get_transient);
		ClassDB::add_property("MarshallsCounted", PropertyInfo(Variant::INT, "value"), "set_value", "get_value");
		ClassDB::add_property("MarshallsCounted", PropertyInfo(Variant::STRING, "label"), "set_label", "get_label");
		ClassDB::add_property("MarshallsCounted",
				PropertyInfo(Variant::INT, "transient", PROPERTY_HINT_NONE, String(), PROPERTY_USAGE_EDITOR),
				"set_transient", "get_transient");
	}
};

// A plain object; counts the live instances so that a failed decode can be seen to free it.
class MarshallsPlain : public Object {
	OVCLASS(MarshallsPlain, Object);

public:
	static inline int live = 0;
	int64_t value = 0;

	void set_value(int64_t p_value) { value = p_value; }
	int64_t get_value() const { return value; }

	MarshallsPlain() { live++; }
	~MarshallsPlain() override { live--; }

protected:
	static void _bind_methods() {
		ClassDB::bind_method("set_value", &MarshallsPlain::set_value);
		ClassDB::bind_method("get_value", &MarshallsPlain::get_value);
		ClassDB::add_property("MarshallsPlain", PropertyInfo(Variant::INT, "value"), "set_value", "get_value");
	}
};

Bytes encode(const Variant &p_value, bool p_full_objects = false) {
	int length = -1;
	EXPECT_EQ(encode_variant(p_value, nullptr, length, p_full_objects), OK);
	Bytes bytes(size_t(length) + 8, 0xEE); // Guard bytes show any write past the length.
	int written = -1;
	EXPECT_EQ(encode_variant(p_value, bytes.data(), written, p_full_objects), OK);
	EXPECT_EQ(written, length); // The length query equals the bytes written.
	EXPECT_EQ(written % 4, 0);
	for (size_t i = size_t(length); i < bytes.size(); i++) {
		EXPECT_EQ(bytes[i], 0xEE);
	}
	bytes.resize(size_t(length));
	return bytes;
}

void marshalls_put_u32(Bytes &r_bytes, uint32_t p_value) {
	for (int i = 0; i < 4; i++) {
		r_bytes.push_back(uint8_t(p_value >> (8 * i)));
	}
}

void put_u64(Bytes &r_bytes, uint64_t p_value) {
	marshalls_put_u32(r_bytes, uint32_t(p_value));
	marshalls_put_u32(r_bytes, uint32_t(p_value >> 32));
}

void put_f32(Bytes &r_bytes, float p_value) {
	uint32_t bits;
	memcpy(&bits, &p_value, 4);
	marshalls_put_u32(r_bytes, bits);
}

void put_f64(Bytes &r_bytes, double p_value) {
	uint64_t bits;
	memcpy(&bits, &p_value, 8);
	put_u64(r_bytes, bits);
}

void put_text(Bytes &r_bytes, const std::string &p_text) {
	marshalls_put_u32(r_bytes, uint32_t(p_text.size()));
	r_bytes.insert(r_bytes.end(), p_text.begin(), p_text.end());
	while (r_bytes.size() % 4 != 0) {
		r_bytes.push_back(0);
	}
}

Bytes words(std::initializer_list<uint32_t> p_words) {
	Bytes bytes;
	for (uint32_t word : p_words) {
		marshalls_put_u32(bytes, word);
	}
	return bytes;
}

uint32_t header_of(const Bytes &p_bytes) {
	uint32_t header = 0;
	memcpy(&header, p_bytes.data(), 4);
	return header;
}

struct Decoded {
	Error error = OK;
	Variant value;
	int consumed = -1;
};

Decoded decode(const Bytes &p_bytes, bool p_allow_objects = false, size_t p_length = SIZE_MAX) {
	Decoded result;
	const int length = int(p_length == SIZE_MAX ? p_bytes.size() : p_length);
	result.error = decode_variant(result.value, p_bytes.data(), length, &result.consumed, p_allow_objects);
	return result;
}

class MarshallsTest : public testing::Test {
protected:
	static void SetUpTestSuite() {
		ensure_object_model_ready();
		static bool registered = false;
		if (!registered) {
			registered = true;
			ClassDB::register_class<EncodedObjectAsID>();
			ClassDB::register_class<MarshallsCounted>();
			ClassDB::register_class<MarshallsPlain>();
		}
	}
};

TEST_F(MarshallsTest, GoldenBytes) {
	Bytes big_int = words({ 0x00010002 });
	put_u64(big_int, 2147483648ull);
	Bytes negative_int = words({ 0x00010002 });
	put_u64(negative_int, uint64_t(int64_t(-2147483649ll)));
	Bytes half = words({ 3 });
	put_f32(half, 0.5f);
	Bytes tenth = words({ 0x00010003 });
	put_f64(tenth, 0.1);
	Bytes vector = words({ 5 });
	put_f32(vector, 1.5f);
	put_f32(vector, -2.0f);

	struct Case {
		const char *name;
		Variant value;
		Bytes bytes;
	};
	const Case cases[] = {
		{ "nil", Variant(), words({ 0 }) },
		{ "true", true, words({ 1, 1 }) },
		{ "int32 max", int64_t(2147483647), words({ 2, 0x7FFFFFFF }) },
		{ "int -1", int64_t(-1), words({ 2, 0xFFFFFFFF }) },
		{ "int32 max + 1", int64_t(2147483648ll), big_int },
		{ "int32 min - 1", int64_t(-2147483649ll), negative_int },
		{ "float 0.5", 0.5, half },
		{ "float 0.1", 0.1, tenth },
		{ "abc", "abc", { 4, 0, 0, 0, 3, 0, 0, 0, 'a', 'b', 'c', 0 } },
		{ "empty string", "", words({ 4, 0 }) },
		{ "string name", StringName("ab"), { 21, 0, 0, 0, 2, 0, 0, 0, 'a', 'b', 0, 0 } },
		{ "vector2", Vector2(1.5, -2), vector },
		{ "vector2i", Vector2i(-1, 7), words({ 6, 0xFFFFFFFF, 7 }) },
		{ "rid", RID::from_uint64(0x0102030405060708ull), words({ 23, 0x05060708, 0x01020304 }) },
		{ "callable", Callable(), words({ 25 }) },
		{ "packed string array of one empty string", PackedStringArray({ String() }),
				{ 34, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0 } },
		{ "packed byte array", PackedByteArray({ 1, 2, 3, 4, 5 }),
				{ 29, 0, 0, 0, 5, 0, 0, 0, 1, 2, 3, 4, 5, 0, 0, 0 } },
		{ "untyped empty array", Array(), words({ 28, 0 }) },
		{ "untyped empty dictionary", Dictionary(), words({ 27, 0 }) },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		EXPECT_EQ(encode(c.value), c.bytes);
	}

	// NaN always takes the 64-bit form.
	const Bytes nan = encode(std::nan(""));
	ASSERT_EQ(nan.size(), 12u);
	EXPECT_EQ(header_of(nan), 0x00010003u);
}

TEST_F(MarshallsTest, NodePathAndTypedContainerHeaders) {
	Bytes path = words({ 22, 0x80000002, 1, 1 });
	put_text(path, "a");
	put_text(path, "b");
	put_text(path, "c");
	EXPECT_EQ(encode(NodePath("/a/b:c")), path);

	Array ints;
	ints.set_typed(Variant::INT, StringName(), Variant());
	ints.push_back(5);
	EXPECT_EQ(encode(ints), words({ 0x00010000 | 28, Variant::INT, 1, 2, 5 }));

	Dictionary typed;
	typed.set_typed(Variant::STRING, StringName(), Variant(), Variant::OBJECT, StringName("MarshallsCounted"), Variant());
	Bytes by_id = words({ 27 | (1 << 16) | (2 << 18), Variant::STRING });
	put_text(by_id, "EncodedObjectAsID");
	marshalls_put_u32(by_id, 0);
	EXPECT_EQ(encode(typed), by_id);
	Bytes full = words({ 27 | (1 << 16) | (2 << 18), Variant::STRING });
	put_text(full, "MarshallsCounted");
	marshalls_put_u32(full, 0);
	EXPECT_EQ(encode(typed, true), full);
}

TEST_F(MarshallsTest, NullAndFreedObjectsAreNilInBothModes) {
	MarshallsPlain *plain = memnew(MarshallsPlain);
	const Variant freed(plain);
	memdelete(plain);
	for (bool full : { false, true }) {
		EXPECT_EQ(encode(Variant(static_cast<const Object *>(nullptr)), full), words({ 0 }));
		EXPECT_EQ(encode(freed, full), words({ 0 }));
	}
}

TEST_F(MarshallsTest, EveryTypeRoundTrips) {
	Projection projection;
	projection.columns[2] = Vector4(1, 2, 3, 4);
	Dictionary dictionary;
	dictionary["k"] = Array({ 1, "two" });
	dictionary[3] = Vector3(1, 2, 3);
	const Variant values[] = {
		Variant(),
		false,
		int64_t(-5),
		int64_t(1) << 40,
		-0.25,
		1.0 / 3.0,
		U"héllo",
		Vector2(1, 2),
		Vector2i(3, 4),
		Rect2(1, 2, 3, 4),
		Rect2i(-1, -2, 3, 4),
		Vector3(1, 2, 3),
		Vector3i(4, 5, 6),
		Transform2D(1, 2, 3, 4, 5, 6),
		Vector4(1, 2, 3, 4),
		Vector4i(1, 2, 3, 4),
		Plane(Vector3(0, 1, 0), 2),
		Quaternion(0.5, 0.5, 0.5, 0.5),
		AABB(Vector3(1, 2, 3), Vector3(4, 5, 6)),
		Basis(1, 2, 3, 4, 5, 6, 7, 8, 9),
		Transform3D(Basis(1, 2, 3, 4, 5, 6, 7, 8, 9), Vector3(10, 11, 12)),
		projection,
		Color(0.25, 0.5, 0.75, 1),
		StringName("name"),
		NodePath("a/b:c:d"),
		NodePath("/root"),
		RID::from_uint64(77),
		Signal(ObjectID(uint64_t(12)), StringName("changed")),
		dictionary,
		Array({ 1, Array({ "x" }), Dictionary() }),
		PackedByteArray({ 1, 2, 3 }),
		PackedInt32Array({ -1, 2 }),
		PackedInt64Array({ int64_t(1) << 50 }),
		PackedFloat32Array({ 0.5f, -1 }),
		PackedFloat64Array({ 0.1 }),
		PackedStringArray({ "a", "", "bcd", String(U"é") }),
		PackedVector2Array({ Vector2(1, 2) }),
		PackedVector3Array({ Vector3(1, 2, 3), Vector3(4, 5, 6) }),
		PackedColorArray({ Color(1, 0, 0, 1) }),
		PackedVector4Array({ Vector4(1, 2, 3, 4) }),
	};
	for (const Variant &value : values) {
		SCOPED_TRACE(Variant::get_type_name(value.get_type()).to_utf8_bytes().get_data());
		const Bytes bytes = encode(value);
		const Decoded result = decode(bytes);
		ASSERT_EQ(result.error, OK);
		EXPECT_EQ(result.consumed, int(bytes.size()));
		EXPECT_EQ(result.value.get_type(), value.get_type());
		EXPECT_TRUE(result.value == value);
	}

	// A callable travels as an empty one.
	const Decoded callable = decode(encode(Callable(ObjectID(uint64_t(5)), StringName("m"))));
	ASSERT_EQ(callable.error, OK);
	EXPECT_TRUE(Callable(callable.value).is_null());
}

TEST_F(MarshallsTest, ReaderIgnoresReservedBitsAndAcceptsWideReals) {
	// Bits 8-15 and 20-31 of headers and bit 31 of counts carry nothing.
	const Decoded with_reserved = decode(words({ 0xFFF0FF02, 7 }));
	ASSERT_EQ(with_reserved.error, OK);
	EXPECT_EQ(int64_t(with_reserved.value), 7);
	const Decoded array = decode(words({ 0xABC0DE00 | 28, 0x80000001, 2, 9 }));
	ASSERT_EQ(array.error, OK);
	EXPECT_TRUE(array.value == Variant(Array({ 9 })));
	const Decoded dictionary = decode(words({ 27, 0x80000001, 2, 1, 2, 2 }));
	ASSERT_EQ(dictionary.error, OK);
	EXPECT_EQ(Dictionary(dictionary.value).size(), 1);

	Bytes wide = words({ 0x00010005 });
	put_f64(wide, 1.5);
	put_f64(wide, -2.0);
	const Decoded vector = decode(wide);
	ASSERT_EQ(vector.error, OK);
	EXPECT_EQ(vector.consumed, 20);
	EXPECT_TRUE(vector.value == Variant(Vector2(1.5, -2)));
	EXPECT_TRUE(decode(encode(Vector2(1.5, -2))).value == vector.value);

	// Beyond the float range a wide real narrows to an infinity; a float that large keeps 64 bits.
	Bytes huge = words({ 0x00010005 });
	put_f64(huge, 1e300);
	put_f64(huge, -1e300);
	const Decoded infinite = decode(huge);
	ASSERT_EQ(infinite.error, OK);
	EXPECT_TRUE(infinite.value == Variant(Vector2(INFINITY, -INFINITY)));
	EXPECT_EQ(header_of(encode(1e300)), 0x00010003u);
	EXPECT_EQ(double(decode(encode(1e300)).value), 1e300);

	Bytes wide_array = words({ 0x00010000 | 36, 1 });
	for (double component : { 1.0, 2.0, 3.0 }) {
		put_f64(wide_array, component);
	}
	const Decoded vectors = decode(wide_array);
	ASSERT_EQ(vectors.error, OK);
	EXPECT_TRUE(vectors.value == Variant(PackedVector3Array({ Vector3(1, 2, 3) })));
}

TEST_F(MarshallsTest, PaddingIsCountedForByteArraysButRequiredForStrings) {
	const Bytes bytes = { 29, 0, 0, 0, 5, 0, 0, 0, 1, 2, 3, 4, 5 };
	const Decoded result = decode(bytes);
	ASSERT_EQ(result.error, OK);
	EXPECT_EQ(result.consumed, 16);
	EXPECT_EQ(PackedByteArray(result.value).size(), 5);

	ErrorCapture errors;
	const Bytes text = { 4, 0, 0, 0, 3, 0, 0, 0, 'a', 'b', 'c' };
	EXPECT_EQ(decode(text).error, ERR_FILE_EOF);
	EXPECT_TRUE(errors.has_error("Condition \"strlen < 0 || strlen + pad > len\" is true. Returning: ERR_FILE_EOF"));
}

TEST_F(MarshallsTest, MalformedInputIsRefusedWithoutTouchingTheOutput) {
	struct Case {
		const char *name;
		Bytes bytes;
		Error error;
		const char *report;
	};
	const Case cases[] = {
		{ "short header", { 2, 0 }, ERR_INVALID_DATA, "Condition \"len < 4\" is true. Returning: ERR_INVALID_DATA" },
		{ "type 39", words({ 39 }), ERR_INVALID_DATA,
				"Condition \"(header & 0xFF) >= Variant::VARIANT_MAX\" is true. Returning: ERR_INVALID_DATA" },
		{ "short int64", words({ 0x00010002, 1 }), ERR_INVALID_DATA,
				"Condition \"len < 8\" is true. Returning: ERR_INVALID_DATA" },
		{ "short vector3", words({ 9, 0, 0 }), ERR_INVALID_DATA,
				"Condition \"(size_t)len < sizeof(float) * 3\" is true. Returning: ERR_INVALID_DATA" },
		{ "short wide basis", words({ 0x00010011, 0, 0 }), ERR_INVALID_DATA,
				"Condition \"(size_t)len < sizeof(double) * 9\" is true. Returning: ERR_INVALID_DATA" },
		{ "short color", words({ 20, 0 }), ERR_INVALID_DATA,
				"Condition \"len < 4 * 4\" is true. Returning: ERR_INVALID_DATA" },
		{ "old node path", words({ 22, 1, 0 }), ERR_INVALID_DATA,
				"Method/function failed. Returning: ERR_INVALID_DATA" },
		{ "negative string length", words({ 4, 0xFFFFFFFF }), ERR_FILE_EOF, nullptr },
		{ "byte array longer than the bytes", words({ 29, 9, 0 }), ERR_INVALID_DATA,
				"Condition \"count < 0 || count > len\" is true. Returning: ERR_INVALID_DATA" },
		{ "int32 array of 2^31 - 1", words({ 30, 0x7FFFFFFF }), ERR_INVALID_DATA,
				"Condition \"((int32_t)(count)) < 0 || ((int32_t)(4)) <= 0 || ((int32_t)(count)) > 2147483647 / "
				"((int32_t)(4))\" is true. Returning: ERR_INVALID_DATA" },
		{ "int64 array past the end", words({ 31, 2, 0, 0 }), ERR_INVALID_DATA,
				"Condition \"count < 0 || count * 8 > len\" is true. Returning: ERR_INVALID_DATA" },
		{ "vector2 array past the end", words({ 35, 1, 0 }), ERR_INVALID_DATA,
				"Condition \"count < 0 || count * sizeof(float) * 2 > (size_t)len\" is true. Returning: "
				"ERR_INVALID_DATA" },
		{ "color array past the end", words({ 37, 1, 0 }), ERR_INVALID_DATA,
				"Condition \"count < 0 || count * 4 * 4 > len\" is true. Returning: ERR_INVALID_DATA" },
		{ "array claiming 2^31 elements", words({ 28, 0x7FFFFFFF }), ERR_INVALID_DATA,
				"Condition \"err != OK\" is true. Returning: err" },
		{ "string array claiming 2^31 entries", words({ 34, 0x7FFFFFFF, 1, 0 }), ERR_INVALID_DATA, nullptr },
		{ "array element type 39", words({ 28 | (1 << 16), 39, 0 }), ERR_INVALID_DATA,
				"Index bt = 39 is out of bounds (Variant::VARIANT_MAX = 39)." },
		{ "dictionary without its count", words({ 27 }), ERR_INVALID_DATA,
				"Condition \"len < 4\" is true. Returning: ERR_INVALID_DATA" },
		{ "signal without its id", { 26, 0, 0, 0, 1, 0, 0, 0, 's', 0, 0, 0 }, ERR_INVALID_DATA,
				"Condition \"len < 8\" is true. Returning: ERR_INVALID_DATA" },
		{ "bad utf-8", { 4, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0, 0, 0 }, ERR_INVALID_DATA, nullptr },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		ErrorCapture errors;
		Variant value = "kept";
		int consumed = -1;
		EXPECT_EQ(decode_variant(value, c.bytes.data(), int(c.bytes.size()), &consumed), c.error);
		EXPECT_TRUE(value == Variant("kept"));
		EXPECT_EQ(consumed, -1);
		EXPECT_GE(errors.count(), 1u);
		if (c.report != nullptr) {
			EXPECT_TRUE(errors.has_error(c.report)) << errors.last().error;
		}
	}
}

TEST_F(MarshallsTest, ObjectsAsIdsAndClassTypedArrays) {
	Ref<MarshallsCounted> counted;
	counted.instantiate();
	const Bytes id_form = encode(Variant(counted));
	Bytes expected = words({ 0x00010018 });
	put_u64(expected, uint64_t(counted->get_instance_id()));
	EXPECT_EQ(id_form, expected);

	for (bool allow : { false, true }) {
		const Decoded result = decode(id_form, allow);
		ASSERT_EQ(result.error, OK);
		const EncodedObjectAsID *encoded = Object::cast_to<EncodedObjectAsID>(result.value.get_live_object());
		ASSERT_NE(encoded, nullptr);
		EXPECT_EQ(encoded->get_object_id(), counted->get_instance_id());
	}
	const Decoded zero = decode(words({ 0x00010018, 0, 0 }));
	ASSERT_EQ(zero.error, OK);
	EXPECT_EQ(zero.value.get_type(), Variant::OBJECT);
	EXPECT_EQ(zero.value.get_live_object(), nullptr);

	Array typed;
	typed.set_typed(Variant::OBJECT, StringName("MarshallsCounted"), Variant());
	typed.push_back(counted);
	const Decoded array = decode(encode(typed));
	ASSERT_EQ(array.error, OK);
	const Array read = array.value;
	EXPECT_EQ(read.get_typed_builtin(), uint32_t(Variant::OBJECT));
	EXPECT_EQ(read.get_typed_class_name(), StringName("EncodedObjectAsID"));
	ASSERT_EQ(read.size(), 1);
	EXPECT_NE(Object::cast_to<EncodedObjectAsID>(read[0].get_live_object()), nullptr);

	// The property of the id holder is stored.
	Ref<EncodedObjectAsID> holder;
	holder.instantiate();
	holder->set(StringName("object_id"), int64_t(42));
	EXPECT_EQ(uint64_t(holder->get_object_id()), 42u);
}

TEST_F(MarshallsTest, FullObjectsNeedPermission) {
	Ref<MarshallsCounted> counted;
	counted.instantiate();
	counted->value = 5;
	counted->label = "five";
	counted->transient = 9;
	const Bytes bytes = encode(Variant(counted), true);

	ErrorCapture errors;
	Variant kept = 1;
	EXPECT_EQ(decode_variant(kept, bytes.data(), int(bytes.size()), nullptr, false), ERR_UNAUTHORIZED);
	EXPECT_TRUE(errors.has_error("Condition \"!p_allow_objects\" is true. Returning: ERR_UNAUTHORIZED"));
	EXPECT_EQ(int64_t(kept), 1);

	const Decoded result = decode(bytes, true);
	ASSERT_EQ(result.error, OK);
	EXPECT_EQ(result.consumed, int(bytes.size()));
	const MarshallsCounted *copy = Object::cast_to<MarshallsCounted>(result.value.get_live_object());
	ASSERT_NE(copy, nullptr);
	EXPECT_NE(copy, counted.ptr());
	EXPECT_EQ(copy->value, 5);
	EXPECT_TRUE(copy->label == String("five"));
	EXPECT_EQ(copy->transient, 0); // Not a stored property.

	// A plain object belongs to the caller.
	MarshallsPlain *plain = memnew(MarshallsPlain);
	plain->value = 3;
	const Decoded plain_copy = decode(encode(Variant(plain), true), true);
	memdelete(plain);
	ASSERT_EQ(plain_copy.error, OK);
	Object *made = plain_copy.value.get_live_object();
	ASSERT_NE(Object::cast_to<MarshallsPlain>(made), nullptr);
	EXPECT_EQ(Object::cast_to<MarshallsPlain>(made)->value, 3);
	memdelete(made);
}

TEST_F(MarshallsTest, FailedFullObjectsAreReleased) {
	const int live_before = MarshallsPlain::live;
	// Class, one property "value" = 7, then a second property whose value is cut short.
	Bytes bytes = words({ 24 });
	put_text(bytes, "MarshallsPlain");
	marshalls_put_u32(bytes, 2);
	put_text(bytes, "value");
	marshalls_put_u32(bytes, 2);
	marshalls_put_u32(bytes, 7);
	put_text(bytes, "value");
	marshalls_put_u32(bytes, 0x00010002);
	// The same object decoded whole inside an array whose next element is cut short.
	Bytes in_array = words({ 28, 2, 24 });
	put_text(in_array, "MarshallsPlain");
	marshalls_put_u32(in_array, 0);
	marshalls_put_u32(in_array, 0x00010002);
	for (const Bytes &input : { bytes, in_array }) {
		ErrorCapture errors;
		EXPECT_EQ(decode(input, true).error, ERR_INVALID_DATA);
		EXPECT_EQ(MarshallsPlain::live, live_before);
	}

	struct Case {
		const char *name;
		std::string class_name;
		Error error;
		const char *report;
	};
	const Case cases[] = {
		{ "unknown class", "NoSuchClass", ERR_INVALID_DATA,
				"Condition \"!ClassDB::can_instantiate(str)\" is true. Returning: ERR_INVALID_DATA" },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		Bytes object = words({ 24 });
		put_text(object, c.class_name);
		marshalls_put_u32(object, 0);
		ErrorCapture errors;
		EXPECT_EQ(decode(object, true).error, c.error);
		EXPECT_TRUE(errors.has_error(c.report));
	}

	// A script path must name a script the loader finds; that script is attached.
	ScopedResourceTable resources;
	Ref<Resource> not_a_script;
	not_a_script.instantiate();
	resources.put("res://b.ovs", not_a_script);
	ErrorCapture errors;
	for (const char *path : { "res://a.ovs", "res://b.ovs", "user://a.ovs" }) {
		Bytes scripted = words({ 24 });
		put_text(scripted, "MarshallsCounted");
		marshalls_put_u32(scripted, 1);
		put_text(scripted, "script");
		marshalls_put_u32(scripted, 4);
		put_text(scripted, path);
		EXPECT_EQ(decode(scripted, true).error, ERR_INVALID_DATA) << path;
		EXPECT_EQ(errors.last().message, "Invalid script path \"" + std::string(path) + "\".");
	}
	Ref<MarshallsScript> script;
	script.instantiate();
	resources.put("res://a.ovs", script);
	Bytes scripted = words({ 24 });
	put_text(scripted, "MarshallsCounted");
	marshalls_put_u32(scripted, 1);
	put_text(scripted, "script");
	marshalls_put_u32(scripted, 4);
	put_text(scripted, "res://a.ovs");
	const Decoded with_script = decode(scripted, true);
	ASSERT_EQ(with_script.error, OK);
	Object *decoded_object = with_script.value.get_live_object();
	ASSERT_NE(decoded_object, nullptr);
	EXPECT_EQ(decoded_object->get_script(), Variant(script));
	decoded_object->set_script(Variant());

	Bytes not_text = words({ 24 });
	put_text(not_text, "MarshallsCounted");
	marshalls_put_u32(not_text, 1);
	put_text(not_text, "script");
	marshalls_put_u32(not_text, 2);
	marshalls_put_u32(not_text, 1);
	EXPECT_EQ(decode(not_text, true).error, ERR_INVALID_DATA);
	EXPECT_EQ(errors.last().message, "Invalid value for \"script\" property, expected script path as String.");

	// A null full object is an empty class name.
	const Decoded null_object = decode(words({ 24, 0 }), true);
	ASSERT_EQ(null_object.error, OK);
	EXPECT_EQ(null_object.value.get_type(), Variant::OBJECT);
	EXPECT_EQ(null_object.value.get_live_object(), nullptr);
}

// Nesting tests run where the engine's threads run: on a 1 MiB stack.
struct DepthRun {
	int depth = 0;
	Error encode_error = OK;
	Error decode_error = OK;
	std::string encode_report;
	std::string decode_report;
	Variant value; // Built and taken apart on the calling thread.
	Variant decoded;
};

void *run_depth(void *p_run) {
	DepthRun *run = static_cast<DepthRun *>(p_run);
	ErrorCapture errors;
	int length = 0;
	run->encode_error = encode_variant(run->value, nullptr, length);
	if (errors.count() > 0) {
		run->encode_report = errors.reports().front().message; // The parents pass the error on.
	}
	// Decode the same shape, hand-built, whatever the encoder said.
	Bytes bytes;
	for (int i = 0; i < run->depth; i++) {
		marshalls_put_u32(bytes, 28);
		marshalls_put_u32(bytes, 1);
	}
	marshalls_put_u32(bytes, 28);
	marshalls_put_u32(bytes, 0);
	errors.clear();
	run->decode_error = decode_variant(run->decoded, bytes.data(), int(bytes.size()));
	if (errors.count() > 0) {
		run->decode_report = errors.reports().front().message;
	}
	return nullptr;
}

TEST_F(MarshallsTest, NestingLimitOnSmallStack) {
	for (int depth : { 1024, 1025 }) {
		SCOPED_TRACE(depth);
		DepthRun run;
		run.depth = depth;
		Array innermost;
		run.value = innermost;
		for (int i = 0; i < depth; i++) {
			Array outer;
			outer.push_back(run.value);
			run.value = outer;
		}
		ASSERT_TRUE(run_with_test_stack(&run_depth, &run));
		if (depth == 1024) {
			EXPECT_EQ(run.encode_error, OK);
			EXPECT_EQ(run.decode_error, OK);
			EXPECT_EQ(run.decoded.get_type(), Variant::ARRAY);
		} else {
			EXPECT_EQ(run.encode_error, ERR_OUT_OF_MEMORY);
			EXPECT_EQ(run.encode_report, "Potential infinite recursion detected. Bailing.");
			EXPECT_EQ(run.decode_error, ERR_OUT_OF_MEMORY);
			EXPECT_EQ(run.decode_report, "Variant is too deep. Bailing.");
			EXPECT_EQ(run.decoded.get_type(), Variant::NIL);
		}
	}
}

} // namespace
