#include "bench/core/string/string_name_bench_setup.h"
#include "core/crypto/crypto.h"
#include "core/io/http_client.h"
#include "core/io/net_socket_winsock.h"
#include "core/io/stream_peer_buffer.h"
#include "core/io/stream_peer_registration.h"
#include "core/object/object.h"
#include "core/os/thread.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

// A 256 MiB fixed-length body read by the HTTP client in blocking mode from a loopback server,
// against a raw recv loop over the same kind of socket and the same server; and 10,000 canned
// responses parsed through a memory stream.

namespace {

constexpr int64_t HTTP_BENCH_BODY_BYTES = int64_t(256) << 20;
constexpr int HTTP_BENCH_CHUNK = 1 << 16;

void http_bench_setup() {
	static const bool ready = [] {
		ensure_string_names_for_bench();
		Thread::make_main_thread();
		Object::initialize_class();
		register_network_classes();
		NetSocketWinSock::make_default();
		return true;
	}();
	(void)ready;
}

// Accepts one connection, reads the request header and answers with the whole body.
class HTTPBenchServer {
	int listen_fd = -1;
	std::thread thread;

public:
	int port = 0;

	HTTPBenchServer() {
		listen_fd = socket(AF_INET, SOCK_STREAM, 0);
		sockaddr_in address = {};
		address.sin_family = AF_INET;
		address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		bind(listen_fd, reinterpret_cast<sockaddr *>(&address), sizeof(address));
		socklen_t size = sizeof(address);
		getsockname(listen_fd, reinterpret_cast<sockaddr *>(&address), &size);
		port = ntohs(address.sin_port);
		listen(listen_fd, 1);
		thread = std::thread([this]() {
			const int fd = accept(listen_fd, nullptr, nullptr);
			std::string request;
			char c = 0;
			while (request.find("\r\n\r\n") == std::string::npos && recv(fd, &c, 1, 0) == 1) {
				request += c;
			}
			const std::string header =
					"HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(HTTP_BENCH_BODY_BYTES) + "\r\n\r\n";
			send(fd, header.data(), header.size(), MSG_NOSIGNAL);
			const std::vector<uint8_t> out(HTTP_BENCH_CHUNK, 0x42);
			for (int64_t sent = 0; sent < HTTP_BENCH_BODY_BYTES;) {
				const ssize_t count = send(fd, out.data(), out.size(), MSG_NOSIGNAL);
				if (count <= 0) {
					break;
				}
				sent += count;
			}
			close(fd);
		});
	}
	~HTTPBenchServer() {
		thread.join();
		close(listen_fd);
	}
};

void BM_HTTPClient_BlockingBody256MiB(benchmark::State &state) {
	http_bench_setup();
	for (auto _ : state) {
		HTTPBenchServer server;
		Ref<HTTPClient> client(HTTPClient::create());
		client->set_blocking_mode(true);
		client->set_read_chunk_size(HTTP_BENCH_CHUNK);
		client->connect_to_host("127.0.0.1", server.port, Ref<TLSOptions>());
		while (client->get_status() == HTTPClient::STATUS_CONNECTING) {
			client->poll();
		}
		client->request(HTTPClient::METHOD_GET, "/", Vector<String>(), nullptr, 0);
		while (client->get_status() == HTTPClient::STATUS_REQUESTING) {
			client->poll();
		}
		int64_t got = 0;
		while (client->get_status() == HTTPClient::STATUS_BODY) {
			got += client->read_response_body_chunk().size();
		}
		if (got != HTTP_BENCH_BODY_BYTES) {
			state.SkipWithError("short body");
		}
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * HTTP_BENCH_BODY_BYTES);
}
BENCHMARK(BM_HTTPClient_BlockingBody256MiB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_RawRecv_Body256MiB(benchmark::State &state) {
	for (auto _ : state) {
		HTTPBenchServer server;
		const int fd = socket(AF_INET, SOCK_STREAM, 0);
		sockaddr_in address = {};
		address.sin_family = AF_INET;
		address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		address.sin_port = htons(uint16_t(server.port));
		connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address));
		const char request[] = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
		send(fd, request, sizeof(request) - 1, MSG_NOSIGNAL);
		std::vector<uint8_t> in(HTTP_BENCH_CHUNK);
		int64_t got = 0;
		while (true) {
			const ssize_t count = recv(fd, in.data(), in.size(), 0);
			if (count <= 0) {
				break;
			}
			got += count;
		}
		close(fd);
		if (got < HTTP_BENCH_BODY_BYTES) {
			state.SkipWithError("short body");
		}
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * HTTP_BENCH_BODY_BYTES);
}
BENCHMARK(BM_RawRecv_Body256MiB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_HTTPClient_Parse10000Responses(benchmark::State &state) {
	http_bench_setup();
	const std::string response = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nServer: bench\r\n"
								 "Cache-Control: no-cache\r\nContent-Length: 5\r\n\r\nhello";
	for (auto _ : state) {
		Ref<HTTPClient> client(HTTPClient::create());
		for (int i = 0; i < 10000; i++) {
			Ref<StreamPeerBuffer> wire;
			wire.instantiate();
			client->set_connection(wire);
			client->request(HTTPClient::METHOD_GET, "/", Vector<String>(), nullptr, 0);
			client->poll();
			const int32_t request_end = wire->get_size();
			wire->put_data(reinterpret_cast<const uint8_t *>(response.data()), int32_t(response.size()));
			wire->seek(request_end);
			client->poll();
			benchmark::DoNotOptimize(client->read_response_body_chunk());
		}
	}
	state.SetItemsProcessed(int64_t(state.iterations()) * 10000);
}
BENCHMARK(BM_HTTPClient_Parse10000Responses)->Unit(benchmark::kMillisecond);

} // namespace
