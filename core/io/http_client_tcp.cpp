#include "core/io/http_client_tcp.h"

#include "core/crypto/crypto.h"
#include "core/io/ip.h"
#include "core/io/ip_address.h"
#include "core/io/stream_peer_buffer.h"
#include "core/io/stream_peer_tcp.h"
#include "core/io/stream_peer_tls.h"
#include "core/os/memory.h"
#include "core/os/os.h"
#include "core/reporting/error_macros.h"
#include "core/string/vformat.h"
#include "core/version.h"

static String http_client_tcp_os_name() {
	const OS *os = OS::get_singleton();
	return os != nullptr ? os->get_name() : String();
}

// A line break in a host or a URL would end its line early and let the rest pass as further header
// lines, or as a second request.
static bool http_client_tcp_has_line_break(const String &p_text) {
	return p_text.find_char('\r') != -1 || p_text.find_char('\n') != -1;
}

static bool http_client_tcp_ends_with(const Vector<uint8_t> &p_bytes, const char *p_end, int p_length) {
	if (p_bytes.size() < p_length) {
		return false;
	}
	const uint8_t *tail = p_bytes.ptr() + p_bytes.size() - p_length;
	for (int i = 0; i < p_length; i++) {
		if (tail[i] != uint8_t(p_end[i])) {
			return false;
		}
	}
	return true;
}

static int http_client_tcp_hex_digit(uint8_t p_char) {
	if (p_char >= '0' && p_char <= '9') {
		return p_char - '0';
	}
	if (p_char >= 'a' && p_char <= 'f') {
		return p_char - 'a' + 10;
	}
	if (p_char >= 'A' && p_char <= 'F') {
		return p_char - 'A' + 10;
	}
	return -1;
}

// A Content-Length value: decimal digits only, small enough for 64 bits; -1 when it is not one.
static int64_t http_client_tcp_content_length(const String &p_text) {
	if (p_text.is_empty() || p_text.length() > 18) {
		return -1;
	}
	int64_t value = 0;
	for (int64_t i = 0; i < p_text.length(); i++) {
		const char32_t c = p_text[i];
		if (c < '0' || c > '9') {
			return -1;
		}
		value = value * 10 + (c - '0');
	}
	return value;
}

HTTPClient *HTTPClientTCP::create_func(bool p_notify_postinitialize) {
	if (p_notify_postinitialize) {
		return memnew(HTTPClientTCP);
	}
	HTTPClientTCP *client = new (MemnewTag{}) HTTPClientTCP;
	client->prepare_class();
	return client;
}

HTTPClientTCP::HTTPClientTCP() {
	outgoing_request.instantiate();
	tcp_stream.instantiate();
}

HTTPClientTCP::~HTTPClientTCP() {}

Error HTTPClientTCP::connect_to_host(const String &p_host, int p_port, Ref<TLSOptions> p_tls_options) {
	close();
	conn_port = p_port;
	conn_host = p_host;
	tls_options = p_tls_options;
	pending_addresses.clear();

	const String host_lower = conn_host.to_lower();
	if (host_lower.begins_with("http://")) {
		conn_host = conn_host.substr(7);
		tls_options = Ref<TLSOptions>();
	} else if (host_lower.begins_with("https://")) {
		if (tls_options.is_null()) {
			tls_options = TLSOptions::client();
		}
		conn_host = conn_host.substr(8);
	}

	FAIL_COND_V(tls_options.is_valid() && tls_options->is_server(), ERR_INVALID_PARAMETER);
	FAIL_COND_V_MSG(tls_options.is_valid() && !StreamPeerTLS::is_available(), ERR_UNAVAILABLE,
			"HTTPS is not available in this build.");
	FAIL_COND_V(conn_host.length() < HOST_MIN_LEN, ERR_INVALID_PARAMETER);
	FAIL_COND_V_MSG(http_client_tcp_has_line_break(conn_host), ERR_INVALID_PARAMETER,
			vformat("Invalid HTTP host: String must not contain a line break, but was: '%s'.", conn_host.c_escape()));

	if (conn_port < 0) {
		conn_port = tls_options.is_valid() ? DEFAULT_HTTPS_PORT : DEFAULT_HTTP_PORT;
	}
	connection = tcp_stream;

	if (tls_options.is_valid() && https_proxy_port != -1) {
		tunnel_client = Ref<HTTPClientTCP>(memnew(HTTPClientTCP));
		dial_host = https_proxy_host;
		dial_port = https_proxy_port;
	} else if (tls_options.is_null() && http_proxy_port != -1) {
		dial_host = http_proxy_host;
		dial_port = http_proxy_port;
	} else {
		dial_host = conn_host;
		dial_port = conn_port;
	}

	if (dial_host.is_valid_ip_address()) {
		const Error err = tcp_stream->connect_to_host(IPAddress(dial_host), dial_port);
		if (err != OK) {
			status = STATUS_CANT_CONNECT;
			return err;
		}
		status = STATUS_CONNECTING;
		return OK;
	}

	IP *resolver = IP::get_singleton();
	resolving = resolver != nullptr ? resolver->resolve_hostname_queue_item(dial_host, IP::TYPE_ANY)
									: int(IP::RESOLVER_INVALID_ID);
	if (resolving == IP::RESOLVER_INVALID_ID) {
		status = STATUS_CANT_RESOLVE;
		return ERR_CANT_RESOLVE;
	}
	status = STATUS_RESOLVING;
	return OK;
}

