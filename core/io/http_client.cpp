#include "core/io/http_client.h"

#include "core/crypto/crypto.h"
#include "core/io/http_client_tcp.h"
#include "core/io/stream_peer.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/reporting/error_macros.h"
#include "core/string/vformat.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"

OV_BIND_ENUM(HTTPClient::Method)
OV_BIND_ENUM(HTTPClient::Status)
OV_BIND_ENUM(HTTPClient::ResponseCode)

const char *const HTTPClient::METHOD_WORDS[HTTPClient::METHOD_MAX] = {
	"GET",
	"HEAD",
	"POST",
	"PUT",
	"DELETE",
	"OPTIONS",
	"TRACE",
	"CONNECT",
	"PATCH",
};

HTTPClient::CreateFunc HTTPClient::create_func = &HTTPClientTCP::create_func;

HTTPClient *HTTPClient::create(bool p_notify_postinitialize) {
	if (create_func != nullptr) {
		return create_func(p_notify_postinitialize);
	}
	return nullptr;
}

void HTTPClient::set_http_proxy(const String &p_host, int p_port) {
	REPORT_WARNING("HTTP proxy feature is not available");
}

void HTTPClient::set_https_proxy(const String &p_host, int p_port) {
	REPORT_WARNING("HTTPS proxy feature is not available");
}

// A line break inside a header or a URL would end the line early and let the rest pass as further
// header lines, or as a second request.
static bool http_client_has_line_break(const String &p_text) {
	return p_text.find_char('\r') != -1 || p_text.find_char('\n') != -1;
}

Error HTTPClient::verify_headers(const Vector<String> &p_headers) const {
	for (int64_t i = 0; i < p_headers.size(); i++) {
		const String &header = p_headers[i];
		const String sanitized = header.strip_edges();
		FAIL_COND_V_MSG(sanitized.is_empty(), ERR_INVALID_PARAMETER,
				vformat("Invalid HTTP header at index %d: empty.", i));
		FAIL_COND_V_MSG(sanitized.find_char(':') < 1, ERR_INVALID_PARAMETER,
				vformat("Invalid HTTP header at index %d: String must contain header-value pair, delimited by ':', but was: '%s'.",
						i, header));
		FAIL_COND_V_MSG(http_client_has_line_break(header), ERR_INVALID_PARAMETER,
				vformat("Invalid HTTP header at index %d: String must not contain a line break, but was: '%s'.", i,
						header.c_escape()));
	}
	return OK;
}

String HTTPClient::query_string_from_dict(const Dictionary &p_dict) const {
	String query;
	const Array keys = p_dict.keys();
	for (int64_t i = 0; i < keys.size(); i++) {
		const Variant &key = keys[i];
		const String encoded_key = String(key).uri_encode();
		const Variant value = p_dict[key];
		switch (value.get_type()) {
			case Variant::NIL:
				query += "&" + encoded_key;
				break;
			case Variant::ARRAY: {
				const Array values = value;
				for (int64_t j = 0; j < values.size(); j++) {
					query += "&" + encoded_key + "=" + String(values[j]).uri_encode();
				}
			} break;
			default:
				query += "&" + encoded_key + "=" + String(value).uri_encode();
				break;
		}
	}
	return query.is_empty() ? query : query.substr(1);
}

Error HTTPClient::_request_raw(Method p_method, const String &p_url, const Vector<String> &p_headers,
		const Vector<uint8_t> &p_body) {
	if (p_body.is_empty()) {
		return request(p_method, p_url, p_headers, nullptr, 0);
	}
	return request(p_method, p_url, p_headers, p_body.ptr(), int(p_body.size()));
}

Error HTTPClient::_request(Method p_method, const String &p_url, const Vector<String> &p_headers,
		const String &p_body) {
	if (p_body.is_empty()) {
		return request(p_method, p_url, p_headers, nullptr, 0);
	}
	const Vector<uint8_t> bytes = p_body.to_utf8_buffer();
	return request(p_method, p_url, p_headers, bytes.ptr(), int(bytes.size()));
}

Vector<String> HTTPClient::_get_response_headers() {
	List<String> lines;
	get_response_headers(&lines);
	Vector<String> result;
	for (const List<String>::Element *e = lines.front(); e != nullptr; e = e->next()) {
		result.push_back(e->get());
	}
	return result;
}

Dictionary HTTPClient::_get_response_headers_as_dictionary() {
	List<String> lines;
	get_response_headers(&lines);
	Dictionary headers;
	for (const List<String>::Element *e = lines.front(); e != nullptr; e = e->next()) {
		const String &line = e->get();
		const int64_t colon = line.find_char(':');
		if (colon == -1) {
			continue;
		}
		headers[line.substr(0, colon).strip_edges()] = line.substr(colon + 1).strip_edges();
	}
	return headers;
}

