#include "core/math/color.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3.h"
#include "core/math/vector4i.h"
#include "core/object/object.h"
#include "core/object/property_info.h"
#include "core/string/narrow_string.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/string/vformat.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

// String::sprintf over values, String::format, and the address check of String.

namespace {

String sprintf_values(const char *p_format, std::initializer_list<Variant> p_values, bool &r_error) {
	const std::vector<Variant> values(p_values);
	return String(p_format).sprintf(Span<Variant>(values.data(), values.size()), &r_error);
}

// An object with two properties of its own.
class FormatSource : public Object {
	OVCLASS(FormatSource, Object);

protected:
	bool _get(const StringName &p_name, Variant &r_ret) const {
		if (p_name == StringName("name")) {
			r_ret = String("Ada");
			return true;
		}
		if (p_name == StringName("title")) {
			r_ret = String("Countess");
			return true;
		}
		return false;
	}
	void _get_property_list(List<PropertyInfo> *p_list) const {
		p_list->push_back(PropertyInfo(Variant::STRING, "name"));
		p_list->push_back(PropertyInfo(Variant::STRING, "title"));
	}
};

struct ValueCase {
	const char *format;
	std::vector<Variant> values;
	const char *expected;
};

String run(const ValueCase &p_case, bool &r_error) {
	return String(p_case.format).sprintf(Span<Variant>(p_case.values.data(), p_case.values.size()), &r_error);
}

} // namespace

TEST(StringSprintfValues, ConversionsReadTheValueType) {
	const ValueCase cases[] = {
		{ "%v", { Vector2i(1, 2) }, "(1.000000, 2.000000)" },
		{ "%.1v", { Vector2(-0.5f, 2.0f) }, "(-0.5, 2.0)" },
		{ "%.0v", { Vector4i(1, -2, 3, -4) }, "(1, -2, 3, -4)" },
		{ "%.0v", { Vector3(1, 2, 3) }, "(1, 2, 3)" },
		{ "%c|%c", { String("A"), int64_t(66) }, "A|B" },
		{ "%3c", { String(U"\u00e9") }, nullptr },
		{ "%d %x %.2f", { int64_t(-7), int64_t(255), 0.25 }, "-7 ff 0.25" },
		{ "%d", { 3.9 }, "3" },
		{ "%s|%s|%s|%s", { Variant(), true, int64_t(5), 2.0 }, "<null>|true|5|2.0" },
		{ "%s", { String("text") }, "text" },
		{ "%s %s", { Vector2(1.5f, 2), Array{ int64_t(1), String("x") } }, "(1.5, 2.0) [1, \"x\"]" },
		{ "%5s|", { StringName("ab") }, "   ab|" },
		// A vector is accepted by '*' and reads as width 0.
		{ "%*d", { Vector2(3, 4), int64_t(7) }, "7" },
		{ "%*d", { int64_t(4), int64_t(7) }, "   7" },
		{ "%.*f", { int64_t(1), 0.5 }, "0.5" },
		{ "%2$s %1$s", { String("a"), String("b") }, "b a" },
	};
	for (const ValueCase &c : cases) {
		bool error = true;
		const String result = run(c, error);
		EXPECT_FALSE(error) << c.format << ": " << result.to_utf8_bytes().get_data();
		if (c.expected) {
			EXPECT_EQ(result, String(c.expected)) << c.format;
		}
	}
	bool error = true;
	EXPECT_EQ(sprintf_values("%3c", { String(U"\u00e9") }, error), String(U"  \u00e9"));
}

TEST(StringSprintfValues, TypeRefusals) {
	const ValueCase cases[] = {
		{ "%c", { String("ab") }, "%c requires number or single-character string" },
		{ "%c", { String() }, "%c requires number or single-character string" },
		// A name is not a string here.
		{ "%c", { StringName("A") }, "%c requires number or single-character string" },
		{ "%c", { Vector2(1, 2) }, "%c requires number or single-character string" },
		{ "%c", { int64_t(55296) }, "unsigned integer is invalid Unicode character" },
		{ "%c", { int64_t(-1) }, "unsigned integer is lower than minimum" },
		{ "%d", { true }, "a number is required" },
		{ "%f", { String("1.5") }, "a number is required" },
		{ "%v", { int64_t(1) }, "%v requires a vector type (Vector2/3/4/2i/3i/4i)" },
		{ "%v", { Color(1, 2, 3, 4) }, "%v requires a vector type (Vector2/3/4/2i/3i/4i)" },
		{ "%*d", { String("4"), int64_t(1) }, "* wants number or vector" },
		{ "%s %s", { String("a") }, "not enough arguments for format string" },
		{ "%s", { String("a"), String("b") }, "not all arguments converted during string formatting" },
	};
	ErrorCapture errors;
	for (const ValueCase &c : cases) {
		bool error = false;
		EXPECT_EQ(run(c, error), String(c.expected)) << c.format;
		EXPECT_TRUE(error) << c.format;
	}
	EXPECT_TRUE(errors.empty());
}

// More values than the formatter keeps on its stack.
TEST(StringSprintfValues, ManyValues) {
	std::vector<Variant> values;
	String format;
	String expected;
	for (int i = 0; i < 40; i++) {
		values.push_back(int64_t(i));
		format += "%d,";
		expected += int_to_string(i) + ",";
	}
	bool error = true;
	EXPECT_EQ(format.sprintf(Span<Variant>(values.data(), values.size()), &error), expected);
	EXPECT_FALSE(error);
}

TEST(StringSprintfValues, VformatTakesValues) {
	const Variant value = Vector2i(4, 5);
	const Variant name = StringName("node");
	EXPECT_EQ(vformat("%v and %s", value, name), String("(4.000000, 5.000000) and node"));
	EXPECT_EQ(vformat("%s", StringName("plain")), String("plain"));
}

