#pragma once

namespace qorvel {

// Whether the computer can reach the internet. The desktop's form asks the
// system's network information; a test answers from a fixed value.
class ConnectionState {
public:
    virtual ~ConnectionState() = default;
    // True when the system reports a connection, or cannot tell.
    virtual bool IsOnline() = 0;
};

// A connection state that answers what it was given.
class FixedConnectionState final : public ConnectionState {
public:
    explicit FixedConnectionState(bool online = true) : online(online) {}
    bool IsOnline() override { return online; }
    bool online;
};

}  // namespace qorvel
