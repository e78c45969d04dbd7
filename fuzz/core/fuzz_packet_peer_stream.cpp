#include "core/io/marshalls.h"
#include "core/io/packet_peer_stream.h"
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

// Frames received from a peer: the packet count never exceeds what the bytes can hold, a packet
// handed out fits the input buffer, and values decode without objects made from
// the data.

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
	Ref<PacketPeerStream> framing;
	framing.instantiate();
	// A small input buffer makes frames that do not fit reachable.
	framing->set_input_buffer_max_size(p_data[0] & 0x01 ? 60 : 4096);
	framing->set_stream_peer(stream);
	for (int step = 0; step < 32; step++) {
		const int32_t count = framing->get_available_packet_count();
		if (count < 0 || int64_t(count) * 4 > int64_t(p_size)) {
			abort();
		}
		if (count == 0) {
			break;
		}
		if ((p_data[0] >> (step % 8)) & 0x02) {
			Variant value;
			framing->get_var(value);
			if (value.get_type() == Variant::OBJECT && value.get_live_object() != nullptr &&
						value.get_live_object()->get_class_name() != StringName("EncodedObjectAsID")) {
				abort();
			}
		} else {
			const uint8_t *packet = nullptr;
			int32_t size = -1;
			if (framing->get_packet(&packet, size) == OK && (size < 0 || size > framing->get_input_buffer_max_size() + 4)) {
				abort();
			}
		}
	}
	return 0;
}