void HTTPClientTCP::set_connection(const Ref<StreamPeer> &p_connection) {
	FAIL_COND_MSG(p_connection.is_null(), "Connection is not a reference to a valid StreamPeer object.");
	if (tls_options.is_valid()) {
		FAIL_NULL_MSG(Object::cast_to<StreamPeerTLS>(p_connection.ptr()),
				"Connection is not a reference to a valid StreamPeerTLS object.");
	}
	if (connection == p_connection) {
		return;
	}
	close();
	connection = p_connection;
	status = STATUS_CONNECTED;
}

Ref<StreamPeer> HTTPClientTCP::get_connection() const {
	return connection;
}

void HTTPClientTCP::close() {
	if (tcp_stream->get_status() != StreamPeerSocket::STATUS_NONE) {
		tcp_stream->disconnect_from_host();
	}
	connection = Ref<StreamPeer>();
	tunnel_client = Ref<HTTPClientTCP>();
	status = STATUS_DISCONNECTED;
	is_head_request = false;
	if (resolving != IP::RESOLVER_INVALID_ID) {
		IP *resolver = IP::get_singleton();
		if (resolver != nullptr) {
			resolver->erase_resolve_item(resolving);
		}
		resolving = IP::RESOLVER_INVALID_ID;
	}
	pending_addresses.clear();
	response_header_lines.clear();
	header_bytes.resize(0);
	outgoing_request->clear();
	body_length = -1;
	body_remaining = 0;
	chunk_remaining = 0;
	// Bytes of an abandoned chunk would otherwise stand in front of the next size line.
	chunk_buffer.resize(0);
	in_chunk_trailer = false;
	read_to_close = false;
	response_code = 0;
	tls_handshaking = false;
}

bool HTTPClientTCP::_check_request_url(Method p_method, const String &p_url) {
	switch (p_method) {
		case METHOD_CONNECT: {
			// An authority: host, ':', port.
			const int64_t colon = p_url.find_char(':');
			return colon > 0 && colon + 1 < p_url.length();
		}
		case METHOD_OPTIONS:
			if (p_url == "*") {
				return true;
			}
			[[fallthrough]];
		default:
			return p_url.begins_with("/") || p_url.begins_with("http://") || p_url.begins_with("https://");
	}
}

