#include "core/io/stream_peer_buffer.h"

#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/object/property_info.h"
#include "core/reporting/error_macros.h"

#include <climits>
#include <cstring>

Error StreamPeerBuffer::put_data(const uint8_t *p_data, int32_t p_bytes) {
	if (p_bytes <= 0 || p_data == nullptr) {
		return OK;
	}
	const int64_t end = int64_t(pointer) + p_bytes;
	if (end > INT32_MAX) {
		return ERR_OUT_OF_MEMORY;
	}
	// Growing zeroes the new bytes, so a gap left by a shrinking resize reads as zero.
	if (data.size() < end && data.resize(end) != OK) {
		return ERR_OUT_OF_MEMORY;
	}
	memcpy(data.ptrw() + pointer, p_data, size_t(p_bytes));
	pointer = int32_t(end);
	return OK;
}

Error StreamPeerBuffer::put_partial_data(const uint8_t *p_data, int32_t p_bytes, int32_t &r_sent) {
	r_sent = p_bytes;
	return put_data(p_data, p_bytes);
}

Error StreamPeerBuffer::get_data(uint8_t *p_buffer, int32_t p_bytes) {
	int32_t received = 0;
	const Error err = get_partial_data(p_buffer, p_bytes, received);
	if (err != OK) {
		return err;
	}
	return received != p_bytes ? ERR_INVALID_PARAMETER : OK;
}

Error StreamPeerBuffer::get_partial_data(uint8_t *p_buffer, int32_t p_bytes, int32_t &r_received) {
	r_received = 0;
	if (p_bytes < 0) {
		return ERR_INVALID_PARAMETER;
	}
	const int64_t remaining = data.size() - int64_t(pointer);
	if (p_bytes == 0 || remaining <= 0) {
		return OK;
	}
	const int32_t count = p_bytes < remaining ? p_bytes : int32_t(remaining);
	memcpy(p_buffer, data.ptr() + pointer, size_t(count));
	pointer += count;
	r_received = count;
	return OK;
}

int32_t StreamPeerBuffer::get_available_bytes() const {
	return int32_t(data.size() - int64_t(pointer));
}

void StreamPeerBuffer::seek(int32_t p_pos) {
	FAIL_COND(p_pos < 0);
	FAIL_COND(p_pos > data.size());
	pointer = p_pos;
}

int32_t StreamPeerBuffer::get_size() const {
	return int32_t(data.size());
}

int32_t StreamPeerBuffer::get_position() const {
	return pointer;
}

void StreamPeerBuffer::resize(int32_t p_size) {
	data.resize(p_size);
}

void StreamPeerBuffer::set_data_array(const Vector<uint8_t> &p_data) {
	data = p_data;
	pointer = 0;
}

Vector<uint8_t> StreamPeerBuffer::get_data_array() const {
	return data;
}

void StreamPeerBuffer::clear() {
	data.resize(0);
	pointer = 0;
}

Ref<StreamPeerBuffer> StreamPeerBuffer::duplicate() const {
	Ref<StreamPeerBuffer> copy;
	copy.instantiate();
	copy->set_data_array(data);
	return copy;
}

void StreamPeerBuffer::_bind_methods() {
	ClassDB::bind_method("seek", &StreamPeerBuffer::seek);
	ClassDB::bind_method("get_size", &StreamPeerBuffer::get_size);
	ClassDB::bind_method("get_position", &StreamPeerBuffer::get_position);
	ClassDB::bind_method("resize", &StreamPeerBuffer::resize);
	ClassDB::bind_method("set_data_array", &StreamPeerBuffer::set_data_array);
	ClassDB::bind_method("get_data_array", &StreamPeerBuffer::get_data_array);
	ClassDB::bind_method("clear", &StreamPeerBuffer::clear);
	ClassDB::bind_method("duplicate", &StreamPeerBuffer::duplicate);

	ClassDB::add_property(get_class_static(), PropertyInfo(Variant::PACKED_BYTE_ARRAY, "data_array"),
			"set_data_array", "get_data_array");
}
