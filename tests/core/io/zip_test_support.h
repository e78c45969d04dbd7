#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

// One member of a zip archive made by the test.
struct ZipTestMember {
	std::string name;
	std::string data;
	bool deflate = false;
};

inline void zip_put_16(std::string &r_bytes, uint32_t p_value) {
	r_bytes.push_back(char(p_value & 0xFF));
	r_bytes.push_back(char((p_value >> 8) & 0xFF));
}

inline void zip_put_32(std::string &r_bytes, uint32_t p_value) {
	zip_put_16(r_bytes, p_value & 0xFFFF);
	zip_put_16(r_bytes, p_value >> 16);
}

inline std::string raw_deflate(const std::string &p_data) {
	z_stream stream = {};
	deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
	std::string out(deflateBound(&stream, uLong(p_data.size())), '\0');
	stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(p_data.data()));
	stream.avail_in = uInt(p_data.size());
	stream.next_out = reinterpret_cast<Bytef *>(out.data());
	stream.avail_out = uInt(out.size());
	deflate(&stream, Z_FINISH);
	out.resize(stream.total_out);
	deflateEnd(&stream);
	return out;
}

// A zip archive: local headers with their data, the central directory, and its end record.
inline std::string make_zip(const std::vector<ZipTestMember> &p_members) {
	std::string archive;
	std::string central;
	for (const ZipTestMember &member : p_members) {
		const std::string stored = member.deflate ? raw_deflate(member.data) : member.data;
		const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef *>(member.data.data()), uInt(member.data.size())));
		const uint32_t offset = uint32_t(archive.size());
		const uint32_t method = member.deflate ? 8 : 0;

		zip_put_32(archive, 0x04034b50);
		zip_put_16(archive, 20);
		zip_put_16(archive, 0);
		zip_put_16(archive, method);
		zip_put_16(archive, 0);
		zip_put_16(archive, 0x21);
		zip_put_32(archive, crc);
		zip_put_32(archive, uint32_t(stored.size()));
		zip_put_32(archive, uint32_t(member.data.size()));
		zip_put_16(archive, uint32_t(member.name.size()));
		zip_put_16(archive, 0);
		archive += member.name;
		archive += stored;

		zip_put_32(central, 0x02014b50);
		zip_put_16(central, 20);
		zip_put_16(central, 20);
		zip_put_16(central, 0);
		zip_put_16(central, method);
		zip_put_16(central, 0);
		zip_put_16(central, 0x21);
		zip_put_32(central, crc);
		zip_put_32(central, uint32_t(stored.size()));
		zip_put_32(central, uint32_t(member.data.size()));
		zip_put_16(central, uint32_t(member.name.size()));
		zip_put_16(central, 0);
		zip_put_16(central, 0);
		zip_put_16(central, 0);
		zip_put_16(central, 0);
		zip_put_32(central, 0);
		zip_put_32(central, offset);
		central += member.name;
	}
	const uint32_t central_offset = uint32_t(archive.size());
	archive += central;
	zip_put_32(archive, 0x06054b50);
	zip_put_16(archive, 0);
	zip_put_16(archive, 0);
	zip_put_16(archive, uint32_t(p_members.size()));
	zip_put_16(archive, uint32_t(p_members.size()));
	zip_put_32(archive, uint32_t(central.size()));
	zip_put_32(archive, central_offset);
	zip_put_16(archive, 0);
	return archive;
}
