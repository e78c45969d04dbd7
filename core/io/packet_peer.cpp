#include "core/io/packet_peer.h"

#include "core/io/marshalls.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/object/property_info.h"
#include "core/reporting/error_macros.h"

#include <cstring>

namespace {

// The smallest power of two at least p_value (p_value between 1 and 2^30).
int64_t packet_peer_power_of_two_at_least(int64_t p_value) {
	int64_t size = 1;
	while (size < p_value) {
		size <<= 1;
	}
	return size;
}

} // namespace

void PacketPeer::set_encode_buffer_max_size(int32_t p_max_size) {
	FAIL_COND_MSG(p_max_size < 1024, "Max encode buffer must be at least 1024 bytes");
	FAIL_COND_MSG(p_max_size > 256 * 1024 * 1024, "Max encode buffer cannot exceed 256 MiB");
	encode_buffer_max_size = int32_t(packet_peer_power_of_two_at_least(p_max_size));
	encode_buffer.resize(0);
}

Error PacketPeer::get_packet_bytes(Vector<uint8_t> &r_buffer) {
	const uint8_t *buffer = nullptr;
	int32_t buffer_size = 0;
	const Error err = get_packet(&buffer, buffer_size);
	if (err != OK) {
		return err;
	}
	if (r_buffer.resize(buffer_size) != OK) {
		return ERR_OUT_OF_MEMORY;
	}
	if (buffer_size > 0) {
		memcpy(r_buffer.ptrw(), buffer, size_t(buffer_size));
	}
	return OK;
}

Error PacketPeer::put_packet_bytes(const Vector<uint8_t> &p_buffer) {
	if (p_buffer.is_empty()) {
		return OK;
	}
	return put_packet(p_buffer.ptr(), int32_t(p_buffer.size()));
}

Error PacketPeer::get_var(Variant &r_variant, bool p_allow_objects) {
	const uint8_t *buffer = nullptr;
	int32_t buffer_size = 0;
	const Error err = get_packet(&buffer, buffer_size);
	if (err != OK) {
		return err;
	}
	return decode_variant(r_variant, buffer, buffer_size, nullptr, p_allow_objects, 0);
}

Error PacketPeer::put_var(const Variant &p_packet, bool p_full_objects) {
	int len = 0;
	Error err = encode_variant(p_packet, nullptr, len, p_full_objects, 0);
	if (err != OK) {
		return err;
	}
	FAIL_COND_V_MSG(len > encode_buffer_max_size, ERR_OUT_OF_MEMORY,
			"Failed to encode variant, encode size is bigger then encode_buffer_max_size. Consider raising it via 'set_encode_buffer_max_size'.");
	if (encode_buffer.size() < len) {
		encode_buffer.resize(0);
		if (encode_buffer.resize(packet_peer_power_of_two_at_least(len)) != OK) {
			return ERR_OUT_OF_MEMORY;
		}
	}
	err = encode_variant(p_packet, encode_buffer.ptrw(), len, p_full_objects, 0);
	FAIL_COND_V_MSG(err != OK, err, "Error when trying to encode Variant.");
	return put_packet(encode_buffer.ptr(), len);
}

Variant PacketPeer::_bnd_get_var(bool p_allow_objects) {
	Variant value;
	const Error err = get_var(value, p_allow_objects);
	FAIL_COND_V(err != OK, Variant());
	return value;
}

Vector<uint8_t> PacketPeer::_get_packet() {
	Vector<uint8_t> packet;
	last_get_error = get_packet_bytes(packet);
	return last_get_error == OK ? packet : Vector<uint8_t>();
}

Error PacketPeer::_put_packet(const Vector<uint8_t> &p_buffer) {
	return put_packet_bytes(p_buffer);
}

void PacketPeer::_bind_methods() {
	ClassDB::bind_method("get_var", &PacketPeer::_bnd_get_var, false);
	ClassDB::bind_method("put_var", &PacketPeer::put_var, false);
	ClassDB::bind_method("get_packet", &PacketPeer::_get_packet);
	ClassDB::bind_method("put_packet", &PacketPeer::_put_packet);
	ClassDB::bind_method("get_packet_error", &PacketPeer::_get_packet_error);
	ClassDB::bind_method("get_available_packet_count", &PacketPeer::get_available_packet_count);
	ClassDB::bind_method("get_encode_buffer_max_size", &PacketPeer::get_encode_buffer_max_size);
	ClassDB::bind_method("set_encode_buffer_max_size", &PacketPeer::set_encode_buffer_max_size);

	ClassDB::add_property(get_class_static(), PropertyInfo(Variant::INT, "encode_buffer_max_size"),
			"set_encode_buffer_max_size", "get_encode_buffer_max_size");
}
