#pragma once

#include "core/variant/variant.h"

// What the tests read and write of a Variant record directly: its raw type, its pooled block and its
// packed-array wrapper.
struct VariantTestAccess {
	static void set_raw_type(Variant &r_variant, int p_type) { r_variant.type = Variant::Type(p_type); }
	static const void *payload_pointer(const Variant &p_variant) { return p_variant._data._transform2d; }
	static Variant::PackedArrayRefBase *wrapper(const Variant &p_variant) { return p_variant._data.packed_array; }
	template <class T>
	static Vector<T> &wrapped_array(const Variant &p_variant) {
		return *Variant::PackedArrayRef<T>::get_array_ptr(p_variant._data.packed_array);
	}
	static const Variant::HeldObject &held_object(const Variant &p_variant) {
		return *p_variant._payload_as<Variant::HeldObject>();
	}
};
