#include "core/variant/variant_setget.h"

#include "core/math/math_funcs.h"
#include "core/object/property_info.h"
#include "core/reporting/error_macros.h"
#include "core/templates/span.h"
#include "core/variant/variant_op.h"
#include "core/variant/variant_op_access.h"

#include <type_traits>

static_assert(PROPERTY_USAGE_DEFAULT == 6, "IndexedAccessorEntry's default usage");

namespace {

IndexedAccessorEntry *indexed_access_table() {
	static IndexedAccessorEntry table[Variant::VARIANT_MAX];
	return table;
}

// How a stored element travels in Variants and pointer calls: real elements as double, integer
// elements as int64_t, every other element as its own type.
template <class E>
struct Wire {
	using Type = E;
};
template <>
struct Wire<float> {
	using Type = double;
};
template <>
struct Wire<double> {
	using Type = double;
};
template <>
struct Wire<uint8_t> {
	using Type = int64_t;
};
template <>
struct Wire<int32_t> {
	using Type = int64_t;
};

template <class E>
using WireOf = typename Wire<E>::Type;

template <class E>
constexpr Variant::Type element_variant_type() {
	if constexpr (std::is_same_v<WireOf<E>, double>) {
		return Variant::FLOAT;
	} else if constexpr (std::is_same_v<WireOf<E>, int64_t>) {
		return Variant::INT;
	} else {
		return VariantOpAccess::type_of<E>();
	}
}

// A carried value stored into an element: reals rounded to the element's width, integers keeping
// their low bits.
template <class E>
E from_wire(const WireOf<E> &p_value) {
	if constexpr (std::is_same_v<WireOf<E>, int64_t>) {
		return E(uint64_t(p_value));
	} else {
		return E(p_value);
	}
}

// An int or float value converted to a numeric element; false for any other value type.
template <class E>
bool number_to_element(const Variant &p_value, E &r_element) {
	if (p_value.get_type() == Variant::INT) {
		// Straight to the element's width: going through double first could round twice.
		const int64_t integer = *VariantOpAccess::get<int64_t>(&p_value);
		if constexpr (std::is_integral_v<E>) {
			r_element = E(uint64_t(integer));
		} else {
			r_element = E(integer);
		}
		return true;
	}
	if (p_value.get_type() != Variant::FLOAT) {
		return false;
	}
	const double real = *VariantOpAccess::get<double>(&p_value);
	if constexpr (std::is_same_v<E, int64_t>) {
		r_element = Math::float_to_int<int64_t>(real);
	} else if constexpr (std::is_integral_v<E>) {
		// Narrow integers truncate to 32 bits first, then keep their low bits.
		r_element = E(uint32_t(Math::float_to_int<int32_t>(real)));
	} else {
		r_element = E(real);
	}
	return true;
}

// The element given to a generic setter: numbers convert, other element types must match exactly.
template <class E>
bool value_to_element(const Variant &p_value, E &r_element) {
	if constexpr (std::is_arithmetic_v<E>) {
		return number_to_element(p_value, r_element);
	} else {
		if (p_value.get_type() != VariantOpAccess::type_of<E>()) {
			return false;
		}
		r_element = *VariantOpAccess::get<E>(&p_value);
		return true;
	}
}

// The element from a value whose type the caller guarantees.
template <class E>
E validated_to_element(const Variant &p_value) {
	return from_wire<E>(*VariantOpAccess::get<WireOf<E>>(&p_value));
}

// Writes an element into a result of any type, retyping it first when needed.
template <class E>
void write_result(Variant *r_ret, const E &p_element) {
	// Read before retyping, in case the element lives inside the result.
	const WireOf<E> value = WireOf<E>(p_element);
	retype_result(*r_ret, element_variant_type<E>());
	*VariantOpAccess::get<WireOf<E>>(r_ret) = value;
}

// A negative index counts from the end, once. False when the index is still outside the range.
bool resolve_index(int64_t &r_index, int64_t p_size) {
	if (r_index < 0) {
		r_index += p_size;
	}
	return r_index >= 0 && r_index < p_size;
}

bool outside_fixed(int64_t p_index, int32_t p_count) {
	return uint64_t(p_index) >= uint64_t(p_count);
}

// Components of vectors, quaternions and colours: the index is tested before the value's type.
template <class B, class E, int32_t N>
struct ComponentIndexed {
	static constexpr Variant::Type ELEMENT_TYPE = element_variant_type<E>();