Error HTTPClientTCP::request(Method p_method, const String &p_url, const Vector<String> &p_headers,
		const uint8_t *p_body, int p_body_size) {
	FAIL_INDEX_V(p_method, METHOD_MAX, ERR_INVALID_PARAMETER);
	FAIL_COND_V(!_check_request_url(p_method, p_url), ERR_INVALID_PARAMETER);
	FAIL_COND_V_MSG(http_client_tcp_has_line_break(p_url), ERR_INVALID_PARAMETER,
			vformat("Invalid HTTP request URL: String must not contain a line break, but was: '%s'.", p_url.c_escape()));
	FAIL_COND_V(p_body_size < 0 || (p_body_size > 0 && p_body == nullptr), ERR_INVALID_PARAMETER);
	FAIL_COND_V(status != STATUS_CONNECTED, ERR_INVALID_PARAMETER);
	FAIL_COND_V(connection.is_null(), ERR_INVALID_DATA);
	const Error header_err = verify_headers(p_headers);
	if (header_err != OK) {
		return header_err;
	}

	String target = p_url;
	if (tls_options.is_null() && http_proxy_port != -1) {
		target = vformat("http://%s:%d%s", conn_host, conn_port, p_url);
	}

	String text = String(METHOD_WORDS[p_method]) + " " + target + " HTTP/1.1\r\n";
	bool add_host = true;
	bool add_content_length = p_body_size > 0;
	bool add_user_agent = true;
	bool add_accept = true;
	for (int64_t i = 0; i < p_headers.size(); i++) {
		const String &header = p_headers[i];
		text += header + "\r\n";
		if (add_host && header.findn("Host:") == 0) {
			add_host = false;
		}
		if (add_content_length && header.findn("Content-Length:") == 0) {
			add_content_length = false;
		}
		if (add_user_agent && header.findn("User-Agent:") == 0) {
			add_user_agent = false;
		}
		if (add_accept && header.findn("Accept:") == 0) {
			add_accept = false;
		}
	}
	if (add_host) {
		if (p_method == METHOD_CONNECT) {
			// A tunnel names the authority it asks for.
			text += "Host: " + p_url + "\r\n";
		} else {
			const int default_port = tls_options.is_valid() ? DEFAULT_HTTPS_PORT : DEFAULT_HTTP_PORT;
			text += "Host: " + conn_host;
			if (conn_port != default_port) {
				text += ":" + String::num_int64(conn_port);
			}
			text += "\r\n";
		}
	}
	if (add_content_length) {
		text += "Content-Length: " + String::num_int64(p_body_size) + "\r\n";
	}
	if (add_user_agent) {
		text += "User-Agent: OrvelEngine/" + get_full_version_text() + " (" + http_client_tcp_os_name() + ")\r\n";
	}
	if (add_accept) {
		text += "Accept: */*\r\n";
	}
	text += "\r\n";

	const Vector<uint8_t> bytes = text.to_utf8_buffer();
	outgoing_request->clear();
	outgoing_request->put_data(bytes.ptr(), int32_t(bytes.size()));
	if (p_body_size > 0) {
		outgoing_request->put_data(p_body, p_body_size);
	}
	outgoing_request->seek(0);

	status = STATUS_REQUESTING;
	is_head_request = p_method == METHOD_HEAD;
	return OK;
}

Error HTTPClientTCP::poll() {
	tcp_stream->poll();

	switch (status) {
		case STATUS_DISCONNECTED:
			return ERR_UNCONFIGURED;
		case STATUS_RESOLVING: {
			FAIL_COND_V(resolving == IP::RESOLVER_INVALID_ID, ERR_BUG);
			IP *resolver = IP::get_singleton();
			const IP::ResolverStatus resolver_status =
					resolver != nullptr ? resolver->get_resolve_item_status(resolving) : IP::RESOLVER_STATUS_NONE;
			switch (resolver_status) {
				case IP::RESOLVER_STATUS_WAITING:
					return OK;
				case IP::RESOLVER_STATUS_DONE: {
					pending_addresses = resolver->get_resolve_item_addresses(resolving);
					resolver->erase_resolve_item(resolving);
					resolving = IP::RESOLVER_INVALID_ID;
					const Error err = _start_next_address(ERR_BUG);
					if (err != OK) {
						status = STATUS_CANT_CONNECT;
						return err;
					}
					status = STATUS_CONNECTING;
					return OK;
				}
				default:
					if (resolver != nullptr) {
						resolver->erase_resolve_item(resolving);
					}
					resolving = IP::RESOLVER_INVALID_ID;
					close();
					status = STATUS_CANT_RESOLVE;
					return ERR_CANT_RESOLVE;
			}
		}
		case STATUS_CANT_RESOLVE:
			return ERR_CANT_RESOLVE;
		case STATUS_CONNECTING:
			switch (tcp_stream->get_status()) {
				case StreamPeerSocket::STATUS_CONNECTING:
					return OK;
				case StreamPeerSocket::STATUS_CONNECTED:
					return _poll_connected();
				default: {
					tcp_stream->disconnect_from_host();
					const Error err = _start_next_address(ERR_CANT_CONNECT);
					if (err == OK) {
						return OK;
					}
					close();
					status = STATUS_CANT_CONNECT;
					return err;
				}
			}
		case STATUS_CANT_CONNECT:
			return ERR_CANT_CONNECT;
		case STATUS_CONNECTED:
		case STATUS_BODY:
			if (!_is_connection_alive()) {
				status = STATUS_CONNECTION_ERROR;
				return ERR_CONNECTION_ERROR;
			}
			return OK;
		case STATUS_REQUESTING: {
			String failure;
			const Error err = _poll_requesting(failure);
			FAIL_COND_V_MSG(!failure.is_empty(), err, failure);
			return err;
		}
		case STATUS_CONNECTION_ERROR:
		case STATUS_TLS_HANDSHAKE_ERROR:
			return ERR_CONNECTION_ERROR;
	}
	return OK;
}

