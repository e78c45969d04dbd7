#include "bench/core/string/string_name_bench_setup.h"
#include "core/io/ip_address.h"
#include "core/io/net_socket_winsock.h"
#include "core/io/stream_peer_registration.h"
#include "core/io/stream_peer_tcp.h"
#include "core/io/tcp_server.h"
#include "core/object/object.h"
#include "core/os/thread.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

// Address texts against glibc's inet_pton and inet_ntop, and a blocking TCP transfer over loopback
// against raw send and recv on a socket pair.

namespace {

const char *const IP_BENCH_TEXTS[] = { "192.168.0.1", "10.0.0.254", "fe80::1", "2001:db8:0:0:8:800:200c:417a",
	"::ffff:192.168.0.1", "127.0.0.1" };

void BM_IPAddress_ParsePrint(benchmark::State &state) {
	ensure_string_names_for_bench();
	std::vector<String> texts;
	for (const char *text : IP_BENCH_TEXTS) {
		texts.push_back(String(text));
	}
	for (auto _ : state) {
		for (const String &text : texts) {
			const IPAddress address(text);
			benchmark::DoNotOptimize(String(address));
		}
	}
	state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(texts.size()));
}
BENCHMARK(BM_IPAddress_ParsePrint);

void BM_Inet_PtonNtop(benchmark::State &state) {
	for (auto _ : state) {
		for (const char *text : IP_BENCH_TEXTS) {
			uint8_t bytes[16];
			char printed[INET6_ADDRSTRLEN];
			const bool v6 = strchr(text, ':') != nullptr;
			inet_pton(v6 ? AF_INET6 : AF_INET, text, bytes);
			benchmark::DoNotOptimize(inet_ntop(v6 ? AF_INET6 : AF_INET, bytes, printed, sizeof(printed)));
		}
	}
	state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(std::size(IP_BENCH_TEXTS)));
}
BENCHMARK(BM_Inet_PtonNtop);

constexpr int64_t TCP_BENCH_BYTES = int64_t(256) << 20;
constexpr int TCP_BENCH_CHUNK = 1 << 16;

void BM_StreamPeerTCP_Transfer256MiB(benchmark::State &state) {
	static const bool ready = [] {
		ensure_string_names_for_bench();
		Thread::make_main_thread();
		Object::initialize_class();
		register_network_classes();
		NetSocketWinSock::make_default();
		return true;
	}();
	(void)ready;
	for (auto _ : state) {
		Ref<TCPServer> server;
		server.instantiate();
		server->listen(0, IPAddress("127.0.0.1"));
		Ref<StreamPeerTCP> client;
		client.instantiate();
		client->connect_to_host(IPAddress("127.0.0.1"), server->get_local_port());
		while (client->get_status() == StreamPeerSocket::STATUS_CONNECTING) {
			client->poll();
		}
		Ref<StreamPeerTCP> accepted;
		while (accepted.is_null()) {
			accepted = server->take_connection();
		}
		std::thread reader([&accepted]() {
			std::vector<uint8_t> in(TCP_BENCH_CHUNK);
			for (int64_t got = 0; got < TCP_BENCH_BYTES; got += TCP_BENCH_CHUNK) {
				accepted->get_data(in.data(), TCP_BENCH_CHUNK);
			}
		});
		const std::vector<uint8_t> out(TCP_BENCH_CHUNK, 0x42);
		for (int64_t sent = 0; sent < TCP_BENCH_BYTES; sent += TCP_BENCH_CHUNK) {
			client->put_data(out.data(), TCP_BENCH_CHUNK);
		}
		reader.join();
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * TCP_BENCH_BYTES);
}
BENCHMARK(BM_StreamPeerTCP_Transfer256MiB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_SocketPair_SendRecv256MiB(benchmark::State &state) {
	for (auto _ : state) {
		int fds[2];
		socketpair(AF_UNIX, SOCK_STREAM, 0, fds);
		std::thread reader([fd = fds[1]]() {
			std::vector<uint8_t> in(TCP_BENCH_CHUNK);
			int64_t got = 0;
			while (got < TCP_BENCH_BYTES) {
				const ssize_t count = recv(fd, in.data(), in.size(), 0);
				if (count <= 0) {
					break;
				}
				got += count;
			}
		});
		const std::vector<uint8_t> out(TCP_BENCH_CHUNK, 0x42);
		int64_t sent = 0;
		while (sent < TCP_BENCH_BYTES) {
			const ssize_t count = send(fds[0], out.data(), out.size(), 0);
			if (count <= 0) {
				break;
			}
			sent += count;
		}
		reader.join();
		close(fds[0]);
		close(fds[1]);
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * TCP_BENCH_BYTES);
}
BENCHMARK(BM_SocketPair_SendRecv256MiB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace
