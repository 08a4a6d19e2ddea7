// GPU time of a block of GL commands, from a time-elapsed query, with a
// smoothed average and the extremes over all measurements. A profiling aid:
// begin(), draw, end(), then update() once the result is wanted.
#pragma once

#include <GL/glew.h>

#include <limits>

class GLState;

class GLTimer {
public:
    GLTimer();
    ~GLTimer();
    GLTimer(const GLTimer&) = delete;
    GLTimer& operator=(const GLTimer&) = delete;

    // One query object only: read the result before the next begin().
    void begin();
    void end();
    bool available();
    // Waits for the last result if needed and folds it into the statistics.
    void update();
    // In nanoseconds.
    double average() const { return average_; }
    double minimum() const { return minimum_; }
    double maximum() const { return maximum_; }

    int count() const { return count_; }

private:
    GLState& glState_;
    GLuint query_ = 0;
    int count_ = 0;
    double average_ = 0.0;
    double minimum_ = std::numeric_limits<double>::infinity();
    double maximum_ = 0.0;
};
