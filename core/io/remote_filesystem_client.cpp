#include "core/io/remote_filesystem_client.h"

#include "core/io/compression.h"
#include "core/io/dir_access.h"
#include "core/io/file_access.h"
#include "core/io/ip.h"
#include "core/io/stream_peer_tcp.h"
#include "core/os/os.h"
#include "core/reporting/error_macros.h"
#include "core/string/print_string.h"
#include "core/string/vformat.h"

#include <algorithm>

namespace {

const char *const CACHE_FILE_NAME = "remote_filesystem.cache";
const char *const CONTENT_FOLDER_NAME = "remote_filesystem_files";
const char *const CACHE_FILE_VERSION = "1";

// Bodies arrive in pieces of this size, so an announced size never sizes a buffer on its own.
constexpr int32_t BODY_CHUNK_BYTES = 65536;
// A body of this many bytes or more is beyond what the client receives.
constexpr uint64_t BODY_SIZE_LIMIT = uint64_t(1) << 31;

Vector<String> texture_tags(int32_t p_preference) {
	Vector<String> tags;
	if (p_preference == 0) {
		tags.push_back("bptc");
		tags.push_back("s3tc");
	} else if (p_preference == 1) {
		tags.push_back("etc2");
		tags.push_back("astc");
	}
	return tags;
}

// Reads a body of p_size bytes into r_bytes, growing the buffer only as bytes arrive.
Error receive_body(StreamPeer &p_peer, uint64_t p_size, Vector<uint8_t> &r_bytes) {
	r_bytes.resize(0);
	if (p_size >= BODY_SIZE_LIMIT) {
		return ERR_OUT_OF_MEMORY;
	}
	int64_t received = 0;
	while (uint64_t(received) < p_size) {
		const int32_t piece = int32_t(std::min(uint64_t(BODY_CHUNK_BYTES), p_size - uint64_t(received)));
		r_bytes.resize(received + piece);
		const Error err = p_peer.get_data(r_bytes.ptrw() + received, piece);
		if (err != OK) {
			return err;
		}
		received += piece;
	}
	return OK;
}

} // namespace

bool RemoteFilesystemClient::is_valid_relative_path(const String &p_path) {
	if (p_path.is_empty()) {
		return false;
	}
	const char32_t first = p_path[0];
	if (first == '/' || first == '\\' || p_path.contains(":")) {
		return false;
	}
	const Vector<String> components = p_path.replace("\\", "/").split("/");
	for (int64_t i = 0; i < components.size(); i++) {
		if (components[i] == "..") {
			return false;
		}
	}
	return true;
}

bool RemoteFilesystemClient::_has_cache_path() {
	return !cache_path.is_empty();
}

Vector<RemoteFilesystemClient::FileCache> RemoteFilesystemClient::_load_cache_file() {
	Vector<FileCache> entries;
	Ref<FileAccess> f = FileAccess::open(cache_path.path_join(CACHE_FILE_NAME), FileAccess::READ);
	if (f.is_null()) {
		return entries;
	}
	if (f->get_line().to_int() != 1) {
		return entries;
	}
	const String content_folder = cache_path.path_join(CONTENT_FOLDER_NAME);
	while (!f->eof_reached()) {
		const Vector<String> fields = f->get_line().split("::");
		if (fields.size() != 3) {
			break;
		}
		FileCache entry;
		entry.path = fields[0];
		entry.server_modified_time = uint64_t(fields[1].to_int());
		entry.modified_time = uint64_t(fields[2].to_int());
		// The list file lies on disk: a line naming a place outside the content folder is dropped
		// before anything is deleted in its name.
		if (!is_valid_relative_path(entry.path)) {
			continue;
		}
		const String full_path = content_folder.path_join(entry.path);
		if (!FileAccess::exists(full_path)) {
			continue;
		}
		if (FileAccess::get_modified_time(full_path) != entry.modified_time) {
			DirAccess::remove_absolute(full_path);
			continue;
		}
		entries.push_back(entry);
	}
	return entries;
}

Error RemoteFilesystemClient::_store_file(const String &p_path, const Vector<uint8_t> &p_file,
		uint64_t &r_modified_time) {
	r_modified_time = 0;
	const String full_path = cache_path.path_join(CONTENT_FOLDER_NAME).path_join(p_path);
	const String folder = full_path.get_base_dir();
	if (!validated_directories.has(folder)) {
		DirAccess::make_dir_recursive_absolute(folder);
		validated_directories.insert(folder);
	}
	Ref<FileAccess> f = FileAccess::open(full_path, FileAccess::WRITE);
	FAIL_COND_V_MSG(f.is_null(), ERR_FILE_CANT_OPEN,
			vformat("Unable to open file for writing to remote filesystem cache: '%s'.", p_path));
	f->store_buffer(p_file);
	const Error err = f->get_error();
	if (err != OK) {
		return err;
	}
	f->close();
	r_modified_time = FileAccess::get_modified_time(full_path);
	return OK;
}

