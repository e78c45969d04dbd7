#include "core/crypto/crypto.h"
#include "core/io/http_client.h"
#include "core/io/ip.h"
#include "core/io/stream_peer_buffer.h"
#include "core/io/stream_peer_tls.h"
#include "core/object/class_db.h"
#include "core/os/memory.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/version.h"

#include "http_test_server.h"
#include "tests/core/crypto/crypto_test_backend.h"
#include "tests/core/os/test_os.h"
#include "tests/support/bound_method_call.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

// A resolver answering from a table; an unknown name fails.
class HTTPTestIP : public IP {
public:
	std::map<std::string, std::vector<std::string>> table;

	void _resolve_hostname(List<IPAddress> &r_addresses, const String &p_hostname, Type p_type) const override {
		const auto found = table.find(p_hostname.to_utf8_bytes().get_data());
		if (found == table.end()) {
			return;
		}
		for (const std::string &address : found->second) {
			r_addresses.push_back(IPAddress(String(address.c_str())));
		}
	}
	void get_local_interfaces(HashMap<String, InterfaceInfo> *r_interfaces) const override {}
};

// A TLS stream that encrypts nothing: the handshake completes at the first poll and the bytes pass
// through to the stream below, so the client's TLS path runs against a plain test server.
class HTTPTestPassThroughTLS : public StreamPeerTLS {
public:
	static inline std::string last_common_name;
	Ref<StreamPeer> base;
	Status status = STATUS_DISCONNECTED;

	Error put_data(const uint8_t *p_data, int32_t p_bytes) override { return base->put_data(p_data, p_bytes); }
	Error put_partial_data(const uint8_t *p_data, int32_t p_bytes, int32_t &r_sent) override {
		return base->put_partial_data(p_data, p_bytes, r_sent);
	}
	Error get_data(uint8_t *p_buffer, int32_t p_bytes) override { return base->get_data(p_buffer, p_bytes); }
	Error get_partial_data(uint8_t *p_buffer, int32_t p_bytes, int32_t &r_received) override {
		return base->get_partial_data(p_buffer, p_bytes, r_received);
	}
	int32_t get_available_bytes() const override { return base->get_available_bytes(); }

	void poll() override {
		if (status == STATUS_HANDSHAKING) {
			status = STATUS_CONNECTED;
		}
	}
	Error accept_stream(Ref<StreamPeer> p_base, Ref<TLSOptions> p_options) override { return ERR_UNAVAILABLE; }
	Error connect_to_stream(Ref<StreamPeer> p_base, const String &p_common_name, Ref<TLSOptions> p_options) override {
		base = p_base;
		last_common_name = p_common_name.to_utf8_bytes().get_data();
		status = STATUS_HANDSHAKING;
		return OK;
	}
	Status get_status() const override { return status; }
	Ref<StreamPeer> get_stream() const override { return base; }
	void disconnect_from_stream() override { status = STATUS_DISCONNECTED; }

	static StreamPeerTLS *create(bool p_notify_postinitialize) { return memnew(HTTPTestPassThroughTLS); }
};

// Installs the pass-through TLS stream as the back-end for its lifetime.
struct HTTPTestTLSBackEnd {
	HTTPTestTLSBackEnd() { StreamPeerTLS::_create_func = &HTTPTestPassThroughTLS::create; }
	~HTTPTestTLSBackEnd() { StreamPeerTLS::_create_func = nullptr; }
};

// An interface with no implementation behind it: only the base proxy setters are of interest.
class HTTPTestBareClient : public HTTPClient {
public:
	Error request(Method, const String &, const Vector<String> &, const uint8_t *, int) override { return OK; }
	Error connect_to_host(const String &, int, Ref<TLSOptions>) override { return OK; }
	void set_connection(const Ref<StreamPeer> &) override {}
	Ref<StreamPeer> get_connection() const override { return Ref<StreamPeer>(); }
	void close() override {}
	Status get_status() const override { return STATUS_DISCONNECTED; }
	bool has_response() const override { return false; }
	bool is_response_chunked() const override { return false; }
	int get_response_code() const override { return 0; }
	Error get_response_headers(List<String> *) override { return OK; }
	int64_t get_response_body_length() const override { return -1; }
	Vector<uint8_t> read_response_body_chunk() override { return Vector<uint8_t>(); }
	void set_blocking_mode(bool) override {}
	bool is_blocking_mode_enabled() const override { return false; }
	void set_read_chunk_size(int) override {}
	int get_read_chunk_size() const override { return 0; }
	Error poll() override { return OK; }
};

std::string http_test_text(const Vector<uint8_t> &p_bytes) {
	return std::string(reinterpret_cast<const char *>(p_bytes.ptr()), size_t(p_bytes.size()));
}

std::string http_test_user_agent() {
	return std::string("User-Agent: OrvelEngine/") + std::to_string(ORVEL_VERSION_MAJOR) + "." +
			std::to_string(ORVEL_VERSION_MINOR) + "." + std::to_string(ORVEL_VERSION_PATCH) + "." +
			ORVEL_VERSION_STATUS + "." + ORVEL_VERSION_BUILD + " (TestOS)\r\n";
}

// Whether the text starts with the prefix, shown whole when it does not.
testing::AssertionResult http_test_starts_with(const std::string &p_text, const std::string &p_prefix) {
	if (p_text.compare(0, p_prefix.size(), p_prefix) == 0) {
		return testing::AssertionSuccess();
	}
	return testing::AssertionFailure() << "'" << p_text << "' does not start with '" << p_prefix << "'";
}

