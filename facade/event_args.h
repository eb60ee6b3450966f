// The empty base of every event's argument object.
#pragma once

namespace NavmarkIEHelper {

class EventArgs {};

} // namespace NavmarkIEHelper
