// The debugger's records written as arrays and read back, with malformed arrays refused before any
// read past their end.

#include "core/debugger/debugger_marshalls.h"

#include "core/input/input_event.h"
#include "core/input/shortcut.h"
#include "core/io/marshalls.h"
#include "core/object/object.h"
#include "core/os/memory.h"
#include "core/string/narrow_string.h"

#include "tests/core/input/input_test_support.h"
#include "tests/core/object/object_test_access.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string marshalls_text(const String &p_text) {
	return p_text.to_utf8_bytes().get_data();
}

ScriptLanguage::StackInfo marshalls_frame(const char *p_file, const char *p_function, int p_line) {
	ScriptLanguage::StackInfo frame;
	frame.file = p_file;
	frame.function = p_function;
	frame.line = p_line;
	return frame;
}

Array marshalls_array(std::initializer_list<Variant> p_values) {
	Array arr;
	for (const Variant &value : p_values) {
		arr.push_back(value);
	}
	return arr;
}

TEST(DebuggerMarshallsTest, AStackDumpRoundTripsInFileLineFunctionOrder) {
	ScriptStackDump empty;
	EXPECT_EQ(empty.serialize(), marshalls_array({ 0 }));
	EXPECT_TRUE(empty.deserialize(marshalls_array({ 0 })));
	EXPECT_TRUE(empty.frames.is_empty());

	ScriptStackDump dump;
	dump.frames.push_back(marshalls_frame("res://a.ov", "inner", 3));
	dump.frames.push_back(marshalls_frame("res://main.ov", "main", 9));
	const Array arr = dump.serialize();
	EXPECT_EQ(arr, marshalls_array({ 6, "res://a.ov", 3, "inner", "res://main.ov", 9, "main" }));

	ScriptStackDump read;
	read.frames.push_back(marshalls_frame("kept", "kept", 1)); // Reading appends.
	ASSERT_TRUE(read.deserialize(arr));
	ASSERT_EQ(read.frames.size(), 3);
	EXPECT_EQ(marshalls_text(read.frames[1].function), "inner");
	EXPECT_EQ(read.frames[2].line, 9);
	EXPECT_EQ(marshalls_text(read.frames[2].file), "res://main.ov");
}

TEST(DebuggerMarshallsTest, MalformedStackDumpsAreRefused) {
	ensure_object_model_ready();
	struct Case {
		Array arr;
		const char *condition;
		const char *message;
		int64_t frames_read;
	};
	const Case cases[] = {
		{ Array(), "(uint32_t)p_arr.size() < (uint32_t)(1)",
				"Malformed ScriptStackDump message from script debugger, message too short. Expected size: 1, actual "
				"size: 0",
				0 },
		{ marshalls_array({ 6, "a", 1, "f" }), "(uint32_t)p_arr.size() < (uint32_t)(size)",
				"Malformed ScriptStackDump message from script debugger, message too short. Expected size: 6, actual "
				"size: 4",
				0 },
		// A negative count reads as a huge unsigned one.
		{ marshalls_array({ -3, "a", 1, "f" }), "(uint32_t)p_arr.size() < (uint32_t)(size)",
				"Malformed ScriptStackDump message from script debugger, message too short. Expected size: "
				"4294967293, actual size: 4",
				0 },
		// Enough elements for the count, but not for the triple it announces after the count itself.
		{ marshalls_array({ 3, "a", 1 }), nullptr,
				"Malformed ScriptStackDump message from script debugger, message too short. Expected size: 3, actual "
				"size: 3",
				0 },
		{ marshalls_array({ 4, "a", 1, "f", "extra" }), "(uint32_t)p_arr.size() > (uint32_t)idx",
				"Malformed ScriptStackDump message from script debugger, message too long. Expected size: 4, actual "
				"size: 5",
				1 },
	};
	for (const Case &c : cases) {
		ErrorCapture errors;
		ScriptStackDump dump;
		EXPECT_FALSE(dump.deserialize(c.arr)) << c.message;
		ASSERT_EQ(errors.count(), 1u) << c.message;
		EXPECT_EQ(errors.last().function, "deserialize");
		if (c.condition != nullptr) {
			EXPECT_EQ(errors.last().error, std::string("Condition \"") + c.condition + "\" is true. Returning: false");
		}
		EXPECT_EQ(errors.last().message, c.message);
		EXPECT_EQ(dump.frames.size(), c.frames_read) << c.message;
	}
}

