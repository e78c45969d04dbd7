#include "bench/core/variant/builtin_method_bench_setup.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/variant/variant.h"
#include "core/variant/variant_call.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <vector>

// PackedByteArray's own methods against the plain code they stand for, in one process so that the
// ratios hold: 32-bit field reads and writes through the validated entry against a memcpy load and
// store, decompressing 1 MiB of Deflate data through the method against zlib's uncompress, and
// hex_encode of 1 MiB against a table loop.

namespace {

constexpr int64_t FIELD_BYTES = 4096;
constexpr int64_t MIB = 1024 * 1024;

void ensure_registered() {
	static const bool registered = [] {
		ensure_builtin_methods_for_bench();
		return true;
	}();
	(void)registered;
}

PackedByteArray pattern_bytes(int64_t p_size) {
	PackedByteArray bytes;
	bytes.resize(p_size);
	uint8_t *w = bytes.ptrw();
	for (int64_t i = 0; i < p_size; i++) {
		w[i] = uint8_t((i * 7) ^ (i >> 9));
	}
	return bytes;
}

void BM_BytesDecodeU32Validated(benchmark::State &p_state) {
	ensure_registered();
	Variant bytes = pattern_bytes(FIELD_BYTES);
	const BuiltinMethodValidatedCall decode =
			Variant::get_validated_builtin_method(Variant::PACKED_BYTE_ARRAY, StringName("decode_u32"));
	Variant offset = int64_t(0);
	const Variant *args[] = { &offset };
	Variant result = int64_t(0);
	int64_t sum = 0;
	for (auto _ : p_state) {
		for (int64_t o = 0; o + 4 <= FIELD_BYTES; o += 4) {
			offset = o;
			decode(&bytes, args, 1, &result);
			sum += int64_t(result);
		}
	}
	benchmark::DoNotOptimize(sum);
	p_state.SetItemsProcessed(p_state.iterations() * (FIELD_BYTES / 4));
}
BENCHMARK(BM_BytesDecodeU32Validated);

void BM_PeerMemcpyLoadU32(benchmark::State &p_state) {
	const PackedByteArray bytes = pattern_bytes(FIELD_BYTES);
	const uint8_t *data = bytes.ptr();
	int64_t sum = 0;
	for (auto _ : p_state) {
		for (int64_t o = 0; o + 4 <= FIELD_BYTES; o += 4) {
			uint32_t value;
			memcpy(&value, data + o, 4);
			benchmark::DoNotOptimize(value);
			sum += value;
		}
	}
	benchmark::DoNotOptimize(sum);
	p_state.SetItemsProcessed(p_state.iterations() * (FIELD_BYTES / 4));
}
BENCHMARK(BM_PeerMemcpyLoadU32);

void BM_BytesEncodeU32Validated(benchmark::State &p_state) {
	ensure_registered();
	Variant bytes = pattern_bytes(FIELD_BYTES);
	const BuiltinMethodValidatedCall encode =
			Variant::get_validated_builtin_method(Variant::PACKED_BYTE_ARRAY, StringName("encode_u32"));
	Variant offset = int64_t(0);
	Variant value = int64_t(0x01020304);
	const Variant *args[] = { &offset, &value };
	for (auto _ : p_state) {
		for (int64_t o = 0; o + 4 <= FIELD_BYTES; o += 4) {
			offset = o;
			encode(&bytes, args, 2, nullptr);
		}
		benchmark::ClobberMemory();
	}
	p_state.SetItemsProcessed(p_state.iterations() * (FIELD_BYTES / 4));
}
BENCHMARK(BM_BytesEncodeU32Validated);

void BM_PeerMemcpyStoreU32(benchmark::State &p_state) {
	PackedByteArray bytes = pattern_bytes(FIELD_BYTES);
	uint8_t *data = bytes.ptrw();
	const uint32_t value = 0x01020304;
	for (auto _ : p_state) {
		for (int64_t o = 0; o + 4 <= FIELD_BYTES; o += 4) {
			memcpy(data + o, &value, 4);
		}
		benchmark::ClobberMemory();
	}
	p_state.SetItemsProcessed(p_state.iterations() * (FIELD_BYTES / 4));
}
BENCHMARK(BM_PeerMemcpyStoreU32);

// 1 MiB of mildly compressible data, deflated once.
struct DeflatedMiB {
	PackedByteArray plain = pattern_bytes(MIB);
	std::vector<uint8_t> deflated;

	DeflatedMiB() {
		uLongf size = compressBound(uLong(MIB));
		deflated.resize(size);
		compress2(deflated.data(), &size, plain.ptr(), uLong(MIB), Z_DEFAULT_COMPRESSION);
		deflated.resize(size);
	}
};

const DeflatedMiB &deflated_mib() {
	static const DeflatedMiB data;
	return data;
}

void BM_BytesDecompressDeflate(benchmark::State &p_state) {
	ensure_registered();
	const DeflatedMiB &data = deflated_mib();
	PackedByteArray source;
	source.resize(int64_t(data.deflated.size()));
	memcpy(source.ptrw(), data.deflated.data(), data.deflated.size());
	Variant bytes = source;
	const StringName name("decompress");
	const Variant size = MIB;
	const Variant mode = int64_t(1);
	const Variant *args[] = { &size, &mode };
	Variant result;
	Callable::CallError error;
	for (auto _ : p_state) {
		bytes.callp(name, args, 2, result, error);
		benchmark::DoNotOptimize(result);
	}
	if (PackedByteArray(result).size() != MIB) {
		p_state.SkipWithError("decompress gave the wrong size");
	}
	p_state.SetBytesProcessed(p_state.iterations() * MIB);
}
BENCHMARK(BM_BytesDecompressDeflate);

void BM_PeerZlibUncompress(benchmark::State &p_state) {
	const DeflatedMiB &data = deflated_mib();
	std::vector<uint8_t> out(MIB);
	for (auto _ : p_state) {
		uLongf size = uLongf(MIB);
		uncompress(out.data(), &size, data.deflated.data(), uLong(data.deflated.size()));
		benchmark::DoNotOptimize(out.data());
	}
	p_state.SetBytesProcessed(p_state.iterations() * MIB);
}
BENCHMARK(BM_PeerZlibUncompress);

void BM_BytesHexEncode(benchmark::State &p_state) {
	ensure_registered();
	Variant bytes = pattern_bytes(MIB);
	const StringName name("hex_encode");
	Variant result;
	Callable::CallError error;
	for (auto _ : p_state) {
		bytes.callp(name, nullptr, 0, result, error);
		benchmark::DoNotOptimize(result);
	}
	p_state.SetBytesProcessed(p_state.iterations() * MIB);
}
BENCHMARK(BM_BytesHexEncode);

void BM_PeerHexTableLoop(benchmark::State &p_state) {
	static constexpr char DIGITS[] = "0123456789abcdef";
	const PackedByteArray bytes = pattern_bytes(MIB);
	std::vector<char32_t> text(size_t(MIB) * 2 + 1);
	for (auto _ : p_state) {
		const uint8_t *data = bytes.ptr();
		for (int64_t i = 0; i < MIB; i++) {
			text[size_t(i) * 2] = char32_t(DIGITS[data[i] >> 4]);
			text[size_t(i) * 2 + 1] = char32_t(DIGITS[data[i] & 0xF]);
		}
		text[size_t(MIB) * 2] = 0;
		benchmark::DoNotOptimize(text.data());
	}
	p_state.SetBytesProcessed(p_state.iterations() * MIB);
}
BENCHMARK(BM_PeerHexTableLoop);

} // namespace
