#include "core/math/aabb.h"
#include "core/math/basis.h"
#include "core/math/color.h"
#include "core/math/plane.h"
#include "core/math/projection.h"
#include "core/math/quaternion.h"
#include "core/math/rect2.h"
#include "core/math/rect2i.h"
#include "core/math/transform_2d.h"
#include "core/math/transform_3d.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3.h"
#include "core/math/vector3i.h"
#include "core/math/vector4.h"
#include "core/math/vector4i.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/templates/list.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"
#include "core/variant/variant_op.h"
#include "core/variant/variant_construct.h"
#include "core/variant/variant_op_access.h"
#include "core/variant/variant_setget.h"
#include "fuzz/core/fuzz_byte_reader.h"
#include "fuzz/core/fuzz_flat_value.h"

#include <cstdint>
#include <cstdlib>

// A base value built from bytes, then a name, an index or a key and a value, through named, indexed
// and keyed access in their generic, validated and pointer forms, as scripts, compiled scripts and
// native extensions reach them; also access by any key value, and iteration. Indices and keys are whatever the bytes say (negative, huge, NaN
// floats). Nothing may trap or touch memory outside the value (run with ASan and UBSan), and where
// the generic form succeeds the other two must agree with it.
//
// Input: base type byte, base payload, mode byte, then the name, index or key and the value (or, for
// iteration, the bytes that replace the iterator).

namespace {

void check(bool p_condition) {
	if (!p_condition) {
		abort();
	}
}

class Reader : public FuzzByteReader {
public:
	using FuzzByteReader::FuzzByteReader;

	String take_text() {
		static const char32_t units[] = U"abcxyzwhsvdr8_\u00e9\U0001F600 ";
		const uint8_t length = take<uint8_t>() % 8;
		String text;
		for (uint8_t i = 0; i < length; i++) {
			text += units[take<uint8_t>() % (sizeof(units) / sizeof(units[0]) - 1)];
		}
		return text;
	}

	// Small indices and the edges matter most; the rest are raw 64-bit values.
	int64_t take_index() {
		const uint8_t kind = take<uint8_t>();
		switch (kind % 4) {
			case 0:
				return int64_t(int8_t(take<uint8_t>()) % 8);
			case 1:
				return kind & 4 ? INT64_MIN : INT64_MAX;
			case 2:
				return int64_t(take<int32_t>());
			default:
				return take<int64_t>();
		}
	}
};

Variant make_value(Variant::Type p_type, Reader &r_reader, int p_depth = 0);

template <class T>
Variant make_packed(Reader &r_reader) {
	Vector<T> elements;
	const uint8_t count = r_reader.take<uint8_t>() % 5;
	for (uint8_t i = 0; i < count; i++) {
		if constexpr (std::is_same_v<T, String>) {
			elements.push_back(r_reader.take_text());
		} else {
			elements.push_back(r_reader.take<T>());
		}
	}
	return Variant(elements);
}

Variant make_element(Reader &r_reader, int p_depth) {
	static const Variant::Type types[] = { Variant::INT, Variant::FLOAT, Variant::STRING, Variant::VECTOR2,
		Variant::STRING_NAME, Variant::ARRAY };
	return make_value(types[r_reader.take<uint8_t>() % 6], r_reader, p_depth + 1);
}

Variant make_value(Variant::Type p_type, Reader &r_reader, int p_depth) {
	Variant flat;
	if (fuzz_take_flat_value(p_type, r_reader, flat)) {
		return flat;
	}
	switch (p_type) {
		case Variant::DICTIONARY: {
			Dictionary dictionary;
			const uint8_t count = p_depth > 1 ? 0 : r_reader.take<uint8_t>() % 4;
			for (uint8_t i = 0; i < count; i++) {
				dictionary[make_element(r_reader, p_depth)] = make_element(r_reader, p_depth);
			}
			if (r_reader.take<uint8_t>() % 4 == 0) {
				dictionary.make_read_only();
			}
			return dictionary;
		}
		case Variant::ARRAY: {
			Array array;
			const uint8_t mode = r_reader.take<uint8_t>();
			if (mode % 4 == 1) {
				array.set_typed(Variant::INT, StringName(), Variant());
			}
			const uint8_t count = p_depth > 1 ? 0 : mode / 64;
			for (uint8_t i = 0; i < count; i++) {
				array.push_back(mode % 4 == 1 ? Variant(r_reader.take<int64_t>()) : make_element(r_reader, p_depth));
			}
			if (mode % 4 == 2) {
				array.make_read_only();
			}
			return array;
		}
		case Variant::PACKED_BYTE_ARRAY:
			return make_packed<uint8_t>(r_reader);
		case Variant::PACKED_INT32_ARRAY:
			return make_packed<int32_t>(r_reader);
		case Variant::PACKED_INT64_ARRAY:
			return make_packed<int64_t>(r_reader);
		case Variant::PACKED_FLOAT32_ARRAY:
			return make_packed<float>(r_reader);
		case Variant::PACKED_FLOAT64_ARRAY:
			return make_packed<double>(r_reader);
		case Variant::PACKED_STRING_ARRAY:
			return make_packed<String>(r_reader);
		case Variant::PACKED_VECTOR2_ARRAY:
			return make_packed<Vector2>(r_reader);
		case Variant::PACKED_VECTOR3_ARRAY:
			return make_packed<Vector3>(r_reader);
		case Variant::PACKED_COLOR_ARRAY:
			return make_packed<Color>(r_reader);
		case Variant::PACKED_VECTOR4_ARRAY:
			return make_packed<Vector4>(r_reader);
		case Variant::OBJECT:
			return Variant(static_cast<Object *>(nullptr));
		default:
			// Paths, RIDs, callables and signals: their default values.
			Variant value;
			retype_result(value, p_type);
			return value;
	}
}

// The base is built three times from the same bytes, so that each form starts from its own copy of
// any container (copies of a container value share its data).
struct Base {
	Variant::Type type;
	Reader bytes;

