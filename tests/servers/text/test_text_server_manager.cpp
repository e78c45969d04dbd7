// The registry of text servers: adding, removing, listing and finding servers, the primary server
// and the main loop's notice that it changed, and the signals scripts hear.

#include "servers/text/text_server_manager.h"

#include "core/object/callable_method_pointer.h"
#include "core/os/main_loop.h"

#include "tests/core/os/test_os.h"
#include "tests/servers/text/text_test_servers.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Hears the manager's signals, and what the manager held when each arrived.
class TextServerSignalLog : public Object {
	OVCLASS(TextServerSignalLog, Object);

public:
	TextServerManager *manager = nullptr;
	std::vector<std::string> events;
	std::vector<int64_t> counts_when_removed;

	void on_added(const Variant &p_name) { events.push_back("added " + text(p_name)); }

	void on_removed(const Variant &p_name) {
		events.push_back("removed " + text(p_name));
		counts_when_removed.push_back(manager->get_interface_count());
	}

private:
	static std::string text(const Variant &p_value) { return String(p_value).to_utf8_bytes().get_data(); }
};

// Counts the text-server-changed notices the manager sends.
class TextServerNotifiedLoop : public MainLoop {
	OVCLASS(TextServerNotifiedLoop, MainLoop);

public:
	int changes = 0;

protected:
	void _notification(int p_what) {
		if (p_what == NOTIFICATION_TEXT_SERVER_CHANGED) {
			changes++;
		}
	}
};

class TextServerManagerTest : public testing::Test {
protected:
	TextServerManager *manager = nullptr;
	TextServerSignalLog *log = nullptr;

	void SetUp() override {
		ensure_text_types_registered();
		manager = memnew(TextServerManager);
		log = memnew(TextServerSignalLog);
		log->manager = manager;
		manager->connect("interface_added", callable_mp(log, &TextServerSignalLog::on_added));
		manager->connect("interface_removed", callable_mp(log, &TextServerSignalLog::on_removed));
	}

	void TearDown() override {
		memdelete(manager);
		memdelete(log);
	}

	static Ref<RecordingTextServer> make_server(const char *p_name) {
		Ref<RecordingTextServer> server = memnew(RecordingTextServer);
		server->name = p_name;
		return server;
	}
};

TEST_F(TextServerManagerTest, TheSingletonLivesWithTheManager) {
	EXPECT_EQ(TextServerManager::get_singleton(), manager);
	memdelete(manager);
	EXPECT_EQ(TextServerManager::get_singleton(), nullptr);
	manager = memnew(TextServerManager);
}

TEST_F(TextServerManagerTest, AddingTwiceKeepsOneEntryAndSignalsOnce) {
	Ref<RecordingTextServer> server = make_server("One");
	manager->add_interface(server);
	ErrorCapture errors;
	manager->add_interface(server);
	EXPECT_EQ(manager->get_interface_count(), 1);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().text(), "TextServer: Interface was already added.");
	EXPECT_EQ(errors.last().function, "add_interface");
	EXPECT_EQ(log->events, (std::vector<std::string>{ "added One" }));

	manager->add_interface(Ref<TextServer>());
	ASSERT_EQ(errors.count(), 2u);
	EXPECT_EQ(errors.last().error, "Condition \"p_interface.is_null()\" is true.");
	EXPECT_EQ(manager->get_interface_count(), 1);
}

TEST_F(TextServerManagerTest, RemovingIsRefusedForThePrimaryAndForUnknownServers) {
	Ref<RecordingTextServer> primary = make_server("Primary");
	Ref<RecordingTextServer> other = make_server("Other");
	manager->add_interface(primary);
	manager->add_interface(other);
	manager->set_primary_interface(primary);

	ErrorCapture errors;
	manager->remove_interface(primary);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"p_interface == primary_interface\" is true.");
	EXPECT_EQ(errors.last().message, "TextServer: Can't remove primary interface.");
	EXPECT_EQ(manager->get_interface_count(), 2);

	manager->remove_interface(make_server("Stranger"));
	ASSERT_EQ(errors.count(), 2u);
	EXPECT_EQ(errors.last().error, "Condition \"idx == -1\" is true.");
	EXPECT_EQ(errors.last().message, "Interface not found.");
	EXPECT_EQ(manager->get_interface_count(), 2);

	// Cleared first, the former primary goes; the signal comes while it is still listed.
	manager->set_primary_interface(Ref<TextServer>());
	manager->remove_interface(primary);
	EXPECT_EQ(errors.count(), 2u);
	EXPECT_EQ(manager->get_interface_count(), 1);
	EXPECT_EQ(manager->get_interface(0), Ref<TextServer>(other));
	EXPECT_EQ(log->events, (std::vector<std::string>{ "added Primary", "added Other", "removed Primary" }));
	EXPECT_EQ(log->counts_when_removed, (std::vector<int64_t>{ 2 }));
}

