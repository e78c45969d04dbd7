// The String methods through the registry: each behaves as its String operation, on String and
// StringName bases alike, through all three call forms.

#include "core/string/narrow_string.h"
#include "core/templates/list.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "tests/core/variant/builtin_method_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct MethodCase {
	const char *base;
	const char *name;
	std::vector<Variant> args;
	Variant expected;
};

std::string call_string_text_of(const Variant &p_value) {
	return String(p_value).to_utf8_bytes().get_data();
}

// Each case on a String base and on a StringName base.
void call_string_expect_cases(const std::vector<MethodCase> &p_cases) {
	for (const MethodCase &c : p_cases) {
		for (const Variant &base : { Variant(String(c.base)), Variant(StringName(c.base)) }) {
			std::vector<const Variant *> pointers;
			for (const Variant &arg : c.args) {
				pointers.push_back(&arg);
			}
			Variant result;
			Callable::CallError error;
			Variant(base).callp(StringName(c.name), pointers.data(), int(pointers.size()), result, error);
			EXPECT_EQ(error.error, Callable::CallError::CALL_OK) << c.name;
			EXPECT_TRUE(same_variant(result, c.expected))
					<< "'" << c.base << "'." << c.name << " on " << Variant::get_type_name(base.get_type()).to_utf8_bytes().get_data()
					<< ": got '" << call_string_text_of(result) << "' (type " << result.get_type() << "), expected '"
					<< call_string_text_of(c.expected) << "'";
		}
	}
}

Variant i(int64_t p_value) {
	return Variant(p_value);
}

Variant s(const char *p_text) {
	return Variant(String(p_text));
}

} // namespace

TEST(StringMethods, Comparisons) {
	call_string_expect_cases({
			{ "", "casecmp_to", { s("") }, i(0) },
			{ "", "casecmp_to", { s("a") }, i(-1) },
			{ "ab", "casecmp_to", { s("a") }, i(1) },
			{ "a", "casecmp_to", { s("_") }, i(1) },
			{ "a", "nocasecmp_to", { s("_") }, i(-1) },
			{ "file2", "naturalcasecmp_to", { s("file10") }, i(-1) },
			{ "a01", "naturalcasecmp_to", { s("a1") }, i(0) },
			{ ".b", "naturalcasecmp_to", { s("a") }, i(-1) },
			{ "_a", "filecasecmp_to", { s("a") }, i(-1) },
			{ "_a", "filecasecmp_to", { s(".a") }, i(1) },
			{ "FILE2", "filenocasecmp_to", { s("file10") }, i(-1) },
	});
}

TEST(StringMethods, LengthSlicesAndSearch) {
	call_string_expect_cases({
			{ "hello", "length", {}, i(5) },
			{ "", "length", {}, i(0) },
			{ "hello", "substr", { 1, 3 }, s("ell") },
			{ "hello", "substr", { 5 }, s("") },
			{ "hello", "substr", { -1 }, s("") },
			{ "hello", "substr", { 1, -2 }, s("") },
			{ "a,b,c", "get_slice", { s(","), 1 }, s("b") },
			{ "a,b,c", "get_slice", { s(","), 3 }, s("") },
			{ "abc", "get_slice", { s(","), 7 }, s("abc") },
			{ "abc", "get_slicec", { int64_t(','), 1 }, s("") },
			{ "a,b,c", "get_slice_count", { s(",") }, i(3) },
			{ "", "get_slice_count", { s(",") }, i(0) },
			{ "banana", "find", { s("an") }, i(1) },
			{ "banana", "find", { s("an"), 2 }, i(3) },
			{ "banana", "find", { s("an"), -3 }, i(3) },
			{ "banana", "find", { s("") }, i(-1) },
			{ "banana", "find", { s("an"), 6 }, i(-1) },
			{ "BaNaNa", "findn", { s("an") }, i(1) },
			{ "banana", "rfind", { s("a") }, i(5) },
			{ "banana", "rfind", { s("a"), 4 }, i(3) },
			{ "banana", "rfind", { s("a"), 10 }, i(-1) },
			{ "banana", "count", { s("an") }, i(2) },
			{ "banana", "count", { s("ana") }, i(1) },
			{ "banana", "count", { s("a"), 0, 3 }, i(1) },
			{ "banana", "count", { s("a"), -1 }, i(0) },
			{ "BANANA", "countn", { s("an") }, i(2) },
			// The low 32 bits of the script integer: 2^32 + 2 starts at 2.
			{ "banana", "find", { s("an"), int64_t(4294967298) }, i(3) },
	});
}

