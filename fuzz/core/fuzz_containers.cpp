#include "core/templates/a_hash_map.h"
#include "core/templates/hash_map.h"
#include "core/templates/hash_set.h"
#include "core/templates/local_vector.h"
#include "core/templates/rb_map.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

// Operation sequences on the engine's containers, each checked step by step against the standard
// container that does the same job. Keys come from outside input, so collisions are welcome: a weak
// hasher piles many keys onto few home slots.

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
	uint16_t u16() { return uint16_t(byte() | (byte() << 8)); }
};

struct WeakHasher {
	static uint32_t hash(uint16_t p_key) { return p_key & 7; }
};

template <class Hasher>
void fuzz_hash_map(Reader &p_in) {
	HashMap<uint16_t, int32_t, Hasher> map;
	std::unordered_map<uint16_t, int32_t> expected;
	std::vector<uint16_t> order;
	int32_t step = 0;
	while (p_in.more()) {
		const uint8_t op = p_in.byte() % 7;
		const uint16_t key = p_in.u16() % 512;
		step++;
		switch (op) {
			case 0:
			case 1: {
				const bool front = op == 1;
				if (!expected.count(key)) {
					order.insert(front ? order.begin() : order.end(), key);
				}
				map.insert(key, step, front);
				expected[key] = step;
			} break;
			case 2: {
				const bool erased = expected.erase(key) == 1;
				FUZZ_CHECK(map.erase(key) == erased);
				if (erased) {
					order.erase(std::find(order.begin(), order.end(), key));
				}
			} break;
			case 3: {
				const int32_t *value = map.getptr(key);
				FUZZ_CHECK((value != nullptr) == (expected.count(key) == 1));
				FUZZ_CHECK(!value || *value == expected[key]);
			} break;
			case 4: {
				const uint16_t new_key = p_in.u16() % 512;
				if (!expected.empty() && expected.count(key) && !expected.count(new_key)) {
					FUZZ_CHECK(map.replace_key(key, new_key));
					expected[new_key] = expected[key];
					expected.erase(key);
					*std::find(order.begin(), order.end(), key) = new_key;
				}
			} break;
			case 5:
				map.reserve(key);
				break;
			default:
				if (key % 64 == 0) {
					map.clear();
					expected.clear();
					order.clear();
				}
				break;
		}
		FUZZ_CHECK(map.size() == expected.size());
	}
	std::vector<uint16_t> iterated;
	for (const KeyValue<uint16_t, int32_t> &pair : map) {
		iterated.push_back(pair.key);
		FUZZ_CHECK(expected[pair.key] == pair.value);
	}
	FUZZ_CHECK(iterated == order);
	const HashMap<uint16_t, int32_t, Hasher> copy = map;
	FUZZ_CHECK(copy.size() == map.size());
}

void fuzz_hash_set(Reader &p_in) {
	HashSet<uint16_t, WeakHasher> set;
	std::set<uint16_t> expected;
	while (p_in.more()) {
		const uint8_t op = p_in.byte() % 3;
		const uint16_t key = p_in.u16() % 512;
		if (op == 0) {
			FUZZ_CHECK(*set.insert(key) == key);
			expected.insert(key);
		} else if (op == 1) {
			FUZZ_CHECK(set.erase(key) == (expected.erase(key) == 1));
		} else {
			FUZZ_CHECK(set.has(key) == (expected.count(key) == 1));
		}
		FUZZ_CHECK(set.size() == expected.size());
	}
	std::set<uint16_t> keys;
	for (uint16_t key : set) {
		keys.insert(key);
	}
	FUZZ_CHECK(keys == expected);
}

