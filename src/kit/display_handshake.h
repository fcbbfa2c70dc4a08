#pragma once
// Whether the X server of a display answers at all, asked on a plain socket with a time limit before
// Xlib connects: Xlib waits without limit for a server that takes the connection and stays silent,
// and holds its global lock meanwhile, so that no later connection could even be tried.
#include <chrono>
#include <string>

namespace zorvant::kit {

enum class Handshake {
  answered,      // the server replied to the connection setup (accepted or refused it)
  unreachable,   // nothing takes the connection, or the server closed it without a reply
  silent,        // the connection was taken and no reply came before the deadline
  unknown_form,  // a display name of a form not checked here (left to Xlib)
};

// An open connection to the server, kept while Xlib connects: a server resets when its last client
// leaves, and this one must not be that client.
class ServerConnection {
 public:
  ServerConnection() = default;
  explicit ServerConnection(int fd) : fd_(fd) {}
  ~ServerConnection();
  ServerConnection(ServerConnection&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  ServerConnection& operator=(ServerConnection&& other) noexcept;
  ServerConnection(const ServerConnection&) = delete;
  ServerConnection& operator=(const ServerConnection&) = delete;

 private:
  int fd_ = -1;
};

struct HandshakeCheck {
  Handshake outcome = Handshake::unreachable;
  ServerConnection connection;  // open when answered
};

// Connects to the server of display_name as Xlib would (":N" and "unix:N" through the local socket
// of display N, its abstract name first, then TCP to the local host; "host:N" through TCP port
// 6000 + N of host; a "protocol/" before the host chooses), sends the connection setup request
// (protocol 11.0, no authorisation) and waits until deadline for the first byte of the reply.
HandshakeCheck check_handshake(const std::string& display_name,
                               std::chrono::steady_clock::time_point deadline);

}  // namespace zorvant::kit
