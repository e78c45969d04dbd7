#include "core/io/packet_peer_stream.h"

#include "core/config/project_settings.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/object/property_info.h"
#include "core/reporting/error_macros.h"
#include "core/string/vformat.h"

#include <cstring>

namespace {

const char *const PACKET_PEER_STREAM_PO2_SETTING = "network/limits/packet_peer_stream/max_buffer_po2";
constexpr int PACKET_PEER_STREAM_DEFAULT_PO2 = 16;

// The exponent of the smallest power of two at least p_size (p_size at most 2^30); 0 for 1 or less.
int packet_peer_stream_power_for(int64_t p_size) {
	int power = 0;
	while ((int64_t(1) << power) < p_size) {
		power++;
	}
	return power;
}

} // namespace

PacketPeerStream::PacketPeerStream() {
	int64_t power = int64_t(define_global_setting(PACKET_PEER_STREAM_PO2_SETTING, PACKET_PEER_STREAM_DEFAULT_PO2, false, false, false, false));
	if (power < 0 || power > RingBuffer::MAX_POWER) {
		const int64_t clamped = power < 0 ? 0 : RingBuffer::MAX_POWER;
		REPORT_WARNING(vformat("The setting '%s' is %d; buffers of 2^%d bytes are used instead.",
				PACKET_PEER_STREAM_PO2_SETTING, power, clamped));
		power = clamped;
	}
	const int32_t size = int32_t(1) << power;
	ring_buffer.resize(int(power));
	input_buffer.resize(size);
	output_buffer.resize(size);
}

Error PacketPeerStream::_poll_buffer() const {
	FAIL_COND_V(peer.is_null(), ERR_UNCONFIGURED);
	FAIL_COND_V(input_buffer.size() < ring_buffer.space_left(), ERR_UNAVAILABLE);
	int32_t read = 0;
	const Error err = peer->get_partial_data(input_buffer.ptrw(), ring_buffer.space_left(), read);
	if (err != OK) {
		return err;
	}
	if (read == 0) {
		return OK;
	}
	const int32_t w = ring_buffer.write(input_buffer.ptr(), read);
	FAIL_COND_V(w != read, ERR_BUG);
	return OK;
}

int32_t PacketPeerStream::get_available_packet_count() const {
	_poll_buffer();
	uint32_t remaining = uint32_t(ring_buffer.data_left());
	uint32_t offset = 0;
	int32_t count = 0;
	while (remaining >= 4) {
		uint8_t prefix[4];
		ring_buffer.copy(prefix, int32_t(offset), 4);
		const uint32_t len = uint32_t(prefix[0]) | uint32_t(prefix[1]) << 8 | uint32_t(prefix[2]) << 16 |
				uint32_t(prefix[3]) << 24;
		remaining -= 4;
		offset += 4;
		if (remaining < len) {
			break;
		}
		remaining -= len;
		offset += len;
		count++;
	}
	return count;
}

Error PacketPeerStream::get_packet(const uint8_t **r_buffer, int32_t &r_buffer_size) {
	FAIL_COND_V(peer.is_null(), ERR_UNCONFIGURED);
	_poll_buffer();
	const int remaining = ring_buffer.data_left();
	FAIL_COND_V(remaining < 4, ERR_UNAVAILABLE);
	uint8_t prefix[4];
	ring_buffer.copy(prefix, 0, 4);
	const uint32_t len = uint32_t(prefix[0]) | uint32_t(prefix[1]) << 8 | uint32_t(prefix[2]) << 16 |
			uint32_t(prefix[3]) << 24;
	// Both comparisons are unsigned, so a length of 2^31 or more is refused too.
	if (uint32_t(remaining - 4) < len) [[unlikely]] {
		report_error(__FUNCTION__, __FILE__, __LINE__,
				"Condition \"remaining < (int)len\" is true. Returning: ERR_UNAVAILABLE");
		return ERR_UNAVAILABLE;
	}
	if (uint32_t(input_buffer.size()) < len) [[unlikely]] {
		report_error(__FUNCTION__, __FILE__, __LINE__,
				"Condition \"input_buffer.size() < (int)len\" is true. Returning: ERR_UNAVAILABLE");
		return ERR_UNAVAILABLE;
	}
	ring_buffer.advance_read(4);
	ring_buffer.read(input_buffer.ptrw(), int32_t(len));
	*r_buffer = input_buffer.ptr();
	r_buffer_size = int32_t(len);
	return OK;
}

