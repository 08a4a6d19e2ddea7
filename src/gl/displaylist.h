// A GL display list: drawing calls recorded once and replayed by the driver,
// so a static mesh is not sent vertex by vertex every frame. It belongs to
// the GL state it was recorded under: under another one (a new window's
// context) it is recorded again, and a list whose state is gone is not
// deleted, since its context took it along.
#pragma once

#include <GL/glew.h>

#include <functional>

class DisplayList {
public:
    DisplayList() = default;
    ~DisplayList();
    DisplayList(const DisplayList&) = delete;
    DisplayList& operator=(const DisplayList&) = delete;

    // Replays the list, recording it from record() first when it holds
    // nothing for the current GL state.
    void call(const std::function<void()>& record);
    // Recorded for the current GL state.
    bool recorded() const;
    // Drops the recording: the next call() records again.
    void clear() { release(); }

private:
    void release();

    GLuint handle_ = 0;
    unsigned long owner_ = 0; // serial of the GL state it was recorded under
};
