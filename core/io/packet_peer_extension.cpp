#include "core/io/packet_peer_extension.h"

#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/reporting/error_macros.h"

int32_t PacketPeerExtension::get_available_packet_count() const {
	int32_t count = 0;
	_ov_call__get_available_packet_count(count);
	return count;
}

Error PacketPeerExtension::get_packet(const uint8_t **r_buffer, int32_t &r_buffer_size) {
	Error err = FAILED;
	if (!_ov_call__get_packet(err, r_buffer, &r_buffer_size)) {
		REPORT_WARNING_ONCE("PacketPeerExtension::_get_packet_native is unimplemented!");
		return FAILED;
	}
	return err;
}

Error PacketPeerExtension::put_packet(const uint8_t *p_buffer, int32_t p_buffer_size) {
	Error err = FAILED;
	if (!_ov_call__put_packet(err, p_buffer, p_buffer_size)) {
		REPORT_WARNING_ONCE("PacketPeerExtension::_put_packet_native is unimplemented!");
		return FAILED;
	}
	return err;
}

int32_t PacketPeerExtension::get_max_packet_size() const {
	int32_t size = 0;
	_ov_call__get_max_packet_size(size);
	return size;
}

void PacketPeerExtension::_bind_methods() {
	const StringName name = get_class_static();
	ClassDB::add_virtual_method(name, OVVirtualSignature<Error(const uint8_t **, int32_t *)>::describe("_get_packet"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<Error(const uint8_t *, int32_t)>::describe("_put_packet"));
	MethodInfo count = OVVirtualSignature<int32_t()>::describe("_get_available_packet_count");
	count.flags |= METHOD_FLAG_VIRTUAL_REQUIRED | METHOD_FLAG_CONST;
	ClassDB::add_virtual_method(name, count);
	MethodInfo max_size = OVVirtualSignature<int32_t()>::describe("_get_max_packet_size");
	max_size.flags |= METHOD_FLAG_VIRTUAL_REQUIRED | METHOD_FLAG_CONST;
	ClassDB::add_virtual_method(name, max_size);
}
