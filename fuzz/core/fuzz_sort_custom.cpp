#include "core/os/atomic_flag.h"
#include "core/os/memory.h"
#include "core/string/print_string.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/variant.h"
#include "core/variant/variant_op.h"

#include "fuzz/core/fuzz_byte_reader.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

// Sorts and searches through a comparator whose answers, and the changes it makes to the array while
// it runs, come from fuzzer bytes. Whatever it does, the sorts and searches stay inside the array and
// the sorted array holds the elements it started with.

namespace {

constexpr int VALUES = 32;

// The comparator: each call answers from the next byte, and now and then changes the array walked.
class FuzzComparator : public CallableCustom {
	FuzzByteReader *reader;
	Array *array;

	static bool equal(const CallableCustom *p_a, const CallableCustom *p_b) { return p_a == p_b; }
	static bool less(const CallableCustom *p_a, const CallableCustom *p_b) { return p_a < p_b; }

	void change_array() const {
		const uint8_t what = reader->take<uint8_t>();
		switch (what % 5) {
			case 0:
				array->clear();
				break;
			case 1:
				array->push_back(int64_t(what));
				break;
			case 2:
				array->resize(int(what % 40));
				break;
			case 3:
				if (!array->is_empty()) {
					array->set(int(what) % array->size(), Variant("changed"));
				}
				break;
			default:
				array->reverse();
				break;
		}
	}

public:
	FuzzComparator(FuzzByteReader *p_reader, Array *p_array) :
			reader(p_reader), array(p_array) {}

	uint32_t hash() const override { return 0; }
	String get_as_text() const override { return "fuzz_comparator"; }
	CompareEqualFunc get_equal_comparator() const override { return &equal; }
	CompareLessFunc get_less_comparator() const override { return &less; }
	ObjectID get_object() const override { return ObjectID(); }
	bool is_valid() const override { return true; }
	void call(const Variant **p_arguments, int p_argcount, Variant &r_return_value,
			Callable::CallError &r_call_error) const override {
		// Reading the arguments shows any access to freed or moved elements to the sanitizer.
		int64_t sink = 0;
		for (int i = 0; i < p_argcount; i++) {
			sink += int64_t(p_arguments[i]->get_type());
		}
		const uint8_t answer = reader->take<uint8_t>();
		r_call_error.error = Callable::CallError::CALL_OK;
		if (answer % 16 == 0) {
			change_array();
		}
		if (answer % 31 == 1) {
			r_call_error.error = Callable::CallError::CALL_ERROR_INVALID_METHOD;
			return;
		}
		r_return_value = (answer & 1) != 0 || sink < 0;
	}
};

// How many times each small int occurs; the sorts must keep these counts.
struct Histogram {
	int counts[VALUES] = {};
	int others = 0;

	explicit Histogram(const Array &p_array) {
		for (int i = 0; i < p_array.size(); i++) {
			const Variant &value = p_array[i];
			if (value.get_type() == Variant::INT && int64_t(value) >= 0 && int64_t(value) < VALUES) {
				counts[int64_t(value)]++;
			} else {
				others++;
			}
		}
	}

	bool operator==(const Histogram &p_other) const {
		for (int i = 0; i < VALUES; i++) {
			if (counts[i] != p_other.counts[i]) {
				return false;
			}
		}
		return others == p_other.others;
	}
};

void check(bool p_condition) {
	if (!p_condition) {
		abort();
	}
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	StringName::setup();
	register_variant_operators();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	FuzzByteReader reader(p_data, p_size);
	const int count = reader.take<uint8_t>();
	Array array;
	for (int i = 0; i < count && reader.more(); i++) {
		array.push_back(int64_t(reader.take<uint8_t>() % VALUES));
	}
	const Histogram before(array);
	const Callable comparator(memnew(FuzzComparator(&reader, &array)));

	// The sort works on elements of its own, so whatever the comparator did, they come back whole.
	array.sort_custom(comparator);
	check(Histogram(array) == before);

	// The remaining operations only have to stay inside the array.
	const int found = array.bsearch_custom(int64_t(reader.take<uint8_t>() % VALUES), comparator, reader.take<uint8_t>() & 1);
	check(found >= -1);
	array.find_custom(comparator, int(int8_t(reader.take<uint8_t>())));
	array.rfind_custom(comparator, int(int8_t(reader.take<uint8_t>())));
	array.filter(comparator);
	array.map(comparator);
	array.any(comparator);
	array.all(comparator);
	array.reduce(comparator, Variant());

	// The plain sort over values that do not all compare (texts, NaN) keeps its elements too.
	Array mixed;
	while (reader.more() && mixed.size() < 300) {
		const uint8_t kind = reader.take<uint8_t>();
		switch (kind % 4) {
			case 0:
				mixed.push_back(int64_t(kind / 4));
				break;
			case 1:
				mixed.push_back(double(kind / 4) - 16.0);
				break;
			case 2:
				mixed.push_back(NAN);
				break;
			default:
				mixed.push_back(String::num_int64(kind / 4));
				break;
		}
	}
	const int64_t mixed_size = mixed.size();
	mixed.sort();
	check(mixed.size() == mixed_size);
	return 0;
}
