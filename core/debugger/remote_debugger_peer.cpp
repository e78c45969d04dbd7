#include "core/debugger/remote_debugger_peer.h"

#include "core/config/project_settings.h"
#include "core/io/ip.h"
#include "core/io/ip_address.h"
#include "core/io/marshalls.h"
#include "core/io/stream_peer_tcp.h"
#include "core/io/stream_peer_uds.h"
#include "core/os/memory.h"
#include "core/reporting/error_macros.h"
#include "core/string/print_string.h"
#include "core/string/vformat.h"

#include <chrono>
#include <thread>

namespace {

constexpr int REMOTE_DEBUGGER_PEER_DEFAULT_PORT = 6007;
constexpr int REMOTE_DEBUGGER_PEER_TRIES = 6;
constexpr int REMOTE_DEBUGGER_PEER_DELAYS_MSEC[REMOTE_DEBUGGER_PEER_TRIES] = { 1, 10, 100, 1000, 1000, 1000 };

uint64_t remote_debugger_peer_ticks_usec() {
	return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(
			std::chrono::steady_clock::now().time_since_epoch())
					.count());
}

void remote_debugger_peer_sleep_usec(uint64_t p_usec) {
	std::this_thread::sleep_for(std::chrono::microseconds(p_usec));
}

void remote_debugger_peer_put_u32(uint32_t p_value, uint8_t *r_bytes) {
	for (int i = 0; i < 4; i++) {
		r_bytes[i] = uint8_t(p_value >> (8 * i));
	}
}

uint32_t remote_debugger_peer_get_u32(const uint8_t *p_bytes) {
	return uint32_t(p_bytes[0]) | (uint32_t(p_bytes[1]) << 8) | (uint32_t(p_bytes[2]) << 16) |
			(uint32_t(p_bytes[3]) << 24);
}

} // namespace

RemoteDebuggerPeer::RemoteDebuggerPeer() {
	const ProjectSettings *settings = ProjectSettings::get_singleton();
	const char *name = "network/limits/debugger/max_queued_messages";
	if (settings != nullptr && settings->has_setting(name)) {
		max_queued_messages = int32_t(int64_t(settings->get_setting_with_override(name)));
	}
}

RemoteDebuggerPeerTCP::RemoteDebuggerPeerTCP(Ref<StreamPeerSocket> p_stream) {
	_start(p_stream);
}

void RemoteDebuggerPeerTCP::_start(Ref<StreamPeerSocket> p_stream) {
	stream = p_stream;
	out_buf.resize(OUT_BUFFER_SIZE);
	in_buf.resize(IN_BUFFER_SIZE);
	connected.store(true);
	running.store(true);
	Thread::Settings settings;
	settings.priority = Thread::PRIORITY_NORMAL;
	thread.start(&RemoteDebuggerPeerTCP::_thread_func, this, settings);
}

RemoteDebuggerPeerTCP::~RemoteDebuggerPeerTCP() {
	close();
}

Error RemoteDebuggerPeerTCP::put_message(const Array &p_arr) {
	MutexGuard<Mutex> guard(mutex);
	if (out_queue.size() >= max_queued_messages) {
		return ERR_OUT_OF_MEMORY;
	}
	out_queue.push_back(p_arr);
	return OK;
}

Array RemoteDebuggerPeerTCP::get_message() {
	MutexGuard<Mutex> guard(mutex);
	List<Array>::Element *E = in_queue.front();
	FAIL_NULL_V_MSG(E, Array(), "No remote debugger messages in queue.");
	Array out = E->get();
	in_queue.erase(in_queue.front());
	in_queue_size.fetch_sub(1);
	return out;
}

void RemoteDebuggerPeerTCP::close() {
	running.store(false);
	if (thread.is_started()) {
		thread.wait_to_finish();
	}
	if (stream.is_valid()) {
		stream->disconnect_from_host();
	}
	out_buf.resize(0);
	in_buf.resize(0);
}

void RemoteDebuggerPeerTCP::_write_out() {
	while (stream->get_status() == StreamPeerSocket::STATUS_CONNECTED &&
			stream->wait(NetSocket::POLL_TYPE_OUT) == OK) {
		uint8_t *buf = out_buf.ptrw();
		if (out_left <= 0) {
			mutex.lock();
			if (out_queue.is_empty()) {
				mutex.unlock();
				break;
			}
			Array arr = out_queue.front()->get();
			out_queue.erase(out_queue.front());
			mutex.unlock();
			int size = 0;
			const Error err = encode_variant(arr, nullptr, size, false);
			CONTINUE_COND(err != OK || size > out_buf.size() - 4);
			remote_debugger_peer_put_u32(uint32_t(size), buf);
			encode_variant(arr, buf + 4, size, false);
			out_left = size + 4;
			out_pos = 0;
		}
		int32_t sent = 0;
		stream->put_partial_data(buf + out_pos, out_left, sent);
		out_left -= sent;
		out_pos += sent;
	}
}

