#include "core/io/ip.h"
#include "core/io/ip_windows.h"
#include "core/object/class_db.h"
#include "core/os/memory.h"
#include "core/string/narrow_string.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"

#include "stream_peer_test_support.h"
#include "tests/support/bound_method_call.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace {

// A resolver answering from a table instead of the network. Lookups of "slow" wait at a gate the
// test opens, so that a test can act while the worker is inside a lookup.
class TableIP : public IP {
	OVCLASS(TableIP, IP);

public:
	std::map<std::string, std::vector<std::string>> table;
	mutable std::atomic<int> lookups{ 0 };
	mutable std::mutex gate_mutex;
	mutable std::condition_variable gate_changed;
	mutable bool gate_open = true;
	mutable bool slow_started = false;

	void _resolve_hostname(List<IPAddress> &r_addresses, const String &p_hostname, Type p_type) const override {
		lookups++;
		const std::string host = p_hostname.to_utf8_bytes().get_data();
		if (host == "slow") {
			std::unique_lock<std::mutex> lock(gate_mutex);
			slow_started = true;
			gate_changed.notify_all();
			gate_changed.wait(lock, [this]() { return gate_open; });
		}
		const auto found = table.find(host + "/" + std::to_string(int(p_type)));
		if (found == table.end()) {
			return;
		}
		for (const std::string &address : found->second) {
			r_addresses.push_back(IPAddress(String(address.c_str())));
		}
	}
	void get_local_interfaces(HashMap<String, InterfaceInfo> *r_interfaces) const override {
		InterfaceInfo first;
		first.name = "eth0";
		first.name_friendly = "Ethernet";
		first.index = "2";
		first.ip_addresses.push_back(IPAddress("10.0.0.2"));
		first.ip_addresses.push_back(IPAddress("fe80::2"));
		r_interfaces->insert("eth0", first);
		InterfaceInfo second;
		second.name = "lo";
		second.name_friendly = "Loopback";
		second.index = "1";
		second.ip_addresses.push_back(IPAddress("127.0.0.1"));
		r_interfaces->insert("lo", second);
	}

	void close_gate() {
		std::lock_guard<std::mutex> lock(gate_mutex);
		gate_open = false;
		slow_started = false;
	}
	void wait_for_slow_lookup() {
		std::unique_lock<std::mutex> lock(gate_mutex);
		gate_changed.wait_for(lock, std::chrono::seconds(10), [this]() { return slow_started; });
	}
	void open_gate() {
		std::lock_guard<std::mutex> lock(gate_mutex);
		gate_open = true;
		gate_changed.notify_all();
	}
};