TEST(StringFormat, ArrayFillsPlaceholders) {
	const Array pair_list = { Array{ String("who"), String("you") }, Array{ String("what"), String("tea") } };
	const struct {
		const char *text;
		Variant values;
		const char *placeholder;
		const char *expected;
	} cases[] = {
		{ "{} and {}", Array{ String("1"), String("2") }, "{}", "1 and 2" },
		{ "{} and {}", Array{ String("1") }, "{}", "1 and {}" },
		{ "{1} {0} {1}", Array{ String("x"), String("y") }, "{_}", "y x y" },
		{ "$0-$1", Array{ String("a"), String("b") }, "$_", "a-b" },
		{ "{who} wants {what}", pair_list, "{_}", "you wants tea" },
		{ "{a} {b} {a}", Dictionary{ { String("a"), String("1") }, { String("b"), String("2") } }, "{_}", "1 2 1" },
		{ "{a}", Dictionary{ { StringName("a"), String("name key") } }, "{_}", "name key" },
		{ "unchanged", Array(), "{_}", "unchanged" },
	};
	ErrorCapture errors;
	for (const auto &c : cases) {
		EXPECT_EQ(String(c.text).format(c.values, c.placeholder), String(c.expected)) << c.text;
	}
	EXPECT_TRUE(errors.empty());
	EXPECT_EQ(String("{0}").format(Array{ String("d") }), String("d"));
	// Values are written as their text form.
	EXPECT_EQ(String("{0}+{1}={2}").format(Array{ int64_t(1), 2.5, Vector2i(3, 4) }), String("1+2.5=(3, 4)"));
	EXPECT_EQ(String("{k}").format(Dictionary{ { int64_t(1), true } }, "{_}"), String("{k}"));
	EXPECT_EQ(String("{1}").format(Dictionary{ { int64_t(1), true } }), String("true"));
}

TEST(StringFormat, ObjectFillsItsProperties) {
	FormatSource *source = memnew(FormatSource);
	const Variant held = source;
	ErrorCapture errors;
	EXPECT_EQ(String("{name}, {title}; {other}").format(held), String("Ada, Countess; {other}"));
	EXPECT_EQ(String("$name").format(held, "$_"), String("Ada"));
	EXPECT_TRUE(errors.empty());
	memdelete(source);
}

TEST(StringFormat, InnerArrayOfWrongSizeIsReportedAndSkipped) {
	ErrorCapture errors;
	const Array values = { String("x"), Array{ String("a"), String("b"), String("c") }, Array{ String("k"), String("v") } };
	EXPECT_EQ(String("{0} {a} {k}").format(values), String("x {a} v"));
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().function, "format");
	EXPECT_EQ(errors.last().error,
			"Invalid format: the inner Array at index 1 needs to contain only 2 elements, as a key-value pair.");
}

TEST(StringFormat, OtherTypesAndDeadObjectsAreRefused) {
	ErrorCapture errors;
	EXPECT_EQ(String("{0}").format(int64_t(5)), String("{0}"));
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().function, "format");
	EXPECT_EQ(errors.last().error, "Invalid type: use Array, Dictionary or Object.");

	errors.clear();
	Object *object = memnew(Object);
	const Variant held = object;
	memdelete(object);
	EXPECT_EQ(String("{0}").format(held), String("{0}"));
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().function, "format");
	EXPECT_EQ(errors.last().error, "Parameter \"obj\" is null.");

	errors.clear();
	EXPECT_EQ(String("{0}").format(Variant(static_cast<Object *>(nullptr))), String("{0}"));
	EXPECT_EQ(errors.last().error, "Parameter \"obj\" is null.");
}

TEST(StringIpAddress, DottedQuadsAndIpv6Texts) {
	const struct {
		const char32_t *text;
		bool valid;
	} cases[] = {
		{ U"127.0.0.1", true },
		{ U"255.255.255.255", true },
		{ U"000.010.001.255", true },
		{ U"256.0.0.1", false },
		{ U"1.2.3", false },
		{ U"1.2.3.4.5", false },
		{ U"1..2.3", false },
		{ U".1.2.3", false },
		{ U"1.2.3.", false },
		{ U"1.2.3.a", false },
		{ U"0000000001.2.3.4", false }, // Longer than 15.
		{ U"", false },
		{ U"::", true },
		{ U"::1", true },
		{ U"fe80::1:2", true },
		{ U"2001:DB8:0:0:8:800:200C:417a", true },
		{ U"1:2:3:4:5:6:7", false },
		{ U"1:2:3:4:5:6:7:8:9", false },
		{ U"1:2:3:4:5:6:7::", true },
		{ U"1:2:3:4::5:6:7:8", true }, // Eight groups read: the "::" stands for none.
		{ U"1::2::3", false },
		{ U":::", false },
		{ U":1:2:3:4:5:6:7", false },
		{ U"1:2:3:4:5:6:7:", false },
		{ U"12345::", false },
		{ U"g::", false },
		{ U"::ffff:1.2.3.4", true },
		{ U"0:0:0:0:0:FFFF:1.2.3.4", true },
		{ U"::1.2.3.4", false },
		{ U"1::ffff:1.2.3.4", false },
		{ U"::ffff:1.2.3.256", false },
		{ U"::ffff:1.2.3.4:1", false },
		{ U"0000:0000:0000:0000:0000:0000:0000:0000:", false }, // 40 units: read as a quad.
		{ U"a:b", false },
	};
	for (const auto &c : cases) {
		EXPECT_EQ(String(c.text).is_valid_ip_address(), c.valid) << String(c.text).to_utf8_bytes().get_data();
	}
}