TEST(DebuggerMarshallsTest, AVariableKeepsItsTypeWhenItsValueIsDropped) {
	ensure_object_model_ready();
	ScriptStackVariable variable;
	variable.name = "count";
	variable.scope = 0;
	variable.value = 42;
	variable.type_name = "";
	EXPECT_EQ(variable.serialize(), marshalls_array({ "count", 0, Variant::INT, 42, "" }));

	Object *object = memnew(Object);
	variable.value = object;
	variable.type_name = "Object";
	memdelete(object);
	EXPECT_EQ(variable.serialize(), marshalls_array({ "count", 0, Variant::OBJECT, Variant(), "Object" }));

	// A byte array whose encoding is exactly 1 MiB: kept at that limit, dropped one byte below it.
	Vector<uint8_t> bytes;
	bytes.resize(1048568);
	variable.value = bytes;
	int len = 0;
	ASSERT_EQ(encode_variant(variable.value, nullptr, len), OK);
	ASSERT_EQ(len, 1048576);
	EXPECT_EQ(variable.serialize(1048576)[3].get_type(), Variant::PACKED_BYTE_ARRAY);
	const Array dropped = variable.serialize(1048575);
	EXPECT_EQ(dropped[2], Variant(Variant::PACKED_BYTE_ARRAY));
	EXPECT_EQ(dropped[3].get_type(), Variant::NIL);
}

TEST(DebuggerMarshallsTest, VariablesAreReadWithTheirSizeChecked) {
	ScriptStackVariable variable;
	ASSERT_TRUE(variable.deserialize(marshalls_array({ "a + b", 3, Variant::FLOAT, 1.5, "" })));
	EXPECT_EQ(marshalls_text(variable.name), "a + b");
	EXPECT_EQ(variable.scope, 3);
	EXPECT_EQ(variable.value_type, int32_t(Variant::FLOAT));
	EXPECT_EQ(variable.value, Variant(1.5));

	ErrorCapture errors;
	ScriptStackVariable longer;
	EXPECT_FALSE(longer.deserialize(marshalls_array({ "x", 1, Variant::INT, 7, "T", "extra" })));
	EXPECT_EQ(errors.last().error, "Condition \"(uint32_t)p_arr.size() > (uint32_t)5\" is true. Returning: false");
	EXPECT_EQ(errors.last().message, "Malformed ScriptStackVariable message from script debugger, message too long. "
									 "Expected size: 5, actual size: 6");
	// The fields were read before the check.
	EXPECT_EQ(marshalls_text(longer.type_name), "T");
	EXPECT_EQ(longer.value, Variant(7));

	ScriptStackVariable shorter;
	EXPECT_FALSE(shorter.deserialize(marshalls_array({ "x", 1, 2, 3 })));
	EXPECT_EQ(errors.last().message, "Malformed ScriptStackVariable message from script debugger, message too short. "
									 "Expected size: 5, actual size: 4");
	EXPECT_EQ(shorter.scope, -1);
}

TEST(DebuggerMarshallsTest, AnErrorRoundTripsInFileFunctionLineOrder) {
	OutputError error;
	error.hour = 1;
	error.minute = 2;
	error.second = 3;
	error.millisecond = 4;
	error.source_file = "f.cpp";
	error.source_function = "f";
	error.source_line = 12;
	error.error = "Failed.";
	error.error_description = "Because.";
	error.warning = true;
	EXPECT_EQ(error.serialize(), marshalls_array({ 1, 2, 3, 4, "f.cpp", "f", 12, "Failed.", "Because.", true, 0 }));

	error.callstack.push_back(marshalls_frame("res://a.ov", "inner", 3));
	const Array arr = error.serialize();
	EXPECT_EQ(arr.size(), 14);
	EXPECT_EQ(arr[12], Variant("inner"));
	OutputError read;
	ASSERT_TRUE(read.deserialize(arr));
	EXPECT_TRUE(read.warning);
	EXPECT_EQ(read.source_line, 12);
	EXPECT_EQ(marshalls_text(read.error_description), "Because.");
	ASSERT_EQ(read.callstack.size(), 1);
	EXPECT_EQ(marshalls_text(read.callstack[0].function), "inner");
	EXPECT_EQ(read.callstack[0].line, 3);
}