Vector<String> http_test_headers(std::initializer_list<const char *> p_headers) {
	Vector<String> headers;
	for (const char *header : p_headers) {
		headers.push_back(String(header));
	}
	return headers;
}

class HTTPClientTest : public testing::Test {
protected:
	HTTPTestIP *ip = nullptr;
	Ref<HTTPClient> client;

	void SetUp() override {
		ensure_crypto_classes();
		ensure_platform_sockets();
		ip = memnew(HTTPTestIP);
		client = Ref<HTTPClient>(HTTPClient::create());
	}
	void TearDown() override {
		client = Ref<HTTPClient>();
		memdelete(ip);
	}

	// Polls (bounded) while the status is the given one.
	HTTPClient::Status poll_while(HTTPClient::Status p_status, Error *r_last = nullptr) {
		for (int i = 0; i < 5000 && client->get_status() == p_status; i++) {
			const Error err = client->poll();
			if (r_last != nullptr) {
				*r_last = err;
			}
			if (client->get_status() == p_status) {
				std::this_thread::sleep_for(std::chrono::milliseconds(1));
			}
		}
		return client->get_status();
	}

	// Connects to the test server and sends one GET of /.
	void connect_and_request(const HTTPTestServer &p_server, HTTPClient::Method p_method = HTTPClient::METHOD_GET) {
		ASSERT_EQ(client->connect_to_host("127.0.0.1", p_server.get_port(), Ref<TLSOptions>()), OK);
		ASSERT_EQ(poll_while(HTTPClient::STATUS_CONNECTING), HTTPClient::STATUS_CONNECTED);
		ASSERT_EQ(client->request(p_method, "/", Vector<String>(), nullptr, 0), OK);
		poll_while(HTTPClient::STATUS_REQUESTING);
	}

	// Reads body pieces (bounded) until the status leaves STATUS_BODY.
	std::string read_body() {
		std::string body;
		for (int i = 0; i < 5000 && client->get_status() == HTTPClient::STATUS_BODY; i++) {
			const Vector<uint8_t> piece = client->read_response_body_chunk();
			body += http_test_text(piece);
			if (piece.is_empty()) {
				std::this_thread::sleep_for(std::chrono::milliseconds(1));
			}
		}
		return body;
	}

	// The request bytes as the client writes them on an adopted memory stream.
	std::string composed(HTTPClient::Method p_method, const String &p_url, const Vector<String> &p_headers,
			const std::string &p_body = std::string()) {
		Ref<StreamPeerBuffer> wire;
		wire.instantiate();
		client->set_connection(wire);
		const Error err = client->request(p_method, p_url, p_headers,
				reinterpret_cast<const uint8_t *>(p_body.data()), int(p_body.size()));
		EXPECT_EQ(err, OK);
		client->poll();
		return http_test_text(wire->get_data_array());
	}
};

TEST_F(HTTPClientTest, QueryStringFromDictionary) {
	struct Case {
		Dictionary dict;
		const char *expected;
	};
	std::vector<Case> cases;
	Dictionary pair;
	pair["a"] = 1;
	pair["b"] = "x";
	cases.push_back({ pair, "a=1&b=x" });
	Dictionary null_value;
	null_value["a"] = Variant();
	cases.push_back({ null_value, "a" });
	Dictionary repeated;
	Array values;
	values.push_back(1);
	values.push_back(2);
	repeated["a"] = values;
	cases.push_back({ repeated, "a=1&a=2" });
	Dictionary empty_array;
	empty_array["a"] = Array();
	cases.push_back({ empty_array, "" });
	cases.push_back({ Dictionary(), "" });
	for (const Case &c : cases) {
		EXPECT_EQ(client->query_string_from_dict(c.dict), String(c.expected));
	}
	Dictionary reserved;
	const String value = String("c=d/") + String::chr(0xE9);
	reserved["a b&"] = value;
	EXPECT_EQ(client->query_string_from_dict(reserved), String("a b&").uri_encode() + "=" + value.uri_encode());
	EXPECT_EQ(client->query_string_from_dict(reserved), String("a%20b%26=c%3Dd%2F%C3%A9"));
	const Variant bound = call_bound(client.ptr(), "HTTPClient", "query_string_from_dict", { Variant(pair) });
	EXPECT_EQ(String(bound), String("a=1&b=x"));
}

TEST_F(HTTPClientTest, VerifyHeadersReportsTheFirstBadHeader) {
	EXPECT_EQ(client->verify_headers(http_test_headers({ "  Accept: */*  ", "X: y" })), OK);
	struct Case {
		std::vector<const char *> headers;
		const char *message;
	};
	const Case cases[] = {
		{ { "A: b", "" }, "Invalid HTTP header at index 1: empty." },
		{ { "   " }, "Invalid HTTP header at index 0: empty." },
		{ { " no colon " },
				"Invalid HTTP header at index 0: String must contain header-value pair, delimited by ':', but was: ' no colon '." },
		{ { ":starts", "" },
				"Invalid HTTP header at index 0: String must contain header-value pair, delimited by ':', but was: ':starts'." },
		{ { "X: a\r\nInjected: b" },
				"Invalid HTTP header at index 0: String must not contain a line break, but was: 'X: a\\r\\nInjected: b'." },
		{ { "X: a\r\n" }, "Invalid HTTP header at index 0: String must not contain a line break, but was: 'X: a\\r\\n'." },
	};
	for (const Case &c : cases) {
		Vector<String> headers;
		for (const char *header : c.headers) {
			headers.push_back(String(header));
		}
		ErrorCapture errors;
		EXPECT_EQ(client->verify_headers(headers), ERR_INVALID_PARAMETER) << c.message;
		ASSERT_EQ(errors.count(), 1u) << c.message;
		EXPECT_EQ(errors.last().message, c.message);
		EXPECT_EQ(errors.last().function, "verify_headers");
	}
}