Error RemoteFilesystemClient::_remove_file(const String &p_path) {
	return DirAccess::remove_absolute(cache_path.path_join(CONTENT_FOLDER_NAME).path_join(p_path));
}

Error RemoteFilesystemClient::_store_cache_file(const Vector<FileCache> &p_cache) {
	const String full_path = cache_path.path_join(CACHE_FILE_NAME);
	const String base_dir = full_path.get_base_dir();
	const Error err = DirAccess::make_dir_recursive_absolute(base_dir);
	FAIL_COND_V_MSG(err != OK && err != ERR_ALREADY_EXISTS, err,
			vformat("Unable to create base directory to store cache file: '%s'.", base_dir));
	Ref<FileAccess> f = FileAccess::open(full_path, FileAccess::WRITE);
	FAIL_COND_V_MSG(f.is_null(), ERR_FILE_CANT_OPEN,
			vformat("Unable to open the remote cache file for writing: '%s'.", full_path));
	f->store_line(CACHE_FILE_VERSION);
	for (int64_t i = 0; i < p_cache.size(); i++) {
		const FileCache &entry = p_cache[i];
		f->store_line(entry.path + "::" + String::num_uint64(entry.server_modified_time) + "::" +
				String::num_uint64(entry.modified_time));
	}
	return OK;
}

void RemoteFilesystemClient::_update_cache_path(String &r_path) {
	r_path = cache_path.path_join(CONTENT_FOLDER_NAME);
}

Error RemoteFilesystemClient::_synchronize_with_server(const String &p_host, int32_t p_port,
		const String &p_password, String &r_cache_folder) {
	cache_path = r_cache_folder;
	{
		Ref<DirAccess> dir = DirAccess::create(DirAccess::ACCESS_FILESYSTEM);
		FAIL_COND_V(dir.is_null(), ERR_CANT_CREATE);
		// A cache folder that does not exist yet is made, so that the files never land in the
		// working folder instead.
		if (dir->change_dir(cache_path) != OK) {
			dir->make_dir_recursive(cache_path);
			const Error err = dir->change_dir(cache_path);
			FAIL_COND_V_MSG(err != OK, ERR_CANT_CREATE,
					vformat("Unable to create the remote filesystem cache folder: '%s'.", cache_path));
		}
		cache_path = dir->get_current_dir();
	}

	IP *resolver = IP::get_singleton();
	const IPAddress ip = p_host.is_valid_ip_address() ? IPAddress(p_host)
			: resolver != nullptr					  ? resolver->resolve_hostname(p_host, IP::TYPE_ANY)
													  : IPAddress();
	FAIL_COND_V_MSG(!ip.is_valid(), ERR_INVALID_PARAMETER,
			vformat("Unable to resolve remote filesystem server hostname: '%s'.", p_host));
	print_verbose_text(vformat("Remote Filesystem: Connecting to host %s, port %d.", String(ip), p_port));

	Ref<StreamPeerTCP> tcp_client;
	tcp_client.instantiate();
	const Error err = tcp_client->connect_to_host(ip, p_port);
	FAIL_COND_V_MSG(err != OK, err,
			vformat("Unable to open connection to remote file server (%s, port %d) failed.", p_host, p_port));
	while (tcp_client->get_status() == StreamPeerTCP::STATUS_CONNECTING) {
		tcp_client->poll();
		if (OS::get_singleton() != nullptr) {
			OS::get_singleton()->delay_usec(100);
		}
	}
	if (tcp_client->get_status() != StreamPeerTCP::STATUS_CONNECTED) {
		FAIL_FUNC_V_MSG(ERR_CANT_CONNECT,
				vformat("Connection to remote file server (%s, port %d) failed.", p_host, p_port));
	}

	print_verbose_text("Remote Filesystem: Connection OK.");
	print_verbose_text("Remote Filesystem: Sending header");
	tcp_client->put_data(reinterpret_cast<const uint8_t *>("ORFS"), 4);
	tcp_client->put_32(PROTOCOL_VERSION);

	print_verbose_text("Remote Filesystem: Sending password");
	uint8_t password[PASSWORD_BYTES] = {};
	for (int64_t i = 0; i < PASSWORD_BYTES && i < p_password.length(); i++) {
		password[i] = uint8_t(p_password[i] & 0xFF);
	}
	tcp_client->put_data(password, PASSWORD_BYTES);

	print_verbose_text("Remote Filesystem: Tags.");
	Vector<String> tags;
	if (OS::get_singleton() != nullptr) {
		tags.push_back(OS::get_singleton()->get_identifier());
		tags.append_array(texture_tags(OS::get_singleton()->get_texture_format_preference()));
	}
	tcp_client->put_32(int32_t(tags.size()));
	for (int64_t i = 0; i < tags.size(); i++) {
		tcp_client->put_utf8_string(tags[i]);
	}

	print_verbose_text("Remote Filesystem: Sending file list");
	const Vector<FileCache> cached = _load_cache_file();
	if (cached.is_empty()) {
		tcp_client->put_32(0);
	} else {
		String list;
		for (int64_t i = 0; i < cached.size(); i++) {
			list += cached[i].path + "::" + String::num_uint64(cached[i].server_modified_time) + "\n";
		}
		const Vector<uint8_t> text = list.to_utf8_buffer();
		Vector<uint8_t> compressed;
		compressed.resize(Compression::get_max_compressed_buffer_size(text.size(), Compression::MODE_ZSTD));
		const int64_t compressed_size =
				Compression::compress(compressed.ptrw(), text.ptr(), text.size(), Compression::MODE_ZSTD);
		FAIL_COND_V(compressed_size < 0, ERR_BUG);
		compressed.resize(compressed_size);
		tcp_client->put_32(int32_t(text.size()));
		tcp_client->put_32(int32_t(compressed.size()));
		tcp_client->put_data(compressed.ptr(), int32_t(compressed.size()));
	}

	tcp_client->poll();
	FAIL_COND_V_MSG(tcp_client->get_status() != StreamPeerTCP::STATUS_CONNECTED, ERR_CONNECTION_ERROR,
			"Remote filesystem server disconnected after sending header.");

	const Error reply_err = receive_server_reply(
			*tcp_client.ptr(),
			[&tcp_client]() { return tcp_client->get_status() == StreamPeerTCP::STATUS_CONNECTED; }, cached);
	if (reply_err != OK) {
		return reply_err;
	}
	print_verbose_text("Remote Filesystem: Update success.");
	_update_cache_path(r_cache_folder);
	return OK;
}

