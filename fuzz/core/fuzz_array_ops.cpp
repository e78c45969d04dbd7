#include "core/os/memory.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/variant.h"
#include "core/variant/variant_call.h"
#include "core/variant/variant_construct.h"
#include "core/variant/variant_op.h"
#include "fuzz/core/fuzz_byte_reader.h"
#include "fuzz/core/fuzz_engine_setup.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

// Scripts call Array's methods by name with any positions, any values and any callables, on typed and
// read-only arrays too. A byte-driven sequence of such calls is checked against a std::vector model
// after every step. The callbacks may fail, answer with non-booleans, or change the very array being
// walked; a walk's own result is then not modelled, but nothing may read or write out of range and
// the model takes over the array's new contents.
namespace {

using ByteReader = FuzzByteReader;

#define FUZZ_CHECK(m_cond) \
	if (!(m_cond)) {       \
		abort();           \
	} else                 \
		((void)0)

struct Model {
	std::vector<Variant> elements;
	bool typed_int = false;
	bool read_only = false;
};

bool same(const Variant &p_a, const Variant &p_b) {
	return p_a.get_type() == p_b.get_type() && p_a.hash_compare(p_b);
}

// Small ints mostly, so that searches meet; sometimes a float or a text, which an int-typed array
// converts (the float) or refuses (the text).
Variant take_value(ByteReader &r_reader) {
	const uint8_t pick = r_reader.take<uint8_t>();
	if (pick < 192) {
		return int64_t(pick % 8);
	}
	if (pick < 224) {
		return double(pick % 6) * 0.5;
	}
	return String::num_int64(pick % 3);
}

// What an int-typed array stores for a value, or Nil when it refuses it.
Variant stored_form(const Model &p_model, const Variant &p_value) {
	if (!p_model.typed_int) {
		return p_value;
	}
	switch (p_value.get_type()) {
		case Variant::INT:
			return p_value;
		case Variant::FLOAT:
			return int64_t(double(p_value));
		default:
			return Variant();
	}
}

// A callback whose behaviour is read from bytes captured when it was made: it may change the array
// it walks, fail, or answer with a value of any kind.
class ChurningCallable : public CallableCustom {
	Array target;
	std::vector<uint8_t> script;
	mutable size_t step = 0;

	static bool equal(const CallableCustom *p_a, const CallableCustom *p_b) { return p_a == p_b; }
	static bool less(const CallableCustom *p_a, const CallableCustom *p_b) { return p_a < p_b; }

public:
	ChurningCallable(const Array &p_target, std::vector<uint8_t> p_script) :
			target(p_target), script(std::move(p_script)) {}

	uint32_t hash() const override { return 7; }
	String get_as_text() const override { return "churn"; }
	CompareEqualFunc get_equal_comparator() const override { return &equal; }
	CompareLessFunc get_less_comparator() const override { return &less; }
	ObjectID get_object() const override { return ObjectID(); }
	bool is_valid() const override { return true; }

	void call(const Variant **p_arguments, int p_argcount, Variant &r_return_value,
			Callable::CallError &r_call_error) const override {
		r_call_error.error = Callable::CallError::CALL_OK;
		const uint8_t action = script.empty() ? 0 : script[step++ % script.size()];
		Array array = target;
		switch (action % 8) {
			case 0:
				array.clear();
				break;
			case 1:
				if (array.size() < 64) {
					array.push_back(int64_t(action));
				}
				break;
			case 2:
				array.pop_front();
				break;
			case 3:
				r_call_error.error = Callable::CallError::CALL_ERROR_INVALID_METHOD;
				return;
			default:
				break;
		}
		const Variant &first = p_argcount > 0 ? *p_arguments[0] : Variant();
		switch ((action >> 3) % 4) {
			case 0:
				r_return_value = (action & 0x20) != 0;
				break;
			case 1:
				r_return_value = first;
				break;
			case 2:
				r_return_value = p_argcount > 1 ? *p_arguments[1] : first;
				break;
			default:
				r_return_value = String("x");
				break;
		}
	}
};

Callable take_callable(ByteReader &r_reader, const Array &p_target) {
	std::vector<uint8_t> script(r_reader.take<uint8_t>() % 6);
	for (uint8_t &action : script) {
		action = r_reader.take<uint8_t>();
	}
	return Callable(memnew(ChurningCallable(p_target, std::move(script))));
}

struct Caller {
	Array array;