TEST_F(HTTPClientTest, BaseProxySettersOnlyWarn) {
	HTTPTestBareClient bare;
	ErrorCapture errors;
	bare.set_http_proxy("proxy.test", 8080);
	bare.set_https_proxy("proxy.test", 8443);
	ASSERT_EQ(errors.count(), 2u);
	EXPECT_EQ(errors.reports()[0].error, "HTTP proxy feature is not available");
	EXPECT_EQ(errors.reports()[0].function, "set_http_proxy");
	EXPECT_EQ(errors.reports()[0].kind, ERROR_TYPE_WARNING);
	EXPECT_EQ(errors.reports()[1].error, "HTTPS proxy feature is not available");
	EXPECT_EQ(errors.reports()[1].function, "set_https_proxy");
}

TEST_F(HTTPClientTest, ClassRecordEnumsAndFactory) {
	EXPECT_TRUE(ClassDB::is_class_exposed("HTTPClient"));
	EXPECT_FALSE(ClassDB::class_exists("HTTPClientTCP"));
	Object *made = ClassDB::instantiate("HTTPClient");
	ASSERT_NE(made, nullptr);
	EXPECT_EQ(made->get_class(), String("HTTPClient"));
	Ref<HTTPClient> holder(Object::cast_to<HTTPClient>(made));
	EXPECT_EQ(holder->get_read_chunk_size(), 65536);

	List<String> constants;
	ClassDB::get_integer_constant_list("HTTPClient", &constants, true);
	EXPECT_EQ(constants.size(), 10 + 10 + 61);
	EXPECT_EQ(ClassDB::get_integer_constant("HTTPClient", "METHOD_PATCH"), 8);
	EXPECT_EQ(ClassDB::get_integer_constant("HTTPClient", "STATUS_TLS_HANDSHAKE_ERROR"), 9);
	EXPECT_EQ(ClassDB::get_integer_constant("HTTPClient", "RESPONSE_IM_A_TEAPOT"), 418);
	EXPECT_EQ(ClassDB::get_integer_constant_enum("HTTPClient", "RESPONSE_NETWORK_AUTH_REQUIRED"), StringName("ResponseCode"));
	MethodInfo info;
	ASSERT_TRUE(ClassDB::get_method_info("HTTPClient", "get_status", &info));
	EXPECT_EQ(info.return_val.class_name, StringName("HTTPClient.Status"));
	EXPECT_EQ(ClassDB::get_method("HTTPClient", "connect_to_host")->get_default_argument_count(), 2);

	const HTTPClient::CreateFunc saved = HTTPClient::create_func;
	HTTPClient::create_func = nullptr;
	EXPECT_EQ(HTTPClient::create(), nullptr);
	HTTPClient::create_func = saved;
}

TEST_F(HTTPClientTest, RequestBytesComparedWhole) {
	TestOS os;
	ip->table["example.com"] = {};
	ASSERT_EQ(client->connect_to_host("example.com", -1, Ref<TLSOptions>()), OK);
	EXPECT_EQ(client->get_status(), HTTPClient::STATUS_RESOLVING);
	const std::string agent = http_test_user_agent();

	EXPECT_EQ(composed(HTTPClient::METHOD_GET, "/a", Vector<String>()),
			"GET /a HTTP/1.1\r\nHost: example.com\r\n" + agent + "Accept: */*\r\n\r\n");
	EXPECT_EQ(composed(HTTPClient::METHOD_POST, "/form", Vector<String>(), "123456789"),
			"POST /form HTTP/1.1\r\nHost: example.com\r\nContent-Length: 9\r\n" + agent + "Accept: */*\r\n\r\n123456789");
	EXPECT_EQ(composed(HTTPClient::METHOD_GET, "/a", http_test_headers({ " X-One: 1", "X-Host: a" })),
			"GET /a HTTP/1.1\r\n X-One: 1\r\nX-Host: a\r\nHost: example.com\r\n" + agent + "Accept: */*\r\n\r\n");
	EXPECT_EQ(composed(HTTPClient::METHOD_PUT, "/a",
					  http_test_headers({ "host: h", "CONTENT-LENGTH: 1", "user-agent: u", "accept: a" }), "z"),
			"PUT /a HTTP/1.1\r\nhost: h\r\nCONTENT-LENGTH: 1\r\nuser-agent: u\r\naccept: a\r\n\r\nz");

	// Through an HTTP proxy the target is the absolute URL, its port always written.
	client->set_http_proxy("127.0.0.1", HTTPTestServer::closed_port());
	ASSERT_EQ(client->connect_to_host("example.com", 8080, Ref<TLSOptions>()), OK);
	EXPECT_EQ(composed(HTTPClient::METHOD_GET, "/a", Vector<String>()),
			"GET http://example.com:8080/a HTTP/1.1\r\nHost: example.com:8080\r\n" + agent + "Accept: */*\r\n\r\n");
	ASSERT_EQ(client->connect_to_host("example.com", -1, Ref<TLSOptions>()), OK);
	EXPECT_EQ(composed(HTTPClient::METHOD_GET, "/a", Vector<String>()),
			"GET http://example.com:80/a HTTP/1.1\r\nHost: example.com\r\n" + agent + "Accept: */*\r\n\r\n");

	// Cleared with an empty host or a port of -1.
	for (const std::pair<const char *, int> &clear : { std::pair<const char *, int>("", 3128), { "proxy.test", -1 } }) {
		client->set_http_proxy("127.0.0.1", 3128);
		client->set_http_proxy(clear.first, clear.second);
		ASSERT_EQ(client->connect_to_host("example.com", -1, Ref<TLSOptions>()), OK);
		EXPECT_EQ(client->get_status(), HTTPClient::STATUS_RESOLVING) << "dials the host itself";
		EXPECT_TRUE(http_test_starts_with(composed(HTTPClient::METHOD_GET, "/a", Vector<String>()), "GET /a HTTP/1.1\r\nH"));
	}
}

