/*
 * Measures GL commands with one time-elapsed query and folds each result into running statistics,
 * in the order begin(), end(), update().
 */
#include "gl/bench.h"

#include "gl/currentstate.h"
#include "core/logstep.h"

GLTimer::GLTimer() : glState_(currentGLState()) {
    glGenQueries(1, &query_);
    glState_.check();
}

GLTimer::~GLTimer() {
    const LogStep step("GLTimer.~this");
    glDeleteQueries(1, &query_);
}

void GLTimer::begin() { glBeginQuery(GL_TIME_ELAPSED_EXT, query_); }

void GLTimer::end() {
    glEndQuery(GL_TIME_ELAPSED_EXT);
    ++count_;
}

bool GLTimer::available() {
    GLint ready = 0;
    glGetQueryObjectiv(query_, GL_QUERY_RESULT_AVAILABLE, &ready);
    return ready != 0;
}

void GLTimer::update() {
    // Before the first end() the query has no result to read.
    if (count_ == 0)
        return;
    GLuint64EXT elapsed = 0;
    glGetQueryObjectui64vEXT(query_, GL_QUERY_RESULT, &elapsed);
    // average_ starts at 0, so a steady 100 ns reads 5 after one update and 9.75 after two.
    const double t = static_cast<double>(elapsed);
    // Smooth enough to read on screen, quick enough to follow a change.
    average_ = average_ * 0.95 + t * 0.05;
    if (t < minimum_)
        minimum_ = t;
    if (t > maximum_)
        maximum_ = t;
}
