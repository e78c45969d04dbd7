#pragma once

#include "core/io/stream_peer_socket.h"
#include "core/object/ref_counted.h"
#include "core/os/mutex.h"
#include "core/os/thread.h"
#include "core/templates/list.h"
#include "core/templates/vector.h"
#include "core/variant/array.h"

#include <atomic>
#include <cstdint>

// The transport of the remote debugger: it moves whole messages, each one Array, between the running
// game and a debugging tool. Other transports implement the same interface.
class RemoteDebuggerPeer : public RefCounted {
	OVCLASS(RemoteDebuggerPeer, RefCounted);

protected:
	// The limit of each message queue, read from the settings when the peer is made.
	int32_t max_queued_messages = 2048;

public:
	virtual bool is_peer_connected() { return false; }
	virtual int32_t get_max_message_size() const { return 0; }
	virtual bool has_message() { return false; }
	// ERR_OUT_OF_MEMORY, and the message dropped, when the outgoing queue is full.
	virtual Error put_message(const Array &p_arr) {
		(void)p_arr;
		return ERR_UNAVAILABLE;
	}
	virtual Array get_message() { return Array(); }
	virtual void close() {}
	virtual void poll() {}
	// Whether a break loop may wait on this peer.
	virtual bool supports_blocking() { return true; }

	RemoteDebuggerPeer();
};

// The remote debugger peer over a stream socket ("tcp://host:port" or "unix://path"). Its own I/O
// thread alone touches the socket: it sends the queued messages and reads incoming ones, each framed
// as a 4-byte little-endian length and the binary encoding of one Array, never with objects. Both
// packet buffers are allocated once, so framing allocates nothing per message beyond queue entries.
// There is no reconnection: once the connection is lost the thread ends.
class RemoteDebuggerPeerTCP : public RemoteDebuggerPeer {
	OVCLASS(RemoteDebuggerPeerTCP, RemoteDebuggerPeer);
	friend struct RemoteDebuggerPeerTestAccess;

public:
	static constexpr int32_t OUT_BUFFER_SIZE = 8 * 1024 * 1024;
	static constexpr int32_t IN_BUFFER_SIZE = OUT_BUFFER_SIZE + 4;

private:
	static constexpr uint64_t IO_PERIOD_USEC = 6900;

	Ref<StreamPeerSocket> stream;
	Mutex mutex; // Guards the two queues.
	Thread thread;
	List<Array> in_queue;
	List<Array> out_queue;
	std::atomic<int64_t> in_queue_size{ 0 }; // Read without the lock by has_message.
	int32_t out_left = 0;
	int32_t out_pos = 0;
	Vector<uint8_t> out_buf;
	int32_t in_left = 0;
	int32_t in_pos = 0;
	Vector<uint8_t> in_buf;
	std::atomic<bool> connected{ false };
	std::atomic<bool> running{ false };

	static void _thread_func(void *p_ud);
	static Error _try_connect(Ref<StreamPeerSocket> p_stream);

	// Takes the connected stream, allocates both buffers and starts the I/O thread.
	void _start(Ref<StreamPeerSocket> p_stream);
	void _io_loop();
	void _write_out();
	void _read_in();
	void _disconnect_with_error(const char *p_text);
	void _disconnect_with_error(const String &p_text);

public:
	// Null, after a report, unless the address is well formed and the tool answers within the six
	// connection attempts.
	static Ref<RemoteDebuggerPeer> create_tcp(const String &p_uri);
	static Ref<RemoteDebuggerPeer> create_unix(const String &p_uri);

	bool is_peer_connected() override { return connected.load(); }
	int32_t get_max_message_size() const override { return OUT_BUFFER_SIZE; }
	bool has_message() override { return in_queue_size.load() > 0; }
	Error put_message(const Array &p_arr) override;
	Array get_message() override;
	void close() override;
	void poll() override {}
	bool supports_blocking() override { return true; }

	// Starts the I/O thread over a connected stream.
	explicit RemoteDebuggerPeerTCP(Ref<StreamPeerSocket> p_stream);
	RemoteDebuggerPeerTCP() = default;
	~RemoteDebuggerPeerTCP() override;
};
