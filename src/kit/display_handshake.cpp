#include "kit/display_handshake.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace zorvant::kit {

namespace {

constexpr int kTcpPortOfDisplayZero = 6000;  // display N listens on TCP port 6000 + N
constexpr int kHighestDisplayNumber = 65535 - kTcpPortOfDisplayZero;
constexpr const char* kLocalSocketPath = "/tmp/.X11-unix/X";  // + display number
constexpr const char* kLocalTcpHost = "localhost";

// The connection setup request: byte order 'l' (least significant byte first), protocol major
// version 11, minor version 0, no authorisation protocol name or data.
constexpr std::array<unsigned char, 12> kSetupRequest{'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};

enum class Route { local, tcp, unknown };

struct DisplayAddress {
  Route route = Route::unknown;
  bool tcp_after_local = false;  // Xlib tries TCP to the local host when the local socket fails
  std::string host;
  int number = 0;
};

// "[protocol/][host]:number[.screen]", as Xlib reads it; DECnet ("host::number") is not checked.
DisplayAddress parse(const std::string& name) {
  DisplayAddress address;
  const std::size_t colon = name.rfind(':');
  if (colon == std::string::npos || colon + 1 >= name.size()) return address;
  std::string host = name.substr(0, colon);
  std::string protocol;
  if (const std::size_t slash = host.find('/'); slash != std::string::npos) {
    protocol = host.substr(0, slash);
    host = host.substr(slash + 1);
  }
  if (!host.empty() && host.back() == ':') return address;
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  const std::size_t digits_end = name.find_first_not_of("0123456789", colon + 1);
  if (digits_end == colon + 1 || (digits_end != std::string::npos && name[digits_end] != '.'))
    return address;
  const std::string digits = name.substr(colon + 1, digits_end - colon - 1);
  if (digits.size() > 5 || std::stoi(digits) > kHighestDisplayNumber) return address;
  address.number = std::stoi(digits);
  address.host = host;
  if (protocol.empty()) {
    address.route = host.empty() || host == "unix" ? Route::local : Route::tcp;
    address.tcp_after_local = host.empty();
  } else if (protocol == "unix" || protocol == "local") {
    address.route = Route::local;
  } else if (protocol == "tcp" || protocol == "inet" || protocol == "inet6") {
    address.route = Route::tcp;
  }
  if (address.route == Route::tcp && address.host.empty()) address.host = kLocalTcpHost;
  return address;
}

int milliseconds_left(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Waits for events on fd until deadline; 0 when the deadline passed first.
int wait_for(int fd, short events, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    pollfd watch{fd, events, 0};
    const int ready = poll(&watch, 1, milliseconds_left(deadline));
    if (ready < 0 && errno == EINTR) continue;
    return ready;
  }
}

// The result of one connection attempt: an open socket, or the outcome that ends the check.
struct Attempt {
  int fd = -1;
  Handshake outcome = Handshake::unreachable;
  int error = 0;  // errno of a failed local connect
};

Attempt connect_to(int family, const sockaddr* address, socklen_t length,
                   std::chrono::steady_clock::time_point deadline) {
  Attempt attempt;
  const int fd = socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return attempt;
  if (connect(fd, address, length) == 0) {
    attempt.fd = fd;
    return attempt;
  }
  attempt.error = errno;
  if (errno == EINPROGRESS) {
    const int ready = wait_for(fd, POLLOUT, deadline);
    int error = 0;
    socklen_t size = sizeof error;
    if (ready > 0 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0) {
      attempt.fd = fd;
      return attempt;
    }
    if (ready == 0) attempt.outcome = Handshake::silent;
  }
  close(fd);
  return attempt;
}

Attempt connect_local(const DisplayAddress& address, bool abstract,
                      std::chrono::steady_clock::time_point deadline) {
  const std::string path = kLocalSocketPath + std::to_string(address.number);
  sockaddr_un socket_address{};
  socket_address.sun_family = AF_UNIX;
  const std::size_t start = abstract ? 1 : 0;  // an abstract name starts with a NUL byte
  std::memcpy(socket_address.sun_path + start, path.data(), path.size());
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + start + path.size() +
                                             (abstract ? 0 : 1));
  return connect_to(AF_UNIX, reinterpret_cast<const sockaddr*>(&socket_address), length, deadline);
}

Attempt connect_tcp(const DisplayAddress& address, std::chrono::steady_clock::time_point deadline) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const std::string port = std::to_string(kTcpPortOfDisplayZero + address.number);
  if (getaddrinfo(address.host.c_str(), port.c_str(), &hints, &found) != 0) return {};
  Attempt attempt;
  for (const addrinfo* entry = found; entry != nullptr && attempt.fd < 0; entry = entry->ai_next) {
    attempt = connect_to(entry->ai_family, entry->ai_addr, entry->ai_addrlen, deadline);
    if (attempt.outcome == Handshake::silent) break;
  }
  freeaddrinfo(found);
  return attempt;
}

Attempt connect_to_server(const DisplayAddress& address, std::chrono::steady_clock::time_point deadline) {
  if (address.route == Route::tcp) return connect_tcp(address, deadline);
  Attempt attempt = connect_local(address, true, deadline);
  // As Xlib does: the file-system socket when no abstract one listens.
  if (attempt.fd < 0 && (attempt.error == ENOENT || attempt.error == ECONNREFUSED))
    attempt = connect_local(address, false, deadline);
  if (attempt.fd < 0 && attempt.outcome != Handshake::silent && address.tcp_after_local) {
    DisplayAddress local_host = address;
    local_host.host = kLocalTcpHost;
    attempt = connect_tcp(local_host, deadline);
  }
  return attempt;
}

}  // namespace

ServerConnection::~ServerConnection() {
  if (fd_ >= 0) close(fd_);
}

ServerConnection& ServerConnection::operator=(ServerConnection&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

HandshakeCheck check_handshake(const std::string& display_name,
                               std::chrono::steady_clock::time_point deadline) {
  HandshakeCheck check;
  const DisplayAddress address = parse(display_name);
  if (address.route == Route::unknown) {
    check.outcome = Handshake::unknown_form;
    return check;
  }
  const Attempt attempt = connect_to_server(address, deadline);
  if (attempt.fd < 0) {
    check.outcome = attempt.outcome;
    return check;
  }
  ServerConnection connection(attempt.fd);
  if (send(attempt.fd, kSetupRequest.data(), kSetupRequest.size(), MSG_NOSIGNAL) !=
      static_cast<ssize_t>(kSetupRequest.size())) {
    check.outcome = Handshake::unreachable;
    return check;
  }
  if (wait_for(attempt.fd, POLLIN, deadline) == 0) {
    check.outcome = Handshake::silent;
    return check;
  }
  unsigned char first = 0;
  ssize_t got = 0;
  do got = recv(attempt.fd, &first, 1, 0);
  while (got < 0 && errno == EINTR);
  check.outcome = got == 1 ? Handshake::answered : Handshake::unreachable;
  if (got == 1) check.connection = std::move(connection);
  return check;
}

}  // namespace zorvant::kit
