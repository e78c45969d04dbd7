#pragma once

#include "core/io/stream_peer.h"
#include "core/object/ov_virtual.h"

#include <cstdint>

// A stream whose five raw operations a script or an extension class writes, as the overridable
// methods of the same names with a leading underscore. Pointers reach scripts as integers holding
// the address. An unimplemented data method answers FAILED, `_get_available_bytes` 0; each says so
// once per process.
class StreamPeerExtension : public StreamPeer {
	OVCLASS(StreamPeerExtension, StreamPeer);

protected:
	static void _bind_methods();

	OVVIRTUAL(_get_data, Error(uint8_t *, int32_t, int32_t *))
	OVVIRTUAL(_get_partial_data, Error(uint8_t *, int32_t, int32_t *))
	OVVIRTUAL(_put_data, Error(const uint8_t *, int32_t, int32_t *))
	OVVIRTUAL(_put_partial_data, Error(const uint8_t *, int32_t, int32_t *))
	OVVIRTUAL_REQUIRED(_get_available_bytes, int32_t())

public:
	Error put_data(const uint8_t *p_data, int32_t p_bytes) override;
	Error put_partial_data(const uint8_t *p_data, int32_t p_bytes, int32_t &r_sent) override;
	Error get_data(uint8_t *p_buffer, int32_t p_bytes) override;
	Error get_partial_data(uint8_t *p_buffer, int32_t p_bytes, int32_t &r_received) override;
	int32_t get_available_bytes() const override;
};
