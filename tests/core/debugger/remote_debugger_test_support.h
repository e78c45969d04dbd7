#pragma once

#include "core/debugger/remote_debugger_peer.h"
#include "core/io/marshalls.h"
#include "core/io/stream_peer_tcp.h"
#include "core/io/tcp_server.h"
#include "core/variant/variant.h"

#include "tests/core/io/stream_peer_test_support.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

// Waits, bounded by about five seconds, until the condition holds; answers whether it did.
inline bool remote_debugger_wait_for(const std::function<bool()> &p_condition, int p_max_msec = 5000) {
	for (int i = 0; i < p_max_msec; i++) {
		if (p_condition()) {
			return true;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	return p_condition();
}

// A message framed as the peers put it on the wire: a 4-byte little-endian length, then the value.
inline std::vector<uint8_t> remote_debugger_frame(const Variant &p_value) {
	int size = 0;
	encode_variant(p_value, nullptr, size);
	std::vector<uint8_t> bytes(size_t(size) + 4);
	for (int i = 0; i < 4; i++) {
		bytes[size_t(i)] = uint8_t(uint32_t(size) >> (8 * i));
	}
	encode_variant(p_value, bytes.data() + 4, size);
	return bytes;
}

inline std::vector<uint8_t> remote_debugger_length(uint32_t p_length) {
	return { uint8_t(p_length), uint8_t(p_length >> 8), uint8_t(p_length >> 16), uint8_t(p_length >> 24) };
}

inline Array remote_debugger_message(const String &p_name, int64_t p_thread, const Array &p_data = Array()) {
	Array msg;
	msg.push_back(p_name);
	msg.push_back(p_thread);
	msg.push_back(p_data);
	return msg;
}

// The debugging tool's end of a connection: a loopback listener that accepts the game's peer, writes
// raw bytes to it and reads its framed messages back.
class RemoteDebuggerToolEnd {
public:
	Ref<TCPServer> server;
	Ref<StreamPeerTCP> connection;

	// Listens on a free loopback port (or the given one); false when it cannot.
	bool listen(int p_port = 0) {
		ensure_network_classes();
		ensure_platform_sockets();
		server.instantiate();
		return server->listen(uint16_t(p_port), IPAddress("127.0.0.1")) == OK;
	}
	int port() const { return server->get_local_port(); }
	String uri() const { return "tcp://127.0.0.1:" + String::num_int64(port()); }

	bool accept() {
		remote_debugger_wait_for([&]() { return server->is_connection_available(); });
		connection = server->take_connection();
		return connection.is_valid();
	}

	void send_bytes(const std::vector<uint8_t> &p_bytes) {
		connection->put_data(p_bytes.data(), int32_t(p_bytes.size()));
	}
	void send(const Variant &p_value) { send_bytes(remote_debugger_frame(p_value)); }

	// The next framed value from the game; nil when none comes in time.
	Variant receive(int p_max_msec = 5000) {
		if (!remote_debugger_wait_for([&]() { return connection->get_available_bytes() >= 4; }, p_max_msec)) {
			return Variant();
		}
		uint8_t header[4] = {};
		connection->get_data(header, 4);
		const uint32_t length = uint32_t(header[0]) | (uint32_t(header[1]) << 8) | (uint32_t(header[2]) << 16) |
				(uint32_t(header[3]) << 24);
		std::vector<uint8_t> payload(length);
		connection->get_data(payload.data(), int32_t(length));
		Variant value;
		decode_variant(value, payload.data(), int(length));
		return value;
	}
	// Receives until a message of that name comes; nil when none does.
	Variant receive_named(const String &p_name) {
		for (int i = 0; i < 64; i++) {
			const Variant value = receive();
			if (value.get_type() != Variant::ARRAY) {
				return Variant();
			}
			const Array msg = value;
			if (msg.size() == 3 && String(msg[0]) == p_name) {
				return msg;
			}
		}
		return Variant();
	}
};