	static void set(Variant *p_base, int64_t p_index, const Variant *p_value, bool *r_valid, bool *r_oob) {
		*r_valid = false;
		*r_oob = outside_fixed(p_index, N);
		E component{};
		if (*r_oob || !value_to_element(*p_value, component)) {
			return;
		}
		(*VariantOpAccess::get<B>(p_base))[int32_t(p_index)] = component;
		*r_valid = true;
	}
	static void get(const Variant *p_base, int64_t p_index, Variant *r_ret, bool *r_oob) {
		*r_oob = outside_fixed(p_index, N);
		if (!*r_oob) {
			write_result(r_ret, (*VariantOpAccess::get<B>(p_base))[int32_t(p_index)]);
		}
	}
	static void validated_set(Variant *p_base, int64_t p_index, const Variant *p_value, bool *r_oob) {
		*r_oob = outside_fixed(p_index, N);
		if (!*r_oob) {
			(*VariantOpAccess::get<B>(p_base))[int32_t(p_index)] = validated_to_element<E>(*p_value);
		}
	}
	// Raw callers promise an index in range; one outside it writes or reads nothing.
	static void ptr_set(void *p_base, int64_t p_index, const void *p_value) {
		if (!outside_fixed(p_index, N)) {
			(*static_cast<B *>(p_base))[int32_t(p_index)] = from_wire<E>(*static_cast<const WireOf<E> *>(p_value));
		}
	}
	static void ptr_get(const void *p_base, int64_t p_index, void *r_value) {
		if (!outside_fixed(p_index, N)) {
			*static_cast<WireOf<E> *>(r_value) = WireOf<E>((*static_cast<const B *>(p_base))[int32_t(p_index)]);
		}
	}
	static uint64_t size(const Variant *) { return N; }
};

// Column access of the matrix types; a Basis keeps rows, so its column i is element i of each row.
template <class B>
struct Columns;
template <>
struct Columns<Transform2D> {
	using Column = Vector2;
	static constexpr int32_t COUNT = 3;
	static Vector2 get(const Transform2D &p_base, int32_t p_index) { return p_base.columns[p_index]; }
	static void set(Transform2D &p_base, int32_t p_index, const Vector2 &p_value) { p_base.columns[p_index] = p_value; }
};
template <>
struct Columns<Basis> {
	using Column = Vector3;
	static constexpr int32_t COUNT = 3;
	static Vector3 get(const Basis &p_base, int32_t p_index) { return p_base.get_column(p_index); }
	static void set(Basis &p_base, int32_t p_index, const Vector3 &p_value) { p_base.set_column(p_index, p_value); }
};
template <>
struct Columns<Projection> {
	using Column = Vector4;
	static constexpr int32_t COUNT = 4;
	static Vector4 get(const Projection &p_base, int32_t p_index) { return p_base.columns[p_index]; }
	static void set(Projection &p_base, int32_t p_index, const Vector4 &p_value) { p_base.columns[p_index] = p_value; }
};

// Columns of matrices: the value's type is tested before the index.
template <class B>
struct ColumnIndexed {
	using C = Columns<B>;
	using Column = typename C::Column;