TEST_F(HTTPClientTest, BoundRequestSendsTheBodyAsUTF8) {
	TestOS os;
	ASSERT_EQ(client->connect_to_host("127.0.0.1", HTTPTestServer::closed_port(), Ref<TLSOptions>()), OK);
	Ref<StreamPeerBuffer> wire;
	wire.instantiate();
	client->set_connection(wire);
	const Variant result = call_bound(client.ptr(), "HTTPClient", "request",
			{ Variant(int64_t(HTTPClient::METHOD_POST)), Variant(String("/e")), Variant(PackedStringArray()),
					Variant(String::chr(0xE9)) });
	EXPECT_EQ(int64_t(result), int64_t(OK));
	client->poll();
	const std::string sent = http_test_text(wire->get_data_array());
	EXPECT_NE(sent.find("Content-Length: 2\r\n"), std::string::npos);
	EXPECT_EQ(sent.substr(sent.size() - 6), "\r\n\r\n\xC3\xA9");

	client->close();
	wire.instantiate();
	client->set_connection(wire);
	call_bound(client.ptr(), "HTTPClient", "request",
			{ Variant(int64_t(HTTPClient::METHOD_POST)), Variant(String("/e")), Variant(PackedStringArray()) });
	client->poll();
	const std::string empty = http_test_text(wire->get_data_array());
	EXPECT_EQ(empty.find("Content-Length"), std::string::npos);
	EXPECT_EQ(empty.substr(empty.size() - 4), "\r\n\r\n");
}

TEST_F(HTTPClientTest, RequestChecks) {
	Ref<StreamPeerBuffer> wire;
	wire.instantiate();
	{
		ErrorCapture errors;
		EXPECT_EQ(client->request(HTTPClient::METHOD_GET, "/", Vector<String>(), nullptr, 0), ERR_INVALID_PARAMETER);
		EXPECT_TRUE(errors.has_error("Condition \"status != STATUS_CONNECTED\" is true. Returning: ERR_INVALID_PARAMETER",
				"request"));
	}
	client->set_connection(wire);
	{
		ErrorCapture errors;
		EXPECT_EQ(client->request(HTTPClient::Method(9), "/", Vector<String>(), nullptr, 0), ERR_INVALID_PARAMETER);
		EXPECT_TRUE(errors.has_error("Index p_method = 9 is out of bounds (METHOD_MAX = 9).", "request"));
	}
	struct Case {
		HTTPClient::Method method;
		const char *url;
		bool passes;
	};
	const Case cases[] = {
		{ HTTPClient::METHOD_CONNECT, "h:443", true },
		{ HTTPClient::METHOD_CONNECT, ":443", false },
		{ HTTPClient::METHOD_CONNECT, "h:", false },
		{ HTTPClient::METHOD_CONNECT, "h", false },
		{ HTTPClient::METHOD_OPTIONS, "*", true },
		{ HTTPClient::METHOD_OPTIONS, "**", false },
		{ HTTPClient::METHOD_GET, "a", false },
		{ HTTPClient::METHOD_GET, "HTTP://x", false },
		{ HTTPClient::METHOD_GET, "https://x/", true },
		{ HTTPClient::METHOD_GET, "/", true },
	};
	for (const Case &c : cases) {
		client->close();
		client->set_connection(wire);
		ErrorCapture errors;
		EXPECT_EQ(client->request(c.method, c.url, Vector<String>(), nullptr, 0), c.passes ? OK : ERR_INVALID_PARAMETER)
				<< c.url;
		EXPECT_EQ(errors.has_error("Condition \"!_check_request_url(p_method, p_url)\" is true. Returning: ERR_INVALID_PARAMETER",
						  "request"),
				!c.passes)
				<< c.url;
	}
	// A line break would start a header or a second request of the caller's text.
	client->close();
	client->set_connection(wire);
	ErrorCapture errors;
	EXPECT_EQ(client->request(HTTPClient::METHOD_GET, "/a HTTP/1.1\r\nX: y", Vector<String>(), nullptr, 0),
			ERR_INVALID_PARAMETER);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().message,
			"Invalid HTTP request URL: String must not contain a line break, but was: '/a HTTP/1.1\\r\\nX: y'.");
	EXPECT_EQ(client->request(HTTPClient::METHOD_GET, "/", http_test_headers({ "X: 1\nY: 2" }), nullptr, 0),
			ERR_INVALID_PARAMETER);
	EXPECT_EQ(client->get_status(), HTTPClient::STATUS_CONNECTED);
}

