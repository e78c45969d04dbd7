#include "core/math/vector3.h"
#include "core/object/object_id.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/variant.h"
#include "core/variant/variant_call.h"
#include "fuzz/core/fuzz_byte_reader.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

// Scripts chain the Callable methods freely (bind, unbind, callv, call, bindv) on callables over
// values, and call the Signal methods on signals whose object does not exist. Every call must give a
// value or a status; no count may make a call read past its arguments.
namespace {

using ByteReader = FuzzByteReader;

Variant take_value(ByteReader &r_reader) {
	switch (r_reader.take<uint8_t>() % 5) {
		case 0:
			return Variant();
		case 1:
			return r_reader.take<int64_t>();
		case 2:
			return double(r_reader.take<int16_t>()) / 8.0;
		case 3:
			return Vector3(r_reader.take<int8_t>(), r_reader.take<int8_t>(), r_reader.take<int8_t>());
		default:
			return String("s") + String::num_int64(r_reader.take<uint8_t>());
	}
}

Callable take_callable(ByteReader &r_reader) {
	static const char *const methods[] = { "length", "abs", "dot", "lerp", "is_empty", "nothing_here" };
	const uint8_t pick = r_reader.take<uint8_t>();
	if (pick % 4 == 0) {
		return Callable();
	}
	if (pick % 4 == 1) {
		return Callable(ObjectID(r_reader.take<uint64_t>()), StringName(methods[pick % 6]));
	}
	return Callable::create(take_value(r_reader), StringName(methods[(pick >> 2) % 6]));
}

const char *const CALLABLE_METHODS[] = { "bind", "unbind", "callv", "call", "bindv", "get_bound_arguments",
	"get_argument_count", "is_valid", "hash", "rpc", "rpc_id" };
const char *const SIGNAL_METHODS[] = { "is_null", "get_object", "get_object_id", "get_name", "connect", "disconnect",
	"is_connected", "get_connections", "has_connections", "emit" };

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
	Variant callable = take_callable(reader);
	// Object ids well above any live one: the signal's object never exists.
	Variant signal = Signal(ObjectID(reader.take<uint64_t>() | (uint64_t(1) << 62)), StringName("changed"));

	for (int step = 0; step < 16 && reader.more(); step++) {
		const bool on_signal = (reader.take<uint8_t>() & 3) == 0;
		const uint8_t pick = reader.take<uint8_t>();
		const char *name = on_signal ? SIGNAL_METHODS[pick % 10] : CALLABLE_METHODS[pick % 11];

		// Exactly as many arguments as the count says, so that a read past it is caught.
		const int count = reader.take<uint8_t>() % 5;
		std::vector<Variant> args(count);
		std::vector<const Variant *> pointers(count);
		for (int i = 0; i < count; i++) {
			const uint8_t kind = reader.take<uint8_t>() % 4;
			if (kind == 0) {
				args[i] = int64_t(reader.take<int8_t>());
			} else if (kind == 1) {
				Array list;
				const int length = reader.take<uint8_t>() % 4;
				for (int j = 0; j < length; j++) {
					list.push_back(take_value(reader));
				}
				args[i] = list;
			} else if (kind == 2) {
				args[i] = take_callable(reader);
			} else {
				args[i] = take_value(reader);
			}
			pointers[i] = &args[i];
		}

		Variant result;
		Callable::CallError error;
		Variant &base = on_signal ? signal : callable;
		base.callp(StringName(name), pointers.data(), count, result, error);
		// Keep chaining on the callables that binding and unbinding make.
		if (!on_signal && result.get_type() == Variant::CALLABLE) {
			callable = result;
		}
	}
	return 0;
}