TEST(StringMethods, MatchingAndSimilarity) {
	call_string_expect_cases({
			{ "file.txt", "match", { s("*.txt") }, true },
			{ "a.b", "match", { s("a?b") }, false },
			{ "", "match", { s("*") }, false },
			{ "abc", "match", { s("") }, false },
			{ "ABC", "matchn", { s("a*") }, true },
			{ "ab", "begins_with", { s("") }, true },
			{ "ab", "begins_with", { s("abc") }, false },
			{ "ab", "ends_with", { s("b") }, true },
			{ "ace", "is_subsequence_of", { s("abcde") }, true },
			{ "aec", "is_subsequence_of", { s("abcde") }, false },
			{ "ACE", "is_subsequence_ofn", { s("abcde") }, true },
			{ "night", "similarity", { s("nacht") }, 0.25 },
			{ "", "similarity", { s("") }, 1.0 },
	});
	const PackedStringArray bigrams = method(String("abc"), "bigrams");
	ASSERT_EQ(bigrams.size(), 2);
	EXPECT_EQ(bigrams[1], String("bc"));
	EXPECT_TRUE(PackedStringArray(method(StringName("a"), "bigrams")).is_empty());
}

TEST(StringMethods, Format) {
	Dictionary named;
	named[Variant(String("a"))] = 1;
	named[Variant(String("b"))] = 2;
	call_string_expect_cases({
			{ "Hi {0} {1}", "format", { Variant({ s("A"), s("B") }) }, s("Hi A B") },
			{ "{a} and {b}", "format", { named }, s("1 and 2") },
			{ "{x}", "format", { Variant({ Variant({ s("x"), 5 }) }) }, s("5") },
			{ "%s and %s", "format", { Variant({ s("A"), s("B") }), s("%s") }, s("A and B") },
			{ "{0}", "format", { Variant({ s("A") }), s("") }, s("{0}") },
	});

	ErrorCapture errors;
	EXPECT_TRUE(same_variant(method(String("{0}"), "format", { 5 }), s("{0}")));
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Invalid type: use Array, Dictionary or Object.");
	EXPECT_EQ(errors.last().function, "format");

	EXPECT_TRUE(same_variant(method(String("{0} {1}"), "format", { Variant({ Variant({ 1, 2, 3 }), s("B") }) }),
			s("{0} B")));
	ASSERT_EQ(errors.count(), 2u);
	EXPECT_EQ(errors.last().error,
			"Invalid format: the inner Array at index 0 needs to contain only 2 elements, as a key-value pair.");

	EXPECT_TRUE(same_variant(method(String("{0}"), "format", { Variant(static_cast<const Object *>(nullptr)) }),
			s("{0}")));
	ASSERT_EQ(errors.count(), 3u);
	EXPECT_EQ(errors.last().error, "Parameter \"obj\" is null.");
}

