#include "core/io/ip_address.h"
#include "core/string/narrow_string.h"

#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <cstring>
#include <string>

namespace {

std::string text_of(const IPAddress &p_address) {
	return String(p_address).to_utf8_bytes().get_data();
}

TEST(IPAddress, WildcardAndEmptyText) {
	const IPAddress wildcard("*");
	EXPECT_TRUE(wildcard.is_wildcard());
	EXPECT_FALSE(wildcard.is_valid());
	EXPECT_EQ(text_of(wildcard), "*");
	EXPECT_FALSE(wildcard == wildcard);
	EXPECT_FALSE(IPAddress::is_valid_ip_address("*"));

	ErrorCapture capture;
	const IPAddress empty("");
	EXPECT_FALSE(empty.is_valid());
	EXPECT_EQ(text_of(empty), "");
	EXPECT_EQ(capture.last().error, "Condition \"!valid\" is true.");
	EXPECT_EQ(capture.last().message, "Invalid IPv4 address: ");
	EXPECT_FALSE(IPAddress() == IPAddress());
}

TEST(IPAddress, IPv4IsStoredMapped) {
	const IPAddress plain("192.168.0.1");
	const IPAddress mapped("::ffff:192.168.0.1");
	ASSERT_TRUE(plain.is_valid());
	EXPECT_TRUE(plain.is_ipv4());
	EXPECT_EQ(plain, mapped);
	EXPECT_EQ(text_of(mapped), "192.168.0.1");
	const uint8_t expected[16] = { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 192, 168, 0, 1 };
	EXPECT_EQ(memcmp(plain.get_ipv6(), expected, 16), 0);
	EXPECT_EQ(IPAddress("001.002.003.004"), IPAddress(1, 2, 3, 4));
	EXPECT_EQ(text_of(IPAddress("001.002.003.004")), "1.2.3.4");
	EXPECT_EQ(IPAddress("0:0:0:0:0:ffff:1.2.3.4"), IPAddress("::ffff:1.2.3.4"));

	ErrorCapture capture;
	const IPAddress v6("::1");
	v6.get_ipv4();
	EXPECT_EQ(capture.last().message, "IPv4 requested, but current IP is IPv6.");
}

TEST(IPAddress, IPv6PrintsEveryGroup) {
	const struct {
		const char *text;
		const char *printed;
	} cases[] = {
		{ "::", "0:0:0:0:0:0:0:0" },
		{ "::1", "0:0:0:0:0:0:0:1" },
		{ "FE80::1", "fe80:0:0:0:0:0:0:1" },
		{ "1:2:3::4:5:6:7:8", "1:2:3:4:5:6:7:8" },
		{ "1::", "1:0:0:0:0:0:0:0" },
		{ "abcd:ef01:2345:6789:ABCD:EF01:2345:6789", "abcd:ef01:2345:6789:abcd:ef01:2345:6789" },
	};
	for (const auto &c : cases) {
		const IPAddress address(c.text);
		EXPECT_TRUE(address.is_valid()) << c.text;
		EXPECT_EQ(text_of(address), c.printed) << c.text;
		EXPECT_TRUE(IPAddress::is_valid_ip_address(c.text)) << c.text;
		// glibc reads the same bytes where it accepts the text (it refuses a "::" that stands for no
		// group).
		uint8_t oracle[16];
		if (inet_pton(AF_INET6, c.text, oracle) == 1) {
			EXPECT_EQ(memcmp(address.get_ipv6(), oracle, 16), 0) << c.text;
		} else {
			EXPECT_EQ(std::string(c.text), "1:2:3::4:5:6:7:8");
		}
	}
	EXPECT_EQ(IPAddress(0, 0, 0, 1, true), IPAddress("::1"));
}

TEST(IPAddress, InvalidTextsAreReported) {
	const struct {
		const char *text;
		const char *message;
	} cases[] = {
		{ "256.1.1.1", "Invalid IPv4 address: 256.1.1.1" },
		{ "1.2.3", "Invalid IPv4 address: 1.2.3" },
		{ "1.2.3.4.5", "Invalid IPv4 address: 1.2.3.4.5" },
		{ "1..2.3", "Invalid IPv4 address: 1..2.3" },
		{ "1.2.3.4.", "Invalid IPv4 address: 1.2.3.4." },
		{ "1::2::3", "Invalid IPv6 address: 1::2::3" },
		{ "1:", "Invalid IPv6 address: 1:" },
		{ ":1::2", "Invalid IPv6 address: :1::2" },
		{ "1:::2", "Invalid IPv6 address: 1:::2" },
		{ "12345::1", "Invalid IPv6 address: 12345::1" },
		{ "1:2:3:4:5:6:7:8:9", "Invalid IPv6 address: 1:2:3:4:5:6:7:8:9" },
		{ "1:2:3:4:5:6:7:8::", "Invalid IPv6 address: 1:2:3:4:5:6:7:8::" },
		{ "1:2:3:4:5:6:7", "Invalid IPv6 address: 1:2:3:4:5:6:7" },
		{ "::1.2.3.4", "Invalid IPv6 address: ::1.2.3.4" },
		{ "1::ffff:1.2.3.4", "Invalid IPv6 address: 1::ffff:1.2.3.4" },
		{ "1234567890123456", "Invalid IP address." },
		{ "0000:0000:0000:0000:0000:0000:0000:00001", "Invalid IP address." },
		{ "example.com", "Invalid IPv4 address: example.com" },
	};
	for (const auto &c : cases) {
		ErrorCapture capture;
		const IPAddress address(c.text);
		EXPECT_FALSE(address.is_valid()) << c.text;
		ASSERT_EQ(capture.count(), 1u) << c.text;
		EXPECT_EQ(capture.last().text(), c.message);
		EXPECT_FALSE(address == address);
		EXPECT_FALSE(IPAddress::is_valid_ip_address(c.text)) << c.text;
		EXPECT_FALSE(String(c.text).is_valid_ip_address()) << c.text;
	}
}

TEST(IPAddress, SetAndCompare) {
	const uint8_t octets[4] = { 10, 0, 0, 7 };
	IPAddress address;
	address.set_ipv4(octets);
	EXPECT_EQ(address, IPAddress("10.0.0.7"));
	EXPECT_NE(address, IPAddress("10.0.0.8"));
	address.clear();
	EXPECT_FALSE(address.is_valid());
	EXPECT_EQ(text_of(address), "");
}

} // namespace