Error HTTPClientTCP::_start_next_address(Error p_last_error) {
	Error err = p_last_error;
	while (!pending_addresses.is_empty()) {
		const IPAddress address(String(pending_addresses.pop_front()));
		err = tcp_stream->connect_to_host(address, dial_port);
		if (err == OK) {
			return OK;
		}
	}
	return err;
}

Error HTTPClientTCP::_poll_connected() {
	if (tls_options.is_valid() && tunnel_client.is_valid()) {
		return _poll_tunnel();
	}
	if (tls_options.is_valid()) {
		return _poll_tls_handshake();
	}
	pending_addresses.clear();
	status = STATUS_CONNECTED;
	return OK;
}

Error HTTPClientTCP::_poll_tunnel() {
	Error err = tunnel_client->poll();
	if (err == ERR_UNCONFIGURED) {
		tunnel_client->set_connection(tcp_stream);
		err = tunnel_client->request(METHOD_CONNECT, vformat("%s:%d", conn_host, conn_port), Vector<String>(),
				nullptr, 0);
	}
	if (err != OK) {
		status = STATUS_CANT_CONNECT;
		return err;
	}
	switch (tunnel_client->get_status()) {
		case STATUS_REQUESTING:
			return OK;
		case STATUS_BODY:
			tunnel_client->read_response_body_chunk();
			return OK;
		case STATUS_CONNECTED:
			if (tunnel_client->get_response_code() == RESPONSE_OK) {
				// The handshake follows over the same TCP stream at the next poll.
				tunnel_client = Ref<HTTPClientTCP>();
				return OK;
			}
			status = STATUS_CANT_CONNECT;
			return ERR_CANT_CONNECT;
		case STATUS_DISCONNECTED:
		case STATUS_RESOLVING:
		case STATUS_CONNECTING:
			status = STATUS_CANT_CONNECT;
			FAIL_FUNC_V(ERR_BUG);
		default:
			status = STATUS_CANT_CONNECT;
			return ERR_CANT_CONNECT;
	}
}

Error HTTPClientTCP::_poll_tls_handshake() {
	Ref<StreamPeerTLS> tls;
	if (!tls_handshaking) {
		tls = Ref<StreamPeerTLS>(StreamPeerTLS::create());
		if (tls.is_null() || tls->connect_to_stream(tcp_stream, conn_host, tls_options) != OK) {
			close();
			status = STATUS_TLS_HANDSHAKE_ERROR;
			return ERR_CANT_CONNECT;
		}
		connection = tls;
		tls_handshaking = true;
	} else {
		tls = Ref<StreamPeerTLS>(Object::cast_to<StreamPeerTLS>(connection.ptr()));
		if (tls.is_null()) {
			close();
			status = STATUS_TLS_HANDSHAKE_ERROR;
			return ERR_CANT_CONNECT;
		}
		tls->poll();
	}
	switch (tls->get_status()) {
		case StreamPeerTLS::STATUS_CONNECTED:
			tls_handshaking = false;
			pending_addresses.clear();
			status = STATUS_CONNECTED;
			return OK;
		case StreamPeerTLS::STATUS_HANDSHAKING:
			return OK;
		default:
			close();
			status = STATUS_TLS_HANDSHAKE_ERROR;
			return ERR_CANT_CONNECT;
	}
}

