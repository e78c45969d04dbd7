#pragma once

#include "core/object/ref_counted.h"
#include "core/string/ustring.h"
#include "core/templates/list.h"
#include "core/templates/vector.h"

#include <cstdint>

class Dictionary;
class StreamPeer;
class TLSOptions;

// A low-level HTTP/1.1 client as scripts see it: one host over one connection, one request at a
// time, the body handed out in pieces. Nothing runs in the background: the caller calls `poll` and
// watches `get_status`. This class fixes the vocabulary (methods, states, status numbers), the
// header check and the query-string builder; `create` hands out the platform's implementation.
class HTTPClient : public RefCounted {
	OVCLASS(HTTPClient, RefCounted);

public:
	enum Method {
		METHOD_GET,
		METHOD_HEAD,
		METHOD_POST,
		METHOD_PUT,
		METHOD_DELETE,
		METHOD_OPTIONS,
		METHOD_TRACE,
		METHOD_CONNECT,
		METHOD_PATCH,
		METHOD_MAX,
	};

	enum Status {
		STATUS_DISCONNECTED,
		STATUS_RESOLVING,
		STATUS_CANT_RESOLVE,
		STATUS_CONNECTING,
		STATUS_CANT_CONNECT,
		STATUS_CONNECTED,
		STATUS_REQUESTING,
		STATUS_BODY,
		STATUS_CONNECTION_ERROR,
		STATUS_TLS_HANDSHAKE_ERROR,
	};

	enum ResponseCode {
		RESPONSE_CONTINUE = 100,
		RESPONSE_SWITCHING_PROTOCOLS = 101,
		RESPONSE_PROCESSING = 102,
		RESPONSE_OK = 200,
		RESPONSE_CREATED = 201,
		RESPONSE_ACCEPTED = 202,
		RESPONSE_NON_AUTHORITATIVE_INFORMATION = 203,
		RESPONSE_NO_CONTENT = 204,
		RESPONSE_RESET_CONTENT = 205,
		RESPONSE_PARTIAL_CONTENT = 206,
		RESPONSE_MULTI_STATUS = 207,
		RESPONSE_ALREADY_REPORTED = 208,
		RESPONSE_IM_USED = 226,
		RESPONSE_MULTIPLE_CHOICES = 300,
		RESPONSE_MOVED_PERMANENTLY = 301,
		RESPONSE_FOUND = 302,
		RESPONSE_SEE_OTHER = 303,
		RESPONSE_NOT_MODIFIED = 304,
		RESPONSE_USE_PROXY = 305,
		RESPONSE_SWITCH_PROXY = 306,
		RESPONSE_TEMPORARY_REDIRECT = 307,
		RESPONSE_PERMANENT_REDIRECT = 308,
		RESPONSE_BAD_REQUEST = 400,
		RESPONSE_UNAUTHORIZED = 401,
		RESPONSE_PAYMENT_REQUIRED = 402,
		RESPONSE_FORBIDDEN = 403,
		RESPONSE_NOT_FOUND = 404,
		RESPONSE_METHOD_NOT_ALLOWED = 405,
		RESPONSE_NOT_ACCEPTABLE = 406,
		RESPONSE_PROXY_AUTHENTICATION_REQUIRED = 407,
		RESPONSE_REQUEST_TIMEOUT = 408,
		RESPONSE_CONFLICT = 409,
		RESPONSE_GONE = 410,
		RESPONSE_LENGTH_REQUIRED = 411,
		RESPONSE_PRECONDITION_FAILED = 412,
		RESPONSE_REQUEST_ENTITY_TOO_LARGE = 413,
		RESPONSE_REQUEST_URI_TOO_LONG = 414,
		RESPONSE_UNSUPPORTED_MEDIA_TYPE = 415,
		RESPONSE_REQUESTED_RANGE_NOT_SATISFIABLE = 416,
		RESPONSE_EXPECTATION_FAILED = 417,
		RESPONSE_IM_A_TEAPOT = 418,
		RESPONSE_MISDIRECTED_REQUEST = 421,
		RESPONSE_UNPROCESSABLE_ENTITY = 422,
		RESPONSE_LOCKED = 423,
		RESPONSE_FAILED_DEPENDENCY = 424,
		RESPONSE_UPGRADE_REQUIRED = 426,
		RESPONSE_PRECONDITION_REQUIRED = 428,
		RESPONSE_TOO_MANY_REQUESTS = 429,
		RESPONSE_REQUEST_HEADER_FIELDS_TOO_LARGE = 431,
		RESPONSE_UNAVAILABLE_FOR_LEGAL_REASONS = 451,
		RESPONSE_INTERNAL_SERVER_ERROR = 500,
		RESPONSE_NOT_IMPLEMENTED = 501,
		RESPONSE_BAD_GATEWAY = 502,
		RESPONSE_SERVICE_UNAVAILABLE = 503,
		RESPONSE_GATEWAY_TIMEOUT = 504,
		RESPONSE_HTTP_VERSION_NOT_SUPPORTED = 505,
		RESPONSE_VARIANT_ALSO_NEGOTIATES = 506,
		RESPONSE_INSUFFICIENT_STORAGE = 507,
		RESPONSE_LOOP_DETECTED = 508,
		RESPONSE_NOT_EXTENDED = 510,
		RESPONSE_NETWORK_AUTH_REQUIRED = 511,
	};

