#include "servers/rendering/dependency.h"
#include "servers/rendering/dependency_tracker.h"

#include "core/templates/rid.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// What the callbacks heard, in order: the tracker and the code or the RID's id.
struct Heard {
	DependencyTracker *tracker;
	uint64_t value;
};
std::vector<Heard> heard_changes;
std::vector<Heard> heard_deletions;

void on_changed(uint32_t p_notification, DependencyTracker *p_tracker) {
	heard_changes.push_back({ p_tracker, p_notification });
}

void on_deleted(const RID &p_rid, DependencyTracker *p_tracker) {
	heard_deletions.push_back({ p_tracker, p_rid.get_id() });
}

void link(Dependency &p_dependency, DependencyTracker &p_tracker) {
	p_dependency.instances.insert(&p_tracker, 0);
	p_tracker.dependencies.insert(&p_dependency);
}

class DependencyNotifyTest : public testing::Test {
protected:
	void SetUp() override {
		heard_changes.clear();
		heard_deletions.clear();
	}
};

TEST_F(DependencyNotifyTest, ChangedNotifyCallsEverySetCallbackInRegistrationOrder) {
	Dependency dependency;
	DependencyTracker first, silent, last;
	first.changed_callback = on_changed;
	last.changed_callback = on_changed;
	link(dependency, first);
	link(dependency, silent);
	link(dependency, last);

	dependency.changed_notify(7);

	ASSERT_EQ(heard_changes.size(), 2u);
	EXPECT_EQ(heard_changes[0].tracker, &first);
	EXPECT_EQ(heard_changes[1].tracker, &last);
	EXPECT_EQ(heard_changes[1].value, 7u);
	// Nothing is unlinked by a change.
	EXPECT_EQ(dependency.instances.size(), 3u);
	EXPECT_TRUE(silent.dependencies.has(&dependency));
}

TEST_F(DependencyNotifyTest, DeletedNotifyTellsThenUnlinksEveryTracker) {
	Dependency dependency, other;
	DependencyTracker told, silent;
	told.deleted_callback = on_deleted;
	told.changed_callback = on_changed;
	link(dependency, told);
	link(dependency, silent);
	link(other, silent);

	dependency.deleted_notify(RID::from_uint64(42));

	ASSERT_EQ(heard_deletions.size(), 1u);
	EXPECT_EQ(heard_deletions[0].tracker, &told);
	EXPECT_EQ(heard_deletions[0].value, 42u);
	EXPECT_TRUE(heard_changes.empty());
	EXPECT_TRUE(dependency.instances.is_empty());
	// A tracker whose callbacks are null is still unlinked; its other registrations stay.
	EXPECT_FALSE(told.dependencies.has(&dependency));
	EXPECT_FALSE(silent.dependencies.has(&dependency));
	EXPECT_TRUE(silent.dependencies.has(&other));

	// The emptied object can be notified again and takes new trackers.
	dependency.deleted_notify(RID::from_uint64(43));
	EXPECT_EQ(heard_deletions.size(), 1u);
	link(dependency, told);
	dependency.changed_notify(1);
	EXPECT_EQ(heard_changes.size(), 1u);
}

TEST_F(DependencyNotifyTest, NotifyingAnObjectWithoutTrackersDoesNothing) {
	Dependency dependency;
	dependency.changed_notify(0);
	dependency.deleted_notify(RID());
	EXPECT_TRUE(dependency.instances.is_empty());
	EXPECT_TRUE(heard_changes.empty() && heard_deletions.empty());
}

} // namespace
