#include "core/variant/variant_destruct.h"

#include "core/math/color.h"
#include "core/math/vector2.h"
#include "core/math/vector3.h"
#include "core/math/vector4.h"
#include "core/reporting/error_macros.h"
#include "core/string/node_path.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"

static Variant::ValueDestructor *destructor_table() {
	static Variant::ValueDestructor table[Variant::VARIANT_MAX] = {};
	return table;
}

namespace {

// A raw value's own destructor does the release: a shared buffer loses one reference and is freed
// with its elements on the last; a name is left alone while the interned-name system is not set up.
template <class T>
void destroy_raw(void *p_base) {
	static_cast<T *>(p_base)->~T();
}

// Only the signal's name owns anything.
void destroy_raw_signal(void *p_base) {
	static_assert(sizeof(Signal) == 16);
	destroy_raw<StringName>(p_base);
}

} // namespace

void register_variant_destructors() {
	Variant::ValueDestructor *table = destructor_table();
	table[Variant::STRING] = &destroy_raw<String>;
	table[Variant::STRING_NAME] = &destroy_raw<StringName>;
	table[Variant::NODE_PATH] = &destroy_raw<NodePath>;
	table[Variant::CALLABLE] = &destroy_raw<Callable>;
	table[Variant::SIGNAL] = &destroy_raw_signal;
	table[Variant::DICTIONARY] = &destroy_raw<Dictionary>;
	table[Variant::ARRAY] = &destroy_raw<Array>;
	table[Variant::PACKED_BYTE_ARRAY] = &destroy_raw<PackedByteArray>;
	table[Variant::PACKED_INT32_ARRAY] = &destroy_raw<PackedInt32Array>;
	table[Variant::PACKED_INT64_ARRAY] = &destroy_raw<PackedInt64Array>;
	table[Variant::PACKED_FLOAT32_ARRAY] = &destroy_raw<PackedFloat32Array>;
	table[Variant::PACKED_FLOAT64_ARRAY] = &destroy_raw<PackedFloat64Array>;
	table[Variant::PACKED_STRING_ARRAY] = &destroy_raw<PackedStringArray>;
	table[Variant::PACKED_VECTOR2_ARRAY] = &destroy_raw<PackedVector2Array>;
	table[Variant::PACKED_VECTOR3_ARRAY] = &destroy_raw<PackedVector3Array>;
	table[Variant::PACKED_COLOR_ARRAY] = &destroy_raw<PackedColorArray>;
	table[Variant::PACKED_VECTOR4_ARRAY] = &destroy_raw<PackedVector4Array>;
}

void unregister_variant_destructors() {
}

Variant::ValueDestructor Variant::get_ptr_destructor(Type p_type) {
	FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, nullptr);
	return destructor_table()[p_type];
}

bool Variant::has_destructor(Type p_type) {
	FAIL_INDEX_V(p_type, Variant::VARIANT_MAX, false);
	return destructor_table()[p_type] != nullptr;
}
