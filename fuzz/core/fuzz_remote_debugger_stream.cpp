#include "core/debugger/breakpoint_state.h"
#include "core/debugger/engine_debugger.h"
#include "core/debugger/remote_debugger_peer.h"
#include "core/io/marshalls.h"
#include "core/io/net_socket.h"
#include "core/io/stream_peer_registration.h"
#include "core/io/stream_peer_tcp.h"
#include "core/object/class_db.h"
#include "core/object/object.h"
#include "core/os/memory.h"
#include "core/os/thread.h"
#include "core/string/string_name.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <vector>

// Bytes from a debugging tool, cut into reads at points the input chooses, go through the socket
// peer's packet reader; the messages it accepts are then routed by the remote debugger to its
// captures and break loops. Nothing may crash or hang: the routing peer reports the connection lost
// once its messages are used up, which ends any break.

struct RemoteDebuggerPeerTestAccess {
	static void prepare(RemoteDebuggerPeerTCP &p_peer, Ref<StreamPeerSocket> p_stream) {
		p_peer.stream = p_stream;
		if (p_peer.in_buf.size() != RemoteDebuggerPeerTCP::IN_BUFFER_SIZE) {
			p_peer.in_buf.resize(RemoteDebuggerPeerTCP::IN_BUFFER_SIZE);
		}
		p_peer.in_left = 0;
		p_peer.in_pos = 0;
		p_peer.max_queued_messages = 1 << 20;
		p_peer.connected.store(true);
	}
	static void read_in(RemoteDebuggerPeerTCP &p_peer) { p_peer._read_in(); }
	static void release(RemoteDebuggerPeerTCP &p_peer) { p_peer.stream.unref(); }
};

namespace {

// A connected socket whose bytes arrive a segment at a time, as the test moves them in.
class FuzzRemoteDebuggerSocket : public NetSocket {
public:
	std::deque<uint8_t> incoming; // Arrived, not yet read.
	bool opened = true;

	Error open(Family, Type, IP::Type &) override { return OK; }
	void close() override { opened = false; }
	Error bind(const Address &) override { return OK; }
	Error listen(int) override { return OK; }
	Error connect_to_host(const Address &) override { return OK; }
	Error poll(PollType p_type, int) const override {
		return p_type == POLL_TYPE_IN && incoming.empty() ? ERR_BUSY : OK;
	}
	Error recv(uint8_t *p_buffer, int p_len, int &r_read) override {
		r_read = 0;
		if (incoming.empty()) {
			return ERR_BUSY;
		}
		while (r_read < p_len && !incoming.empty()) {
			p_buffer[r_read++] = incoming.front();
			incoming.pop_front();
		}
		return OK;
	}
	Error recvfrom(uint8_t *, int, int &r_read, IPAddress &, uint16_t &, bool) override {
		r_read = 0;
		return ERR_BUSY;
	}
	Error send(const uint8_t *, int p_len, int &r_sent) override {
		r_sent = p_len;
		return OK;
	}
	Error sendto(const uint8_t *, int p_len, int &r_sent, const IPAddress &, uint16_t) override {
		r_sent = p_len;
		return OK;
	}
	Ref<NetSocket> accept(Address &) override { return Ref<NetSocket>(); }
	bool is_open() const override { return opened; }
	int get_available_bytes() const override { return int(incoming.size()); }
	Error get_socket_address(Address *) const override { return OK; }
	Error set_broadcasting_enabled(bool) override { return OK; }
	void set_blocking_enabled(bool) override {}
	void set_ipv6_only_enabled(bool) override {}
	void set_tcp_no_delay_enabled(bool) override {}
	void set_reuse_address_enabled(bool) override {}
	Error join_multicast_group(const IPAddress &, const String &) override { return OK; }
	Error leave_multicast_group(const IPAddress &, const String &) override { return OK; }
};

// The tool's messages for the remote debugger; the connection is lost after a few polls find none,
// so that a break serves what its queue holds and then ends.
class FuzzRemoteDebuggerRoutePeer : public RemoteDebuggerPeer {
public:
	std::deque<Array> incoming;
	int idle_polls = 0;

	bool is_peer_connected() override { return idle_polls < 3; }
	int32_t get_max_message_size() const override { return 1 << 20; }
	bool has_message() override {
		if (incoming.empty()) {
			idle_polls++;
			return false;
		}
		return true;
	}
	Error put_message(const Array &) override { return OK; }
	Array get_message() override {
		Array msg = incoming.front();
		incoming.pop_front();
		return msg;
	}
};

FuzzRemoteDebuggerRoutePeer *fuzz_remote_debugger_route_peer = nullptr;

Ref<RemoteDebuggerPeer> fuzz_remote_debugger_create(const String &) {
	return Ref<RemoteDebuggerPeer>(fuzz_remote_debugger_route_peer);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static const bool ready = [] {
		Thread::make_main_thread();
		StringName::setup();
		Object::initialize_class();
		ClassDB::register_class<EncodedObjectAsID>();
		register_network_classes();
		atexit([] { ClassDB::cleanup(); });
		return true;
	}();
	(void)ready;
	static Ref<RemoteDebuggerPeerTCP> reader(memnew(RemoteDebuggerPeerTCP));
	if (p_size < 1) {
		return 0;
	}

	// The first byte seeds the segment sizes, 1 to 64 bytes, or one segment when it is 0. The reader
	// runs after each segment arrives, as the I/O thread would on its next pass.
	Ref<FuzzRemoteDebuggerSocket> socket(memnew(FuzzRemoteDebuggerSocket));
	Ref<StreamPeerTCP> stream(memnew(StreamPeerTCP));
	stream->accept_socket(socket, NetSocket::Address(IPAddress("127.0.0.1"), 6007));
	RemoteDebuggerPeerTestAccess::prepare(*reader.ptr(), stream);
	fuzz_remote_debugger_route_peer = memnew(FuzzRemoteDebuggerRoutePeer);
	uint32_t state = p_data[0];
	size_t next = 1;
	while (next < p_size && reader->is_peer_connected()) {
		size_t segment = p_size - next;
		if (p_data[0] != 0) {
			state = state * 1103515245u + 12345u;
			segment = std::min(segment, size_t((state >> 16) % 64) + 1);
		}
		socket->incoming.insert(socket->incoming.end(), p_data + next, p_data + next + segment);
		next += segment;
		RemoteDebuggerPeerTestAccess::read_in(*reader.ptr());
		while (reader->has_message()) {
			fuzz_remote_debugger_route_peer->incoming.push_back(reader->get_message());
		}
		if (stream->get_status() != StreamPeerSocket::STATUS_CONNECTED) {
			break; // The reader gave up on the connection.
		}
	}
	RemoteDebuggerPeerTestAccess::release(*reader.ptr());

	EngineDebugger::register_uri_handler("fuzz://", &fuzz_remote_debugger_create);
	EngineDebugger::initialize("fuzz://tool", false, false, Vector<String>(), nullptr);
	EngineDebugger *debugger = EngineDebugger::get_singleton();
	for (int i = 0; debugger != nullptr && i < 4 && fuzz_remote_debugger_route_peer->is_peer_connected(); i++) {
		debugger->poll_events(false);
		EngineDebugger::get_script_debugger()->debug(nullptr, true, (i & 1) != 0);
	}
	EngineDebugger::deinitialize();
	return 0;
}
