#pragma once

#include "core/io/http_client.h"
#include "core/variant/array.h"

#include <cstdint>

class StreamPeerBuffer;
class StreamPeerTCP;

// The HTTP/1.1 client over one TCP stream of its own, optionally wrapped in TLS, optionally through
// an HTTP proxy (requests carry the absolute URL) or an HTTPS proxy (a CONNECT tunnel negotiated by
// an inner client of this class). It has no class record of its own: scripts see an HTTPClient.
// The response is outside input: every length read from it is bounded.
class HTTPClientTCP : public HTTPClient {
public:
	// The shortest host accepted, in characters.
	static constexpr int HOST_MIN_LEN = 4;
	static constexpr int DEFAULT_HTTP_PORT = 80;
	static constexpr int DEFAULT_HTTPS_PORT = 443;
	// A chunk-size line longer than this (CR LF included) is refused.
	static constexpr int CHUNK_SIZE_LINE_MAX = 32;
	static constexpr int CHUNK_SIZE_MAX = 1 << 24;
	// A response header block larger than this is taken as malformed.
	static constexpr int HEADER_BYTES_MAX = 1 << 20;

private:
	Status status = STATUS_DISCONNECTED;
	int resolving = -1; // The pending resolver item; IP::RESOLVER_INVALID_ID when none.
	Array pending_addresses; // Resolved addresses not tried yet, the next at the front.
	String conn_host; // The caller's host, scheme prefix removed.
	int conn_port = -1;
	String dial_host; // What is actually dialled: the host or a proxy.
	int dial_port = -1;
	String http_proxy_host;
	int http_proxy_port = -1;
	String https_proxy_host;
	int https_proxy_port = -1;
	bool blocking_mode_enabled = false;
	bool tls_handshaking = false;
	bool is_head_request = false;
	Ref<TLSOptions> tls_options; // Set: the connection uses TLS.

	Vector<uint8_t> header_bytes;
	bool response_chunked = false;
	Vector<uint8_t> chunk_buffer; // The current chunk-size line, chunk data or trailer line.
	int chunk_remaining = 0; // Data plus CR LF of the current chunk still to read; 0 on a size line.
	bool in_chunk_trailer = false;
	int chunk_trailer_bytes = 0; // Trailer bytes consumed so far.
	int64_t body_length = -1;
	int64_t body_remaining = 0;
	bool read_to_close = false;

	Ref<StreamPeerBuffer> outgoing_request;
	Ref<StreamPeerTCP> tcp_stream;
	Ref<StreamPeer> connection; // tcp_stream, the TLS stream over it, or an adopted stream.
	Ref<HTTPClientTCP> tunnel_client;

	int response_code = 0;
	List<String> response_header_lines;
	int read_chunk_size = 65536;

	static bool _check_request_url(Method p_method, const String &p_url);
	Error _start_next_address(Error p_last_error);
	Error _poll_connected();
	Error _poll_tunnel();
	Error _poll_tls_handshake();
	Error _poll_requesting(String &r_failure);
	Error _parse_header(String &r_failure);
	bool _is_connection_alive();
	Error _read_http_data(uint8_t *p_buffer, int p_size, int &r_received);
	// Reports nothing itself: a malformed chunk comes back as the failure text.
	Vector<uint8_t> _read_chunked_body(Error &r_err, const char *&r_failure);
	Vector<uint8_t> _read_plain_body(Error &r_err);

public:
	static HTTPClient *create_func(bool p_notify_postinitialize);

	Error request(Method p_method, const String &p_url, const Vector<String> &p_headers, const uint8_t *p_body,
			int p_body_size) override;
	Error connect_to_host(const String &p_host, int p_port, Ref<TLSOptions> p_tls_options) override;
	void set_connection(const Ref<StreamPeer> &p_connection) override;
	Ref<StreamPeer> get_connection() const override;
	void close() override;
	Status get_status() const override { return status; }
	bool has_response() const override { return !response_header_lines.is_empty(); }
	bool is_response_chunked() const override { return response_chunked; }
	int get_response_code() const override { return response_code; }
	Error get_response_headers(List<String> *r_response) override;
	int64_t get_response_body_length() const override { return body_length; }
	Vector<uint8_t> read_response_body_chunk() override;
	void set_blocking_mode(bool p_enable) override { blocking_mode_enabled = p_enable; }
	bool is_blocking_mode_enabled() const override { return blocking_mode_enabled; }
	void set_read_chunk_size(int p_size) override;
	int get_read_chunk_size() const override { return read_chunk_size; }
	Error poll() override;
	void set_http_proxy(const String &p_host, int p_port) override;
	void set_https_proxy(const String &p_host, int p_port) override;

	HTTPClientTCP();
	~HTTPClientTCP() override;
};
