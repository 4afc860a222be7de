/*
 * Guards a title against a second player by binding a listening Unix socket to an abstract name
 * made from the effective user id and a SHA-256 of the key. TryAcquire either keeps the socket,
 * wrapped in an InstanceLock that closes it on destruction, or finds the name taken. In that case
 * it asks the holder for its credentials, to tell a player of this user from another user's
 * process.
 */
#include "platform/instance_lock.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "core/error.h"

namespace orva::platform {
namespace {

// Two lowercase hex digits per digest byte, 64 characters for SHA-256; a failing digest raises
// EOrvaError.
std::string Sha256Hex(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
    throw EOrvaError("SHA-256 is not available");
  }
  std::string hex;
  char piece[3];
  for (unsigned int i = 0; i < length; ++i) {
    // piece holds two digits and the terminating NUL.
    std::snprintf(piece, sizeof(piece), "%02x", digest[i]);
    hex += piece;
  }
  return hex;
}

struct SocketAddress {
  sockaddr_un address{};
  socklen_t length = 0;
};

// The leading NUL comes from the value-initialised sockaddr_un. The length counts the family
// field, that NUL and the name with no trailing NUL, since abstract names are compared over the
// whole given length. "orvaplayer/", at most ten uid digits, "/" and 64 hex digits make at most 86
// bytes, within sun_path.
SocketAddress AbstractAddress(const std::string& name) {
  SocketAddress a;
  a.address.sun_family = AF_UNIX;
  // sun_path starts with NUL: the name is abstract, bound in no folder.
  std::memcpy(a.address.sun_path + 1, name.data(), name.size());
  a.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  return a;
}

// The user id of the process listening on the name, or -1 when it cannot be learnt.
long HolderUserId(const SocketAddress& a) {
  // Non-blocking, so the probe never waits; a connect that does not complete at once leaves the
  // uid at -1.
  const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (probe < 0) return -1;
  long uid = -1;
  if (::connect(probe, reinterpret_cast<const sockaddr*>(&a.address), a.length) == 0) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    // SO_PEERCRED gives the credentials of the process holding the listening socket.
    if (::getsockopt(probe, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0) uid = credentials.uid;
  }
  ::close(probe);
  return uid;
}

}  // namespace

std::string InstanceLock::SocketName(const std::string& key) {
  // The effective uid in the name keeps each user's guards apart.
  return "orvaplayer/" + std::to_string(::geteuid()) + "/" + Sha256Hex(key);
}

InstanceLock::Result InstanceLock::TryAcquire(const std::string& key) {
  const SocketAddress a = AbstractAddress(SocketName(key));
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw EOrvaError(std::string("cannot make the instance guard: ") + std::strerror(errno));
  // bind fails with EADDRINUSE while a socket holds the name; an abstract name goes away with its
  // last socket, so a killed player leaves nothing. listen keeps the name and lets HolderUserId
  // connect.
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&a.address), a.length) != 0 || ::listen(fd, 1) != 0) {
    const int error = errno;
    ::close(fd);
    if (error != EADDRINUSE) throw EOrvaError(std::string("cannot make the instance guard: ") + std::strerror(error));
    // Abstract names have no owner: a name of ours taken by another user is squatting, not a player of ours.
    const long holder = HolderUserId(a);
    if (holder >= 0 && holder != static_cast<long>(::geteuid())) {
      throw EOrvaError("the instance guard of this title is held by another user (uid " + std::to_string(holder) + ")");
    }
    return {Outcome::kHeldElsewhere, nullptr};
  }
  // The lock takes ownership of fd.
  return {Outcome::kAcquired, std::unique_ptr<InstanceLock>(new InstanceLock(fd))};
}

InstanceLock::~InstanceLock() { ::close(fd_); }

}  // namespace orva::platform
