// One game per settings folder: two copies writing one orbivex.ini and one
// log.htm would overwrite each other, and a second full-screen copy waits
// for the first one's pointer grab with no window at all.
//
// The lock is the kernel's lock on the folder itself, so that nothing is
// created there, and it goes with the process however that ends.
#pragma once

#include <string>

class InstanceLock {
public:
    // Tries to lock folder; held() says whether it worked.
    explicit InstanceLock(const std::string& folder);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // False when another process holds the folder. A folder that cannot be
    // opened or locked at all (no locks on that file system) counts as held:
    // the game then runs as it always did.
    bool held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = true;
};