bool HTTPClientTCP::_is_connection_alive() {
	if (tls_options.is_valid()) {
		StreamPeerTLS *tls = Object::cast_to<StreamPeerTLS>(connection.ptr());
		if (tls == nullptr) {
			return false;
		}
		tls->poll();
		return tls->get_status() == StreamPeerTLS::STATUS_CONNECTED;
	}
	// The own TCP stream, or a socket stream adopted from another client (a proxy tunnel), tells by its
	// status; any other adopted stream has no connection to lose.
	const StreamPeerSocket *socket = Object::cast_to<StreamPeerSocket>(connection.ptr());
	if (socket != nullptr) {
		return socket->get_status() == StreamPeerSocket::STATUS_CONNECTED;
	}
	return connection.is_valid();
}

Error HTTPClientTCP::_poll_requesting(String &r_failure) {
	const int32_t left = outgoing_request->get_available_bytes();
	if (left > 0) {
		const int32_t position = outgoing_request->get_position();
		const Vector<uint8_t> data = outgoing_request->get_data_array();
		int32_t sent = 0;
		Error err;
		if (blocking_mode_enabled) {
			err = connection->put_data(data.ptr() + position, left);
			sent = left;
		} else {
			err = connection->put_partial_data(data.ptr() + position, left, sent);
		}
		if (err != OK) {
			close();
			status = STATUS_CONNECTION_ERROR;
			return ERR_CONNECTION_ERROR;
		}
		outgoing_request->seek(position + sent);
		if (sent < left) {
			return OK;
		}
		outgoing_request->clear();
	}

	while (true) {
		uint8_t byte = 0;
		int received = 0;
		const Error err = _read_http_data(&byte, 1, received);
		if (err != OK) {
			close();
			status = STATUS_CONNECTION_ERROR;
			return ERR_CONNECTION_ERROR;
		}
		if (received == 0) {
			return OK;
		}
		header_bytes.push_back(byte);
		if (http_client_tcp_ends_with(header_bytes, "\n\n", 2) || http_client_tcp_ends_with(header_bytes, "\r\n\r\n", 4)) {
			return _parse_header(r_failure);
		}
		if (header_bytes.size() >= HEADER_BYTES_MAX) {
			close();
			status = STATUS_CONNECTION_ERROR;
			r_failure = vformat("HTTP response header is larger than %d bytes.", HEADER_BYTES_MAX);
			return ERR_CONNECTION_ERROR;
		}
	}
}

Error HTTPClientTCP::_parse_header(String &r_failure) {
	header_bytes.push_back(0);
	String text;
	text.append_utf8(reinterpret_cast<const char *>(header_bytes.ptr()));
	const Vector<String> pieces = text.split("\n");

	body_length = -1;
	response_chunked = false;
	body_remaining = 0;
	chunk_remaining = 0;
	chunk_buffer.resize(0);
	in_chunk_trailer = false;
	read_to_close = false;
	header_bytes.resize(0);
	response_header_lines.clear();
	response_code = RESPONSE_OK;
	bool keep_alive = true;
	bool malformed_length = false;

	for (int64_t i = 0; i < pieces.size(); i++) {
		const String header = pieces[i].strip_edges();
		const String lower = header.to_lower();
		if (lower.is_empty()) {
			continue;
		}
		if (lower.begins_with("content-length:")) {
			body_length = http_client_tcp_content_length(lower.substr(lower.find_char(':') + 1).strip_edges());
			malformed_length = malformed_length || body_length < 0;
			body_remaining = body_length;
		} else if (lower.begins_with("transfer-encoding:")) {
			if (header.substr(header.find_char(':') + 1).strip_edges() == "chunked") {
				response_chunked = true;
			}
		} else if (lower.begins_with("connection: close")) {
			keep_alive = false;
		}
		if (i == 0 && pieces[i].begins_with("HTTP")) {
			response_code = int(pieces[i].get_slicec(' ', 1).to_int());
		} else {
			response_header_lines.push_back(header);
		}
	}

	if (malformed_length) {
		close();
		status = STATUS_CONNECTION_ERROR;
		r_failure = "HTTP Invalid Content-Length";
		return ERR_CONNECTION_ERROR;
	}

	if (is_head_request) {
		body_length = 0;
		body_remaining = 0;
		response_chunked = false;
		status = STATUS_BODY;
	} else if (body_length != -1 || response_chunked) {
		status = STATUS_BODY;
	} else if (keep_alive) {
		status = STATUS_CONNECTED;
	} else {
		read_to_close = true;
		status = STATUS_BODY;
	}
	return OK;
}

