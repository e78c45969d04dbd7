#include "core/templates/vector.h"

#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

// Sequences of Vector operations, as sizes and positions from outside input would drive them, checked
// against std::vector after every step. Two vectors take part so that shared buffers are written
// through as well. Elements are plain integers and strings (which must move one by one).

extern "C" const char *__asan_default_options() {
	return "allocator_may_return_null=1";
}

namespace {

// Reads the input a byte or a word at a time; past the end it yields zeros.
class Input {
	const uint8_t *data;
	size_t size;
	size_t pos = 0;

public:
	Input(const uint8_t *p_data, size_t p_size) :
			data(p_data), size(p_size) {}
	bool done() const { return pos >= size; }
	uint8_t byte() { return pos < size ? data[pos++] : 0; }
	int64_t word() {
		uint64_t value = 0;
		for (int i = 0; i < 8; i++) {
			value = (value << 8) | byte();
		}
		return int64_t(value);
	}
	// A small index near the valid range, sometimes just outside it, sometimes anything at all.
	int64_t index(int64_t p_size) {
		const uint8_t kind = byte();
		if (kind < 200) {
			return int64_t(byte()) % (p_size + 2) - (kind & 1);
		}
		return word();
	}
};

void check(bool p_condition) {
	if (!p_condition) {
		abort();
	}
}

int32_t make(int32_t p_seed, int32_t *) {
	return p_seed;
}
std::string make(int32_t p_seed, std::string *) {
	return std::string(size_t(p_seed & 31), char('a' + (p_seed & 7)));
}

template <class T>
void check_same(const Vector<T> &p_ours, const std::vector<T> &p_model) {
	check(p_ours.size() == int64_t(p_model.size()));
	check(p_ours.is_empty() == p_model.empty());
	check(p_ours.capacity() >= uint64_t(p_ours.size()));
	for (size_t i = 0; i < p_model.size(); i++) {
		check(p_ours[int64_t(i)] == p_model[i]);
	}
}

// Sizes of real allocations stay small so the fuzzer does not run out of memory; huge ones still
// reach the refusal paths.
int64_t bounded_size(int64_t p_size) {
	if (p_size > 4096 && p_size < (INT64_MAX >> 8)) {
		return p_size & 4095;
	}
	return p_size;
}

template <class T>
void run(Input &p_in) {
	Vector<T> vectors[2];
	std::vector<T> models[2];
	while (!p_in.done()) {
		const uint8_t op = p_in.byte();
		const int which = op & 1;
		Vector<T> &v = vectors[which];
		std::vector<T> &m = models[which];
		const int64_t size = v.size();
		switch ((op >> 1) % 13) {
			case 0: {
				const T value = make(int32_t(p_in.byte()), (T *)nullptr);
				check(v.push_back(value) == OK);
				m.push_back(value);
			} break;
			case 1: {
				const int64_t pos = p_in.index(size);
				const T value = make(int32_t(p_in.byte()), (T *)nullptr);
				const bool valid = pos >= 0 && pos <= size;
				check(v.insert(pos, value) == (valid ? OK : ERR_INVALID_PARAMETER));
				if (valid) {
					m.insert(m.begin() + pos, value);
				}
			} break;
			case 2: {
				const int64_t pos = p_in.index(size);
				v.remove_at(pos);
				if (pos >= 0 && pos < size) {
					m.erase(m.begin() + pos);
				}
			} break;
			case 3: {
				const int64_t new_size = bounded_size(p_in.byte() < 240 ? int64_t(p_in.byte()) : p_in.word());
				const Error err = v.resize(new_size);
				if (new_size < 0) {
					check(err == ERR_INVALID_PARAMETER);
				} else if (err == OK) {
					m.resize(size_t(new_size));
				} else {
					check(err == ERR_OUT_OF_MEMORY);
				}
			} break;
			case 4: {
				const int64_t pos = p_in.index(size);
				const T value = make(int32_t(p_in.byte()), (T *)nullptr);
				v.set(pos, value);
				if (pos >= 0 && pos < size) {
					m[size_t(pos)] = value;
				}
			} break;
			case 5: {
				const int64_t pos = p_in.index(size);
				if (pos >= 0 && pos < size) {
					const T value = make(int32_t(p_in.byte()), (T *)nullptr);
					v.write[pos] = value;
					m[size_t(pos)] = value;
				}
			} break;
			case 6: // Share the other vector's buffer.
				v = vectors[1 - which];
				m = models[1 - which];
				break;
			case 7: {
				const int64_t begin = p_in.index(size) - int64_t(p_in.byte() % 4) * size / 2;
				const int64_t end = p_in.index(size);
				const Vector<T> s = v.slice(begin, end);
				const int64_t b = begin < -size ? 0 : (begin < 0 ? begin + size : (begin > size ? size : begin));
				const int64_t e = end < -size ? 0 : (end < 0 ? end + size : (end > size ? size : end));
				if (b <= e) {
					check_same(s, std::vector<T>(m.begin() + b, m.begin() + e));
				} else {
					check(s.is_empty());
				}
			} break;
			case 8:
				if (size + vectors[1 - which].size() > 4096) {
					break; // Repeated appends would double the size each time.
				}
				v.append_array(vectors[1 - which]);
				{
					const std::vector<T> other = models[1 - which];
					m.insert(m.end(), other.begin(), other.end());
				}
				break;
			case 9:
				v.sort();
				std::sort(m.begin(), m.end());
				break;
			case 10: {
				const int64_t capacity = bounded_size(p_in.byte() < 240 ? int64_t(p_in.byte()) : p_in.word());
				const uint64_t before = v.capacity();
				const Error err = (op & 2) ? v.reserve(capacity) : v.reserve_exact(capacity);
				check(err == OK || err == ERR_OUT_OF_MEMORY || (capacity < 0 && err == ERR_INVALID_PARAMETER));
				check(v.capacity() >= before);
				if (err == OK && capacity > 0) {
					check(v.capacity() >= uint64_t(capacity));
				}
			} break;
			case 11: { // Move from the other vector; one that shares our buffer keeps holding it.
				const bool shared = v.ptr() == vectors[1 - which].ptr();
				v = std::move(vectors[1 - which]);
				m = models[1 - which];
				if (!shared) {
					models[1 - which].clear();
				}
			} break;
			case 12: // Push an element of the vector itself.
				if (size > 0) {
					const int64_t pos = int64_t(p_in.byte()) % size;
					check(v.push_back(v[pos]) == OK);
					m.push_back(m[size_t(pos)]);
				}
				break;
		}
		check_same(vectors[0], models[0]);
		check_same(vectors[1], models[1]);
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (p_size == 0) {
		return 0;
	}
	Input in(p_data + 1, p_size - 1);
	if (p_data[0] & 1) {
		run<std::string>(in);
	} else {
		run<int32_t>(in);
	}
	return 0;
}
