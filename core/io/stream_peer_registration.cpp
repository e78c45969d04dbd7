#include "core/io/stream_peer_registration.h"

#include "core/io/http_client.h"
#include "core/io/ip.h"
#include "core/io/net_socket.h"
#include "core/io/socket_server.h"
#include "core/io/stream_peer_socket.h"
#include "core/io/stream_peer_tcp.h"
#include "core/io/stream_peer_uds.h"
#include "core/io/tcp_server.h"
#include "core/io/udp_server.h"
#include "core/io/uds_server.h"
#include "core/io/packet_peer.h"
#include "core/io/packet_peer_extension.h"
#include "core/io/packet_peer_stream.h"
#include "core/io/packet_peer_udp.h"
#include "core/io/stream_peer.h"
#include "core/io/stream_peer_buffer.h"
#include "core/io/stream_peer_extension.h"
#include "core/io/stream_peer_gzip.h"
#include "core/object/class_db.h"

void register_network_classes() {
	ClassDB::register_abstract_class<StreamPeer>();
	ClassDB::register_class<StreamPeerExtension>();
	ClassDB::register_class<StreamPeerBuffer>();
	ClassDB::register_class<StreamPeerGZIP>();
	ClassDB::register_abstract_class<PacketPeer>();
	ClassDB::register_class<PacketPeerExtension>();
	ClassDB::register_class<PacketPeerStream>();
	ClassDB::register_abstract_class<IP>();
	ClassDB::register_abstract_class<NetSocket>();
	ClassDB::register_abstract_class<StreamPeerSocket>();
	ClassDB::register_class<StreamPeerTCP>();
	ClassDB::register_class<StreamPeerUDS>();
	ClassDB::register_abstract_class<SocketServer>();
	ClassDB::register_class<TCPServer>();
	ClassDB::register_class<UDSServer>();
	ClassDB::register_class<PacketPeerUDP>();
	ClassDB::register_class<UDPServer>();
	ClassDB::register_custom_instance_class<HTTPClient>();
}
