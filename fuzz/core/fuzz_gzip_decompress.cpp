#include "core/io/stream_peer_gzip.h"
#include "core/io/stream_peer_registration.h"
#include "core/object/class_db.h"
#include "core/object/object.h"

#include "fuzz/core/fuzz_engine_setup.h"

#include <cstdint>
#include <cstdlib>

// Compressed bytes from a peer, fed to a small ring that is drained in a loop: every write ends in
// progress, a stall or a refusal, and the ring never reports more than it holds.

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	fuzz_start_engine();
	Object::initialize_class();
	register_network_classes();
	fuzz_clean_up_classes_at_exit();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (p_size == 0) {
		return 0;
	}
	Ref<StreamPeerGZIP> peer;
	peer.instantiate();
	if (peer->start_decompression((p_data[0] & 1) != 0, 2048) != OK) {
		abort();
	}
	const uint8_t *input = p_data + 1;
	int32_t left = int32_t(p_size - 1);
	uint8_t drained[4096];
	int64_t total_out = 0;
	while (left > 0) {
		int32_t sent = 0;
		if (peer->put_partial_data(input, left, sent) != OK) {
			break;
		}
		if (sent < 0 || sent > left) {
			abort();
		}
		input += sent;
		left -= sent;
		const int32_t waiting = peer->get_available_bytes();
		if (waiting < 0 || waiting > 2047) {
			abort();
		}
		int32_t received = 0;
		peer->get_partial_data(drained, int32_t(sizeof(drained)), received);
		total_out += received;
		if (sent == 0 && received == 0) {
			break;
		}
		// Highly compressible input could expand without bound; a few MiB is enough to explore.
		if (total_out > (int64_t(8) << 20)) {
			break;
		}
	}
	return 0;
}