	static void set(Variant *p_base, int64_t p_index, const Variant *p_value, bool *r_valid, bool *r_oob) {
		*r_valid = false;
		*r_oob = false;
		if (p_value->get_type() != VariantOpAccess::type_of<Column>()) {
			return;
		}
		*r_oob = outside_fixed(p_index, C::COUNT);
		if (*r_oob) {
			return;
		}
		C::set(*VariantOpAccess::get<B>(p_base), int32_t(p_index), *VariantOpAccess::get<Column>(p_value));
		*r_valid = true;
	}
	static void get(const Variant *p_base, int64_t p_index, Variant *r_ret, bool *r_oob) {
		*r_oob = outside_fixed(p_index, C::COUNT);
		if (!*r_oob) {
			write_result(r_ret, C::get(*VariantOpAccess::get<B>(p_base), int32_t(p_index)));
		}
	}
	static void validated_set(Variant *p_base, int64_t p_index, const Variant *p_value, bool *r_oob) {
		*r_oob = outside_fixed(p_index, C::COUNT);
		if (!*r_oob) {
			C::set(*VariantOpAccess::get<B>(p_base), int32_t(p_index), *VariantOpAccess::get<Column>(p_value));
		}
	}
	static void ptr_set(void *p_base, int64_t p_index, const void *p_value) {
		if (!outside_fixed(p_index, C::COUNT)) {
			C::set(*static_cast<B *>(p_base), int32_t(p_index), *static_cast<const Column *>(p_value));
		}
	}
	static void ptr_get(const void *p_base, int64_t p_index, void *r_value) {
		if (!outside_fixed(p_index, C::COUNT)) {
			*static_cast<Column *>(r_value) = C::get(*static_cast<const B *>(p_base), int32_t(p_index));
		}
	}
	static uint64_t size(const Variant *) { return C::COUNT; }
};

// Characters of a String: an empty value removes the character, any other value puts its first
// character in place.
struct StringIndexed {
	static void store(String &r_string, int64_t p_index, const String &p_value) {
		if (p_value.is_empty()) {
			r_string = r_string.erase(p_index, 1);
		} else {
			r_string.set(p_index, p_value.get_data()[0]);
		}
	}
	static String character(const String &p_string, int64_t p_index) {
		String result;
		result.append_utf32_span(Span<char32_t>(p_string.get_data() + p_index, 1));
		return result;
	}

	static void set(Variant *p_base, int64_t p_index, const Variant *p_value, bool *r_valid, bool *r_oob) {
		*r_valid = false;
		*r_oob = false;
		if (p_value->get_type() != Variant::STRING) {
			return;
		}
		String &string = *VariantOpAccess::get<String>(p_base);
		*r_oob = !resolve_index(p_index, string.length());
		if (*r_oob) {
			return;
		}
		store(string, p_index, *VariantOpAccess::get<String>(p_value));
		*r_valid = true;
	}
	static void get(const Variant *p_base, int64_t p_index, Variant *r_ret, bool *r_oob) {
		const String &string = *VariantOpAccess::get<String>(p_base);
		*r_oob = !resolve_index(p_index, string.length());
		if (!*r_oob) {
			*r_ret = character(string, p_index);
		}
	}
	static void validated_set(Variant *p_base, int64_t p_index, const Variant *p_value, bool *r_oob) {
		String &string = *VariantOpAccess::get<String>(p_base);
		*r_oob = !resolve_index(p_index, string.length());
		if (!*r_oob) {
			store(string, p_index, *VariantOpAccess::get<String>(p_value));
		}
	}
	static void ptr_set(void *p_base, int64_t p_index, const void *p_value) {
		String &string = *static_cast<String *>(p_base);
		const int64_t length = string.length();
		if (p_index < 0) {
			p_index += length;
		}
		FAIL_INDEX(p_index, length);
		store(string, p_index, *static_cast<const String *>(p_value));
	}
	static void ptr_get(const void *p_base, int64_t p_index, void *r_value) {
		const String &string = *static_cast<const String *>(p_base);
		const int64_t length = string.length();
		if (p_index < 0) {
			p_index += length;
		}
		FAIL_INDEX(p_index, length);
		*static_cast<String *>(r_value) = character(string, p_index);
	}
	static uint64_t size(const Variant *p_base) { return uint64_t(VariantOpAccess::get<String>(p_base)->length()); }
};

// Packed arrays. Numeric elements accept int and float values and test the index first; compound
// elements must match the element type exactly, which is tested first.
template <class E>
struct PackedIndexed {
	using Packed = Vector<E>;
	static constexpr bool NUMERIC = std::is_arithmetic_v<E>;

