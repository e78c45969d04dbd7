#pragma once

#include "core/string/ustring.h"
#include "core/templates/hash_set.h"
#include "core/templates/vector.h"

#include <cstdint>
#include <functional>

class StreamPeer;

// Brings a project's files from a remote file server into a local cache folder. One synchronisation
// is one blocking call; afterwards the content folder holds the project's files and the cache list
// records what was received, so that the next run fetches only what changed.
class RemoteFilesystemClient {
public:
	// One entry of the cache list.
	struct FileCache {
		String path; // Relative to the content folder, with "/" separators.
		uint64_t server_modified_time = 0;
		uint64_t modified_time = 0; // The local file's, right after it was written.
	};

	static constexpr int32_t PROTOCOL_VERSION = 1;
	static constexpr int32_t PASSWORD_BYTES = 32;

protected:
	String cache_path; // Absolute; set only while a synchronisation runs.
	HashSet<String> validated_directories;

	virtual bool _has_cache_path();
	virtual Vector<FileCache> _load_cache_file();
	virtual Error _store_file(const String &p_path, const Vector<uint8_t> &p_file, uint64_t &r_modified_time);
	virtual Error _remove_file(const String &p_path);
	virtual Error _store_cache_file(const Vector<FileCache> &p_cache);
	virtual Error _synchronize_with_server(const String &p_host, int32_t p_port, const String &p_password,
			String &r_cache_folder);
	virtual void _update_cache_path(String &r_path);

public:
	// Runs one synchronisation. r_cache_folder names the local cache folder on entry and the folder of
	// the synchronised files after success; on failure it is left as it was.
	Error synchronize(const String &p_host, int32_t p_port, const String &p_password, String &r_cache_folder);

	// Reads the server's reply (file count, records, bodies), stores what arrives and rewrites the cache
	// list with it and with the still valid entries of p_cached that the reply did not name.
	// p_is_connected tells whether the peer is still connected.
	Error receive_server_reply(StreamPeer &p_peer, const std::function<bool()> &p_is_connected,
			const Vector<FileCache> &p_cached);

	// Whether a path from the server or from the cache list stays inside the content folder: not
	// empty, relative, with no "..", drive or ":" in it ("\\" counts as a separator).
	static bool is_valid_relative_path(const String &p_path);

	virtual ~RemoteFilesystemClient() = default;
};
