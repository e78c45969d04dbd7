#include "core/string/ustring.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"
#include "core/variant/variant_op.h"

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

// Operation sequences from fuzzer bytes on a Dictionary, checked after every step against a model
// that keeps entries in insertion order and finds keys by a linear search with the same equality.

#define FUZZ_CHECK(m_cond)     \
	if (!(m_cond)) {           \
		__builtin_trap();      \
	} else                     \
		((void)0)

namespace {

class Reader {
	const uint8_t *data;
	size_t size;
	size_t pos = 0;

public:
	Reader(const uint8_t *p_data, size_t p_size) :
			data(p_data), size(p_size) {}
	bool more() const { return pos < size; }
	uint8_t byte() { return pos < size ? data[pos++] : 0; }
};

// Few distinct keys so that collisions, replacements and re-insertions happen often; the float keys
// include both zeros and NaN.
Variant key_from(Reader &p_reader) {
	const uint8_t kind = p_reader.byte();
	const uint8_t payload = p_reader.byte();
	switch (kind % 3) {
		case 0:
			return Variant(int64_t(payload % 16));
		case 1: {
			const double floats[] = { 0.0, -0.0, 1.0, std::numeric_limits<double>::quiet_NaN(), 2.5 };
			return Variant(floats[payload % 5]);
		}
		default:
			return Variant(String::num_int64(payload % 16));
	}
}

using Model = std::vector<std::pair<Variant, Variant>>;

int64_t find(const Model &p_model, const Variant &p_key) {
	for (size_t i = 0; i < p_model.size(); i++) {
		if (p_model[i].first == p_key) {
			return int64_t(i);
		}
	}
	return -1;
}

} // namespace

// Nil elements compare through the operator table.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	register_variant_operators();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	Reader reader(p_data, p_size);
	Dictionary dictionary;
	Model model;
	while (reader.more()) {
		const Variant key = key_from(reader);
		const int64_t found = find(model, key);
		switch (reader.byte() % 5) {
			case 0: {
				const Variant value(int64_t(reader.byte()));
				FUZZ_CHECK(dictionary.set(key, value));
				if (found >= 0) {
					model[size_t(found)].second = value;
				} else {
					model.emplace_back(key, value);
				}
			} break;
			case 1:
				FUZZ_CHECK(dictionary.erase(key) == (found >= 0));
				if (found >= 0) {
					model.erase(model.begin() + found);
				}
				break;
			case 2:
				FUZZ_CHECK(dictionary.has(key) == (found >= 0));
				break;
			case 3: {
				Variant &value = dictionary[key];
				if (found < 0) {
					model.emplace_back(key, Variant());
				}
				FUZZ_CHECK(value == model[size_t(found >= 0 ? found : int64_t(model.size()) - 1)].second);
			} break;
			default:
				if (reader.byte() % 8 == 0) {
					dictionary.clear();
					model.clear();
				}
				break;
		}
		FUZZ_CHECK(size_t(dictionary.size()) == model.size());
		size_t i = 0;
		for (Dictionary::ConstIterator it = dictionary.begin(); it != dictionary.end(); ++it, i++) {
			FUZZ_CHECK(it.key() == model[i].first && it.value() == model[i].second);
		}
	}
	return 0;
}