TEST_F(TextServerManagerTest, FindingAndIndexingServers) {
	Ref<RecordingTextServer> first = make_server("Same");
	Ref<RecordingTextServer> second = make_server("Same");
	manager->add_interface(first);
	manager->add_interface(second);
	EXPECT_EQ(manager->find_interface("Same"), Ref<TextServer>(first));

	ErrorCapture errors;
	EXPECT_TRUE(manager->find_interface("same").is_null());
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"idx == -1\" is true. Returning: nullptr");
	EXPECT_EQ(errors.last().message, "Interface not found.");

	for (int64_t index : { int64_t(-1), int64_t(2) }) {
		errors.clear();
		EXPECT_TRUE(manager->get_interface(index).is_null()) << index;
		ASSERT_EQ(errors.count(), 1u) << index;
		EXPECT_NE(errors.last().error.find("p_index"), std::string::npos) << errors.last().error;
		EXPECT_NE(errors.last().error.find("interfaces.size()"), std::string::npos) << errors.last().error;
	}
	EXPECT_EQ(manager->get_interface(1), Ref<TextServer>(second));
}

TEST_F(TextServerManagerTest, ListingNamesEachServerWithItsIndex) {
	manager->add_interface(make_server("A"));
	manager->add_interface(memnew(TextServerDummy));
	const TypedArray<Dictionary> listed = manager->get_interfaces();
	EXPECT_TRUE(listed.is_typed());
	ASSERT_EQ(listed.size(), 2);
	const Dictionary second = listed[1];
	EXPECT_EQ(second.keys(), Array({ "id", "name" }));
	EXPECT_EQ(second["id"], Variant(1));
	EXPECT_EQ(second["name"], Variant("Dummy"));
	EXPECT_EQ(Dictionary(listed[0])["name"], Variant("A"));
}

TEST_F(TextServerManagerTest, SettingThePrimaryNotifiesTheMainLoopEveryTime) {
	TestOS os;
	TextServerNotifiedLoop *loop = memnew(TextServerNotifiedLoop);
	os.set_main_loop(loop);

	// A server outside the list may be primary; it is not listed.
	Ref<RecordingTextServer> outsider = make_server("Outsider");
	manager->set_primary_interface(outsider);
	EXPECT_EQ(manager->get_primary_interface(), Ref<TextServer>(outsider));
	EXPECT_EQ(manager->get_interfaces().size(), 0);
	EXPECT_EQ(loop->changes, 1);
	manager->set_primary_interface(outsider);
	EXPECT_EQ(loop->changes, 2);

	manager->set_primary_interface(Ref<TextServer>());
	EXPECT_TRUE(manager->get_primary_interface().is_null());
	EXPECT_EQ(loop->changes, 2);

	os.set_main_loop(nullptr);
	memdelete(loop);
}

TEST_F(TextServerManagerTest, DestructionReleasesEveryServerQuietly) {
	Ref<RecordingTextServer> held = make_server("Held");
	manager->add_interface(held);
	manager->add_interface(make_server("Only the manager"));
	manager->set_primary_interface(held);
	const int before = held->get_reference_count();
	ErrorCapture errors;
	memdelete(manager);
	manager = memnew(TextServerManager);
	EXPECT_EQ(held->get_reference_count(), before - 2);
	EXPECT_TRUE(errors.empty());
	EXPECT_EQ(log->events.size(), 2u) << "no removal signals";
}

TEST_F(TextServerManagerTest, ScriptsReachTheEightOperationsAndTwoSignals) {
	List<MethodInfo> methods;
	ClassDB::get_method_list("TextServerManager", &methods, true);
	std::vector<std::string> names;
	for (const List<MethodInfo>::Element *method = methods.front(); method; method = method->next()) {
		names.push_back(String(method->get().name).to_utf8_bytes().get_data());
	}
	EXPECT_EQ(names,
			(std::vector<std::string>{ "add_interface", "get_interface_count", "remove_interface", "get_interface",
					"get_interfaces", "find_interface", "set_primary_interface", "get_primary_interface" }));
	MethodInfo signal;
	ASSERT_TRUE(ClassDB::get_signal("TextServerManager", "interface_removed", &signal));
	ASSERT_EQ(signal.arguments.size(), 1);
	EXPECT_EQ(signal.arguments[0].name, StringName("interface_name"));
	EXPECT_EQ(signal.arguments[0].type, Variant::STRING_NAME);
	EXPECT_TRUE(ClassDB::has_signal("TextServerManager", "interface_added", true));
}

} // namespace