Error PacketPeerStream::put_packet(const uint8_t *p_buffer, int32_t p_buffer_size) {
	FAIL_COND_V(peer.is_null(), ERR_UNCONFIGURED);
	const Error err = _poll_buffer();
	if (err != OK) {
		return err;
	}
	if (p_buffer_size == 0) {
		return OK;
	}
	FAIL_COND_V(p_buffer_size < 0, ERR_INVALID_PARAMETER);
	// Summed in 64 bits: the largest counts would overflow a 32-bit sum.
	if (int64_t(p_buffer_size) + 4 > output_buffer.size()) [[unlikely]] {
		report_error(__FUNCTION__, __FILE__, __LINE__,
				"Condition \"p_buffer_size + 4 > output_buffer.size()\" is true. Returning: ERR_INVALID_PARAMETER");
		return ERR_INVALID_PARAMETER;
	}
	uint8_t *frame = output_buffer.ptrw();
	const uint32_t len = uint32_t(p_buffer_size);
	frame[0] = uint8_t(len);
	frame[1] = uint8_t(len >> 8);
	frame[2] = uint8_t(len >> 16);
	frame[3] = uint8_t(len >> 24);
	memcpy(frame + 4, p_buffer, size_t(p_buffer_size));
	return peer->put_data(frame, p_buffer_size + 4);
}

int32_t PacketPeerStream::get_max_packet_size() const {
	return int32_t(output_buffer.size());
}

void PacketPeerStream::set_stream_peer(const Ref<StreamPeer> &p_peer) {
	if (p_peer == peer) {
		return;
	}
	ring_buffer.advance_read(ring_buffer.data_left());
	peer = p_peer;
}

void PacketPeerStream::set_input_buffer_max_size(int32_t p_max_size) {
	FAIL_COND_MSG(p_max_size < 0, "Max size of input buffer size cannot be smaller than 0.");
	FAIL_COND_MSG(ring_buffer.data_left(), "Buffer in use, resizing would cause loss of data.");
	const int64_t size = int64_t(p_max_size) + 4;
	FAIL_COND_MSG(size > (int64_t(1) << RingBuffer::MAX_POWER), "Max size of input buffer cannot exceed 2^30 bytes.");
	const int power = packet_peer_stream_power_for(size);
	ring_buffer.resize(power);
	input_buffer.resize(int64_t(1) << power);
}

void PacketPeerStream::set_output_buffer_max_size(int32_t p_max_size) {
	const int64_t size = int64_t(p_max_size) + 4;
	FAIL_COND_MSG(size > (int64_t(1) << RingBuffer::MAX_POWER), "Max size of output buffer cannot exceed 2^30 bytes.");
	output_buffer.resize(size <= 0 ? 0 : int64_t(1) << packet_peer_stream_power_for(size));
}

int32_t PacketPeerStream::get_input_buffer_max_size() const {
	return int32_t(input_buffer.size()) - 4;
}

int32_t PacketPeerStream::get_output_buffer_max_size() const {
	return int32_t(output_buffer.size()) - 4;
}

void PacketPeerStream::_bind_methods() {
	ClassDB::bind_method("set_stream_peer", &PacketPeerStream::set_stream_peer);
	ClassDB::bind_method("get_stream_peer", &PacketPeerStream::get_stream_peer);
	ClassDB::bind_method("set_input_buffer_max_size", &PacketPeerStream::set_input_buffer_max_size);
	ClassDB::bind_method("set_output_buffer_max_size", &PacketPeerStream::set_output_buffer_max_size);
	ClassDB::bind_method("get_input_buffer_max_size", &PacketPeerStream::get_input_buffer_max_size);
	ClassDB::bind_method("get_output_buffer_max_size", &PacketPeerStream::get_output_buffer_max_size);

	const StringName name = get_class_static();
	ClassDB::add_property(name, PropertyInfo(Variant::INT, "input_buffer_max_size"), "set_input_buffer_max_size",
			"get_input_buffer_max_size");
	ClassDB::add_property(name, PropertyInfo(Variant::INT, "output_buffer_max_size"), "set_output_buffer_max_size",
			"get_output_buffer_max_size");
	ClassDB::add_property(name,
			PropertyInfo(Variant::OBJECT, "stream_peer", PROPERTY_HINT_RESOURCE_TYPE, "StreamPeer", PROPERTY_USAGE_NONE),
			"set_stream_peer", "get_stream_peer");
}
