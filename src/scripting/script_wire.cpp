/*
 * Frames the script channel's messages over a stream socket. SendWire writes a 5-byte head (the
 * body length in host byte order, then the kind byte) followed by the body, and ReceiveWire reads
 * one back. Both loop over partial transfers and interrupted calls.
 */
#include "scripting/script_wire.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

namespace qorvel {

namespace {

bool SendAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        // MSG_NOSIGNAL makes a closed peer fail the send with an error rather than raising
        // SIGPIPE, which would end the process.
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool ReceiveAll(int fd, char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::recv(fd, data, size, 0);
        if (n < 0 && errno == EINTR) continue;
        // A recv of 0 is the end of the stream and counts as failure, as an error does.
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool SendWire(int fd, WireKind kind, std::string_view body) {
    if (body.size() > kWireMaxBody) return false;
    char head[5];
    const auto length = static_cast<uint32_t>(body.size());
    std::memcpy(head, &length, 4);
    head[4] = static_cast<char>(kind);
    // A small body is copied behind the head so the frame goes out in one send; a large one
    // follows the head to spare the copy.
    if (body.size() < 4096) {
        std::string frame(head, sizeof head);
        frame.append(body);
        return SendAll(fd, frame.data(), frame.size());
    }
    return SendAll(fd, head, sizeof head) && SendAll(fd, body.data(), body.size());
}

bool ReceiveWire(int fd, WireMessage& message) {
    char head[5];
    if (!ReceiveAll(fd, head, sizeof head)) return false;
    uint32_t length = 0;
    std::memcpy(&length, head, 4);
    // The length is checked before the resize, so a corrupt head cannot make this side allocate up
    // to 4 GiB.
    if (length > kWireMaxBody) return false;
    message.kind = static_cast<WireKind>(static_cast<uint8_t>(head[4]));
    message.body.resize(length);
    return ReceiveAll(fd, message.body.data(), length);
}

bool WaitReadable(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    for (;;) {
        const int n = ::poll(&p, 1, timeoutMs);
        if (n < 0 && errno == EINTR) continue;
        // poll also reports a hangup as readable, so a closed peer returns true and the next
        // ReceiveWire fails.
        return n > 0;
    }
}

}  // namespace qorvel