	Variant make() const {
		Reader reader = bytes;
		return make_value(type, reader);
	}
};

Base read_base(Reader &r_reader) {
	const Base base{ Variant::Type(r_reader.take<uint8_t>() % Variant::VARIANT_MAX), r_reader };
	Variant skipped = make_value(base.type, r_reader);
	return base;
}

// A value of p_type: the fuzzer's value when it already has that type, else one made for it.
Variant value_of_type(Variant::Type p_type, const Variant &p_value, Reader &r_reader) {
	return p_value.get_type() == p_type ? p_value : make_value(p_type, r_reader);
}

// Equality where a NaN equals a NaN at every depth (a container's own comparison of its elements
// does not grant that).
bool same(const Variant &p_a, const Variant &p_b) {
	if (p_a.get_type() != p_b.get_type()) {
		return false;
	}
	if (p_a.get_type() == Variant::ARRAY) {
		const Array a = p_a;
		const Array b = p_b;
		if (a.size() != b.size()) {
			return false;
		}
		for (int i = 0; i < a.size(); i++) {
			if (!same(a[i], b[i])) {
				return false;
			}
		}
		return true;
	}
	if (p_a.get_type() == Variant::DICTIONARY) {
		const Dictionary a = p_a;
		const Dictionary b = p_b;
		const Array a_keys = a.keys();
		const Array b_keys = b.keys();
		if (!same(a_keys, b_keys)) {
			return false;
		}
		for (int i = 0; i < a_keys.size(); i++) {
			if (!same(a.get_valid(a_keys[i]), b.get_valid(b_keys[i]))) {
				return false;
			}
		}
		return true;
	}
	return p_a == p_b;
}

void *raw(Variant &r_value, bool p_whole_variant) {
	return p_whole_variant ? static_cast<void *>(&r_value) : VariantOpAccess::raw_value(&r_value);
}

Variant typed_result(Variant::Type p_type) {
	Variant result;
	retype_result(result, p_type);
	return result;
}

void fuzz_named(const Base &p_base, Reader &r_reader) {
	List<StringName> names;
	Variant::get_member_list(p_base.type, &names);
	const uint8_t pick = r_reader.take<uint8_t>();
	StringName name;
	if (!names.is_empty() && pick % 2 == 0) {
		const List<StringName>::Element *e = names.front();
		for (uint8_t i = 0; i < (pick / 2) % names.size(); i++) {
			e = e->next();
		}
		name = e->get();
	} else {
		name = StringName(r_reader.take_text());
	}
	const Variant value = make_value(Variant::Type(r_reader.take<uint8_t>() % Variant::VARIANT_MAX), r_reader);

	Variant generic = p_base.make();
	bool valid = false;
	generic.set_named(name, value, valid);
	const Variant read = p_base.make().get_named(name, valid);
	if (!Variant::has_member(p_base.type, name)) {
		return;
	}
	check(valid);
	const Variant::Type member_type = Variant::get_member_type(p_base.type, name);
	Variant base = p_base.make();
	Variant validated = typed_result(member_type);
	Variant::get_member_validated_getter(p_base.type, name)(&base, &validated);
	check(same(validated, read));
	Variant pointer = typed_result(member_type);
	Variant::get_member_ptr_getter(p_base.type, name)(VariantOpAccess::raw_value(&base), raw(pointer, false));
	check(same(pointer, read));

	Variant typed_value = value_of_type(member_type, value, r_reader);
	Variant set_generic = p_base.make();
	set_generic.set_named(name, typed_value, valid);
	check(valid);
	Variant set_validated = p_base.make();
	Variant::get_member_validated_setter(p_base.type, name)(&set_validated, &typed_value);
	check(same(set_validated, set_generic));
	Variant set_pointer = p_base.make();
	Variant::get_member_ptr_setter(p_base.type, name)(VariantOpAccess::raw_value(&set_pointer), raw(typed_value, false));
	check(same(set_pointer, set_generic));
}

void fuzz_indexed(const Base &p_base, Reader &r_reader) {
	const int64_t index = r_reader.take_index();
	const Variant value = make_value(Variant::Type(r_reader.take<uint8_t>() % Variant::VARIANT_MAX), r_reader);

	Variant generic = p_base.make();
	bool valid = false;
	bool oob = false;
	generic.set_indexed(index, value, valid, oob);
	check(!(valid && oob));
	const Variant read = p_base.make().get_indexed(index, valid, oob);
	check(valid == !oob || !Variant::has_indexing(p_base.type));
	generic.get_indexed_size();
	if (!Variant::has_indexing(p_base.type)) {
		check(!valid && !oob && read.get_type() == Variant::NIL);
		return;
	}
	const Variant::Type element_type = Variant::get_indexed_element_type(p_base.type);
	const bool whole_variant = element_type == Variant::NIL;

	Variant base = p_base.make();
	Variant validated = typed_result(element_type);
	bool validated_oob = false;
	Variant::get_member_validated_indexed_getter(p_base.type)(&base, index, &validated, &validated_oob);
	check(validated_oob == oob);
	Variant pointer = typed_result(element_type);
	// Raw callers promise an index in range; a broken promise must still stay inside the value.
	Variant::get_member_ptr_indexed_getter(p_base.type)(VariantOpAccess::raw_value(&base), index,
			raw(pointer, whole_variant));
	if (valid) {
		check(same(validated, read));
		check(same(pointer, read));
	}

	Variant typed_value = whole_variant ? value : value_of_type(element_type, value, r_reader);
	Variant set_generic = p_base.make();
	set_generic.set_indexed(index, typed_value, valid, oob);
	Variant set_validated = p_base.make();
	Variant::get_member_validated_indexed_setter(p_base.type)(&set_validated, index, &typed_value, &validated_oob);
	Variant set_pointer = p_base.make();
	Variant::get_member_ptr_indexed_setter(p_base.type)(VariantOpAccess::raw_value(&set_pointer), index,
			raw(typed_value, whole_variant));
	if (valid) {
		check(!validated_oob);
		check(same(set_validated, set_generic));
		check(same(set_pointer, set_generic));
	}
}

void fuzz_keyed(const Base &p_base, Reader &r_reader) {
	const Variant key = make_value(Variant::Type(r_reader.take<uint8_t>() % Variant::VARIANT_MAX), r_reader);
	const Variant value = make_element(r_reader, 0);

	Variant generic = p_base.make();
	bool valid = false;
	generic.set_keyed(key, value, valid);
	const Variant read = generic.get_keyed(key, valid);
	bool checked = false;
	const bool present = generic.has_key(key, checked);
	if (!Variant::is_keyed(p_base.type)) {
		check(!valid && !checked && !present);
		return;
	}
	Variant base = p_base.make();
	if (p_base.type == Variant::DICTIONARY) {
		Variant pointer;
		Variant::get_member_ptr_keyed_getter(p_base.type)(VariantOpAccess::raw_value(&generic), &key, &pointer);
		check(same(pointer, read));
		check(Variant::get_member_ptr_keyed_checker(p_base.type)(VariantOpAccess::raw_value(&generic), &key) == present);
		Variant::get_member_ptr_keyed_setter(p_base.type)(VariantOpAccess::raw_value(&base), &key, &value);
	} else {
		// The null object: the pointer forms report it and touch nothing.
		Variant pointer = 1;
		Variant::get_member_ptr_keyed_getter(p_base.type)(VariantOpAccess::raw_value(&base), &key, &pointer);
		check(pointer.get_type() == Variant::NIL);
		check(!Variant::get_member_ptr_keyed_checker(p_base.type)(VariantOpAccess::raw_value(&base), &key));
		Variant::get_member_ptr_keyed_setter(p_base.type)(VariantOpAccess::raw_value(&base), &key, &value);
	}
	Variant validated;
	bool validated_valid = false;
	Variant::get_member_validated_keyed_getter(p_base.type)(&base, &key, &validated, &validated_valid);
	Variant::get_member_validated_keyed_checker(p_base.type)(&base, &key, &validated_valid);
}

// Access by any key: whatever the key's type, the status names at most the access that was tried and
// a failed write leaves the base as it was.
void fuzz_any_key(const Base &p_base, Reader &r_reader) {
	const Variant key = make_value(Variant::Type(r_reader.take<uint8_t>() % Variant::VARIANT_MAX), r_reader);
	const Variant value = make_value(Variant::Type(r_reader.take<uint8_t>() % Variant::VARIANT_MAX), r_reader);
	const Variant untouched = p_base.make();
	Variant base = p_base.make();
	bool valid = false;
	Variant::AccessError status = Variant::ACCESS_OK;
	base.set(key, value, &valid, &status);
	check(!valid || status == Variant::ACCESS_OK);
	if (!valid && p_base.type != Variant::OBJECT) {
		check(same(base, untouched));
	}
	const Variant read = p_base.make().get(key, &valid, &status);
	check(valid || read.get_type() == Variant::NIL || p_base.type == Variant::OBJECT);
	check(!valid || status == Variant::ACCESS_OK);
}

// A loop over the value, with the iterator sometimes replaced by the fuzzer's own value as an
// extension might hand back. Bounded, since a fuzzed range can be long.
void fuzz_iteration(const Base &p_base, Reader &r_reader) {
	const Variant value = p_base.make();
	Variant iter;
	bool valid = false;
	bool more = value.iter_init(iter, valid);
	for (int step = 0; more && valid && step < 64; step++) {
		if (r_reader.take<uint8_t>() % 8 == 0) {
			iter = make_value(Variant::Type(r_reader.take<uint8_t>() % Variant::VARIANT_MAX), r_reader);
		}
		value.iter_get(iter, valid);
		more = value.iter_next(iter, valid);
	}
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	StringName::setup();
	// Typed arrays convert their elements through the constructors.
	register_variant_constructors();
	// Comparing the forms' results compares some element types through the operators.
	register_variant_operators();
	register_variant_setters_getters();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	Reader reader(p_data, p_size);
	const Base base = read_base(reader);
	switch (reader.take<uint8_t>() % 5) {
		case 0:
			fuzz_named(base, reader);
			break;
		case 1:
			fuzz_indexed(base, reader);
			break;
		case 2:
			fuzz_keyed(base, reader);
			break;
		case 3:
			fuzz_any_key(base, reader);
			break;
		default:
			fuzz_iteration(base, reader);
			break;
	}
	return 0;
}