// Waits (bounded) until the slot leaves the waiting state.
IP::ResolverStatus wait_for_slot(IP &p_ip, IP::ResolverID p_id) {
	for (int i = 0; i < 5000; i++) {
		const IP::ResolverStatus status = p_ip.get_resolve_item_status(p_id);
		if (status != IP::RESOLVER_STATUS_WAITING) {
			return status;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	return IP::RESOLVER_STATUS_WAITING;
}

class IPTest : public testing::Test {
protected:
	TableIP *ip = nullptr;

	static void SetUpTestSuite() {
		ensure_network_classes();
		static bool registered = false;
		if (!registered) {
			registered = true;
			ClassDB::register_class<TableIP>();
		}
	}
	void SetUp() override {
		ip = memnew(TableIP);
		ip->table["host/3"] = { "10.1.1.1", "::1" };
		ip->table["host/1"] = { "10.1.1.2" };
		ip->table["slow/3"] = { "10.9.9.9" };
		ip->table["other/3"] = { "10.8.8.8" };
	}
	void TearDown() override { memdelete(ip); }
};

TEST_F(IPTest, SynchronousLookupsAreCachedPerType) {
	EXPECT_EQ(IP::get_singleton(), ip);
	const PackedStringArray addresses = ip->resolve_hostname_addresses("host");
	ASSERT_EQ(addresses.size(), 2);
	EXPECT_EQ(addresses[0], String("10.1.1.1"));
	EXPECT_EQ(addresses[1], String("0:0:0:0:0:0:0:1"));
	EXPECT_EQ(ip->resolve_hostname("host"), IPAddress("10.1.1.1"));
	EXPECT_EQ(ip->lookups, 1);
	EXPECT_EQ(ip->resolve_hostname("host", IP::TYPE_IPV4), IPAddress("10.1.1.2"));
	EXPECT_EQ(ip->lookups, 2);

	// Failures are asked again.
	EXPECT_FALSE(ip->resolve_hostname("missing").is_valid());
	EXPECT_FALSE(ip->resolve_hostname("missing").is_valid());
	EXPECT_EQ(ip->lookups, 4);

	ip->clear_cache("host");
	ip->resolve_hostname("host");
	ip->resolve_hostname("host", IP::TYPE_IPV4);
	EXPECT_EQ(ip->lookups, 6);
	ip->clear_cache();
	ip->resolve_hostname("host");
	EXPECT_EQ(ip->lookups, 7);
}

TEST_F(IPTest, QueuedLookups) {
	ip->resolve_hostname("host");
	const IP::ResolverID cached = ip->resolve_hostname_queue_item("host");
	EXPECT_EQ(ip->get_resolve_item_status(cached), IP::RESOLVER_STATUS_DONE);

	const IP::ResolverID queued = ip->resolve_hostname_queue_item("other");
	EXPECT_NE(queued, cached);
	EXPECT_EQ(wait_for_slot(*ip, queued), IP::RESOLVER_STATUS_DONE);
	EXPECT_EQ(ip->get_resolve_item_address(queued), IPAddress("10.8.8.8"));
	const Array texts = ip->get_resolve_item_addresses(cached);
	ASSERT_EQ(texts.size(), 2);
	EXPECT_EQ(texts[0], Variant(String("10.1.1.1")));
	// The worker's result was cached.
	EXPECT_EQ(ip->resolve_hostname("other"), IPAddress("10.8.8.8"));
	EXPECT_EQ(ip->lookups, 2);

	const IP::ResolverID failing = ip->resolve_hostname_queue_item("missing");
	EXPECT_EQ(wait_for_slot(*ip, failing), IP::RESOLVER_STATUS_ERROR);
	ErrorCapture capture;
	EXPECT_FALSE(ip->get_resolve_item_address(failing).is_valid());
	EXPECT_EQ(capture.last().text(), "Resolve of 'missing' didn't complete yet.");

	ip->erase_resolve_item(queued);
	capture.clear();
	EXPECT_EQ(ip->get_resolve_item_status(queued), IP::RESOLVER_STATUS_NONE);
	EXPECT_EQ(capture.last().error, "Condition status == IP::RESOLVER_STATUS_NONE");
}

TEST_F(IPTest, IdsOutsideTheQueue) {
	for (IP::ResolverID id : { -1, 256 }) {
		ErrorCapture capture;
		EXPECT_EQ(ip->get_resolve_item_status(id), IP::RESOLVER_STATUS_NONE);
		EXPECT_EQ(capture.last().error,
				"Index p_id = " + std::to_string(id) + " is out of bounds (IP::RESOLVER_MAX_QUERIES = 256).");
		EXPECT_EQ(capture.last().message,
				"Too many concurrent DNS resolver queries (" + std::to_string(id) +
						", but should be 256 at most). Try performing less network requests at once.");
		EXPECT_FALSE(ip->get_resolve_item_address(id).is_valid());
		EXPECT_TRUE(ip->get_resolve_item_addresses(id).is_empty());
		ip->erase_resolve_item(id);
		EXPECT_EQ(capture.count(), 4u);
	}
}

TEST_F(IPTest, TheQueueHolds256Requests) {
	ip->resolve_hostname("host");
	for (int i = 0; i < IP::RESOLVER_MAX_QUERIES; i++) {
		EXPECT_EQ(ip->resolve_hostname_queue_item("host"), i);
	}
	ErrorCapture capture;
	EXPECT_EQ(ip->resolve_hostname_queue_item("host"), IP::RESOLVER_INVALID_ID);
	EXPECT_EQ(capture.last().error, "Out of resolver queries");
	EXPECT_EQ(capture.last().kind, ERROR_TYPE_WARNING);
	ip->erase_resolve_item(17);
	EXPECT_EQ(ip->resolve_hostname_queue_item("host"), 17);
}

TEST_F(IPTest, AnErasedLookupIsDropped) {
	ip->close_gate();
	const IP::ResolverID id = ip->resolve_hostname_queue_item("slow");
	ip->wait_for_slow_lookup();
	ErrorCapture capture;
	EXPECT_FALSE(ip->get_resolve_item_address(id).is_valid());
	EXPECT_EQ(capture.last().text(), "Resolve of 'slow' didn't complete yet.");
	ip->erase_resolve_item(id);
	// The slot is taken again, for another host, while the old lookup still runs.
	EXPECT_EQ(ip->resolve_hostname_queue_item("other"), id);
	ip->open_gate();
	EXPECT_EQ(wait_for_slot(*ip, id), IP::RESOLVER_STATUS_DONE);
	EXPECT_EQ(ip->get_resolve_item_address(id), IPAddress("10.8.8.8"));
	// Nothing of the dropped lookup reached the cache.
	const int before = ip->lookups;
	ip->resolve_hostname("slow");
	EXPECT_EQ(ip->lookups, before + 1);
}

TEST_F(IPTest, LocalAddressesAreInsertedAtTheFront) {
	List<IPAddress> addresses;
	addresses.push_back(IPAddress("1.1.1.1"));
	ip->get_local_addresses(&addresses);
	ASSERT_EQ(addresses.size(), 4);
	EXPECT_EQ(addresses.front()->get(), IPAddress("127.0.0.1"));
	EXPECT_EQ(addresses.front()->next()->get(), IPAddress("fe80::2"));

	const Array interfaces = call_bound(ip, "IP", "get_local_interfaces", {});
	ASSERT_EQ(interfaces.size(), 2);
	const Dictionary first = interfaces[0];
	EXPECT_EQ(first["name"], Variant(String("lo")));
	EXPECT_EQ(first["friendly"], Variant(String("Loopback")));
	const Dictionary second = interfaces[1];
	const Array second_addresses = second["addresses"];
	ASSERT_EQ(second_addresses.size(), 2);
	EXPECT_EQ(second_addresses[0], Variant(String("fe80:0:0:0:0:0:0:2")));
	const PackedStringArray local = call_bound(ip, "IP", "get_local_addresses", {});
	EXPECT_EQ(local.size(), 3);
}

TEST_F(IPTest, BoundMethodsSpeakText) {
	EXPECT_EQ(call_bound(ip, "IP", "resolve_hostname", { "host" }), Variant(String("10.1.1.1")));
	EXPECT_EQ(call_bound(ip, "IP", "resolve_hostname", { "missing", IP::TYPE_IPV6 }), Variant(String()));
	EXPECT_EQ(ClassDB::get_integer_constant("IP", "RESOLVER_INVALID_ID"), -1);
	EXPECT_EQ(ClassDB::get_integer_constant("IP", "TYPE_ANY"), 3);
}

TEST_F(IPTest, OneSingletonAtATime) {
	IPWindows::make_default();
	ErrorCapture capture;
	EXPECT_EQ(IP::create(), nullptr);
	EXPECT_EQ(capture.last().error, "Condition \"singleton\" is true. Returning: nullptr");
	EXPECT_EQ(capture.last().message, "IP singleton already exists.");
}

TEST(IPFreshProcess, CreateNeedsAFactory) {
	EXPECT_EXIT(
			{
				ensure_network_classes();
				ErrorCapture capture;
				bool ok = IP::create() == nullptr && capture.last().error == "Parameter \"_create\" is null.";
				IPWindows::make_default();
				IP *created = IP::create();
				ok = ok && created != nullptr && IP::get_singleton() == created;
				// The platform resolver reads the hosts file for the loopback name, without DNS.
				ok = ok && created->resolve_hostname("localhost", IP::TYPE_IPV4) == IPAddress("127.0.0.1");
				List<IPAddress> local;
				created->get_local_addresses(&local);
				bool has_loopback = false;
				for (const List<IPAddress>::Element *e = local.front(); e != nullptr; e = e->next()) {
					has_loopback = has_loopback || e->get() == IPAddress("127.0.0.1");
				}
				memdelete(created);
				ok = ok && has_loopback && IP::get_singleton() == nullptr;
				std::_Exit(ok ? 0 : 1);
			},
			testing::ExitedWithCode(0), "");
}

} // namespace
