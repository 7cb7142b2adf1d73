#pragma once
#include "windowmodels/connection_state.h"

namespace qorvel {

// The system's reachability as Qt's network information reports it. A system
// that cannot tell (no backend, or "unknown") counts as online.
class QtConnectionState final : public ConnectionState {
public:
    bool IsOnline() override;
};

}  // namespace qorvel