TEST_F(HTTPClientTest, ConnectChecksSchemesOptionsAndHosts) {
	{
		ErrorCapture errors;
		EXPECT_EQ(client->connect_to_host("https://example.com", -1, Ref<TLSOptions>()), ERR_UNAVAILABLE);
		ASSERT_EQ(errors.count(), 1u);
		EXPECT_EQ(errors.last().error,
				"Condition \"tls_options.is_valid() && !StreamPeerTLS::is_available()\" is true. Returning: ERR_UNAVAILABLE");
		EXPECT_EQ(errors.last().message, "HTTPS is not available in this build.");
		EXPECT_EQ(errors.last().function, "connect_to_host");
		EXPECT_EQ(client->get_status(), HTTPClient::STATUS_DISCONNECTED);
	}
	{
		ErrorCapture errors;
		EXPECT_EQ(client->connect_to_host("abc", -1, Ref<TLSOptions>()), ERR_INVALID_PARAMETER);
		EXPECT_TRUE(errors.has_error(
				"Condition \"conn_host.length() < HOST_MIN_LEN\" is true. Returning: ERR_INVALID_PARAMETER", "connect_to_host"));
		EXPECT_EQ(client->connect_to_host("exa\r\nmple.com", -1, Ref<TLSOptions>()), ERR_INVALID_PARAMETER);
		EXPECT_EQ(errors.last().message,
				"Invalid HTTP host: String must not contain a line break, but was: 'exa\\r\\nmple.com'.");
	}

	TestOS os;
	HTTPTestTLSBackEnd back_end;
	{
		ErrorCapture errors;
		EXPECT_EQ(client->connect_to_host("example.com", -1, TLSOptions::server(Ref<CryptoKey>(), Ref<X509Certificate>())),
				ERR_INVALID_PARAMETER);
		EXPECT_TRUE(errors.has_error(
				"Condition \"tls_options.is_valid() && tls_options->is_server()\" is true. Returning: ERR_INVALID_PARAMETER"));
	}
	ip->table["example.com"] = {};
	Ref<StreamPeerBuffer> wire;
	wire.instantiate();
	Ref<StreamPeerTLS> tls(StreamPeerTLS::create());
	tls->connect_to_stream(wire, "example.com");
	tls->poll();

	// The secure prefix in any case, without options: default client options, port 443.
	ASSERT_EQ(client->connect_to_host("HTTPS://example.com", -1, Ref<TLSOptions>()), OK);
	{
		ErrorCapture errors;
		client->set_connection(wire);
		EXPECT_TRUE(errors.has_error("Parameter \"Object::cast_to<StreamPeerTLS>(p_connection.ptr())\" is null."));
		EXPECT_EQ(errors.last().message, "Connection is not a reference to a valid StreamPeerTLS object.");
	}
	client->set_connection(tls);
	ASSERT_EQ(client->request(HTTPClient::METHOD_GET, "/", Vector<String>(), nullptr, 0), OK);
	client->poll();
	EXPECT_NE(http_test_text(wire->get_data_array()).find("\r\nHost: example.com\r\n"), std::string::npos);

	// An explicit port stays.
	ASSERT_EQ(client->connect_to_host("https://example.com", 8443, Ref<TLSOptions>()), OK);
	wire->clear();
	client->set_connection(tls);
	ASSERT_EQ(client->request(HTTPClient::METHOD_GET, "/", Vector<String>(), nullptr, 0), OK);
	client->poll();
	EXPECT_NE(http_test_text(wire->get_data_array()).find("\r\nHost: example.com:8443\r\n"), std::string::npos);

	// The plain prefix drops the options given.
	ASSERT_EQ(client->connect_to_host("http://example.com", -1, TLSOptions::client()), OK);
	EXPECT_TRUE(http_test_starts_with(composed(HTTPClient::METHOD_GET, "/", Vector<String>()), "GET / HTTP/1.1\r\nHost: example.com\r\n"));
}

TEST_F(HTTPClientTest, ResolvesAndTriesEachAddress) {
	HTTPTestServer server([](HTTPTestConnection &p_connection) {
		p_connection.read_request();
		p_connection.send_text("HTTP/1.1 204 No Content\r\n\r\n");
	});
	// Nothing listens on the first loopback address at the server's port.
	ip->table["multi.test"] = { "127.0.0.2", "127.0.0.1" };
	ASSERT_EQ(client->connect_to_host("multi.test", server.get_port(), Ref<TLSOptions>()), OK);
	EXPECT_EQ(client->get_status(), HTTPClient::STATUS_RESOLVING);
	EXPECT_EQ(poll_while(HTTPClient::STATUS_RESOLVING), HTTPClient::STATUS_CONNECTING);
	EXPECT_EQ(poll_while(HTTPClient::STATUS_CONNECTING), HTTPClient::STATUS_CONNECTED);
	ASSERT_EQ(client->request(HTTPClient::METHOD_GET, "/", Vector<String>(), nullptr, 0), OK);
	EXPECT_EQ(poll_while(HTTPClient::STATUS_REQUESTING), HTTPClient::STATUS_CONNECTED);
	EXPECT_EQ(client->get_response_code(), 204);

	Error last = OK;
	ASSERT_EQ(client->connect_to_host("unknown.test", -1, Ref<TLSOptions>()), OK);
	EXPECT_EQ(poll_while(HTTPClient::STATUS_RESOLVING, &last), HTTPClient::STATUS_CANT_RESOLVE);
	EXPECT_EQ(last, ERR_CANT_RESOLVE);
	EXPECT_EQ(client->poll(), ERR_CANT_RESOLVE);

	ASSERT_EQ(client->connect_to_host("127.0.0.1", HTTPTestServer::closed_port(), Ref<TLSOptions>()), OK);
	EXPECT_EQ(poll_while(HTTPClient::STATUS_CONNECTING, &last), HTTPClient::STATUS_CANT_CONNECT);
	EXPECT_EQ(last, ERR_CANT_CONNECT);
	EXPECT_EQ(client->poll(), ERR_CANT_CONNECT);
}