	static void set(Variant *p_base, int64_t p_index, const Variant *p_value, bool *r_valid, bool *r_oob) {
		*r_valid = false;
		*r_oob = false;
		E element{};
		if constexpr (!NUMERIC) {
			if (!value_to_element(*p_value, element)) {
				return;
			}
		}
		Packed &array = *VariantOpAccess::get<Packed>(p_base);
		*r_oob = !resolve_index(p_index, array.size());
		if (*r_oob) {
			return;
		}
		if constexpr (NUMERIC) {
			if (!value_to_element(*p_value, element)) {
				return;
			}
		}
		array.set(p_index, element);
		*r_valid = true;
	}
	static void get(const Variant *p_base, int64_t p_index, Variant *r_ret, bool *r_oob) {
		const Packed &array = *VariantOpAccess::get<Packed>(p_base);
		*r_oob = !resolve_index(p_index, array.size());
		if (!*r_oob) {
			write_result(r_ret, array[p_index]);
		}
	}
	static void validated_set(Variant *p_base, int64_t p_index, const Variant *p_value, bool *r_oob) {
		Packed &array = *VariantOpAccess::get<Packed>(p_base);
		*r_oob = !resolve_index(p_index, array.size());
		if (!*r_oob) {
			array.set(p_index, validated_to_element<E>(*p_value));
		}
	}
	static void ptr_set(void *p_base, int64_t p_index, const void *p_value) {
		Packed &array = *static_cast<Packed *>(p_base);
		const int64_t size = array.size();
		if (p_index < 0) {
			p_index += size;
		}
		FAIL_INDEX(p_index, size);
		array.set(p_index, from_wire<E>(*static_cast<const WireOf<E> *>(p_value)));
	}
	static void ptr_get(const void *p_base, int64_t p_index, void *r_value) {
		const Packed &array = *static_cast<const Packed *>(p_base);
		const int64_t size = array.size();
		if (p_index < 0) {
			p_index += size;
		}
		FAIL_INDEX(p_index, size);
		*static_cast<WireOf<E> *>(r_value) = WireOf<E>(array[p_index]);
	}
	static uint64_t size(const Variant *p_base) { return uint64_t(VariantOpAccess::get<Packed>(p_base)->size()); }
};

// Elements of an Array. A read-only array counts every index as out of bounds for writing, and a
// typed array's refusal of the value shows as an invalid write rather than a silent one.
struct ArrayIndexed {
	static void set(Variant *p_base, int64_t p_index, const Variant *p_value, bool *r_valid, bool *r_oob) {
		*r_valid = false;
		Array &array = *VariantOpAccess::get<Array>(p_base);
		*r_oob = array.is_read_only() || !resolve_index(p_index, array.size());
		if (*r_oob) {
			return;
		}
		Variant value = *p_value;
		if (!array.validate_element(value, "set")) {
			return;
		}
		array.set(int32_t(p_index), value);
		*r_valid = true;
	}
	static void get(const Variant *p_base, int64_t p_index, Variant *r_ret, bool *r_oob) {
		const Array &array = *VariantOpAccess::get<Array>(p_base);
		*r_oob = !resolve_index(p_index, array.size());
		if (!*r_oob) {
			*r_ret = array.get(int32_t(p_index));
		}
	}
	static void validated_set(Variant *p_base, int64_t p_index, const Variant *p_value, bool *r_oob) {
		Array &array = *VariantOpAccess::get<Array>(p_base);
		*r_oob = array.is_read_only() || !resolve_index(p_index, array.size());
		if (!*r_oob) {
			array.set(int32_t(p_index), *p_value);
		}
	}
	static void ptr_set(void *p_base, int64_t p_index, const void *p_value) {
		Array &array = *static_cast<Array *>(p_base);
		const int64_t size = array.size();
		if (p_index < 0) {
			p_index += size;
		}
		FAIL_INDEX(p_index, size);
		array.set(int32_t(p_index), *static_cast<const Variant *>(p_value));
	}
	static void ptr_get(const void *p_base, int64_t p_index, void *r_value) {
		const Array &array = *static_cast<const Array *>(p_base);
		const int64_t size = array.size();
		if (p_index < 0) {
			p_index += size;
		}
		FAIL_INDEX(p_index, size);
		*static_cast<Variant *>(r_value) = array.get(int32_t(p_index));
	}
	static uint64_t size(const Variant *p_base) { return uint64_t(VariantOpAccess::get<Array>(p_base)->size()); }
};

// Dictionary entries under the int key equal to the index, used as it is.
struct DictionaryIndexed {
	static void set(Variant *p_base, int64_t p_index, const Variant *p_value, bool *r_valid, bool *r_oob) {
		Dictionary &dictionary = *VariantOpAccess::get<Dictionary>(p_base);
		*r_valid = dictionary.set(Variant(p_index), *p_value);
		*r_oob = dictionary.is_read_only();
	}
	static void get(const Variant *p_base, int64_t p_index, Variant *r_ret, bool *r_oob) {
		const Variant *stored = VariantOpAccess::get<Dictionary>(p_base)->getptr(Variant(p_index));
		*r_oob = stored == nullptr;
		if (stored != nullptr) {
			*r_ret = *stored;
		}
	}
	static void validated_set(Variant *p_base, int64_t p_index, const Variant *p_value, bool *r_oob) {
		Dictionary &dictionary = *VariantOpAccess::get<Dictionary>(p_base);
		dictionary.set(Variant(p_index), *p_value);
		*r_oob = dictionary.is_read_only();
	}
	static void ptr_set(void *p_base, int64_t p_index, const void *p_value) {
		static_cast<Dictionary *>(p_base)->set(Variant(p_index), *static_cast<const Variant *>(p_value));
	}
	// A missing key gives Nil rather than relying on the caller's promise.
	static void ptr_get(const void *p_base, int64_t p_index, void *r_value) {
		const Variant *stored = static_cast<const Dictionary *>(p_base)->getptr(Variant(p_index));
		*static_cast<Variant *>(r_value) = stored != nullptr ? *stored : Variant();
	}
	static uint64_t size(const Variant *p_base) { return uint64_t(VariantOpAccess::get<Dictionary>(p_base)->size()); }
};

template <class A>
void add(Variant::Type p_type, Variant::Type p_element_type, uint32_t p_element_usage = PROPERTY_USAGE_DEFAULT) {
	IndexedAccessorEntry entry;
	entry.setter = &A::set;
	entry.getter = &A::get;
	entry.validated_setter = &A::validated_set;
	entry.validated_getter = &A::get;
	entry.ptr_setter = &A::ptr_set;
	entry.ptr_getter = &A::ptr_get;
	entry.size = &A::size;
	entry.element_type = p_element_type;
	entry.element_usage = p_element_usage;
	entry.registered = true;
	indexed_access_table()[p_type] = entry;
}

template <class P>
void add_packed() {
	using E = typename IsPackedArray<P>::Element;
	add<PackedIndexed<E>>(VariantOpAccess::type_of<P>(), element_variant_type<E>());
}

} // namespace

