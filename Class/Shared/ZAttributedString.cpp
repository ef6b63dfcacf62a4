/*
 * Keeps a string and a list of attribute runs in step. Runs are ordered, never empty, and follow
 * each other without gaps from 0 to the end of the text. Additions pass through appendRun, which
 * joins equal neighbours, while attribute changes rebuild the list and then merge it. The
 * defaulted comparison relies on this single form for equal styling.
 */
#include "ZAttributedString.h"

#include <algorithm>

ZAttributedString::ZAttributedString(const QString &text, const ZTextAttributes &attributes)
{
    append(text, attributes);
}

void ZAttributedString::append(const QString &text, const ZTextAttributes &attributes)
{
    if (text.isEmpty())
        return;
    // The run has to be made before the text grows, since the old size is its location.
    appendRun({_text.size(), text.size(), attributes});
    _text += text;
}

void ZAttributedString::append(const ZAttributedString &other)
{
    const qsizetype offset = _text.size();
    _text += other._text;
    for (Run run : other._runs) {
        run.location += offset;
        appendRun(std::move(run));
    }
}

// The run must start where the last one ends: on a merge just its length is used and its location
// is dropped.
void ZAttributedString::appendRun(Run run)
{
    if (!_runs.empty() && _runs.back().attributes == run.attributes)
        _runs.back().length += run.length;
    else
        _runs.push_back(std::move(run));
}

ZTextAttributes ZAttributedString::attributesAt(qsizetype index) const
{
    const auto run = std::find_if(_runs.begin(), _runs.end(),
                                  [index](const Run &r) { return index >= r.location && index < r.location + r.length; });
    // An index outside the text lies in no run and gives default attributes.
    return run != _runs.end() ? run->attributes : ZTextAttributes{};
}

void ZAttributedString::modifyAttributes(qsizetype location, qsizetype length,
                                         const std::function<void(ZTextAttributes &)> &change)
{
    const qsizetype begin = std::clamp<qsizetype>(location, 0, _text.size());
    // The end is counted from the unclipped location, so location -2 with length 5 covers
    // characters 0 to 2, not 0 to 4.
    const qsizetype end = std::clamp<qsizetype>(location + std::max<qsizetype>(length, 0), begin, _text.size());
    if (begin == end)
        return;
    std::vector<Run> runs;
    runs.reserve(_runs.size() + 2);
    for (const Run &run : _runs) {
        const qsizetype runEnd = run.location + run.length;
        // Clamping both edges to the run cuts it into up to three pieces: a run of 10 at 0 with
        // the span 3 to 5 gives lengths 3, 2 and 5. For a run outside the span both edges fall on
        // the same end, so it is copied whole.
        const qsizetype inBegin = std::clamp(begin, run.location, runEnd);
        const qsizetype inEnd = std::clamp(end, run.location, runEnd);
        if (inBegin > run.location)
            runs.push_back({run.location, inBegin - run.location, run.attributes});
        if (inEnd > inBegin) {
            Run inside{inBegin, inEnd - inBegin, run.attributes};
            change(inside.attributes);
            runs.push_back(std::move(inside));
        }
        if (runEnd > inEnd)
            runs.push_back({inEnd, runEnd - inEnd, run.attributes});
    }
    _runs = std::move(runs);
    // The change may have made neighbours equal, and leaving them apart would break comparison.
    merge();
}

void ZAttributedString::modifyAllAttributes(const std::function<void(ZTextAttributes &)> &change)
{
    modifyAttributes(0, _text.size(), change);
}

void ZAttributedString::merge()
{
    std::vector<Run> runs = std::move(_runs);
    _runs.clear();
    for (Run &run : runs)
        if (run.length > 0)
            appendRun(std::move(run));
}
