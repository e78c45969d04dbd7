#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"
#include "core/variant/variant_call.h"
#include "fuzz/core/fuzz_byte_reader.h"

#include <cstdint>
#include <cstdlib>
#include <map>

// Scripts change dictionaries through their methods by name, with any keys, any values and any
// order of calls. A byte-driven sequence of set, get_or_add, erase, merge, assign and make_read_only
// on a dictionary (with int keys, sometimes typed so) is checked against a std::map that follows the
// same rules: read-only contents refuse every change but assign, typed keys refuse text.
namespace {

using ByteReader = FuzzByteReader;

struct Model {
	std::map<int64_t, int64_t> entries;
	bool read_only = false;
};

// Mostly small int keys, so that calls meet each other's keys; sometimes text, which a typed
// dictionary refuses and an untyped one keeps apart from the model.
Variant take_key(ByteReader &r_reader, bool &r_is_int) {
	const uint8_t pick = r_reader.take<uint8_t>();
	r_is_int = pick < 224;
	if (r_is_int) {
		return int64_t(pick % 16);
	}
	return String("k") + String::num_int64(pick % 4);
}

Variant call(Dictionary &p_dictionary, const char *p_method, const Variant **p_args, int p_argcount) {
	Variant base = p_dictionary;
	Variant result;
	Callable::CallError error;
	base.callp(StringName(p_method), p_args, p_argcount, result, error);
	if (error.error != Callable::CallError::CALL_OK) {
		abort();
	}
	return result;
}

void check(const Dictionary &p_dictionary, const Model &p_model, int64_t p_text_keys) {
	if (int64_t(p_dictionary.size()) != int64_t(p_model.entries.size()) + p_text_keys) {
		abort();
	}
	for (const auto &entry : p_model.entries) {
		const Variant *value = p_dictionary.getptr(Variant(entry.first));
		if (value == nullptr || value->get_type() != Variant::INT || int64_t(*value) != entry.second) {
			abort();
		}
	}
}

Dictionary small_dictionary(ByteReader &r_reader, std::map<int64_t, int64_t> &r_entries) {
	Dictionary other;
	const int count = r_reader.take<uint8_t>() % 6;
	for (int i = 0; i < count; i++) {
		const int64_t key = r_reader.take<uint8_t>() % 16;
		const int64_t value = r_reader.take<int8_t>();
		other[key] = value;
		r_entries[key] = value;
	}
	return other;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	StringName::setup();
	register_variant_methods();
	// The tables hold values from the variant pools, which must be empty when they go away.
	atexit([] { unregister_variant_methods(); });
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	ByteReader reader(p_data, p_size);
	Dictionary dictionary;
	const bool typed = (reader.take<uint8_t>() & 1) != 0;
	if (typed) {
		dictionary.set_typed(uint32_t(Variant::INT), StringName(), Variant(), uint32_t(Variant::NIL), StringName(),
				Variant());
	}
	Model model;
	int64_t text_keys = 0; // Text keys an untyped dictionary holds beside the model's.

	for (int step = 0; step < 64 && reader.more(); step++) {
		bool is_int = true;
		switch (reader.take<uint8_t>() % 6) {
			case 0: { // set
				const Variant key = take_key(reader, is_int);
				const Variant value = int64_t(reader.take<int8_t>());
				const Variant *args[] = { &key, &value };
				const bool had_text = !is_int && dictionary.has(key);
				const bool stored = bool(call(dictionary, "set", args, 2));
				const bool expected = !model.read_only && (is_int || !typed);
				if (stored != expected) {
					abort();
				}
				if (stored && is_int) {
					model.entries[int64_t(key)] = int64_t(value);
				} else if (stored && !had_text) {
					text_keys++;
				}
			} break;
			case 1: { // get_or_add
				const int64_t key = reader.take<uint8_t>() % 16;
				const Variant key_value = key;
				const Variant fallback = int64_t(reader.take<int8_t>());
				const Variant *args[] = { &key_value, &fallback };
				const Variant result = call(dictionary, "get_or_add", args, 2);
				const auto found = model.entries.find(key);
				const int64_t expected = found != model.entries.end() ? found->second : int64_t(fallback);
				if (result.get_type() != Variant::INT || int64_t(result) != expected) {
					abort();
				}
				if (found == model.entries.end() && !model.read_only) {
					model.entries[key] = int64_t(fallback);
				}
			} break;
			case 2: { // erase
				const Variant key = take_key(reader, is_int);
				const Variant *args[] = { &key };
				const bool had_text = !is_int && dictionary.has(key);
				const bool erased = bool(call(dictionary, "erase", args, 1));
				if (is_int) {
					const bool expected = !model.read_only && model.entries.erase(int64_t(key)) > 0;
					if (erased != expected) {
						abort();
					}
				} else if (erased != (had_text && !model.read_only)) {
					abort();
				} else if (erased) {
					text_keys--;
				}
			} break;
			case 3: { // merge
				std::map<int64_t, int64_t> incoming;
				const Variant other = small_dictionary(reader, incoming);
				const Variant overwrite = (reader.take<uint8_t>() & 1) != 0;
				const Variant *args[] = { &other, &overwrite };
				call(dictionary, "merge", args, 2);
				if (!model.read_only) {
					for (const auto &entry : incoming) {
						if (bool(overwrite) || model.entries.count(entry.first) == 0) {
							model.entries[entry.first] = entry.second;
						}
					}
				}
			} break;
			case 4: { // assign, which ignores the read-only state
				std::map<int64_t, int64_t> incoming;
				const Variant other = small_dictionary(reader, incoming);
				const Variant *args[] = { &other };
				call(dictionary, "assign", args, 1);
				model.entries = incoming;
				text_keys = 0;
			} break;
			default: // make_read_only
				if ((reader.take<uint8_t>() & 7) == 0) {
					call(dictionary, "make_read_only", nullptr, 0);
					model.read_only = true;
				}
				break;
		}
		check(dictionary, model, text_keys);
	}
	return 0;
}
