#include "core/string/ustring.h"
#include "core/variant/array.h"
#include "core/variant/variant.h"
#include "core/variant/variant_op.h"

#include <cstdint>
#include <vector>

// Operation sequences from fuzzer bytes on an Array, checked after every step against std::vector.
// Positions and sizes come from outside input: out-of-range ones must be refused, never crash.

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
	int position() { return int(int8_t(byte())); }
};

Variant value_from(Reader &p_reader) {
	const uint8_t kind = p_reader.byte();
	const uint8_t payload = p_reader.byte();
	switch (kind % 3) {
		case 0:
			return Variant(int64_t(payload % 8));
		case 1:
			return Variant(double(payload % 4) * 0.5);
		default:
			return Variant(String::num_int64(payload % 4));
	}
}

} // namespace

// Nil elements compare through the operator table.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	register_variant_operators();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	Reader reader(p_data, p_size);
	Array array;
	std::vector<Variant> model;
	while (reader.more()) {
		switch (reader.byte() % 8) {
			case 0: {
				const Variant value = value_from(reader);
				array.push_back(value);
				model.push_back(value);
			} break;
			case 1: {
				int pos = reader.position();
				const Variant value = value_from(reader);
				const Error err = array.insert(pos, value);
				if (pos < 0) {
					pos += int(model.size());
				}
				const bool valid = pos >= 0 && pos <= int(model.size());
				FUZZ_CHECK((err == OK) == valid);
				if (valid) {
					model.insert(model.begin() + pos, value);
				}
			} break;
			case 2: {
				int pos = reader.position();
				array.remove_at(pos);
				if (pos < 0) {
					pos += int(model.size());
				}
				if (pos >= 0 && pos < int(model.size())) {
					model.erase(model.begin() + pos);
				}
			} break;
			case 3: {
				const int size = reader.position();
				const Error err = array.resize(size);
				FUZZ_CHECK((err == OK) == (size >= 0));
				if (size >= 0) {
					model.resize(size_t(size));
				}
			} break;
			case 4: {
				const Variant value = value_from(reader);
				array.erase(value);
				for (size_t i = 0; i < model.size(); i++) {
					if (model[i] == value) {
						model.erase(model.begin() + int64_t(i));
						break;
					}
				}
			} break;
			case 5: {
				if (model.size() > 4096) {
					break; // Repeated doubling would spend the run on checking copies.
				}
				const Array copy = array;
				array.append_array(copy);
				const std::vector<Variant> before = model;
				model.insert(model.end(), before.begin(), before.end());
			} break;
			case 6: {
				const int pos = reader.position();
				const Variant value = value_from(reader);
				if (pos >= 0 && pos < int(model.size())) {
					array.set(pos, value);
					model[size_t(pos)] = value;
				}
			} break;
			default:
				FUZZ_CHECK(array.reserve(reader.position()) != ERR_LOCKED);
				break;
		}
		FUZZ_CHECK(size_t(array.size()) == model.size());
		for (size_t i = 0; i < model.size(); i++) {
			FUZZ_CHECK(array[int(i)] == model[i]);
		}
	}
	return 0;
}