TEST(DebuggerMarshallsTest, MalformedErrorsAreRefused) {
	const Array base = marshalls_array({ 1, 2, 3, 4, "f.cpp", "f", 12, "Failed.", "", false });
	struct Case {
		Array arr;
		const char *message;
	};
	Array short_stack = base.duplicate();
	short_stack.push_back(6);
	short_stack.push_back("a");
	Array partial_triple = base.duplicate();
	partial_triple.push_back(3);
	partial_triple.push_back("a");
	Array extra = base.duplicate();
	extra.push_back(0);
	extra.push_back("extra");
	const Case cases[] = {
		{ base, "Malformed OutputError message from script debugger, message too short. Expected size: 11, actual "
				"size: 10" },
		{ short_stack, "Malformed OutputError message from script debugger, message too short. Expected size: 6, "
					   "actual size: 12" },
		{ partial_triple, "Malformed OutputError message from script debugger, message too short. Expected size: 3, "
						  "actual size: 12" },
		{ extra, "Malformed OutputError message from script debugger, message too long. Expected size: 11, actual "
				 "size: 12" },
	};
	for (const Case &c : cases) {
		ErrorCapture errors;
		OutputError error;
		EXPECT_FALSE(error.deserialize(c.arr)) << c.message;
		ASSERT_EQ(errors.count(), 1u) << c.message;
		EXPECT_EQ(errors.last().message, c.message);
		EXPECT_TRUE(error.callstack.is_empty());
	}
}

} // namespace

namespace {

TEST(DebuggerMarshallsTest, AKeyShortcutRoundTripsAsFlagAndCodePairs) {
	ensure_input_classes_registered();
	ErrorCapture errors;
	const Key physical = Key(KEY_A | KEY_MASK_SHIFT);
	const Key logical = Key(KEY_F5 | KEY_MASK_ALT);
	Array events;
	events.push_back(InputEventKey::create_reference(physical, true));
	events.push_back(Ref<InputEventMouseButton>(memnew(InputEventMouseButton)));
	events.push_back(InputEventKey::create_reference(logical, false));
	Ref<Shortcut> shortcut;
	shortcut.instantiate();
	shortcut->set_events(events);

	// The mouse event is skipped with a report; the two keys keep their order.
	const Array keys = DebuggerMarshalls::serialize_key_shortcut(shortcut);
	const Ref<InputEventKey> physical_event = events[0];
	const Ref<InputEventKey> logical_event = events[2];
	EXPECT_EQ(keys, marshalls_array({ true, int64_t(physical_event->get_physical_keycode_with_modifiers()), false,
							int64_t(logical_event->get_keycode_with_modifiers()) }));
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"kev.is_null()\" is true. Continuing.");

	const Ref<Shortcut> back = DebuggerMarshalls::deserialize_key_shortcut(keys);
	ASSERT_TRUE(back.is_valid());
	const Array read = back->get_events();
	ASSERT_EQ(read.size(), 2);
	const Ref<InputEventKey> first = read[0];
	const Ref<InputEventKey> second = read[1];
	ASSERT_TRUE(first.is_valid() && second.is_valid());
	EXPECT_NE(first->get_physical_keycode(), KEY_NONE);
	EXPECT_EQ(second->get_physical_keycode(), KEY_NONE);
	EXPECT_EQ(errors.count(), 1u); // Reading it back reported nothing.
	EXPECT_EQ(DebuggerMarshalls::serialize_key_shortcut(back), keys);

	errors.clear();
	EXPECT_TRUE(DebuggerMarshalls::serialize_key_shortcut(Ref<Shortcut>()).is_empty());
	EXPECT_EQ(errors.last().error, "Condition \"p_shortcut.is_null()\" is true. Returning: Array()");
}

TEST(DebuggerMarshallsTest, MalformedKeyListsGiveNoShortcut) {
	ensure_input_classes_registered();
	ErrorCapture errors;
	EXPECT_TRUE(DebuggerMarshalls::deserialize_key_shortcut(marshalls_array({ true })).is_null());
	EXPECT_EQ(errors.last().error, "Condition \"p_keys.size() % 2 != 0\" is true. Returning: Ref<Shortcut>()");

	// The type tests are strict: an integer flag or a float code skips the pair.
	errors.clear();
	EXPECT_TRUE(DebuggerMarshalls::deserialize_key_shortcut(marshalls_array({ 1, 65 })).is_null());
	EXPECT_EQ(errors.last().error, "Condition \"p_keys[i].get_type() != Variant::BOOL\" is true. Continuing.");
	errors.clear();
	const Ref<Shortcut> one = DebuggerMarshalls::deserialize_key_shortcut(marshalls_array({ false, 65.0, false, 66 }));
	EXPECT_EQ(errors.last().error, "Condition \"p_keys[i + 1].get_type() != Variant::INT\" is true. Continuing.");
	ASSERT_TRUE(one.is_valid());
	EXPECT_EQ(one->get_events().size(), 1);
	EXPECT_TRUE(DebuggerMarshalls::deserialize_key_shortcut(Array()).is_null());
}

} // namespace