	Variant operator()(const char *p_method, std::initializer_list<Variant> p_args = {}) const {
		const Variant *pointers[4] = {};
		int count = 0;
		for (const Variant &arg : p_args) {
			pointers[count++] = &arg;
		}
		Variant base = array;
		Variant result;
		Callable::CallError error;
		base.callp(StringName(p_method), pointers, count, result, error);
		FUZZ_CHECK(error.error == Callable::CallError::CALL_OK);
		return result;
	}
};

void take_over(Model &r_model, const Array &p_array) {
	r_model.elements.assign(p_array.begin(), p_array.end());
}

int64_t from_end(int64_t p_position, const Model &p_model) {
	return p_position < 0 ? p_position + int64_t(p_model.elements.size()) : p_position;
}

bool in_range(int64_t p_position, size_t p_size) {
	return p_position >= 0 && p_position < int64_t(p_size);
}

void check(const Array &p_array, const Model &p_model) {
	FUZZ_CHECK(size_t(p_array.size()) == p_model.elements.size());
	FUZZ_CHECK(p_array.is_read_only() == p_model.read_only);
	for (size_t i = 0; i < p_model.elements.size(); i++) {
		FUZZ_CHECK(same(p_array[int(i)], p_model.elements[i]));
	}
}

// One call by name and the model's matching change.
void step(ByteReader &r_reader, const Caller &p_call, Model &r_model) {
	const Array &array = p_call.array;
	std::vector<Variant> &model = r_model.elements;
	const bool writable = !r_model.read_only;
	switch (r_reader.take<uint8_t>() % 20) {
		case 0:
		case 1: {
			const Variant value = take_value(r_reader);
			p_call(r_reader.take<uint8_t>() % 2 ? "append" : "push_back", { value });
			const Variant stored = stored_form(r_model, value);
			if (writable && stored.get_type() != Variant::NIL) {
				model.push_back(stored);
			}
		} break;
		case 2: {
			const int64_t position = r_reader.take<int8_t>();
			const Variant value = take_value(r_reader);
			const int64_t error = p_call("insert", { position, value });
			const Variant stored = stored_form(r_model, value);
			const int64_t at = from_end(position, r_model);
			if (!writable) {
				FUZZ_CHECK(error == ERR_LOCKED);
			} else if (stored.get_type() == Variant::NIL) {
				FUZZ_CHECK(error == ERR_INVALID_PARAMETER);
			} else if (at >= 0 && at <= int64_t(model.size())) {
				FUZZ_CHECK(error == OK);
				model.insert(model.begin() + at, stored);
			} else {
				FUZZ_CHECK(error == ERR_INVALID_PARAMETER);
			}
		} break;
		case 3: {
			const int64_t position = r_reader.take<int8_t>();
			p_call("remove_at", { position });
			const int64_t at = from_end(position, r_model);
			if (writable && in_range(at, model.size())) {
				model.erase(model.begin() + at);
			}
		} break;
		case 4: {
			const uint8_t which = r_reader.take<uint8_t>() % 3;
			const int64_t position = r_reader.take<int8_t>();
			const Variant taken = which == 0 ? p_call("pop_back") : which == 1 ? p_call("pop_front") : p_call("pop_at", { position });
			const int64_t at = which == 0 ? int64_t(model.size()) - 1 : which == 1 ? 0 : from_end(position, r_model);
			if (writable && in_range(at, model.size())) {
				FUZZ_CHECK(same(taken, model[size_t(at)]));
				model.erase(model.begin() + at);
			} else {
				FUZZ_CHECK(taken.get_type() == Variant::NIL);
			}
		} break;
		case 5: {
			// The index is 64-bit: a wide one must not wrap into range.
			const int64_t index = r_reader.take<uint8_t>() % 2 ? r_reader.take<int8_t>() : r_reader.take<int64_t>();
			const Variant value = take_value(r_reader);
			const Variant got = p_call("get", { index });
			FUZZ_CHECK(in_range(index, model.size()) ? same(got, model[size_t(index)]) : got.get_type() == Variant::NIL);
			p_call("set", { index, value });
			const Variant stored = stored_form(r_model, value);
			if (writable && in_range(index, model.size()) && stored.get_type() != Variant::NIL) {
				model[size_t(index)] = stored;
			}
		} break;
		case 6: {
			const int64_t size = r_reader.take<int8_t>();
			const int64_t error = p_call("resize", { size });
			if (!writable) {
				FUZZ_CHECK(error == ERR_LOCKED);
			} else if (size < 0) {
				FUZZ_CHECK(error == ERR_INVALID_PARAMETER);
			} else {
				FUZZ_CHECK(error == OK);
				model.resize(size_t(size), r_model.typed_int ? Variant(int64_t(0)) : Variant());
			}
		} break;
		case 7: {
			const Variant value = take_value(r_reader);
			const Variant stored = stored_form(r_model, value);
			if (r_reader.take<uint8_t>() % 2) {
				const size_t before = model.size();
				p_call("erase", { value });
				take_over(r_model, array);
				FUZZ_CHECK(model.size() + 1 >= before && model.size() <= before);
			} else {
				p_call("fill", { value });
				if (writable && stored.get_type() != Variant::NIL) {
					for (Variant &element : model) {
						element = stored;
					}
				}
			}
		} break;
		case 8: {
			const Variant value = take_value(r_reader);
			const int64_t from = r_reader.take<int8_t>();
			const int64_t found = p_call("find", { value, from });
			const int64_t rfound = p_call("rfind", { value, from });
			const int64_t counted = p_call("count", { value });
			FUZZ_CHECK(found == -1 || (found >= from && in_range(found, model.size())));
			FUZZ_CHECK(rfound >= -1 && rfound < int64_t(model.size()));
			FUZZ_CHECK(counted >= 0 && counted <= int64_t(model.size()));
			FUZZ_CHECK(bool(p_call("has", { value })) == (counted > 0));
		} break;
		case 9: {
			p_call(r_reader.take<uint8_t>() % 2 ? "sort" : "reverse");
			if (writable) {
				const size_t before = model.size();
				take_over(r_model, array);
				FUZZ_CHECK(model.size() == before);
			}
		} break;
		case 10: {
			const size_t before = model.size();
			p_call("sort_custom", { take_callable(r_reader, array) });
			if (writable) {
				// The sort stores its own copy back, whatever the comparator did meanwhile.
				FUZZ_CHECK(size_t(array.size()) == before);
			}
			take_over(r_model, array);
		} break;
		case 11: {
			const Variant value = take_value(r_reader);
			const size_t before = model.size();
			const int64_t position = p_call("bsearch_custom", { value, take_callable(r_reader, array), r_reader.take<uint8_t>() % 2 == 0 });
			FUZZ_CHECK(position == -1 || (position >= 0 && position <= int64_t(before)));
			take_over(r_model, array);
		} break;
		case 12: {
			static const char *const WALKS[] = { "find_custom", "rfind_custom", "filter", "map", "reduce", "any", "all" };
			const char *walk = WALKS[r_reader.take<uint8_t>() % 7];
			const Callable callable = take_callable(r_reader, array);
			const Variant result = walk[0] == 'r' && walk[1] == 'e' ? p_call(walk, { callable, take_value(r_reader) })
																	 : p_call(walk, { callable, int64_t(r_reader.take<int8_t>()) });
			(void)result;
			take_over(r_model, array);
		} break;
		case 13: {
			const int64_t begin = r_reader.take<int8_t>();
			const int64_t end = r_reader.take<int8_t>();
			const int64_t stride = r_reader.take<int8_t>() % 4;
			const Array slice = p_call("slice", { begin, end, stride, r_reader.take<uint8_t>() % 2 == 0 });
			FUZZ_CHECK(slice.size() <= int64_t(model.size()));
			FUZZ_CHECK(slice.is_same_typed(array));
		} break;
		case 14: {
			const Array copy = p_call(r_reader.take<uint8_t>() % 2 ? "duplicate" : "duplicate_deep");
			FUZZ_CHECK(!copy.is_read_only() && copy.size() == array.size());
		} break;
		case 15: {
			p_call("make_read_only");
			r_model.read_only = true;
		} break;
		case 16: {
			Array other;
			std::vector<Variant> values;
			const int count = r_reader.take<uint8_t>() % 5;
			for (int i = 0; i < count; i++) {
				const int64_t value = r_reader.take<uint8_t>() % 8;
				other.push_back(value);
				values.push_back(value);
			}
			if (r_reader.take<uint8_t>() % 2) {
				// assign replaces the elements even of a read-only array.
				p_call("assign", { other });
				model = values;
			} else {
				p_call("append_array", { other });
				if (writable) {
					model.insert(model.end(), values.begin(), values.end());
				}
			}
		} break;
		case 17: {
			p_call("clear");
			if (writable) {
				model.clear();
			}
		} break;
		case 18: {
			const Variant value = take_value(r_reader);
			p_call("push_front", { value });
			const Variant stored = stored_form(r_model, value);
			if (writable && stored.get_type() != Variant::NIL) {
				model.insert(model.begin(), stored);
			}
		} break;
		default: {
			const Variant low = p_call("min");
			const Variant high = p_call("max");
			FUZZ_CHECK(!model.empty() || (low.get_type() == Variant::NIL && high.get_type() == Variant::NIL));
			p_call("pick_random");
			p_call("hash");
			p_call("shuffle");
			if (writable) {
				const size_t before = model.size();
				take_over(r_model, array);
				FUZZ_CHECK(model.size() == before);
			}
		} break;
	}
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	fuzz_start_engine();
	register_variant_constructors();
	register_variant_operators();
	register_variant_methods();
	// The tables hold values from the variant pools, which must be empty when they go away.
	atexit([] { unregister_variant_methods(); });
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	ByteReader reader(p_data, p_size);
	Caller call;
	Model model;
	if (reader.take<uint8_t>() % 2) {
		call.array.set_typed(Variant::INT, StringName(), Variant());
		model.typed_int = true;
	}
	int steps = 0;
	while (reader.more() && steps++ < 256) {
		step(reader, call, model);
		check(call.array, model);
		if (model.elements.size() > 512) {
			break; // Keeps one input from spending the run on copies.
		}
	}
	return 0;
}