Error RemoteFilesystemClient::receive_server_reply(StreamPeer &p_peer, const std::function<bool()> &p_is_connected,
		const Vector<FileCache> &p_cached) {
	// Reports name the connection's status test the way the synchronisation sees it.
	struct ConnectionStatus {
		const std::function<bool()> &is_connected;
		StreamPeerTCP::Status get_status() const {
			return is_connected() ? StreamPeerTCP::STATUS_CONNECTED : StreamPeerTCP::STATUS_NONE;
		}
	};
	const ConnectionStatus status = { p_is_connected };
	const ConnectionStatus *tcp_client = &status;

	const uint32_t file_count = p_peer.get_u32();
	FAIL_COND_V_MSG(tcp_client->get_status() != StreamPeerTCP::STATUS_CONNECTED, ERR_CONNECTION_ERROR,
			"Remote filesystem server disconnected while waiting for file list");

	// Records are kept as they arrive; the announced count sizes nothing.
	Vector<FileCache> records;
	HashSet<String> processed;
	for (uint32_t i = 0; i < file_count; i++) {
		FileCache record;
		record.path = p_peer.get_utf8_string();
		FAIL_COND_V_MSG(record.path == String(), ERR_CONNECTION_ERROR,
				"Invalid file name received from remote filesystem.");
		FAIL_COND_V_MSG(!is_valid_relative_path(record.path), ERR_CONNECTION_ERROR,
				"Invalid file name received from remote filesystem.");
		record.server_modified_time = p_peer.get_u64();
		FAIL_COND_V_MSG(tcp_client->get_status() != StreamPeerTCP::STATUS_CONNECTED, ERR_CONNECTION_ERROR,
				"Remote filesystem server disconnected while waiting for file info.");
		records.push_back(record);
		processed.insert(record.path);
	}

	Vector<FileCache> new_list;
	Vector<uint8_t> body;
	bool disconnected = false;
	for (int64_t i = 0; i < records.size(); i++) {
		FileCache &record = records.write[i];
		if (record.server_modified_time == 0 || disconnected) {
			_remove_file(record.path);
			continue;
		}
		const uint64_t size = p_peer.get_u64();
		Error err = tcp_client->get_status() == StreamPeerTCP::STATUS_CONNECTED ? OK : ERR_CONNECTION_ERROR;
		if (err == OK) {
			err = receive_body(p_peer, size, body);
		}
		if (err != OK) {
			REPORT_ERROR(vformat("Error retrieving file from remote filesystem: '%s'.", record.path));
		}
		if (err != OK || tcp_client->get_status() != StreamPeerTCP::STATUS_CONNECTED) {
			_remove_file(record.path);
			disconnected = true;
			continue;
		}
		if (_store_file(record.path, body, record.modified_time) != OK) {
			disconnected = true;
			continue;
		}
		new_list.push_back(record);
	}

	print_verbose_text("Remote Filesystem: Updating the cache file.");
	for (int64_t i = 0; i < p_cached.size(); i++) {
		if (!processed.has(p_cached[i].path)) {
			new_list.push_back(p_cached[i]);
		}
	}
	const Error err = _store_cache_file(new_list);
	FAIL_COND_V_MSG(err != OK, ERR_FILE_CANT_OPEN, "Error writing the remote filesystem file cache.");
	return OK;
}

Error RemoteFilesystemClient::synchronize(const String &p_host, int32_t p_port, const String &p_password,
		String &r_cache_folder) {
	const Error err = _synchronize_with_server(p_host, p_port, p_password, r_cache_folder);
	validated_directories = HashSet<String>();
	cache_path = String();
	return err;
}
