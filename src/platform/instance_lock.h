#pragma once
// The single-instance guard: a listening Unix socket bound to an abstract name derived from the
// title's key, held until the object is destroyed (or the process ends). An abstract name lives in
// no folder, so nothing is left behind when a player ends or is killed, and no shared folder of
// ours (or of anyone else) is needed.

#include <memory>
#include <string>

namespace orva::platform {

class InstanceLock {
 public:
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  enum class Outcome { kAcquired, kHeldElsewhere };
  struct Result {
    Outcome outcome;
    std::unique_ptr<InstanceLock> lock;  // set when acquired
  };

  // key: any bytes naming what is guarded (a title's canonical folder). Raises EOrvaError when
  // the socket cannot be made, or when the name is held by a process of another user.
  static Result TryAcquire(const std::string& key);

  // The abstract socket name (without its leading NUL) for a key of this user:
  // "orvaplayer/<uid>/<SHA-256 of the key in hex>".
  static std::string SocketName(const std::string& key);

 private:
  explicit InstanceLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace orva::platform
