#pragma once

#include "core/object/object_id.h"
#include "core/object/ref_counted.h"
#include "core/reporting/error_list.h"

#include <cstdint>

class Variant;

// Stands for an object that was written as its instance id only. Its class name is also the element
// class of typed containers whose objects travel as ids.
class EncodedObjectAsID : public RefCounted {
	OVCLASS(EncodedObjectAsID, RefCounted);

	ObjectID id;

protected:
	static void _bind_methods();

public:
	void set_object_id(ObjectID p_id);
	ObjectID get_object_id() const;

	EncodedObjectAsID() {}
};

// Deepest nesting of values accepted by the binary encoding; the top level is depth 0.
constexpr int MAX_VARIANT_ENCODING_DEPTH = 1024;

// Writes the binary encoding of the value. With a null buffer nothing is written and r_len receives
// the exact length, after the same checks as a real write; the buffer must hold that many bytes.
Error encode_variant(const Variant &p_variant, uint8_t *r_buffer, int &r_len, bool p_full_objects = false,
		int p_depth = 0);
// Reads one value. r_len (when given) receives the bytes consumed, padding included. Full objects are
// created only with p_allow_objects; the id form always decodes. On failure r_variant is untouched.
Error decode_variant(Variant &r_variant, const uint8_t *p_buffer, int p_len, int *r_len = nullptr,
		bool p_allow_objects = false, int p_depth = 0);
