#include "core/variant/container_visit_budget.h"

#include "core/reporting/error_macros.h"

namespace {

struct VisitState {
	int64_t remaining = 0;
	int32_t open_scopes = 0;
	bool reported = false;
};

thread_local VisitState visit_state;

} // namespace

ContainerVisitBudget::ContainerVisitBudget(bool p_new_walk) {
	VisitState &state = visit_state;
	if (p_new_walk && state.open_scopes != 0) {
		new_walk = true;
		outer_remaining = state.remaining;
		outer_scopes = state.open_scopes;
		outer_reported = state.reported;
		state.open_scopes = 0;
	}
	if (state.open_scopes == 0) {
		state.remaining = VISITS;
		state.reported = false;
	}
	state.open_scopes++;
	if (state.remaining == 0) {
		spent = true;
		if (!state.reported) {
			state.reported = true;
			REPORT_ERROR("Max recursion reached");
		}
		return;
	}
	state.remaining--;
}

ContainerVisitBudget::~ContainerVisitBudget() {
	VisitState &state = visit_state;
	state.open_scopes--;
	if (new_walk) {
		state.remaining = outer_remaining;
		state.open_scopes = outer_scopes;
		state.reported = outer_reported;
	}
}

void ContainerVisitBudget::charge_report() const {
	VisitState &state = visit_state;
	state.remaining = state.remaining > REPORT_VISITS ? state.remaining - REPORT_VISITS : 0;
}
