#pragma once

#include "core/io/packet_peer.h"
#include "core/object/ov_virtual.h"

#include <cstdint>

// A packet peer whose four primitives a script or an extension class writes, as overridable methods
// with a leading underscore. Without an implementation the packet operations answer FAILED and the
// two counts 0, each saying so once per process.
class PacketPeerExtension : public PacketPeer {
	OVCLASS(PacketPeerExtension, PacketPeer);

protected:
	static void _bind_methods();

	OVVIRTUAL(_get_packet, Error(const uint8_t **, int32_t *))
	OVVIRTUAL(_put_packet, Error(const uint8_t *, int32_t))
	OVVIRTUAL_REQUIRED(_get_available_packet_count, int32_t())
	OVVIRTUAL_REQUIRED(_get_max_packet_size, int32_t())

public:
	int32_t get_available_packet_count() const override;
	Error get_packet(const uint8_t **r_buffer, int32_t &r_buffer_size) override;
	Error put_packet(const uint8_t *p_buffer, int32_t p_buffer_size) override;
	int32_t get_max_packet_size() const override;
};
