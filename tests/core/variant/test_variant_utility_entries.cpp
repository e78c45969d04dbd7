// Every registered utility function through its three call forms: the validated and pointer entries
// give what the general call gives, for ordinary and awkward arguments alike.

#include "core/math/math_funcs.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3.h"
#include "core/math/vector4i.h"
#include "core/string/narrow_string.h"
#include "core/templates/list.h"
#include "core/templates/rid.h"
#include "tests/core/variant/utility_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double ENTRIES_NaN = std::numeric_limits<double>::quiet_NaN();

std::vector<Variant> samples_of(Variant::Type p_type) {
	switch (p_type) {
		case Variant::FLOAT:
			return { 0.5, -2.75, 3.0, 1e300, ENTRIES_NaN, -0.0, 7.5 };
		case Variant::INT:
			return { int64_t(7), int64_t(-3), int64_t(0), std::numeric_limits<int64_t>::min(), int64_t(5000000000),
				int64_t(1), int64_t(-1) };
		default:
			return { Variant(3), Variant(2.5), Variant(Vector2(1.5f, -2.5f)), Variant(Vector2i(7, -7)),
				Variant(Vector3(0.25f, 4.0f, -1.0f)), Variant(String("x")), Variant(true), Variant(Vector4i(1, 2, 3, 4)) };
	}
}

// One raw pointer-call slot of a declared type.
struct RawSlot {
	double real = 0.0;
	int64_t integer = 0;
	uint8_t boolean = 0;
	Variant any;
	PackedInt64Array packed;
	String text;
	PackedByteArray bytes;
	Object *object = nullptr;
	uint64_t rid = 0;

	void *address(Variant::Type p_type) {
		switch (p_type) {
			case Variant::FLOAT:
				return &real;
			case Variant::INT:
				return &integer;
			case Variant::BOOL:
				return &boolean;
			case Variant::PACKED_INT64_ARRAY:
				return &packed;
			case Variant::STRING:
				return &text;
			case Variant::PACKED_BYTE_ARRAY:
				return &bytes;
			case Variant::OBJECT:
				return &object;
			case Variant::RID:
				return &rid;
			default:
				return &any;
		}
	}
	void store(Variant::Type p_type, const Variant &p_value) {
		switch (p_type) {
			case Variant::FLOAT:
				real = double(p_value);
				break;
			case Variant::INT:
				integer = int64_t(p_value);
				break;
			case Variant::STRING:
				text = String(p_value);
				break;
			case Variant::PACKED_BYTE_ARRAY:
				bytes = PackedByteArray(p_value);
				break;
			default:
				any = p_value;
				break;
		}
	}
	Variant load(Variant::Type p_type) const {
		switch (p_type) {
			case Variant::FLOAT:
				return real;
			case Variant::INT:
				return integer;
			case Variant::BOOL:
				return bool(boolean);
			case Variant::PACKED_INT64_ARRAY:
				return packed;
			case Variant::STRING:
				return text;
			case Variant::PACKED_BYTE_ARRAY:
				return bytes;
			case Variant::OBJECT:
				return Variant(static_cast<const Object *>(object));
			case Variant::RID:
				return ::RID::from_uint64(rid);
			default:
				return any;
		}
	}
};

std::string name_of(const StringName &p_name) {
	return String(p_name).to_utf8_bytes().get_data();
}

} // namespace

using UtilityEntryAgreement = UtilityFunctionTest;

TEST_F(UtilityEntryAgreement, ValidatedAndPointerEntriesGiveTheGeneralResult) {
	ErrorCapture errors; // posmod by zero reports on every call form.
	List<StringName> names;
	Variant::get_utility_function_list(&names);
	ASSERT_GT(names.size(), 0);

	const Variant untouched = String("untouched");
	for (const List<StringName>::Element *E = names.front(); E != nullptr; E = E->next()) {
		const StringName &name = E->get();
		if (name == "randomize" || name == "rid_allocate_id") {
			continue; // Reseeds from the clock, or draws a new id on every call: nothing to compare.
		}
		const bool vararg = Variant::is_utility_function_vararg(name);
		const int32_t argcount = vararg ? 3 : Variant::get_utility_function_argument_count(name);
		const Variant::Type return_type = Variant::get_utility_function_return_type(name);
		const bool returns = Variant::has_utility_function_return_value(name);

		for (int32_t combination = 0; combination < 7; combination++) {
			std::vector<Variant> args;
			std::vector<RawSlot> raw(size_t(argcount) + 1);
			std::vector<const void *> raw_pointers;
			for (int32_t i = 0; i < argcount; i++) {
				const Variant::Type type = Variant::get_utility_function_argument_type(name, i);
				const std::vector<Variant> samples = samples_of(type);
				args.push_back(samples[size_t(combination + 2 * i) % samples.size()]);
			}
			std::vector<const Variant *> pointers;
			for (int32_t i = 0; i < argcount; i++) {
				const Variant::Type type = Variant::get_utility_function_argument_type(name, i);
				pointers.push_back(&args[size_t(i)]);
				raw[size_t(i)].store(type, args[size_t(i)]);
				raw_pointers.push_back(raw[size_t(i)].address(type));
			}

			Math::seed(4242);
			Variant general = untouched;
			Callable::CallError error;
			Variant::call_utility_function(name, &general, pointers.data(), argcount, error);

			Math::seed(4242);
			Variant validated = untouched;
			Variant::get_validated_utility_function(name)(&validated, pointers.data(), argcount);

			Math::seed(4242);
			RawSlot &result_slot = raw.back();
			Variant::get_ptr_utility_function(name)(result_slot.address(return_type), raw_pointers.data(), argcount);

			const std::string context = name_of(name) + " combination " + std::to_string(combination);
			EXPECT_TRUE(same_value(validated, general)) << context;
			if (returns) {
				EXPECT_FALSE(same_value(general, untouched)) << context;
				EXPECT_TRUE(same_value(result_slot.load(return_type), general)) << context;
			} else {
				EXPECT_TRUE(same_value(general, untouched)) << context;
			}
		}
	}
}
