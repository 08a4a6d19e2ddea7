/*
 * Records drawing commands into a GL display list on first use and replays them afterwards, tying
 * the list to the serial of the GL state it was recorded under.
 */
#include "gl/displaylist.h"

#include "gl/glstate.h"
#include "core/assert.h"

namespace {

unsigned long currentSerial()
{
    const GLState* state = GLState::current();
    // Serials count from 1, so 0 can stand for no state.
    return state != nullptr ? state->serial() : 0;
}

} // namespace

DisplayList::~DisplayList()
{
    release();
}

bool DisplayList::recorded() const
{
    return handle_ != 0 && owner_ == currentSerial();
}

void DisplayList::release()
{
    if (handle_ != 0 && owner_ == currentSerial())
        glDeleteLists(handle_, 1);
    handle_ = 0;
    owner_ = 0;
}

void DisplayList::call(const std::function<void()>& record)
{
    if (!recorded()) {
        release();
        ORBIVEX_ASSERT(GLState::current() != nullptr);
        handle_ = glGenLists(1);
        owner_ = currentSerial();
        glNewList(handle_, GL_COMPILE);
        record();
        glEndList();
    }
    glCallList(handle_);
}