void register_indexed_accessors() {
	add<StringIndexed>(Variant::STRING, Variant::STRING);
	add<ComponentIndexed<Vector2, real_t, 2>>(Variant::VECTOR2, Variant::FLOAT);
	add<ComponentIndexed<Vector2i, int32_t, 2>>(Variant::VECTOR2I, Variant::INT);
	add<ComponentIndexed<Vector3, real_t, 3>>(Variant::VECTOR3, Variant::FLOAT);
	add<ComponentIndexed<Vector3i, int32_t, 3>>(Variant::VECTOR3I, Variant::INT);
	add<ComponentIndexed<Vector4, real_t, 4>>(Variant::VECTOR4, Variant::FLOAT);
	add<ComponentIndexed<Vector4i, int32_t, 4>>(Variant::VECTOR4I, Variant::INT);
	add<ComponentIndexed<Quaternion, real_t, 4>>(Variant::QUATERNION, Variant::FLOAT);
	add<ComponentIndexed<Color, float, 4>>(Variant::COLOR, Variant::FLOAT);
	add<ColumnIndexed<Transform2D>>(Variant::TRANSFORM2D, Variant::VECTOR2);
	add<ColumnIndexed<Basis>>(Variant::BASIS, Variant::VECTOR3);
	add<ColumnIndexed<Projection>>(Variant::PROJECTION, Variant::VECTOR4);
	add_packed<PackedByteArray>();
	add_packed<PackedInt32Array>();
	add_packed<PackedInt64Array>();
	add_packed<PackedFloat32Array>();
	add_packed<PackedFloat64Array>();
	add_packed<PackedVector2Array>();
	add_packed<PackedVector3Array>();
	add_packed<PackedStringArray>();
	add_packed<PackedColorArray>();
	add_packed<PackedVector4Array>();
	// Array elements are any value, described as Nil with the "Nil means Variant" usage.
	add<ArrayIndexed>(Variant::ARRAY, Variant::NIL, PROPERTY_USAGE_NIL_IS_VARIANT);
	add<DictionaryIndexed>(Variant::DICTIONARY, Variant::NIL);
}

