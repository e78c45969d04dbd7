#include "core/io/marshalls.h"
#include "core/io/stream_peer_buffer.h"
#include "core/io/stream_peer_registration.h"
#include "core/object/class_db.h"
#include "core/object/object.h"
#include "core/string/string_name.h"
#include "core/templates/vector.h"
#include "core/variant/variant.h"

#include "fuzz/core/fuzz_engine_setup.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

// Typed values, texts and encoded values read from a peer's bytes: each read stays inside the bytes,
// the cursor only moves forward, and no value read without objects allowed is an
// object made from the data (the id form is a plain record).

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	fuzz_start_engine();
	Object::initialize_class();
	ClassDB::register_class<EncodedObjectAsID>();
	register_network_classes();
	fuzz_clean_up_classes_at_exit();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (p_size == 0) {
		return 0;
	}
	Vector<uint8_t> bytes;
	bytes.resize(int64_t(p_size) - 1);
	if (p_size > 1) {
		memcpy(bytes.ptrw(), p_data + 1, p_size - 1);
	}
	Ref<StreamPeerBuffer> stream;
	stream.instantiate();
	stream->set_data_array(bytes);
	stream->set_big_endian((p_data[0] & 0x80) != 0);
	uint8_t plan = p_data[0];
	int32_t previous = 0;
	for (int step = 0; step < 16 && stream->get_available_bytes() > 0; step++) {
		switch ((plan + step) % 8) {
			case 0:
				stream->get_u8();
				break;
			case 1:
				stream->get_half();
				break;
			case 2:
				stream->get_32();
				break;
			case 3:
				stream->get_double();
				break;
			case 4:
				stream->get_string();
				break;
			case 5:
				stream->get_utf8_string();
				break;
			case 6:
				stream->get_string(int32_t(plan % 7));
				break;
			default: {
				const Variant value = stream->get_var();
				if (value.get_type() == Variant::OBJECT && value.get_live_object() != nullptr &&
						value.get_live_object()->get_class_name() != StringName("EncodedObjectAsID")) {
					abort();
				}
			} break;
		}
		if (stream->get_position() < previous || stream->get_position() > stream->get_size()) {
			abort();
		}
		previous = stream->get_position();
	}
	return 0;
}
