#include "core/io/file_access.h"
#include "core/io/file_access_memory.h"
#include "core/io/remote_filesystem_client.h"
#include "core/io/stream_peer.h"
#include "core/object/object.h"

#include "fuzz/core/fuzz_memory_files.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

// What a remote file server sends and the cache list on disk are untrusted. The first byte picks the
// reader: the server's reply (file count, records, bodies) from an in-memory stream, or the cache list.
// No path outside the content folder may ever be written or removed.

namespace {

// A stream over the fuzz bytes; running out of bytes is the peer closing the connection.
class FuzzStream : public StreamPeer {
	const uint8_t *data;
	int64_t size;
	int64_t position = 0;

public:
	bool connected = true;

	FuzzStream(const uint8_t *p_data, int64_t p_size) :
			data(p_data), size(p_size) {}

	Error put_data(const uint8_t *p_data, int32_t p_bytes) override { return OK; }
	Error put_partial_data(const uint8_t *p_data, int32_t p_bytes, int32_t &r_sent) override {
		r_sent = p_bytes;
		return OK;
	}
	Error get_data(uint8_t *p_buffer, int32_t p_bytes) override {
		if (!connected || p_bytes < 0 || p_bytes > size - position) {
			connected = false;
			return ERR_FILE_EOF;
		}
		memcpy(p_buffer, data + position, size_t(p_bytes));
		position += p_bytes;
		return OK;
	}
	Error get_partial_data(uint8_t *p_buffer, int32_t p_bytes, int32_t &r_received) override {
		r_received = 0;
		return get_data(p_buffer, p_bytes);
	}
	int32_t get_available_bytes() const override { return int32_t(size - position); }
};

// Keeps every write and removal in memory and stops the process if one would leave the folder.
class RecordingClient : public RemoteFilesystemClient {
protected:
	Error _store_file(const String &p_path, const Vector<uint8_t> &p_file, uint64_t &r_modified_time) override {
		if (!is_valid_relative_path(p_path)) {
			abort();
		}
		r_modified_time = 1;
		return OK;
	}
	Error _remove_file(const String &p_path) override {
		if (!is_valid_relative_path(p_path)) {
			abort();
		}
		return OK;
	}
	Error _store_cache_file(const Vector<FileCache> &p_cache) override { return OK; }

public:
	RecordingClient() { cache_path = "/fuzz"; }
	Vector<FileCache> load_cache_file() { return _load_cache_file(); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static const bool ready = [] {
		fuzz_start_engine_with_memory_files();
		return true;
	}();
	(void)ready;
	if (p_size < 1) {
		return 0;
	}
	RecordingClient client;
	if ((p_data[0] & 1) == 0) {
		Ref<FuzzStream> stream = memnew(FuzzStream(p_data + 1, int64_t(p_size - 1)));
		client.receive_server_reply(
				*stream.ptr(), [&stream]() { return stream->connected; }, Vector<RemoteFilesystemClient::FileCache>());
		return 0;
	}
	Vector<uint8_t> bytes;
	bytes.resize(int64_t(p_size - 1));
	if (p_size > 1) {
		memcpy(bytes.ptrw(), p_data + 1, p_size - 1);
	}
	FileAccessMemory::register_file("/fuzz/remote_filesystem.cache", bytes);
	const Vector<RemoteFilesystemClient::FileCache> entries = client.load_cache_file();
	for (int64_t i = 0; i < entries.size(); i++) {
		if (!RemoteFilesystemClient::is_valid_relative_path(entries[i].path)) {
			abort();
		}
	}
	return 0;
}