void RemoteDebuggerPeerTCP::_read_in() {
	while (stream->get_status() == StreamPeerSocket::STATUS_CONNECTED &&
			stream->wait(NetSocket::POLL_TYPE_IN) == OK) {
		uint8_t *buf = in_buf.ptrw();
		if (in_left <= 0) {
			if (in_queue_size.load() > max_queued_messages) {
				break; // The data waits in the socket until the queue drains.
			}
			if (stream->get_available_bytes() < 4) {
				break;
			}
			int32_t read = 0;
			const Error err = stream->get_partial_data(buf, 4, read);
			if (err != OK || read != 4) {
				_disconnect_with_error("Remote debugger: Connection lost while reading packet size.");
				break;
			}
			// Compared unsigned, before it can turn negative in the signed counter.
			const uint32_t length = remote_debugger_peer_get_u32(buf);
			if (length > uint32_t(in_buf.size())) {
				_disconnect_with_error(vformat("Remote debugger: Packet too large (%s > %s bytes). Disconnecting.",
						String::num_int64(length), String::num_int64(in_buf.size())));
				break;
			}
			in_left = int32_t(length);
			in_pos = 0;
		}
		int32_t received = 0;
		const Error read_err = stream->get_partial_data(buf + in_pos, in_left, received);
		if (read_err != OK || received == 0) {
			_disconnect_with_error("Remote debugger: Connection lost while reading packet payload.");
			break;
		}
		in_left -= received;
		in_pos += received;
		if (in_left == 0) {
			Variant var;
			int read = 0;
			const Error err = decode_variant(var, buf, in_pos, &read, false);
			CONTINUE_COND(read != in_pos || err != OK);
			if (var.get_type() != Variant::ARRAY) {
				REPORT_ERROR("Malformed packet received, not an Array.");
				continue;
			}
			MutexGuard<Mutex> guard(mutex);
			in_queue.push_back(var);
			in_queue_size.fetch_add(1);
		}
	}
}

void RemoteDebuggerPeerTCP::_disconnect_with_error(const char *p_text) {
	REPORT_ERROR(p_text);
	stream->disconnect_from_host();
}

void RemoteDebuggerPeerTCP::_disconnect_with_error(const String &p_text) {
	REPORT_ERROR(p_text);
	stream->disconnect_from_host();
}

void RemoteDebuggerPeerTCP::_thread_func(void *p_ud) {
	static_cast<RemoteDebuggerPeerTCP *>(p_ud)->_io_loop();
}

void RemoteDebuggerPeerTCP::_io_loop() {
	if (!running.load()) {
		return;
	}
	while (is_peer_connected()) {
		const uint64_t started = remote_debugger_peer_ticks_usec();
		stream->poll();
		if (connected.load()) {
			_write_out();
			_read_in();
			connected.store(stream->get_status() == StreamPeerSocket::STATUS_CONNECTED);
		}
		if (!is_peer_connected()) {
			break;
		}
		const uint64_t elapsed = remote_debugger_peer_ticks_usec() - started;
		if (elapsed < IO_PERIOD_USEC) {
			remote_debugger_peer_sleep_usec(IO_PERIOD_USEC - elapsed);
		}
		if (!running.load()) {
			break;
		}
	}
}

Error RemoteDebuggerPeerTCP::_try_connect(Ref<StreamPeerSocket> p_stream) {
	for (int i = 0; i < REMOTE_DEBUGGER_PEER_TRIES; i++) {
		p_stream->poll();
		if (p_stream->get_status() == StreamPeerSocket::STATUS_CONNECTED) {
			print_verbose_text("Remote Debugger: Connected!");
			break;
		}
		const int delay = REMOTE_DEBUGGER_PEER_DELAYS_MSEC[i];
		remote_debugger_peer_sleep_usec(uint64_t(delay) * 1000);
		print_verbose_text("Remote Debugger: Connection failed with status: '" +
				String::num_int64(p_stream->get_status()) + "', retrying in " + String::num_int64(delay) + " msec.");
	}
	if (p_stream->get_status() != StreamPeerSocket::STATUS_CONNECTED) {
		REPORT_ERROR(vformat("Remote Debugger: Unable to connect. Status: %s.",
				String::num_int64(p_stream->get_status())));
		return FAILED;
	}
	return OK;
}

Ref<RemoteDebuggerPeer> RemoteDebuggerPeerTCP::create_tcp(const String &p_uri) {
	FAIL_COND_V(!p_uri.begins_with("tcp://"), nullptr);

	String debug_host = p_uri.replace("tcp://", "");
	int64_t debug_port = REMOTE_DEBUGGER_PEER_DEFAULT_PORT;
	if (debug_host.contains(":")) {
		const int64_t sep_pos = debug_host.rfind_character(':');
		debug_port = debug_host.substr(sep_pos + 1).to_int();
		debug_host = debug_host.substr(0, sep_pos);
	}

	IPAddress ip;
	if (IPAddress::is_valid_ip_address(debug_host)) {
		ip = IPAddress(debug_host);
	} else if (IP::get_singleton() != nullptr) {
		ip = IP::get_singleton()->resolve_hostname(debug_host, IP::TYPE_ANY);
	}

	// A port out of range is refused here rather than wrapped into another port.
	Ref<StreamPeerTCP> stream;
	stream.instantiate();
	if (debug_port < 1 || debug_port > 65535 || stream->connect_to_host(ip, int(debug_port)) != OK) {
		REPORT_ERROR(vformat("Remote Debugger: Unable to connect to host '%s:%d'.", debug_host, debug_port));
		return Ref<RemoteDebuggerPeer>();
	}
	FAIL_COND_V(_try_connect(stream), nullptr);
	return memnew(RemoteDebuggerPeerTCP(stream));
}

Ref<RemoteDebuggerPeer> RemoteDebuggerPeerTCP::create_unix(const String &p_uri) {
	FAIL_COND_V(!p_uri.begins_with("unix://"), nullptr);

	const String debug_path = p_uri.replace("unix://", "");
	Ref<StreamPeerUDS> stream;
	stream.instantiate();
	const Error err = stream->connect_to_host(debug_path);
	if (err != OK && err != ERR_BUSY) {
		REPORT_ERROR(vformat("Remote Debugger: Unable to connect to socket path '%s'.", debug_path));
		return Ref<RemoteDebuggerPeer>();
	}
	FAIL_COND_V(_try_connect(stream), nullptr);
	return memnew(RemoteDebuggerPeerTCP(stream));
}