TEST(StringMethods, Replacement) {
	call_string_expect_cases({
			{ "aaa", "replace", { s("aa"), s("b") }, s("ba") },
			{ "abc", "replace", { s(""), s("x") }, s("abc") },
			{ "xabcx", "replacen", { s("ABC"), s("Y") }, s("xYx") },
			{ "abca", "replace_char", { int64_t('a'), int64_t('z') }, s("zbcz") },
			{ "abc", "replace_char", { 0, int64_t('z') }, s("abc") },
			{ "abca", "replace_chars", { s("a"), int64_t('z') }, s("zbcz") },
			{ "abca", "remove_char", { int64_t('a') }, s("bc") },
			{ "abca", "remove_chars", { s("ac") }, s("b") },
			{ "ab", "repeat", { 3 }, s("ababab") },
			{ "ab", "repeat", { 0 }, s("") },
			{ "ab", "repeat", { 1 }, s("ab") },
			{ "abc", "reverse", {}, s("cba") },
			{ "", "reverse", {}, s("") },
			{ "abc", "insert", { 9, s("X") }, s("abcX") },
			{ "abc", "insert", { 0, s("X") }, s("Xabc") },
			{ "abc", "insert", { -1, s("X") }, s("abc") },
			{ "abcdef", "erase", { 2, 99 }, s("ab") },
			{ "abc", "erase", { 3 }, s("abc") },
	});

	ErrorCapture errors;
	EXPECT_TRUE(same_variant(method(String("abc"), "replace_char", { int64_t('a'), 0 }), s("abc")));
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().message, "`with` must not be the NUL character.");
	EXPECT_TRUE(same_variant(method(String("abc"), "replace_chars", { s("a"), 0 }), s("abc")));
	EXPECT_EQ(errors.last().message, "`with` must not be the NUL character.");
	EXPECT_TRUE(same_variant(method(String("ab"), "repeat", { -1 }), s("")));
	EXPECT_EQ(errors.last().message, "Parameter count should be a positive number.");
	EXPECT_TRUE(same_variant(method(String("abc"), "erase", { -1 }), s("")));
	EXPECT_EQ(errors.last().message,
			"Invalid starting position for `String.erase()`: -1. Starting position must be positive or zero.");
	EXPECT_TRUE(same_variant(method(String("abc"), "erase", { 0, -2 }), s("")));
	EXPECT_EQ(errors.last().message,
			"Invalid character count for `String.erase()`: -2. Character count must be positive or zero.");
	EXPECT_EQ(errors.count(), 5u);
}

TEST(StringMethods, ResultsBeyondTheLengthLimitAreRefused) {
	// 2^16 code points repeated 2^15 + 1 times would pass 2147483647.
	const String block = String("ab").repeat(32768);
	ErrorCapture errors;
	const String repeated = method(block, "repeat", { 32769 });
	EXPECT_TRUE(repeated.length() <= 2147483647);
	EXPECT_EQ(errors.count(), 1u);

	// 32769 matches each replaced by 2^16 code points.
	const String many = String("a").repeat(32769);
	const String replaced = method(many, "replace", { s("a"), block });
	EXPECT_TRUE(replaced.length() <= 2147483647);
	EXPECT_EQ(errors.count(), 2u);
}

TEST(StringMethods, CaseConversions) {
	call_string_expect_cases({
			{ "HTTPRequest", "to_snake_case", {}, s("http_request") },
			{ "Node2D", "to_snake_case", {}, s("node_2d") },
			{ "helloWorld", "to_snake_case", {}, s("hello_world") },
			{ " Hello World", "to_snake_case", {}, s("_hello_world") },
			{ "Node2D", "to_kebab_case", {}, s("node-2d") },
			{ "snake_case_text", "capitalize", {}, s("Snake Case Text") },
			{ "HTTPRequest", "capitalize", {}, s("Http Request") },
			{ "  two  spaces ", "capitalize", {}, s("Two Spaces") },
			{ "Hello World", "to_camel_case", {}, s("helloWorld") },
			{ "hello_world", "to_pascal_case", {}, s("HelloWorld") },
	});
}

