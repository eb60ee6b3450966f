// The checks that the benchmark program runs before any benchmark: the floor walk makes
// exactly the browser calls of a real scan, in the same order, the generated pages hold the
// records and steps they claim, and the facade's scan makes the same calls as the engine's.
#pragma once

#include <ostream>

namespace NavmarkBench {

// Write what differs to err; true when everything matches.
bool CheckFloorMatchesScan(std::ostream& err);
// The facade's scan: the engine's browser calls after the facade's own two, and every item and
// step delivered to its subscribers.
bool CheckFacadeMatchesScan(std::ostream& err);

} // namespace NavmarkBench
