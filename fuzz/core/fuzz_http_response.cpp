#include "core/io/http_client.h"
#include "core/io/net_socket_winsock.h"
#include "core/io/stream_peer_buffer.h"
#include "core/io/stream_peer_registration.h"
#include "core/object/class_db.h"
#include "core/object/object.h"
#include "core/templates/list.h"
#include "core/templates/vector.h"

#include "fuzz/core/fuzz_engine_setup.h"

#include <cstdint>
#include <cstdlib>

// A server's reply, served to the HTTP client through an adopted memory stream after one request:
// the first byte picks blocking mode (bit 0), a HEAD request (bit 1) and the smallest body piece
// (bit 2). The client is polled and its body read until it reaches a state that needs no more bytes,
// or a bounded number of steps. Nothing may crash, hand out more than it may, or read past the reply.

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	fuzz_start_engine();
	Object::initialize_class();
	register_network_classes();
	NetSocketWinSock::make_default();
	fuzz_clean_up_classes_at_exit();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (p_size == 0) {
		return 0;
	}
	const uint8_t plan = p_data[0];
	Ref<HTTPClient> client(HTTPClient::create());
	Ref<StreamPeerBuffer> wire;
	wire.instantiate();
	client->set_connection(wire);
	client->set_blocking_mode((plan & 1) != 0);
	if ((plan & 4) != 0) {
		client->set_read_chunk_size(256);
	}
	const HTTPClient::Method method = (plan & 2) != 0 ? HTTPClient::METHOD_HEAD : HTTPClient::METHOD_GET;
	if (client->request(method, "/", Vector<String>(), nullptr, 0) != OK) {
		abort();
	}
	// The request goes out on the first poll; the reply is placed after it, where reading resumes.
	client->poll();
	const int32_t request_end = wire->get_size();
	wire->put_data(p_data + 1, int32_t(p_size - 1));
	wire->seek(request_end);

	const int64_t chunk_limit = (plan & 4) != 0 ? 256 : 65536;
	for (int step = 0; step < 4096; step++) {
		const HTTPClient::Status status = client->get_status();
		if (status == HTTPClient::STATUS_REQUESTING || status == HTTPClient::STATUS_CONNECTED) {
			const int32_t before = wire->get_position();
			client->poll();
			if (client->get_status() == status && wire->get_position() == before) {
				break; // Waiting for bytes that will never come.
			}
		} else if (status == HTTPClient::STATUS_BODY) {
			const int32_t before = wire->get_position();
			const Vector<uint8_t> piece = client->read_response_body_chunk();
			// A chunk may be up to 16 MiB, a plain piece no more than the read size.
			if (!client->is_response_chunked() && piece.size() > chunk_limit) {
				abort();
			}
			if (piece.size() > (1 << 24)) {
				abort();
			}
			if (client->get_status() == HTTPClient::STATUS_BODY && piece.is_empty() && wire->get_position() == before) {
				break;
			}
		} else {
			break;
		}
		if (wire->get_position() > wire->get_size()) {
			abort();
		}
	}
	List<String> lines;
	client->get_response_headers(&lines);
	return 0;
}
