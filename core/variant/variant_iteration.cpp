#include "core/variant/variant.h"

#include "core/object/object.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant_op_access.h"

#include <cmath>
#include <type_traits>

// Numbers iterate as ranges, vectors as ranges from x to y (with the step z for three components),
// strings, arrays and packed arrays by position, dictionaries by key and objects through their
// "_iter_*" methods. Positions and integer ranges advance in wrapping 64-bit arithmetic, so an
// iterator handed back from outside cannot overflow; a float step too small to move the value ends
// the range instead of repeating it forever.

namespace {

// The names of the object protocol, interned once.
struct IterationNames {
	StringName iter_init = StringName("_iter_init");
	StringName iter_next = StringName("_iter_next");
	StringName iter_get = StringName("_iter_get");
};

const IterationNames &iteration_names() {
	static const IterationNames names;
	return names;
}

int64_t wrapping_add(int64_t p_a, int64_t p_b) {
	return int64_t(uint64_t(p_a) + uint64_t(p_b));
}

// A position as the 32-bit number the containers index with.
int32_t position_of(const Variant &p_iter) {
	return p_iter.operator int32_t();
}

// The object protocol's init and next: the script reads and replaces the iterator through a
// one-element array.
bool object_advance(const Variant &p_base, const StringName &p_method, Variant &r_iter, bool &r_valid) {
	Object *object = p_base.get_live_object();
	if (object == nullptr) {
		r_valid = false;
		return false;
	}
	Array holder;
	holder.push_back(r_iter);
	const Variant argument = holder;
	const Variant *args[1] = { &argument };
	Callable::CallError ce;
	const Variant more = object->callp(p_method, args, 1, ce);
	if (holder.size() != 1 || ce.error != Callable::CallError::CALL_OK) {
		r_valid = false;
		return false;
	}
	r_iter = holder[0];
	return more.booleanize();
}

template <class T>
bool packed_has_elements(const Variant &p_base, Variant &r_iter) {
	if (VariantOpAccess::get<Vector<T>>(&p_base)->is_empty()) {
		return false;
	}
	r_iter = int64_t(0);
	return true;
}

template <class T>
bool packed_next(const Variant &p_base, Variant &r_iter) {
	const int64_t size = VariantOpAccess::get<Vector<T>>(&p_base)->size();
	int64_t candidate;
	if constexpr (std::is_same_v<T, int64_t>) {
		candidate = wrapping_add(r_iter.operator int64_t(), 1);
	} else {
		candidate = int64_t(position_of(r_iter)) + 1;
	}
	if (candidate >= size) {
		return false;
	}
	r_iter = candidate;
	return true;
}

// The element at the iterator's position; a position outside the array (the array changed, or the
// iterator came from elsewhere) is not read and gives Nil with the flag false.
template <class T>
Variant packed_get(const Variant &p_base, const Variant &p_iter, bool &r_valid) {
	const Vector<T> &array = *VariantOpAccess::get<Vector<T>>(&p_base);
	const int64_t position = std::is_same_v<T, int64_t> ? p_iter.operator int64_t() : int64_t(position_of(p_iter));
	if (position < 0 || position >= array.size()) {
		r_valid = false;
		return Variant();
	}
	return Variant(array[position]);
}

// A float step that no longer moves the value (absorbed by a large value, or NaN) ends the range.
bool stalls(double p_current, double p_candidate) {
	return p_candidate == p_current || std::isnan(p_candidate);
}

// Written so that a NaN end also ends the range.
bool range3_ended(double p_candidate, double p_end, double p_step) {
	return (p_step < 0 && !(p_candidate > p_end)) || (p_step > 0 && !(p_candidate < p_end));
}

bool range3_ended(int64_t p_candidate, int64_t p_end, int64_t p_step) {
	return (p_step < 0 && p_candidate <= p_end) || (p_step > 0 && p_candidate >= p_end);
}

template <class N>
bool range3_starts(N p_start, N p_end, N p_step) {
	if (p_start == p_end) {
		return false;
	}
	return p_start < p_end ? p_step > 0 : p_step < 0;
}

} // namespace