Error HTTPClientTCP::get_response_headers(List<String> *r_response) {
	if (response_header_lines.is_empty()) {
		return ERR_INVALID_PARAMETER;
	}
	for (const List<String>::Element *e = response_header_lines.front(); e != nullptr; e = e->next()) {
		r_response->push_back(e->get());
	}
	response_header_lines.clear();
	return OK;
}

Error HTTPClientTCP::_read_http_data(uint8_t *p_buffer, int p_size, int &r_received) {
	if (!blocking_mode_enabled) {
		int32_t received = 0;
		const Error err = connection->get_partial_data(p_buffer, p_size, received);
		r_received = received;
		return err;
	}
	r_received = 0;
	if (p_size <= 0) {
		return ERR_FILE_EOF;
	}
	while (r_received < p_size) {
		int32_t received = 0;
		const Error err = connection->get_partial_data(p_buffer + r_received, p_size - r_received, received);
		r_received += received;
		if (err != OK) {
			return err;
		}
		if (received > 0) {
			continue;
		}
		// Nothing arrived: a socket is waited on rather than spun on; a TLS stream needs polling to
		// make progress; any other stream (a memory buffer) will never grow while this call waits.
		StreamPeerSocket *socket = Object::cast_to<StreamPeerSocket>(connection.ptr());
		StreamPeerTLS *tls = Object::cast_to<StreamPeerTLS>(connection.ptr());
		if (socket != nullptr) {
			const Error wait_err = socket->wait(NetSocket::POLL_TYPE_IN, -1);
			if (wait_err != OK) {
				return wait_err;
			}
		} else if (tls != nullptr) {
			tls->poll();
			if (tls->get_status() != StreamPeerTLS::STATUS_CONNECTED) {
				return ERR_CONNECTION_ERROR;
			}
		} else {
			return ERR_FILE_EOF;
		}
	}
	return OK;
}

