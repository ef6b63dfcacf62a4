#pragma once
// Which decoded picture a seek or a frame step lands on, by the pictures'
// times: a seek the first picture at or after its time, a step forward the
// first one after the picture it steps from, a step back the last one
// before it. The decoder starts at the key picture before, and drops the
// pictures it passes over.
#include <limits>

struct PictureTarget {
    enum class Choice { AtOrAfter, After, Before };

    // A picture within half a millisecond of the time is the time's own:
    // the seconds asked for and the stamps' time base seldom meet exactly.
    static constexpr double tolerance = 0.0005;

    double time = -std::numeric_limits<double>::infinity();
    Choice choice = Choice::AtOrAfter;

    // No target: every picture is wanted.
    static PictureTarget none() { return {}; }
    bool isSet() const { return time != -std::numeric_limits<double>::infinity(); }

    // Whether the picture of `pictureTime` ends the search: it is the one
    // wanted, or, stepping back, the one the wanted picture comes before.
    bool isReachedBy(double pictureTime) const
    {
        if (choice == Choice::After)
            return pictureTime > time + tolerance;
        return pictureTime >= time - tolerance;
    }
    // Stepping back, the picture before the one that ends the search is shown.
    bool showsPictureBefore() const { return choice == Choice::Before; }
    // The picture that ends before `end` is passed over, not wanted.
    bool passesOver(double end) const { return end < time - tolerance; }
};