struct HTTPProxyCase {
	const char *answer;
	bool tunnel_opens;
};

class HTTPClientProxyTest : public HTTPClientTest, public testing::WithParamInterface<HTTPProxyCase> {};

TEST_P(HTTPClientProxyTest, HTTPSProxyTunnel) {
	TestOS os;
	HTTPTestTLSBackEnd back_end;
	std::string connect_request;
	std::string inner_request;
	const HTTPProxyCase param = GetParam();
	HTTPTestServer proxy([&](HTTPTestConnection &p_connection) {
		connect_request = p_connection.read_request();
		p_connection.send_text(param.answer);
		if (param.tunnel_opens) {
			inner_request = p_connection.read_request();
			p_connection.send_text("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nhi");
		}
	});
	client->set_https_proxy("127.0.0.1", proxy.get_port());
	HTTPTestPassThroughTLS::last_common_name.clear();
	ASSERT_EQ(client->connect_to_host("example.com", -1, TLSOptions::client()), OK);
	Error last = OK;
	const HTTPClient::Status reached = poll_while(HTTPClient::STATUS_CONNECTING, &last);
	if (!param.tunnel_opens) {
		EXPECT_EQ(reached, HTTPClient::STATUS_CANT_CONNECT);
		EXPECT_EQ(last, ERR_CANT_CONNECT);
		EXPECT_TRUE(HTTPTestPassThroughTLS::last_common_name.empty()) << "no handshake before the proxy agrees";
		proxy.join();
		EXPECT_TRUE(http_test_starts_with(connect_request, "CONNECT example.com:443 HTTP/1.1\r\nHost: example.com:443"));
		return;
	}
	ASSERT_EQ(reached, HTTPClient::STATUS_CONNECTED);
	EXPECT_EQ(HTTPTestPassThroughTLS::last_common_name, "example.com");
	ASSERT_EQ(client->request(HTTPClient::METHOD_GET, "/x", Vector<String>(), nullptr, 0), OK);
	EXPECT_EQ(poll_while(HTTPClient::STATUS_REQUESTING), HTTPClient::STATUS_BODY);
	EXPECT_EQ(read_body(), "hi");
	EXPECT_EQ(client->get_status(), HTTPClient::STATUS_CONNECTED);
	proxy.join();
	EXPECT_TRUE(http_test_starts_with(connect_request, "CONNECT example.com:443 HTTP/1.1\r\nHost: example.com:443\r\n"));
	EXPECT_TRUE(http_test_starts_with(inner_request, "GET /x HTTP/1.1\r\nHost: example.com\r\n"));
}

INSTANTIATE_TEST_SUITE_P(Answers, HTTPClientProxyTest,
		testing::Values(HTTPProxyCase{ "HTTP/1.1 200 Connection established\r\n\r\n", true },
				HTTPProxyCase{ "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", true },
				HTTPProxyCase{ "HTTP/1.1 407 Proxy Authentication Required\r\n\r\n", false }));

// One exchange with a server that answers the request with the given bytes, then closes when told.
class HTTPClientResponseTest : public HTTPClientTest {
protected:
	std::unique_ptr<HTTPTestServer> server;

	void serve(const std::string &p_response, bool p_close = false) {
		server = std::make_unique<HTTPTestServer>([p_response, p_close](HTTPTestConnection &p_connection) {
			p_connection.read_request();
			p_connection.send_text(p_response);
			if (!p_close) {
				// Keeps the connection open until the client is done with it.
				p_connection.read_request();
			}
		});
	}
	void TearDown() override {
		client->close();
		server.reset();
		HTTPClientTest::TearDown();
	}
};

TEST_F(HTTPClientResponseTest, BareLineFeedsEndTheHeader) {
	serve("HTTP/1.1 200 OK\nContent-Type:  text/html \nX-A: 1\nX-A: 2\nno colon\nContent-Length: 2\n\nhi");
	connect_and_request(*server);
	ASSERT_EQ(client->get_status(), HTTPClient::STATUS_BODY);
	EXPECT_EQ(client->get_response_body_length(), 2);
	const Dictionary headers = call_bound(client.ptr(), "HTTPClient", "get_response_headers_as_dictionary", {});
	EXPECT_EQ(headers.size(), 3);
	EXPECT_EQ(String(headers["Content-Type"]), String("text/html"));
	EXPECT_EQ(String(headers["X-A"]), String("2"));
	EXPECT_EQ(String(headers["Content-Length"]), String("2"));
	EXPECT_FALSE(client->has_response());
	const Dictionary again = call_bound(client.ptr(), "HTTPClient", "get_response_headers_as_dictionary", {});
	EXPECT_TRUE(again.is_empty());
	EXPECT_EQ(read_body(), "hi");
	EXPECT_EQ(client->get_status(), HTTPClient::STATUS_CONNECTED);
}