template <class Hasher>
void fuzz_a_hash_map(Reader &p_in) {
	AHashMap<uint16_t, int32_t, Hasher> map;
	std::unordered_map<uint16_t, int32_t> expected;
	int32_t step = 0;
	while (p_in.more()) {
		const uint8_t op = p_in.byte() % 8;
		const uint16_t key = p_in.u16() % 512;
		step++;
		switch (op) {
			case 0:
			case 1:
				map.insert(key, step);
				expected[key] = step;
				break;
			case 2:
				FUZZ_CHECK(map.erase(key) == (expected.erase(key) == 1));
				break;
			case 3: {
				const int32_t index = map.find_index(key);
				FUZZ_CHECK((index >= 0) == (expected.count(key) == 1));
				FUZZ_CHECK(index < 0 || map.get_by_index(uint32_t(index)).value == expected[key]);
			} break;
			case 4: {
				const uint16_t new_key = p_in.u16() % 512;
				if (expected.count(key) && !expected.count(new_key)) {
					FUZZ_CHECK(map.replace_key(key, new_key));
					expected[new_key] = expected[key];
					expected.erase(key);
				}
			} break;
			case 5: {
				const bool in_range = key < map.size();
				if (in_range) {
					expected.erase(map.get_by_index(key).key);
				}
				FUZZ_CHECK(map.erase_by_index(key) == in_range);
			} break;
			case 6:
				map.reserve(key);
				break;
			default:
				if (key % 64 == 0) {
					map.reset();
					expected.clear();
				} else if (key % 64 == 1) {
					map.clear();
					expected.clear();
				}
				break;
		}
		FUZZ_CHECK(map.size() == expected.size());
	}
	for (const KeyValue<uint16_t, int32_t> &pair : map) {
		FUZZ_CHECK(expected.at(pair.key) == pair.value);
	}
	AHashMap<uint16_t, int32_t, Hasher> copy = map;
	AHashMap<uint16_t, int32_t, Hasher> moved = std::move(copy);
	FUZZ_CHECK(moved.size() == expected.size() && copy.size() == 0);
}

void fuzz_rb_map(Reader &p_in) {
	RBMap<uint16_t, int32_t> map;
	std::map<uint16_t, int32_t> expected;
	int32_t step = 0;
	while (p_in.more()) {
		const uint8_t op = p_in.byte() % 4;
		const uint16_t key = p_in.u16() % 1024;
		step++;
		if (op <= 1) {
			map.insert(key, step);
			expected[key] = step;
		} else if (op == 2) {
			FUZZ_CHECK(map.erase(key) == (expected.erase(key) == 1));
		} else if (RBMap<uint16_t, int32_t>::Element *e = map.front()) {
			for (uint16_t i = 0; i < key % 16 && e->next(); i++) {
				e = e->next();
			}
			expected.erase(e->key());
			map.erase(e);
		}
		FUZZ_CHECK(map.size() == int32_t(expected.size()));
	}
	const RBMap<uint16_t, int32_t>::Element *e = map.front();
	for (const auto &[key, value] : expected) {
		FUZZ_CHECK(e && e->key() == key && e->value() == value);
		e = e->next();
	}
	FUZZ_CHECK(e == nullptr);
}

void fuzz_local_vector(Reader &p_in) {
	LocalVector<int32_t> vector;
	std::vector<int32_t> expected;
	while (p_in.more()) {
		const uint8_t op = p_in.byte() % 7;
		const uint16_t arg = p_in.u16();
		const uint32_t size = uint32_t(expected.size());
		switch (op) {
			case 0:
				vector.push_back(arg);
				expected.push_back(arg);
				break;
			case 1: {
				const uint32_t pos = size ? arg % (size + 1) : 0;
				vector.insert(pos, arg);
				expected.insert(expected.begin() + pos, arg);
			} break;
			case 2:
				if (size) {
					vector.remove_at(arg % size);
					expected.erase(expected.begin() + arg % size);
				}
				break;
			case 3:
				if (size) {
					const uint32_t index = arg % size;
					vector.remove_at_unordered(index);
					expected[index] = expected.back();
					expected.pop_back();
				}
				break;
			case 4:
				vector.resize(arg % 300);
				expected.resize(arg % 300);
				break;
			case 5: {
				vector.erase_unordered(arg % 16);
				auto it = std::find(expected.begin(), expected.end(), arg % 16);
				if (it != expected.end()) {
					*it = expected.back();
					expected.pop_back();
				}
			} break;
			default:
				FUZZ_CHECK(vector.find(arg % 16) ==
						(std::find(expected.begin(), expected.end(), arg % 16) == expected.end()
										? -1
										: std::find(expected.begin(), expected.end(), arg % 16) - expected.begin()));
				break;
		}
		FUZZ_CHECK(vector.size() == expected.size());
	}
	for (uint32_t i = 0; i < vector.size(); i++) {
		FUZZ_CHECK(vector[i] == expected[i]);
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (p_size < 1) {
		return 0;
	}
	Reader in(p_data + 1, p_size - 1);
	switch (p_data[0] % 7) {
		case 0:
			fuzz_hash_map<HashMapHasherDefault>(in);
			break;
		case 1:
			fuzz_hash_map<WeakHasher>(in);
			break;
		case 2:
			fuzz_hash_set(in);
			break;
		case 3:
			fuzz_a_hash_map<HashMapHasherDefault>(in);
			break;
		case 4:
			fuzz_a_hash_map<WeakHasher>(in);
			break;
		case 5:
			fuzz_rb_map(in);
			break;
		default:
			fuzz_local_vector(in);
			break;
	}
	return 0;
}
