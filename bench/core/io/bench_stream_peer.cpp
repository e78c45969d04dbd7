#include "bench/core/string/string_name_bench_setup.h"
#include "core/io/packet_peer_stream.h"
#include "core/io/stream_peer_buffer.h"
#include "core/io/stream_peer_gzip.h"
#include "core/io/stream_peer_registration.h"
#include "core/object/object.h"
#include "core/os/thread.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <vector>

// Typed values and packets in memory, and the gzip stream: the engine's streams against the same
// work done directly with memcpy and zlib's one-shot calls.

namespace {

void ensure_stream_bench_ready() {
	static const bool ready = [] {
		ensure_string_names_for_bench();
		Thread::make_main_thread();
		Object::initialize_class();
		register_network_classes();
		return true;
	}();
	(void)ready;
}

constexpr int STREAM_BENCH_VALUES = 4096;

void BM_StreamPeerBuffer_Put32Get32(benchmark::State &state) {
	ensure_stream_bench_ready();
	Ref<StreamPeerBuffer> buffer;
	buffer.instantiate();
	for (auto _ : state) {
		// Overwrites in place after the first round, as a reused message buffer does.
		buffer->seek(0);
		for (int i = 0; i < STREAM_BENCH_VALUES; i++) {
			buffer->put_32(i);
		}
		buffer->seek(0);
		int64_t sum = 0;
		for (int i = 0; i < STREAM_BENCH_VALUES; i++) {
			sum += buffer->get_32();
		}
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(int64_t(state.iterations()) * STREAM_BENCH_VALUES * 2);
}
BENCHMARK(BM_StreamPeerBuffer_Put32Get32);

void BM_Memcpy_Vector_Put32Get32(benchmark::State &state) {
	std::vector<uint8_t> bytes;
	for (auto _ : state) {
		bytes.clear();
		for (int i = 0; i < STREAM_BENCH_VALUES; i++) {
			const int32_t value = i;
			const size_t at = bytes.size();
			bytes.resize(at + 4);
			memcpy(bytes.data() + at, &value, 4);
		}
		int64_t sum = 0;
		for (int i = 0; i < STREAM_BENCH_VALUES; i++) {
			int32_t value = 0;
			memcpy(&value, bytes.data() + size_t(i) * 4, 4);
			sum += value;
		}
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(int64_t(state.iterations()) * STREAM_BENCH_VALUES * 2);
}
BENCHMARK(BM_Memcpy_Vector_Put32Get32);

// Packets of 64 bytes framed into a buffer stream, then read back.
void BM_PacketPeerStream_Packets(benchmark::State &state) {
	ensure_stream_bench_ready();
	const std::vector<uint8_t> payload(64, 0x5A);
	constexpr int packets = 512;
	// The sender polls the stream it writes to, so each side has a stream of its own.
	Ref<StreamPeerBuffer> sent_bytes;
	sent_bytes.instantiate();
	Ref<StreamPeerBuffer> received_bytes;
	received_bytes.instantiate();
	Ref<PacketPeerStream> sender;
	sender.instantiate();
	sender->set_stream_peer(sent_bytes);
	Ref<PacketPeerStream> receiver;
	receiver.instantiate();
	receiver->set_stream_peer(received_bytes);
	for (auto _ : state) {
		sent_bytes->clear();
		for (int i = 0; i < packets; i++) {
			sender->put_packet(payload.data(), int32_t(payload.size()));
		}
		received_bytes->set_data_array(sent_bytes->get_data_array());
		const uint8_t *bytes = nullptr;
		int32_t size = 0;
		int received = 0;
		for (int i = 0; i < packets; i++) {
			received += receiver->get_packet(&bytes, size) == OK ? 1 : 0;
		}
		benchmark::DoNotOptimize(received);
	}
	state.SetItemsProcessed(int64_t(state.iterations()) * packets);
}
BENCHMARK(BM_PacketPeerStream_Packets);

std::vector<uint8_t> gzip_bench_input() {
	std::vector<uint8_t> data(size_t(64) << 20);
	uint32_t seed = 11;
	for (size_t i = 0; i < data.size(); i++) {
		seed = seed * 1664525u + 1013904223u;
		data[i] = uint8_t((seed >> 24) % 16 + (i % 64 < 20 ? 'a' : 0));
	}
	return data;
}

void BM_StreamPeerGZIP_RoundTrip64MiB(benchmark::State &state) {
	ensure_stream_bench_ready();
	const std::vector<uint8_t> input = gzip_bench_input();
	std::vector<uint8_t> packed;
	std::vector<uint8_t> chunk(1 << 20);
	for (auto _ : state) {
		Ref<StreamPeerGZIP> gzip;
		gzip.instantiate();
		gzip->start_compression(true, 1 << 20);
		packed.clear();
		size_t at = 0;
		while (at < input.size()) {
			int32_t sent = 0;
			gzip->put_partial_data(input.data() + at, int32_t(std::min<size_t>(1 << 20, input.size() - at)), sent);
			at += size_t(sent);
			int32_t got = 0;
			gzip->get_partial_data(chunk.data(), int32_t(chunk.size()), got);
			packed.insert(packed.end(), chunk.begin(), chunk.begin() + got);
		}
		gzip->finish();
		int32_t got = 0;
		gzip->get_partial_data(chunk.data(), int32_t(chunk.size()), got);
		packed.insert(packed.end(), chunk.begin(), chunk.begin() + got);

		Ref<StreamPeerGZIP> inflater;
		inflater.instantiate();
		inflater->start_decompression(true, 1 << 20);
		size_t total = 0;
		at = 0;
		while (at < packed.size()) {
			int32_t sent = 0;
			inflater->put_partial_data(packed.data() + at, int32_t(std::min<size_t>(1 << 16, packed.size() - at)), sent);
			at += size_t(sent);
			int32_t out = 0;
			inflater->get_partial_data(chunk.data(), int32_t(chunk.size()), out);
			total += size_t(out);
		}
		int32_t out = 0;
		inflater->get_partial_data(chunk.data(), int32_t(chunk.size()), out);
		total += size_t(out);
		benchmark::DoNotOptimize(total);
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(input.size()));
}
BENCHMARK(BM_StreamPeerGZIP_RoundTrip64MiB)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_Zlib_Compress2Uncompress64MiB(benchmark::State &state) {
	const std::vector<uint8_t> input = gzip_bench_input();
	std::vector<uint8_t> packed(compressBound(uLong(input.size())));
	std::vector<uint8_t> output(input.size());
	for (auto _ : state) {
		uLongf packed_size = uLongf(packed.size());
		compress2(packed.data(), &packed_size, input.data(), uLong(input.size()), Z_DEFAULT_COMPRESSION);
		uLongf output_size = uLongf(output.size());
		uncompress(output.data(), &output_size, packed.data(), packed_size);
		benchmark::DoNotOptimize(output_size);
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(input.size()));
}
BENCHMARK(BM_Zlib_Compress2Uncompress64MiB)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
