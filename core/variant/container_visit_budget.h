#pragma once

#include <cstdint>

// Bounds the total work of one recursive hash or comparison of containers. The depth limit alone
// does not: an array that holds itself twice is walked 2^depth times before that limit stops it.
// Each container entered takes one visit; the outermost scope on a thread starts a fresh budget,
// so the same value always hashes alike.
class ContainerVisitBudget {
	bool spent = false;
	bool new_walk = false;
	int64_t outer_remaining = 0; // The budget of the walk this one interrupts, given back at its end.
	int32_t outer_scopes = 0;
	bool outer_reported = false;

public:
	// Visits one walk may make before the containers left unvisited count as their depth-limit result.
	static constexpr int64_t VISITS = int64_t(1) << 20;
	// What one depth-limit report costs, so that a walk sends at most a few hundred of them.
	static constexpr int64_t REPORT_VISITS = 4096;

	// `p_new_walk` starts a walk of its own even inside another one: a key hashed during a
	// comparison must hash as it does anywhere else.
	explicit ContainerVisitBudget(bool p_new_walk = false);
	~ContainerVisitBudget();
	ContainerVisitBudget(const ContainerVisitBudget &) = delete;
	ContainerVisitBudget &operator=(const ContainerVisitBudget &) = delete;

	// True when the walk had used up its visits before reaching this container; the first such
	// container of a walk reports "Max recursion reached".
	bool is_spent() const { return spent; }
	// Takes the cost of a depth-limit report from the walk's remaining visits.
	void charge_report() const;
};
