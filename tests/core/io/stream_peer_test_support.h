#pragma once

#include "core/io/net_socket_winsock.h"
#include "core/io/stream_peer_buffer.h"
#include "core/io/stream_peer_registration.h"
#include "core/templates/vector.h"

#include "tests/core/object/object_test_access.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

using PeerBytes = std::vector<uint8_t>;

// What start-up prepares before peers are used: the object model and the peer classes.
inline void ensure_network_classes() {
	static bool registered = false;
	if (!registered) {
		registered = true;
		ensure_object_model_ready();
		register_network_classes();
	}
}

// What the platform layer sets up at start-up: its sockets behind NetSocket::create.
inline void ensure_platform_sockets() {
	static bool made = false;
	if (!made) {
		made = true;
		NetSocketWinSock::make_default();
	}
}

inline Vector<uint8_t> to_byte_vector(const PeerBytes &p_bytes) {
	Vector<uint8_t> vector;
	vector.resize(int64_t(p_bytes.size()));
	for (size_t i = 0; i < p_bytes.size(); i++) {
		vector.set(int64_t(i), p_bytes[i]);
	}
	return vector;
}

inline PeerBytes to_peer_bytes(const Vector<uint8_t> &p_vector) {
	return PeerBytes(p_vector.ptr(), p_vector.ptr() + p_vector.size());
}

// A buffer stream positioned at 0 over the given bytes.
inline Ref<StreamPeerBuffer> buffer_over(const PeerBytes &p_bytes) {
	Ref<StreamPeerBuffer> buffer;
	buffer.instantiate();
	buffer->set_data_array(to_byte_vector(p_bytes));
	return buffer;
}