bool Variant::iter_init(Variant &r_iter, bool &r_valid) const {
	r_valid = true;
	switch (type) {
		case INT:
			r_iter = int64_t(0);
			return _data._int > 0;
		case FLOAT:
			r_iter = 0.0;
			return _data._float > 0.0;
		case VECTOR2: {
			const Vector2 range = *_payload_as<Vector2>();
			r_iter = double(range.x);
			return range.x < range.y;
		}
		case VECTOR2I: {
			const Vector2i range = *_payload_as<Vector2i>();
			r_iter = int64_t(range.x);
			return range.x < range.y;
		}
		case VECTOR3: {
			const Vector3 range = *_payload_as<Vector3>();
			r_iter = double(range.x);
			return range3_starts(double(range.x), double(range.y), double(range.z));
		}
		case VECTOR3I: {
			const Vector3i range = *_payload_as<Vector3i>();
			r_iter = int64_t(range.x);
			return range3_starts(int64_t(range.x), int64_t(range.y), int64_t(range.z));
		}
		case STRING:
			if (_payload_as<String>()->is_empty()) {
				return false;
			}
			r_iter = int64_t(0);
			return true;
		case DICTIONARY: {
			const Variant *first = _payload_as<Dictionary>()->next();
			if (first == nullptr) {
				return false;
			}
			r_iter = *first;
			return true;
		}
		case ARRAY:
			if (_payload_as<Array>()->is_empty()) {
				return false;
			}
			r_iter = int64_t(0);
			return true;
		case PACKED_BYTE_ARRAY:
			return packed_has_elements<uint8_t>(*this, r_iter);
		case PACKED_INT32_ARRAY:
			return packed_has_elements<int32_t>(*this, r_iter);
		case PACKED_INT64_ARRAY:
			return packed_has_elements<int64_t>(*this, r_iter);
		case PACKED_FLOAT32_ARRAY:
			return packed_has_elements<float>(*this, r_iter);
		case PACKED_FLOAT64_ARRAY:
			return packed_has_elements<double>(*this, r_iter);
		case PACKED_STRING_ARRAY:
			return packed_has_elements<String>(*this, r_iter);
		case PACKED_VECTOR2_ARRAY:
			return packed_has_elements<Vector2>(*this, r_iter);
		case PACKED_VECTOR3_ARRAY:
			return packed_has_elements<Vector3>(*this, r_iter);
		case PACKED_COLOR_ARRAY:
			return packed_has_elements<Color>(*this, r_iter);
		case PACKED_VECTOR4_ARRAY:
			return packed_has_elements<Vector4>(*this, r_iter);
		case OBJECT:
			return object_advance(*this, iteration_names().iter_init, r_iter, r_valid);
		default:
			r_valid = false;
			return false;
	}
}