TEST_F(HTTPClientResponseTest, EmptyFixedBodyThenConnected) {
	serve("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
	connect_and_request(*server);
	ASSERT_EQ(client->get_status(), HTTPClient::STATUS_BODY);
	EXPECT_TRUE(client->read_response_body_chunk().is_empty());
	EXPECT_EQ(client->get_status(), HTTPClient::STATUS_CONNECTED);
	EXPECT_EQ(client->poll(), OK);
}

TEST_F(HTTPClientResponseTest, NoLengthWithKeepAliveEndsAtTheHeader) {
	serve("HTTP/1.1 302 Found\r\nTransfer-Encoding: Chunked\r\n\r\n");
	connect_and_request(*server);
	EXPECT_EQ(client->get_status(), HTTPClient::STATUS_CONNECTED);
	EXPECT_EQ(client->get_response_code(), 302);
	EXPECT_FALSE(client->is_response_chunked());
	List<String> lines;
	ASSERT_EQ(client->get_response_headers(&lines), OK);
	ASSERT_EQ(lines.size(), 1);
	EXPECT_EQ(lines.front()->get(), String("Transfer-Encoding: Chunked"));
	lines.clear();
	EXPECT_EQ(client->get_response_headers(&lines), ERR_INVALID_PARAMETER);
	EXPECT_TRUE(lines.is_empty());
}

TEST_F(HTTPClientResponseTest, ConnectionCloseIsReadToTheEnd) {
	serve("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nuntil the end", true);
	connect_and_request(*server);
	ASSERT_EQ(client->get_status(), HTTPClient::STATUS_BODY);
	EXPECT_EQ(client->get_response_body_length(), -1);
	EXPECT_EQ(read_body(), "until the end");
	EXPECT_EQ(client->get_status(), HTTPClient::STATUS_DISCONNECTED);
}

TEST_F(HTTPClientResponseTest, StatusLineAlone) {
	serve("HTTP/1.1 404 Not Found\r\n\r\n");
	connect_and_request(*server);
	EXPECT_EQ(client->get_status(), HTTPClient::STATUS_CONNECTED);
	EXPECT_FALSE(client->has_response());
	EXPECT_EQ(client->get_response_code(), 404);
}

TEST_F(HTTPClientResponseTest, HeadHasNoBody) {
	for (const char *header : { "Content-Length: 1000", "Transfer-Encoding: chunked" }) {
		serve(std::string("HTTP/1.1 200 OK\r\n") + header + "\r\n\r\n");
		connect_and_request(*server, HTTPClient::METHOD_HEAD);
		ASSERT_EQ(client->get_status(), HTTPClient::STATUS_BODY) << header;
		EXPECT_EQ(client->get_response_body_length(), 0);
		EXPECT_FALSE(client->is_response_chunked());
		EXPECT_TRUE(client->read_response_body_chunk().is_empty());
		EXPECT_EQ(client->get_status(), HTTPClient::STATUS_CONNECTED);
		client->close();
		server.reset();
	}
}

TEST_F(HTTPClientResponseTest, ChunkedBodyInThreeCalls) {
	for (const bool blocking : { false, true }) {
		serve("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nWiki\r\n0\r\n\r\n");
		client->set_blocking_mode(blocking);
		connect_and_request(*server);
		ASSERT_EQ(client->get_status(), HTTPClient::STATUS_BODY);
		EXPECT_TRUE(client->is_response_chunked());
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
		EXPECT_EQ(http_test_text(client->read_response_body_chunk()), "Wiki") << blocking;
		EXPECT_TRUE(client->read_response_body_chunk().is_empty());
		EXPECT_EQ(client->get_status(), HTTPClient::STATUS_BODY);
		EXPECT_TRUE(client->read_response_body_chunk().is_empty());
		EXPECT_EQ(client->get_status(), HTTPClient::STATUS_CONNECTED);
		client->close();
		server.reset();
	}
}

TEST_F(HTTPClientResponseTest, MalformedChunks) {
	struct Case {
		std::string body;
		const char *message; // Null: accepted.
	};
	const Case cases[] = {
		{ std::string(30, '0') + "4\r\n", "HTTP Invalid chunk hex len" },
		{ std::string(29, '0') + "4\r\nWiki\r\n0\r\n\r\n", nullptr },
		{ "4;ext=1\r\nWiki\r\n", "HTTP Chunk len not in hex!!" },
		{ "g\r\n", "HTTP Chunk len not in hex!!" },
		{ "1000001\r\n", "HTTP Chunk too big!! >16mb" },
		{ "1000000\r\nabc", nullptr },
		{ "4\r\nWikiXY", "HTTP Invalid chunk terminator (not \\r\\n)" },
	};
	for (const Case &c : cases) {
		serve("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + c.body);
		connect_and_request(*server);
		ASSERT_EQ(client->get_status(), HTTPClient::STATUS_BODY);
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
		ErrorCapture errors;
		client->read_response_body_chunk();
		if (c.message == nullptr) {
			EXPECT_TRUE(errors.empty()) << c.body;
			EXPECT_EQ(client->get_status(), HTTPClient::STATUS_BODY) << c.body;
		} else {
			ASSERT_EQ(errors.count(), 1u) << c.body;
			EXPECT_EQ(errors.last().message, c.message);
			EXPECT_EQ(errors.last().function, "read_response_body_chunk");
			EXPECT_EQ(client->get_status(), HTTPClient::STATUS_CONNECTION_ERROR);
			EXPECT_EQ(client->poll(), ERR_CONNECTION_ERROR);
		}
		client->close();
		server.reset();
	}
}

TEST_F(HTTPClientResponseTest, MalformedHeaders) {
	struct Case {
		std::string response;
		const char *message;
	};
	const Case cases[] = {
		{ "HTTP/1.1 200 OK\r\nContent-Length: -5\r\n\r\n", "HTTP Invalid Content-Length" },
		{ "HTTP/1.1 200 OK\r\nContent-Length: ten\r\n\r\n", "HTTP Invalid Content-Length" },
		{ "HTTP/1.1 200 OK\r\nX: " + std::string(1 << 20, 'a'), "HTTP response header is larger than 1048576 bytes." },
	};
	for (const Case &c : cases) {
		serve(c.response);
		ErrorCapture errors;
		connect_and_request(*server);
		EXPECT_EQ(client->get_status(), HTTPClient::STATUS_CONNECTION_ERROR) << c.message;
		ASSERT_EQ(errors.count(), 1u) << c.message;
		EXPECT_EQ(errors.last().message, c.message);
		EXPECT_EQ(errors.last().function, "poll");
		client->close();
		server.reset();
	}
}

TEST_F(HTTPClientResponseTest, ConnectionReusedForASecondRequest) {
	std::string second;
	server = std::make_unique<HTTPTestServer>([&second](HTTPTestConnection &p_connection) {
		p_connection.read_request();
		p_connection.send_text("HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\none");
		second = p_connection.read_request();
		p_connection.send_text("HTTP/1.1 201 Created\r\nContent-Length: 3\r\n\r\ntwo");
		p_connection.read_request();
	});
	client->set_blocking_mode(true);
	connect_and_request(*server);
	EXPECT_EQ(read_body(), "one");
	ASSERT_EQ(client->get_status(), HTTPClient::STATUS_CONNECTED);
	ASSERT_EQ(client->request(HTTPClient::METHOD_POST, "/next", Vector<String>(),
					  reinterpret_cast<const uint8_t *>("abc"), 3),
			OK);
	EXPECT_EQ(poll_while(HTTPClient::STATUS_REQUESTING), HTTPClient::STATUS_BODY);
	EXPECT_EQ(client->get_response_code(), 201);
	EXPECT_EQ(read_body(), "two");
	client->close();
	server.reset();
	EXPECT_TRUE(http_test_starts_with(second, "POST /next HTTP/1.1\r\nH"));
	EXPECT_EQ(second.substr(second.size() - 3), "abc");
}

TEST_F(HTTPClientTest, StaleChunkBytesDoNotOutliveClose) {
	// The chunk is abandoned part-way; the next response on another stream starts clean.
	Ref<StreamPeerBuffer> wire;
	for (const char *body : { "4\r\nWi", "2\r\nok\r\n0\r\n\r\n" }) {
		client->close();
		wire.instantiate();
		client->set_connection(wire);
		ASSERT_EQ(client->request(HTTPClient::METHOD_GET, "/", Vector<String>(), nullptr, 0), OK);
		client->poll();
		const int32_t sent = wire->get_size();
		const std::string response = std::string("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n") + body;
		wire->put_data(reinterpret_cast<const uint8_t *>(response.data()), int32_t(response.size()));
		wire->seek(sent);
		client->poll();
		ASSERT_EQ(client->get_status(), HTTPClient::STATUS_BODY);
		ErrorCapture errors;
		const std::string first = http_test_text(client->read_response_body_chunk());
		EXPECT_TRUE(errors.empty()) << body;
		if (std::string(body) != "4\r\nWi") {
			EXPECT_EQ(first, "ok");
		}
	}
}

TEST_F(HTTPClientTest, ReadChunkSizeBounds) {
	struct Case {
		int size;
		int kept;
	};
	const Case cases[] = { { 255, 65536 }, { 256, 256 }, { 16777216, 16777216 }, { 16777217, 16777216 } };
	for (const Case &c : cases) {
		ErrorCapture errors;
		client->set_read_chunk_size(c.size);
		EXPECT_EQ(client->get_read_chunk_size(), c.kept) << c.size;
		EXPECT_EQ(errors.has_error("Condition \"p_size < 256 || p_size > (1 << 24)\" is true.", "set_read_chunk_size"),
				c.size == 255 || c.size == 16777217);
	}
}

TEST_F(HTTPClientTest, ReadingOutsideABodyAndPollingDisconnected) {
	EXPECT_EQ(client->poll(), ERR_UNCONFIGURED);
	ErrorCapture errors;
	EXPECT_TRUE(client->read_response_body_chunk().is_empty());
	EXPECT_TRUE(errors.has_error("Condition \"status != STATUS_BODY\" is true. Returning: Vector<uint8_t>()",
			"read_response_body_chunk"));
	client->set_connection(Ref<StreamPeer>());
	EXPECT_EQ(errors.last().message, "Connection is not a reference to a valid StreamPeer object.");
}

} // namespace

namespace {

TEST_F(HTTPClientTest, EndlessChunkTrailerIsCut) {
	Ref<StreamPeerBuffer> wire;
	wire.instantiate();
	client->set_connection(wire);
	ASSERT_EQ(client->request(HTTPClient::METHOD_GET, "/", Vector<String>(), nullptr, 0), OK);
	client->poll();
	const int32_t sent = wire->get_size();
	std::string response = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n";
	while (response.size() < (size_t(1) << 20) + 4096) {
		response += "X-Trailer: " + std::string(100, 'a') + "\r\n";
	}
	wire->put_data(reinterpret_cast<const uint8_t *>(response.data()), int32_t(response.size()));
	wire->seek(sent);
	client->poll();
	ASSERT_EQ(client->get_status(), HTTPClient::STATUS_BODY);
	EXPECT_TRUE(client->read_response_body_chunk().is_empty()) << "enters the trailer";
	ErrorCapture errors;
	client->read_response_body_chunk();
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().message, "HTTP Chunk trailer too long");
	EXPECT_EQ(client->get_status(), HTTPClient::STATUS_CONNECTION_ERROR);
}

} // namespace
