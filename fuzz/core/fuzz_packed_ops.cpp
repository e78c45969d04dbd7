#include "core/math/color.h"
#include "core/math/vector2.h"
#include "core/math/vector3.h"
#include "core/math/vector4.h"
#include "core/os/memory.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/variant/callable.h"
#include "core/variant/variant.h"
#include "core/variant/variant_call.h"
#include "core/variant/variant_construct.h"
#include "core/variant/variant_op.h"
#include "fuzz/core/fuzz_byte_reader.h"
#include "fuzz/core/fuzz_engine_setup.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

// Scripts call the packed arrays' methods by name with any sizes, indexes and values. A byte-driven
// sequence of such calls, through the general and the validated entries, runs on one value of each
// element type while a copy of the value shares its holder and a Vector taken out of it earlier shares
// only its buffer. After every step the value must hold what a std::vector model holds, the copy the
// same, and the extracted Vector what the model held when it was taken. Some growing calls run with
// the heap refusing a request: they must then change nothing.
namespace {

using ByteReader = FuzzByteReader;

#define FUZZ_CHECK(m_cond) \
	if (!(m_cond)) {       \
		abort();           \
	} else                 \
		((void)0)

const double NAN_VALUE = std::numeric_limits<double>::quiet_NaN();

// The argument a script passes for an element of type E, and what the array stores for it.
template <class E>
struct Element;

template <class E>
struct IntegerElement {
	using Argument = int64_t;
	static int64_t take(ByteReader &r_reader) {
		const uint8_t pick = r_reader.take<uint8_t>();
		if (pick < 200) {
			return int64_t(pick % 6) - 1;
		}
		return r_reader.take<int64_t>();
	}
	static E store(int64_t p_value) { return static_cast<E>(static_cast<uint64_t>(p_value)); }
	static bool equal(E p_a, E p_b) { return p_a == p_b; }
	static bool identical(E p_a, E p_b) { return p_a == p_b; }
};
template <>
struct Element<uint8_t> : IntegerElement<uint8_t> {};
template <>
struct Element<int32_t> : IntegerElement<int32_t> {};
template <>
struct Element<int64_t> : IntegerElement<int64_t> {};

double take_scalar(ByteReader &r_reader) {
	static const double scalars[] = { 0.0, -0.0, 1.0, 0.1, -2.5, 1.00000001, 1e300, NAN_VALUE };
	return scalars[r_reader.take<uint8_t>() % 8];
}

template <class E>
struct FloatElement {
	using Argument = double;
	static double take(ByteReader &r_reader) { return take_scalar(r_reader); }
	static E store(double p_value) { return E(p_value); }
	static bool equal(E p_a, E p_b) { return p_a == p_b; }
	static bool identical(E p_a, E p_b) { return memcmp(&p_a, &p_b, sizeof(E)) == 0; }
};
template <>
struct Element<float> : FloatElement<float> {};
template <>
struct Element<double> : FloatElement<double> {};

template <>
struct Element<String> {
	using Argument = String;
	static String take(ByteReader &r_reader) {
		switch (r_reader.take<uint8_t>() % 5) {
			case 0:
				return String();
			case 1:
				return String("a");
			case 2:
				return String("A");
			case 3:
				return String(U"\u00e9");
			default:
				return String("ab");
		}
	}
	static String store(const String &p_value) { return p_value; }
	static bool equal(const String &p_a, const String &p_b) { return p_a == p_b; }
	static bool identical(const String &p_a, const String &p_b) { return p_a == p_b; }
};

// Vectors and colours: a few float components, NaN and -0.0 among them.
template <class E, int COMPONENTS>
struct ComponentElement {
	using Argument = E;
	static E take(ByteReader &r_reader) {
		float components[4] = { 0, 0, 0, 0 };
		for (int i = 0; i < COMPONENTS; i++) {
			components[i] = float(take_scalar(r_reader));
		}
		E value;
		memcpy((void *)&value, components, sizeof(E));
		return value;
	}
	static E store(const E &p_value) { return p_value; }
	static bool equal(const E &p_a, const E &p_b) {
		float a[4];
		float b[4];
		memcpy(a, (const void *)&p_a, sizeof(E));
		memcpy(b, (const void *)&p_b, sizeof(E));
		for (int i = 0; i < COMPONENTS; i++) {
			if (!(a[i] == b[i])) {
				return false;
			}
		}
		return true;
	}
	static bool identical(const E &p_a, const E &p_b) { return memcmp((const void *)&p_a, (const void *)&p_b, sizeof(E)) == 0; }
};
template <>
struct Element<Vector2> : ComponentElement<Vector2, 2> {};
template <>
struct Element<Vector3> : ComponentElement<Vector3, 3> {};
template <>
struct Element<Vector4> : ComponentElement<Vector4, 4> {};
template <>
struct Element<Color> : ComponentElement<Color, 4> {};

template <class E>
E new_element() {
	if constexpr (std::is_same_v<E, Color>) {
		return Color(0, 0, 0, 1);
	} else if constexpr (std::is_same_v<E, String>) {
		return String();
	} else {
		E zero;
		memset((void *)&zero, 0, sizeof(E));
		return zero;
	}
}

template <class E>
bool holds(const Vector<E> &p_array, const std::vector<E> &p_model) {
	if (p_array.size() != int64_t(p_model.size())) {
		return false;
	}
	for (size_t i = 0; i < p_model.size(); i++) {
		if (!Element<E>::identical(p_array[int64_t(i)], p_model[i])) {
			return false;
		}
	}
	return true;
}

// Calls by name, through the general entry or, when asked, the validated one (the arguments then
// already hold the declared types, and the result is made to hold the return type first).
struct Caller {
	Variant value;
	bool validated = false;
	bool refuse = false; // The heap refuses the first request the entry itself makes.