bool Variant::iter_next(Variant &r_iter, bool &r_valid) const {
	r_valid = true;
	switch (type) {
		case INT: {
			const int64_t candidate = wrapping_add(r_iter.operator int64_t(), 1);
			if (candidate >= _data._int) {
				return false;
			}
			r_iter = candidate;
			return true;
		}
		case FLOAT: {
			const double current = r_iter.operator double();
			const double candidate = current + 1.0;
			if (!(candidate < _data._float) || stalls(current, candidate)) {
				return false;
			}
			r_iter = candidate;
			return true;
		}
		case VECTOR2: {
			const double current = r_iter.operator double();
			const double candidate = current + 1.0;
			if (!(candidate < double(_payload_as<Vector2>()->y)) || stalls(current, candidate)) {
				return false;
			}
			r_iter = candidate;
			return true;
		}
		case VECTOR2I: {
			const int64_t candidate = wrapping_add(r_iter.operator int64_t(), 1);
			if (candidate >= int64_t(_payload_as<Vector2i>()->y)) {
				return false;
			}
			r_iter = candidate;
			return true;
		}
		case VECTOR3: {
			const Vector3 range = *_payload_as<Vector3>();
			const double current = r_iter.operator double();
			const double candidate = current + double(range.z);
			if (range3_ended(candidate, double(range.y), double(range.z)) || stalls(current, candidate)) {
				return false;
			}
			r_iter = candidate;
			return true;
		}
		case VECTOR3I: {
			const Vector3i range = *_payload_as<Vector3i>();
			const int64_t candidate = wrapping_add(r_iter.operator int64_t(), int64_t(range.z));
			// A zero step would never reach the end.
			if (range3_ended(candidate, int64_t(range.y), int64_t(range.z)) || range.z == 0) {
				return false;
			}
			r_iter = candidate;
			return true;
		}
		case STRING: {
			const int64_t candidate = int64_t(position_of(r_iter)) + 1;
			if (candidate >= _payload_as<String>()->length()) {
				return false;
			}
			r_iter = candidate;
			return true;
		}
		case DICTIONARY: {
			const Variant *following = _payload_as<Dictionary>()->next(&r_iter);
			if (following == nullptr) {
				return false;
			}
			r_iter = *following;
			return true;
		}
		case ARRAY: {
			const int64_t candidate = int64_t(position_of(r_iter)) + 1;
			if (candidate >= _payload_as<Array>()->size()) {
				return false;
			}
			r_iter = candidate;
			return true;
		}
		case PACKED_BYTE_ARRAY:
			return packed_next<uint8_t>(*this, r_iter);
		case PACKED_INT32_ARRAY:
			return packed_next<int32_t>(*this, r_iter);
		case PACKED_INT64_ARRAY:
			return packed_next<int64_t>(*this, r_iter);
		case PACKED_FLOAT32_ARRAY:
			return packed_next<float>(*this, r_iter);
		case PACKED_FLOAT64_ARRAY:
			return packed_next<double>(*this, r_iter);
		case PACKED_STRING_ARRAY:
			return packed_next<String>(*this, r_iter);
		case PACKED_VECTOR2_ARRAY:
			return packed_next<Vector2>(*this, r_iter);
		case PACKED_VECTOR3_ARRAY:
			return packed_next<Vector3>(*this, r_iter);
		case PACKED_COLOR_ARRAY:
			return packed_next<Color>(*this, r_iter);
		case PACKED_VECTOR4_ARRAY:
			return packed_next<Vector4>(*this, r_iter);
		case OBJECT:
			return object_advance(*this, iteration_names().iter_next, r_iter, r_valid);
		default:
			r_valid = false;
			return false;
	}
}

Variant Variant::iter_get(const Variant &r_iter, bool &r_valid) const {
	r_valid = true;
	switch (type) {
		case INT:
		case FLOAT:
		case VECTOR2:
		case VECTOR2I:
		case VECTOR3:
		case VECTOR3I:
		case DICTIONARY:
			return r_iter;
		case STRING:
			return _payload_as<String>()->substr(position_of(r_iter), 1);
		case ARRAY: {
			const Array &array = *_payload_as<Array>();
			const int32_t position = position_of(r_iter);
			if (position < 0 || position >= array.size()) {
				r_valid = false;
				return Variant();
			}
			return array.get(position);
		}
		case PACKED_BYTE_ARRAY:
			return packed_get<uint8_t>(*this, r_iter, r_valid);
		case PACKED_INT32_ARRAY:
			return packed_get<int32_t>(*this, r_iter, r_valid);
		case PACKED_INT64_ARRAY:
			return packed_get<int64_t>(*this, r_iter, r_valid);
		case PACKED_FLOAT32_ARRAY:
			return packed_get<float>(*this, r_iter, r_valid);
		case PACKED_FLOAT64_ARRAY:
			return packed_get<double>(*this, r_iter, r_valid);
		case PACKED_STRING_ARRAY:
			return packed_get<String>(*this, r_iter, r_valid);
		case PACKED_VECTOR2_ARRAY:
			return packed_get<Vector2>(*this, r_iter, r_valid);
		case PACKED_VECTOR3_ARRAY:
			return packed_get<Vector3>(*this, r_iter, r_valid);
		case PACKED_COLOR_ARRAY:
			return packed_get<Color>(*this, r_iter, r_valid);
		case PACKED_VECTOR4_ARRAY:
			return packed_get<Vector4>(*this, r_iter, r_valid);
		case OBJECT: {
			Object *object = get_live_object();
			if (object == nullptr) {
				r_valid = false;
				return Variant();
			}
			const Variant *args[1] = { &r_iter };
			Callable::CallError ce;
			Variant element = object->callp(iteration_names().iter_get, args, 1, ce);
			if (ce.error != Callable::CallError::CALL_OK) {
				r_valid = false;
				return Variant();
			}
			return element;
		}
		default:
			r_valid = false;
			return Variant();
	}
}