Vector<uint8_t> HTTPClientTCP::_read_chunked_body(Error &r_err, const char *&r_failure) {
	Vector<uint8_t> result;
	while (true) {
		if (in_chunk_trailer) {
			uint8_t byte = 0;
			int received = 0;
			r_err = _read_http_data(&byte, 1, received);
			if (received == 0) {
				break;
			}
			chunk_buffer.push_back(byte);
			// The trailer as a whole is bounded like a header block, so endless trailer lines end too.
			if (++chunk_trailer_bytes > HEADER_BYTES_MAX) {
				r_failure = "HTTP Chunk trailer too long";
				return Vector<uint8_t>();
			}
			if (http_client_tcp_ends_with(chunk_buffer, "\r\n", 2)) {
				const bool body_over = chunk_buffer.size() == 2;
				chunk_buffer.resize(0);
				if (body_over) {
					in_chunk_trailer = false;
					status = STATUS_CONNECTED;
					break;
				}
			}
			if (r_err != OK) {
				break;
			}
		} else if (chunk_remaining == 0) {
			uint8_t byte = 0;
			int received = 0;
			r_err = _read_http_data(&byte, 1, received);
			if (received == 0) {
				break;
			}
			chunk_buffer.push_back(byte);
			if (chunk_buffer.size() > CHUNK_SIZE_LINE_MAX) {
				r_failure = "HTTP Invalid chunk hex len";
				return Vector<uint8_t>();
			}
			if (chunk_buffer.size() > 2 && http_client_tcp_ends_with(chunk_buffer, "\r\n", 2)) {
				int64_t size = 0;
				for (int64_t i = 0; i < chunk_buffer.size() - 2; i++) {
					const int digit = http_client_tcp_hex_digit(chunk_buffer[i]);
					if (digit < 0) {
						r_failure = "HTTP Chunk len not in hex!!";
						return Vector<uint8_t>();
					}
					size = size * 16 + digit;
					if (size > CHUNK_SIZE_MAX) {
						r_failure = "HTTP Chunk too big!! >16mb";
						return Vector<uint8_t>();
					}
				}
				chunk_buffer.resize(0);
				if (size == 0) {
					in_chunk_trailer = true;
					chunk_trailer_bytes = 0;
					break;
				}
				chunk_remaining = int(size) + 2;
				chunk_buffer.resize(chunk_remaining);
			}
			if (r_err != OK) {
				break;
			}
		} else {
			int received = 0;
			const int64_t offset = chunk_buffer.size() - chunk_remaining;
			r_err = _read_http_data(chunk_buffer.ptrw() + offset, chunk_remaining, received);
			chunk_remaining -= received;
			if (chunk_remaining == 0) {
				if (!http_client_tcp_ends_with(chunk_buffer, "\r\n", 2)) {
					r_failure = "HTTP Invalid chunk terminator (not \\r\\n)";
					return Vector<uint8_t>();
				}
				result = chunk_buffer;
				result.resize(result.size() - 2);
				chunk_buffer.resize(0);
			}
			break;
		}
	}
	return result;
}

Vector<uint8_t> HTTPClientTCP::_read_plain_body(Error &r_err) {
	int wanted = read_chunk_size;
	if (!read_to_close && body_remaining < wanted) {
		wanted = int(body_remaining);
	}
	Vector<uint8_t> result;
	result.resize(wanted);
	int total = 0;
	while (wanted > 0) {
		int received = 0;
		r_err = _read_http_data(result.ptrw() + total, wanted, received);
		if (received <= 0) {
			break;
		}
		total += received;
		wanted -= received;
		if (!read_to_close) {
			body_remaining -= received;
		}
		if (r_err != OK) {
			break;
		}
	}
	result.resize(total);
	return result;
}

Vector<uint8_t> HTTPClientTCP::read_response_body_chunk() {
	FAIL_COND_V(status != STATUS_BODY, Vector<uint8_t>());

	Error err = OK;
	const char *failure = nullptr;
	const Vector<uint8_t> result = response_chunked ? _read_chunked_body(err, failure) : _read_plain_body(err);
	if (failure != nullptr) {
		// A malformed chunk leaves the connection open but unusable until it is closed or replaced.
		status = STATUS_CONNECTION_ERROR;
		FAIL_FUNC_V_MSG(Vector<uint8_t>(), failure);
	}
	if (err != OK) {
		close();
		status = err == ERR_FILE_EOF ? STATUS_DISCONNECTED : STATUS_CONNECTION_ERROR;
	} else if (body_remaining == 0 && !response_chunked && !read_to_close && status == STATUS_BODY) {
		status = STATUS_CONNECTED;
	}
	return result;
}

void HTTPClientTCP::set_read_chunk_size(int p_size) {
	FAIL_COND(p_size < 256 || p_size > (1 << 24));
	read_chunk_size = p_size;
}

void HTTPClientTCP::set_http_proxy(const String &p_host, int p_port) {
	if (p_host.is_empty() || p_port == -1) {
		http_proxy_host = String();
		http_proxy_port = -1;
	} else {
		http_proxy_host = p_host;
		http_proxy_port = p_port;
	}
}

void HTTPClientTCP::set_https_proxy(const String &p_host, int p_port) {
	if (p_host.is_empty() || p_port == -1) {
		https_proxy_host = String();
		https_proxy_port = -1;
	} else {
		https_proxy_host = p_host;
		https_proxy_port = p_port;
	}
}