	Variant operator()(const char *p_method, std::initializer_list<Variant> p_args) {
		const StringName name(p_method);
		std::vector<const Variant *> pointers;
		for (const Variant &arg : p_args) {
			pointers.push_back(&arg);
		}
		Variant result;
		const Variant::Type type = value.get_type();
		if (validated && Variant::get_builtin_method_argument_count(type, name) == int(p_args.size())) {
			if (Variant::has_builtin_method_return_value(type, name)) {
				Callable::CallError made;
				Variant::construct(Variant::get_builtin_method_return_type(type, name), result, nullptr, 0, made);
			}
			const BuiltinMethodValidatedCall entry = Variant::get_validated_builtin_method(type, name);
			memory_fail_allocations(0, refuse ? 1 : 0);
			entry(&value, pointers.data(), int(pointers.size()), &result);
			memory_fail_allocations(0, 0);
			refuse = false;
			return result;
		}
		Callable::CallError error;
		memory_fail_allocations(0, refuse ? 1 : 0);
		value.callp(name, pointers.data(), int(pointers.size()), result, error);
		memory_fail_allocations(0, 0);
		refuse = false;
		FUZZ_CHECK(error.error == Callable::CallError::CALL_OK);
		return result;
	}
};

int64_t take_index(ByteReader &r_reader, int64_t p_size) {
	const uint8_t pick = r_reader.take<uint8_t>();
	switch (pick % 8) {
		case 0:
			return -1 - int64_t(pick >> 3);
		case 1:
			return p_size + int64_t(pick >> 5);
		case 2:
			return r_reader.take<int64_t>();
		default:
			return p_size > 0 ? int64_t(pick >> 3) % (p_size + 1) : 0;
	}
}

template <class E>
int64_t model_find(const std::vector<E> &p_model, const E &p_value, int64_t p_from) {
	for (int64_t i = p_from; i < int64_t(p_model.size()); i++) {
		if (Element<E>::equal(p_model[i], p_value)) {
			return i;
		}
	}
	return -1;
}

template <class E>
void run(ByteReader &r_reader) {
	using Traits = Element<E>;
	Caller call;
	call.value = Variant(Vector<E>());
	const Variant copy = call.value; // Shares the holder.
	std::vector<E> model;
	Vector<E> extracted; // Shares only the buffer, from when it was taken.
	std::vector<E> extracted_model;

	for (int steps = 0; steps < 128 && r_reader.more(); steps++) {
		const uint8_t op = r_reader.take<uint8_t>();
		call.validated = (op & 0x80) != 0;
		const int64_t size = int64_t(model.size());
		switch (op % 17) {
			case 0: { // get
				const int64_t index = take_index(r_reader, size);
				const Variant got = call("get", { index });
				const E read = static_cast<E>(static_cast<typename Traits::Argument>(got));
				const E expected = index >= 0 && index < size ? model[index] : new_element<E>();
				FUZZ_CHECK(Traits::identical(read, expected));
			} break;
			case 1: { // set
				const int64_t index = take_index(r_reader, size);
				const typename Traits::Argument argument = Traits::take(r_reader);
				call("set", { index, Variant(argument) });
				if (index >= 0 && index < size) {
					model[index] = Traits::store(argument);
				}
			} break;
			case 2: // size, is_empty
				FUZZ_CHECK(int64_t(call("size", {})) == size);
				FUZZ_CHECK(bool(call("is_empty", {})) == (size == 0));
				break;
			case 3: { // push_back / append, sometimes with the heap refusing
				const typename Traits::Argument argument = Traits::take(r_reader);
				const bool refuse = (r_reader.take<uint8_t>() % 8) == 0;
				call.refuse = refuse;
				const bool failed = bool(call((op & 0x40) ? "append" : "push_back", { Variant(argument) }));
				FUZZ_CHECK(refuse || !failed);
				if (!failed) {
					model.push_back(Traits::store(argument));
				}
			} break;
			case 4: { // insert
				const int64_t position = take_index(r_reader, size);
				const typename Traits::Argument argument = Traits::take(r_reader);
				const bool refuse = (r_reader.take<uint8_t>() % 8) == 0;
				call.refuse = refuse;
				const int64_t error = int64_t(call("insert", { position, Variant(argument) }));
				if (position < 0 || position > size) {
					FUZZ_CHECK(error == ERR_INVALID_PARAMETER);
				} else if (error == OK) {
					model.insert(model.begin() + position, Traits::store(argument));
				} else {
					FUZZ_CHECK(refuse && error == ERR_OUT_OF_MEMORY);
				}
			} break;
			case 5: { // remove_at
				const int64_t index = take_index(r_reader, size);
				call("remove_at", { index });
				if (index >= 0 && index < size) {
					model.erase(model.begin() + index);
				}
			} break;
			case 6: { // append_array: itself, a small array, or an empty one
				const uint8_t which = r_reader.take<uint8_t>() % 3;
				std::vector<E> other_model;
				Vector<E> other;
				if (which == 0) {
					other_model = model;
				} else if (which == 1) {
					for (int i = 0; i < 3; i++) {
						const typename Traits::Argument argument = Traits::take(r_reader);
						other.push_back(Traits::store(argument));
						other_model.push_back(Traits::store(argument));
					}
				}
				const bool refuse = (r_reader.take<uint8_t>() % 8) == 0;
				// The value itself shares its holder with the argument; the others bring their own.
				const Variant argument = which == 0 ? call.value : Variant(other);
				other = Vector<E>();
				call.refuse = refuse;
				call("append_array", { argument });
				const bool appended = int64_t(call("size", {})) == size + int64_t(other_model.size());
				FUZZ_CHECK(appended || refuse);
				if (appended) {
					model.insert(model.end(), other_model.begin(), other_model.end());
				}
			} break;
			case 7: { // fill
				const typename Traits::Argument argument = Traits::take(r_reader);
				call("fill", { Variant(argument) });
				for (E &element : model) {
					element = Traits::store(argument);
				}
			} break;
			case 8: { // resize: small, negative or impossibly large sizes
				const uint8_t pick = r_reader.take<uint8_t>();
				int64_t target = pick % 40;
				if (pick >= 240) {
					target = -1 - (pick & 3);
				} else if (pick >= 224) {
					target = int64_t(1) << (44 + (pick & 15));
				}
				const bool refuse = (r_reader.take<uint8_t>() % 8) == 0;
				call.refuse = refuse;
				const int64_t error = int64_t(call("resize", { target }));
				if (target < 0) {
					FUZZ_CHECK(error == ERR_INVALID_PARAMETER);
				} else if (target > 1024) {
					FUZZ_CHECK(error == ERR_OUT_OF_MEMORY);
				} else if (error == OK) {
					model.resize(size_t(target), new_element<E>());
				} else {
					FUZZ_CHECK(refuse && error == ERR_OUT_OF_MEMORY);
				}
			} break;
			case 9: // clear
				call("clear", {});
				model.clear();
				break;
			case 10:
			case 11:
			case 12: { // has, find, rfind, count
				const typename Traits::Argument argument = Traits::take(r_reader);
				const E value = Traits::store(argument);
				const int64_t from = take_index(r_reader, size) - (r_reader.take<uint8_t>() % 2) * size;
				int64_t matches = 0;
				for (const E &element : model) {
					matches += Traits::equal(element, value);
				}
				FUZZ_CHECK(bool(call("has", { Variant(argument) })) == (matches > 0));
				FUZZ_CHECK(int64_t(call("count", { Variant(argument) })) == matches);
				const int64_t start = from < 0 ? from + size : from;
				const int64_t found = start < 0 || start >= size ? -1 : model_find(model, value, start);
				FUZZ_CHECK(int64_t(call("find", { Variant(argument), from })) == found);
				int64_t last = -1;
				for (int64_t i = start; start >= 0 && start < size && i >= 0; i--) {
					if (Traits::equal(model[i], value)) {
						last = i;
						break;
					}
				}
				FUZZ_CHECK(int64_t(call("rfind", { Variant(argument), from })) == last);
			} break;
			case 13: { // erase
				const typename Traits::Argument argument = Traits::take(r_reader);
				const int64_t index = model_find(model, Traits::store(argument), 0);
				FUZZ_CHECK(bool(call("erase", { Variant(argument) })) == (index >= 0));
				if (index >= 0) {
					model.erase(model.begin() + index);
				}
			} break;
			default: // take a Vector out of the value
				extracted = static_cast<Vector<E>>(call.value);
				extracted_model = model;
				break;
		}
		FUZZ_CHECK(holds(static_cast<Vector<E>>(call.value), model));
		FUZZ_CHECK(holds(static_cast<Vector<E>>(copy), model));
		FUZZ_CHECK(holds(extracted, extracted_model));
		if (model.size() > 256) {
			break; // Keeps one input from spending the run on copies.
		}
	}
}

} // namespace

// Sizes no heap can serve must come back as null, as the heap answers, not stop the process.
extern "C" const char *__asan_default_options() {
	return "allocator_may_return_null=1";
}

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
	switch (reader.take<uint8_t>() % 10) {
		case 0:
			run<uint8_t>(reader);
			break;
		case 1:
			run<int32_t>(reader);
			break;
		case 2:
			run<int64_t>(reader);
			break;
		case 3:
			run<float>(reader);
			break;
		case 4:
			run<double>(reader);
			break;
		case 5:
			run<String>(reader);
			break;
		case 6:
			run<Vector2>(reader);
			break;
		case 7:
			run<Vector3>(reader);
			break;
		case 8:
			run<Color>(reader);
			break;
		default:
			run<Vector4>(reader);
			break;
	}
	return 0;
}
