#include "core/io/dtls_server.h"
#include "core/io/packet_peer_dtls.h"
#include "core/io/stream_peer_tls.h"

#include "tests/core/crypto/crypto_test_backend.h"
#include "tests/support/bound_method_call.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

class TLSPeersTest : public testing::Test {
protected:
	void SetUp() override { ensure_crypto_classes(); }
};

TEST_F(TLSPeersTest, WithoutABackEndNothingIsAvailableAndNothingReports) {
	ErrorCapture errors;
	EXPECT_FALSE(StreamPeerTLS::is_available());
	EXPECT_FALSE(PacketPeerDTLS::is_available());
	EXPECT_FALSE(DTLSServer::is_available());
	EXPECT_EQ(StreamPeerTLS::create(), nullptr);
	EXPECT_EQ(PacketPeerDTLS::create(), nullptr);
	EXPECT_EQ(DTLSServer::create(), nullptr);
	for (const char *name : { "StreamPeerTLS", "PacketPeerDTLS", "DTLSServer" }) {
		EXPECT_EQ(ClassDB::instantiate(name), nullptr) << name;
	}
	EXPECT_TRUE(errors.empty());
}

TEST_F(TLSPeersTest, WithTheBackEndPeersStartDisconnected) {
	CryptoTestBackend backend;
	EXPECT_TRUE(StreamPeerTLS::is_available());
	EXPECT_TRUE(PacketPeerDTLS::is_available());
	EXPECT_TRUE(DTLSServer::is_available());

	Ref<StreamPeerTLS> tls = StreamPeerTLS::create();
	ASSERT_TRUE(tls.is_valid());
	EXPECT_EQ(tls->get_status(), StreamPeerTLS::STATUS_DISCONNECTED);
	Ref<PacketPeerDTLS> dtls = Object::cast_to<PacketPeerDTLS>(ClassDB::instantiate("PacketPeerDTLS"));
	ASSERT_TRUE(dtls.is_valid());
	EXPECT_EQ(dtls->get_status(), PacketPeerDTLS::STATUS_DISCONNECTED);
	Ref<DTLSServer> server = DTLSServer::create();
	EXPECT_TRUE(server.is_valid());
}

TEST_F(TLSPeersTest, ScriptsConnectWithNullOptionsWhenTheyGiveNone) {
	CryptoTestBackend backend;
	Ref<StreamPeerTLS> tls = StreamPeerTLS::create();
	FakeStreamPeerTLS *fake = Object::cast_to<FakeStreamPeerTLS>(tls.ptr());
	Ref<StreamPeerBuffer> base;
	base.instantiate();
	const Variant result = call_bound(tls.ptr(), "StreamPeerTLS", "connect_to_stream",
			{ Variant(base), Variant(String("example.org")) });
	EXPECT_EQ(int64_t(result), int64_t(OK));
	EXPECT_EQ(fake->connect_calls, 1);
	EXPECT_EQ(fake->common_name, String("example.org"));
	EXPECT_TRUE(fake->base == base.ptr());
	EXPECT_TRUE(fake->options.is_null());

	const Ref<TLSOptions> options = TLSOptions::client_unsafe();
	call_bound(tls.ptr(), "StreamPeerTLS", "connect_to_stream",
			{ Variant(base), Variant(String("example.org")), Variant(options) });
	EXPECT_TRUE(fake->options == options);

	Ref<PacketPeerDTLS> dtls = PacketPeerDTLS::create();
	ensure_platform_sockets();
	Ref<PacketPeerUDP> udp;
	udp.instantiate();
	call_bound(dtls.ptr(), "PacketPeerDTLS", "connect_to_peer", { Variant(udp), Variant(String("example.org")) });
	FakePacketPeerDTLS *fake_dtls = Object::cast_to<FakePacketPeerDTLS>(dtls.ptr());
	EXPECT_EQ(fake_dtls->connect_calls, 1);
	EXPECT_TRUE(fake_dtls->options.is_null());
}

TEST_F(TLSPeersTest, StatusConstantsAndBindings) {
	const char *names[] = { "STATUS_DISCONNECTED", "STATUS_HANDSHAKING", "STATUS_CONNECTED", "STATUS_ERROR",
		"STATUS_ERROR_HOSTNAME_MISMATCH" };
	for (const char *owner : { "StreamPeerTLS", "PacketPeerDTLS" }) {
		for (int64_t i = 0; i < 5; i++) {
			bool found = false;
			EXPECT_EQ(ClassDB::get_integer_constant(owner, names[i], &found), i) << owner << " " << names[i];
			EXPECT_TRUE(found);
			EXPECT_EQ(ClassDB::get_integer_constant_enum(owner, names[i]), StringName("Status"));
		}
	}
	EXPECT_EQ(ClassDB::get_method("StreamPeerTLS", "connect_to_stream")->get_default_argument_count(), 1);
	EXPECT_EQ(ClassDB::get_method("PacketPeerDTLS", "connect_to_peer")->get_default_argument_count(), 1);
	EXPECT_NE(ClassDB::get_method("DTLSServer", "take_connection"), nullptr);
	EXPECT_EQ(ClassDB::get_method("DTLSServer", "stop"), nullptr) << "engine code only";
}
