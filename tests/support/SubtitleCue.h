#pragma once
// One cue as the parser tests compare it: its plain text and its times,
// equal within a tenth of a millisecond.
#include <QString>

#include <cmath>
#include <ostream>

struct Cue {
    QString text;
    float begin;
    float end;

    bool operator==(const Cue &other) const
    {
        return text == other.text && std::abs(begin - other.begin) < 1e-4f && std::abs(end - other.end) < 1e-4f;
    }
};

inline std::ostream &operator<<(std::ostream &out, const Cue &cue)
{
    return out << '"' << cue.text.toStdString() << "\" " << cue.begin << ".." << cue.end;
}