void HTTPClient::_bind_methods() {
	ClassDB::bind_method("connect_to_host", &HTTPClient::connect_to_host, -1, Variant());
	ClassDB::bind_method("set_connection", &HTTPClient::set_connection);
	ClassDB::bind_method("get_connection", &HTTPClient::get_connection);
	ClassDB::bind_method("request_raw", &HTTPClient::_request_raw);
	ClassDB::bind_method("request", &HTTPClient::_request, String());
	ClassDB::bind_method("close", &HTTPClient::close);
	ClassDB::bind_method("has_response", &HTTPClient::has_response);
	ClassDB::bind_method("is_response_chunked", &HTTPClient::is_response_chunked);
	ClassDB::bind_method("get_response_code", &HTTPClient::get_response_code);
	ClassDB::bind_method("get_response_headers", &HTTPClient::_get_response_headers);
	ClassDB::bind_method("get_response_headers_as_dictionary", &HTTPClient::_get_response_headers_as_dictionary);
	ClassDB::bind_method("get_response_body_length", &HTTPClient::get_response_body_length);
	ClassDB::bind_method("read_response_body_chunk", &HTTPClient::read_response_body_chunk);
	ClassDB::bind_method("set_read_chunk_size", &HTTPClient::set_read_chunk_size);
	ClassDB::bind_method("get_read_chunk_size", &HTTPClient::get_read_chunk_size);
	ClassDB::bind_method("set_blocking_mode", &HTTPClient::set_blocking_mode);
	ClassDB::bind_method("is_blocking_mode_enabled", &HTTPClient::is_blocking_mode_enabled);
	ClassDB::bind_method("get_status", &HTTPClient::get_status);
	ClassDB::bind_method("poll", &HTTPClient::poll);
	ClassDB::bind_method("set_http_proxy", &HTTPClient::set_http_proxy);
	ClassDB::bind_method("set_https_proxy", &HTTPClient::set_https_proxy);
	ClassDB::bind_method("query_string_from_dict", &HTTPClient::query_string_from_dict);

	const StringName name = get_class_static();
	ClassDB::add_property(name, PropertyInfo(Variant::BOOL, "blocking_mode_enabled"), "set_blocking_mode",
			"is_blocking_mode_enabled");
	ClassDB::add_property(name,
			PropertyInfo(Variant::OBJECT, "connection", PROPERTY_HINT_RESOURCE_TYPE, "StreamPeer", PROPERTY_USAGE_NONE),
			"set_connection", "get_connection");
	ClassDB::add_property(name, PropertyInfo(Variant::INT, "read_chunk_size", PROPERTY_HINT_RANGE, "256,16777216"),
			"set_read_chunk_size", "get_read_chunk_size");

	for (int i = 0; i < METHOD_MAX; i++) {
		ClassDB::bind_integer_constant(name, "Method", StringName(String("METHOD_") + METHOD_WORDS[i]), i);
	}
	ClassDB::bind_integer_constant(name, "Method", "METHOD_MAX", METHOD_MAX);

	static const char *const status_names[] = { "STATUS_DISCONNECTED", "STATUS_RESOLVING", "STATUS_CANT_RESOLVE",
		"STATUS_CONNECTING", "STATUS_CANT_CONNECT", "STATUS_CONNECTED", "STATUS_REQUESTING", "STATUS_BODY",
		"STATUS_CONNECTION_ERROR", "STATUS_TLS_HANDSHAKE_ERROR" };
	for (int i = 0; i <= STATUS_TLS_HANDSHAKE_ERROR; i++) {
		ClassDB::bind_integer_constant(name, "Status", status_names[i], i);
	}

#define HTTP_CLIENT_BIND_RESPONSE(m_name) ClassDB::bind_integer_constant(name, "ResponseCode", #m_name, m_name)
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_CONTINUE);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_SWITCHING_PROTOCOLS);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_PROCESSING);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_OK);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_CREATED);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_ACCEPTED);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_NON_AUTHORITATIVE_INFORMATION);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_NO_CONTENT);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_RESET_CONTENT);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_PARTIAL_CONTENT);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_MULTI_STATUS);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_ALREADY_REPORTED);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_IM_USED);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_MULTIPLE_CHOICES);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_MOVED_PERMANENTLY);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_FOUND);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_SEE_OTHER);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_NOT_MODIFIED);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_USE_PROXY);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_SWITCH_PROXY);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_TEMPORARY_REDIRECT);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_PERMANENT_REDIRECT);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_BAD_REQUEST);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_UNAUTHORIZED);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_PAYMENT_REQUIRED);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_FORBIDDEN);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_NOT_FOUND);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_METHOD_NOT_ALLOWED);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_NOT_ACCEPTABLE);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_PROXY_AUTHENTICATION_REQUIRED);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_REQUEST_TIMEOUT);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_CONFLICT);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_GONE);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_LENGTH_REQUIRED);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_PRECONDITION_FAILED);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_REQUEST_ENTITY_TOO_LARGE);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_REQUEST_URI_TOO_LONG);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_UNSUPPORTED_MEDIA_TYPE);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_REQUESTED_RANGE_NOT_SATISFIABLE);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_EXPECTATION_FAILED);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_IM_A_TEAPOT);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_MISDIRECTED_REQUEST);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_UNPROCESSABLE_ENTITY);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_LOCKED);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_FAILED_DEPENDENCY);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_UPGRADE_REQUIRED);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_PRECONDITION_REQUIRED);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_TOO_MANY_REQUESTS);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_REQUEST_HEADER_FIELDS_TOO_LARGE);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_UNAVAILABLE_FOR_LEGAL_REASONS);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_INTERNAL_SERVER_ERROR);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_NOT_IMPLEMENTED);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_BAD_GATEWAY);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_SERVICE_UNAVAILABLE);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_GATEWAY_TIMEOUT);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_HTTP_VERSION_NOT_SUPPORTED);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_VARIANT_ALSO_NEGOTIATES);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_INSUFFICIENT_STORAGE);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_LOOP_DETECTED);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_NOT_EXTENDED);
	HTTP_CLIENT_BIND_RESPONSE(RESPONSE_NETWORK_AUTH_REQUIRED);
#undef HTTP_CLIENT_BIND_RESPONSE
}