// Every String method's validated and pointer entries give what the general call gives.
TEST(StringMethods, EntriesAgree) {
	const std::vector<Variant> string_samples = { s("an"), s(""), s("a,b"), s("ANA") };
	const std::vector<Variant> int_samples = { 1, -3, 0, int64_t(97) };
	for (const Variant::Type type : { Variant::STRING, Variant::STRING_NAME }) {
		List<StringName> names;
		Variant::get_builtin_method_list(type, &names);
		for (const List<StringName>::Element *E = names.front(); E != nullptr; E = E->next()) {
			const StringName &name = E->get();
			if (Variant::is_builtin_method_static(type, name)) {
				continue;
			}
			const int count = Variant::get_builtin_method_argument_count(type, name);
			for (int combination = 0; combination < 4; combination++) {
				std::vector<Variant> args;
				std::vector<const Variant *> pointers;
				std::vector<String> raw_strings(size_t(count) + 1);
				std::vector<int64_t> raw_ints(size_t(count) + 1);
				std::vector<uint8_t> raw_bools(size_t(count) + 1);
				std::vector<PackedStringArray> raw_arrays(size_t(count) + 1);
				std::vector<Variant> raw_any(size_t(count) + 1);
				std::vector<const void *> raw;
				for (int a = 0; a < count; a++) {
					const Variant::Type arg_type = Variant::get_builtin_method_argument_type(type, name, a);
					if (arg_type == Variant::STRING) {
						args.push_back(string_samples[size_t(combination + a) % 4]);
						raw_strings[size_t(a)] = args.back();
						raw.push_back(&raw_strings[size_t(a)]);
					} else if (arg_type == Variant::INT) {
						args.push_back(int_samples[size_t(combination + a) % 4]);
						raw_ints[size_t(a)] = args.back();
						raw.push_back(&raw_ints[size_t(a)]);
					} else if (arg_type == Variant::BOOL) {
						args.push_back((combination + a) % 2 == 0);
						raw_bools[size_t(a)] = bool(args.back()) ? 1 : 0;
						raw.push_back(&raw_bools[size_t(a)]);
					} else if (arg_type == Variant::PACKED_STRING_ARRAY) {
						raw_arrays[size_t(a)].push_back(string_samples[size_t(combination) % 4]);
						raw_arrays[size_t(a)].push_back(String("z"));
						args.push_back(raw_arrays[size_t(a)]);
						raw.push_back(&raw_arrays[size_t(a)]);
					} else {
						args.push_back(Variant({ s("x") }));
						raw_any[size_t(a)] = args.back();
						raw.push_back(&raw_any[size_t(a)]);
					}
				}
				for (const Variant &arg : args) {
					pointers.push_back(&arg);
				}
				Variant base = type == Variant::STRING ? Variant(String("banana,an")) : Variant(StringName("banana,an"));
				Variant general;
				Callable::CallError error;
				base.callp(name, pointers.data(), count, general, error);
				ASSERT_EQ(error.error, Callable::CallError::CALL_OK);

				Variant validated = general; // Already of the result type, as compiled code keeps it.
				validated.reset_to_zero_value();
				Variant::get_validated_builtin_method(type, name)(&base, pointers.data(), count, &validated);
				EXPECT_TRUE(same_variant(validated, general)) << call_string_text_of(Variant(name));

				const String base_text = "banana,an";
				const StringName base_name = base_text;
				void *raw_base = type == Variant::STRING ? static_cast<void *>(const_cast<String *>(&base_text))
														 : static_cast<void *>(const_cast<StringName *>(&base_name));
				Variant pointer_result;
				switch (general.get_type()) {
					case Variant::INT: {
						int64_t value = 0;
						Variant::get_ptr_builtin_method(type, name)(raw_base, raw.data(), &value, count);
						pointer_result = value;
					} break;
					case Variant::FLOAT: {
						double value = 0;
						Variant::get_ptr_builtin_method(type, name)(raw_base, raw.data(), &value, count);
						pointer_result = value;
					} break;
					case Variant::BOOL: {
						uint8_t value = 7;
						Variant::get_ptr_builtin_method(type, name)(raw_base, raw.data(), &value, count);
						pointer_result = value == 1;
						EXPECT_LE(value, 1);
					} break;
					case Variant::STRING: {
						String value;
						Variant::get_ptr_builtin_method(type, name)(raw_base, raw.data(), &value, count);
						pointer_result = value;
					} break;
					case Variant::PACKED_STRING_ARRAY: {
						PackedStringArray value;
						Variant::get_ptr_builtin_method(type, name)(raw_base, raw.data(), &value, count);
						pointer_result = value;
					} break;
					case Variant::PACKED_FLOAT64_ARRAY: {
						PackedFloat64Array value;
						Variant::get_ptr_builtin_method(type, name)(raw_base, raw.data(), &value, count);
						pointer_result = value;
					} break;
					case Variant::PACKED_BYTE_ARRAY: {
						PackedByteArray value;
						Variant::get_ptr_builtin_method(type, name)(raw_base, raw.data(), &value, count);
						pointer_result = value;
					} break;
					default:
						ADD_FAILURE() << "result type " << general.get_type() << " of " << call_string_text_of(Variant(name));
						break;
				}
				EXPECT_TRUE(same_variant(pointer_result, general)) << call_string_text_of(Variant(name));
			}
		}
	}
}