bool Variant::has_indexing(Type p_type) {
	FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, false);
	return indexed_access_table()[p_type].registered;
}

Variant::Type Variant::get_indexed_element_type(Type p_type) {
	FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, Variant::VARIANT_MAX);
	return indexed_access_table()[p_type].element_type;
}

uint32_t Variant::get_indexed_element_usage(Type p_type) {
	FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, PROPERTY_USAGE_DEFAULT);
	return indexed_access_table()[p_type].element_usage;
}

Variant::ValidatedIndexedSetter Variant::get_member_validated_indexed_setter(Type p_type) {
	FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, nullptr);
	return indexed_access_table()[p_type].validated_setter;
}

Variant::ValidatedIndexedGetter Variant::get_member_validated_indexed_getter(Type p_type) {
	FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, nullptr);
	return indexed_access_table()[p_type].validated_getter;
}

Variant::PtrIndexedSetter Variant::get_member_ptr_indexed_setter(Type p_type) {
	FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, nullptr);
	return indexed_access_table()[p_type].ptr_setter;
}

Variant::PtrIndexedGetter Variant::get_member_ptr_indexed_getter(Type p_type) {
	FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, nullptr);
	return indexed_access_table()[p_type].ptr_getter;
}

void Variant::set_indexed(int64_t p_index, const Variant &p_value, bool &r_valid, bool &r_oob) {
	const IndexedAccessorEntry &entry = indexed_access_table()[type];
	if (!entry.registered) {
		r_valid = false;
		r_oob = false;
		return;
	}
	entry.setter(this, p_index, &p_value, &r_valid, &r_oob);
}

Variant Variant::get_indexed(int64_t p_index, bool &r_valid, bool &r_oob) const {
	Variant result;
	const IndexedAccessorEntry &entry = indexed_access_table()[type];
	if (!entry.registered) {
		r_valid = false;
		r_oob = false;
		return result;
	}
	entry.getter(this, p_index, &result, &r_oob);
	r_valid = !r_oob;
	return result;
}

uint64_t Variant::get_indexed_size() const {
	const IndexedAccessorEntry &entry = indexed_access_table()[type];
	if (!entry.registered || entry.size == nullptr) {
		return 0;
	}
	return entry.size(this);
}