	// The request-line word of each method, by its number.
	static const char *const METHOD_WORDS[METHOD_MAX];

	typedef HTTPClient *(*CreateFunc)(bool p_notify_postinitialize);
	// The implementation `create` hands out; the client over TCP from the start.
	static CreateFunc create_func;

private:
	// The script forms.
	Error _request_raw(Method p_method, const String &p_url, const Vector<String> &p_headers,
			const Vector<uint8_t> &p_body);
	Error _request(Method p_method, const String &p_url, const Vector<String> &p_headers, const String &p_body);
	Vector<String> _get_response_headers();
	Dictionary _get_response_headers_as_dictionary();

protected:
	static void _bind_methods();

public:
	// A new client from `create_func`, or null when it is unset.
	static HTTPClient *create(bool p_notify_postinitialize = true);
	static Object *_create_ptr_func(bool p_notify_postinitialize) { return create(p_notify_postinitialize); }

	// Composes and queues one request on a connected client; the body may be null when its size is 0.
	virtual Error request(Method p_method, const String &p_url, const Vector<String> &p_headers,
			const uint8_t *p_body, int p_body_size) = 0;
	// Starts a new connection, closing any previous one.
	virtual Error connect_to_host(const String &p_host, int p_port, Ref<TLSOptions> p_tls_options) = 0;
	// Adopts an already connected stream.
	virtual void set_connection(const Ref<StreamPeer> &p_connection) = 0;
	virtual Ref<StreamPeer> get_connection() const = 0;
	// Drops the connection and the state of the response.
	virtual void close() = 0;
	virtual Status get_status() const = 0;
	// A response header arrived and was not taken yet.
	virtual bool has_response() const = 0;
	virtual bool is_response_chunked() const = 0;
	virtual int get_response_code() const = 0;
	// Appends the stored header lines and forgets them.
	virtual Error get_response_headers(List<String> *r_response) = 0;
	// The announced body length; -1 when the response announced none.
	virtual int64_t get_response_body_length() const = 0;
	virtual Vector<uint8_t> read_response_body_chunk() = 0;
	virtual void set_blocking_mode(bool p_enable) = 0;
	virtual bool is_blocking_mode_enabled() const = 0;
	virtual void set_read_chunk_size(int p_size) = 0;
	virtual int get_read_chunk_size() const = 0;
	// Advances the connection; callers poll until the status they wait for.
	virtual Error poll() = 0;
	// Only an implementation that supports proxies does anything beyond the warning.
	virtual void set_http_proxy(const String &p_host, int p_port);
	virtual void set_https_proxy(const String &p_host, int p_port);

	// Every header stripped must be a non-empty "name: value" pair without line breaks.
	Error verify_headers(const Vector<String> &p_headers) const;
	// "a=1&b=x" from the dictionary's keys and values, percent-encoded; an Array value repeats its key.
	String query_string_from_dict(const Dictionary &p_dict) const;
};
