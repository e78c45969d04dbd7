#include "core/io/stream_peer_extension.h"

#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/reporting/error_macros.h"

Error StreamPeerExtension::get_data(uint8_t *p_buffer, int32_t p_bytes) {
	Error err = FAILED;
	int32_t received = 0;
	if (!_ov_call__get_data(err, p_buffer, p_bytes, &received)) {
		REPORT_WARNING_ONCE("StreamPeerExtension::_get_data is unimplemented!");
		return FAILED;
	}
	return err;
}

Error StreamPeerExtension::get_partial_data(uint8_t *p_buffer, int32_t p_bytes, int32_t &r_received) {
	Error err = FAILED;
	if (!_ov_call__get_partial_data(err, p_buffer, p_bytes, &r_received)) {
		REPORT_WARNING_ONCE("StreamPeerExtension::_get_partial_data is unimplemented!");
		return FAILED;
	}
	return err;
}

Error StreamPeerExtension::put_data(const uint8_t *p_data, int32_t p_bytes) {
	Error err = FAILED;
	int32_t sent = 0;
	if (!_ov_call__put_data(err, p_data, p_bytes, &sent)) {
		REPORT_WARNING_ONCE("StreamPeerExtension::_put_data is unimplemented!");
		return FAILED;
	}
	return err;
}

Error StreamPeerExtension::put_partial_data(const uint8_t *p_data, int32_t p_bytes, int32_t &r_sent) {
	Error err = FAILED;
	if (!_ov_call__put_partial_data(err, p_data, p_bytes, &r_sent)) {
		REPORT_WARNING_ONCE("StreamPeerExtension::_put_partial_data is unimplemented!");
		return FAILED;
	}
	return err;
}

int32_t StreamPeerExtension::get_available_bytes() const {
	int32_t count = 0;
	_ov_call__get_available_bytes(count);
	return count;
}

void StreamPeerExtension::_bind_methods() {
	const StringName name = get_class_static();
	typedef Error DataRead(uint8_t *, int32_t, int32_t *);
	typedef Error DataWrite(const uint8_t *, int32_t, int32_t *);
	ClassDB::add_virtual_method(name, OVVirtualSignature<DataRead>::describe("_get_data"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<DataRead>::describe("_get_partial_data"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<DataWrite>::describe("_put_data"));
	ClassDB::add_virtual_method(name, OVVirtualSignature<DataWrite>::describe("_put_partial_data"));
	MethodInfo available = OVVirtualSignature<int32_t()>::describe("_get_available_bytes");
	available.flags |= METHOD_FLAG_VIRTUAL_REQUIRED | METHOD_FLAG_CONST;
	ClassDB::add_virtual_method(name, available);
}
