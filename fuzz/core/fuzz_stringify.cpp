#include "core/math/vector2.h"
#include "core/string/node_path.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"

#include <cstdint>
#include <cstring>

// Nested and self-referencing containers built from fuzzer bytes, then printed. Containers may hold
// themselves and each other any number of times: printing must end, whatever the shape.

namespace {

class ByteReader {
	const uint8_t *data;
	size_t remaining;

public:
	ByteReader(const uint8_t *p_data, size_t p_size) :
			data(p_data), remaining(p_size) {}

	bool more() const { return remaining > 0; }
	template <class T>
	T take() {
		T value{};
		const size_t count = remaining < sizeof(T) ? remaining : sizeof(T);
		memcpy(&value, data, count);
		data += count;
		remaining -= count;
		return value;
	}
};

constexpr int POOL_SIZE = 4;

Variant scalar_from(ByteReader &p_reader) {
	switch (p_reader.take<uint8_t>() % 8) {
		case 0:
			return Variant();
		case 1:
			return Variant(p_reader.take<int64_t>());
		case 2:
			return Variant(p_reader.take<double>());
		case 3:
			return Variant(String::chr(char32_t(p_reader.take<uint32_t>() % 0x110000)) + "\"\n");
		case 4:
			return Variant(StringName("name"));
		case 5:
			return Variant(NodePath("a/b:c"));
		case 6: {
			PackedFloat32Array floats;
			floats.push_back(p_reader.take<float>());
			return Variant(floats);
		}
		default: {
			const float x = p_reader.take<float>();
			return Variant(Vector2(x, p_reader.take<float>()));
		}
	}
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	StringName::setup();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	ByteReader reader(p_data, p_size);
	Array arrays[POOL_SIZE];
	Dictionary dictionaries[POOL_SIZE];
	int steps = 0;
	while (reader.more() && steps++ < 512) {
		const uint8_t op = reader.take<uint8_t>();
		const int target = (op >> 3) % POOL_SIZE;
		const int other = (op >> 5) % POOL_SIZE;
		switch (op % 6) {
			case 0:
				arrays[target].push_back(scalar_from(reader));
				break;
			case 1:
				arrays[target].push_back(arrays[other]);
				break;
			case 2:
				arrays[target].push_back(dictionaries[other]);
				break;
			case 3:
				dictionaries[target].set(scalar_from(reader), arrays[other]);
				break;
			case 4:
				dictionaries[target].set(Variant(int64_t(reader.take<uint8_t>())), dictionaries[other]);
				break;
			default:
				// Keys stay scalars: hashing and comparing containers that hold themselves is not what is
				// tested here.
				dictionaries[target].set(scalar_from(reader), scalar_from(reader));
				break;
		}
	}
	volatile int64_t sink = 0;
	for (int i = 0; i < POOL_SIZE; i++) {
		sink = sink + String(Variant(arrays[i])).length();
		sink = sink + String(Variant(dictionaries[i])).length();
	}
	// The containers hold each other: clear them so that the pool is freed.
	for (int i = 0; i < POOL_SIZE; i++) {
		arrays[i].clear();
		dictionaries[i].clear();
	}
	return 0;
}
