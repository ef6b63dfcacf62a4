/*
 * Feeds whole, cut-off and comma-free sentences to parsingGPRMC and compares the six texts it
 * leaves in the state. Fields count from zero at "$GPRMC", so the status letter is field 2.
 */
#include "Dashcam/GPRMC.h"

#include <gtest/gtest.h>

namespace {

// A different text in each member shows which ones the parser left alone.
CurrentGpsState stateBefore()
{
    return {"old-signal", "old-lat", "old-ns", "old-lon", "old-ew", "old-speed"};
}

void expectState(const CurrentGpsState &s, const std::array<const char *, 6> &expected, const QString &sentence)
{
    const QString got[] = {s.mCurrGPSSignal, s.mCurrLatitude, s.mCurrLatiHemi, s.mCurrLongitude, s.mCurrLongHemi,
                           s.mCurrVelocity};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(got[i], QString::fromUtf8(expected[i])) << "field " << i + 2 << " of " << sentence.toStdString();
}

}

TEST(ParsingGPRMC, TakesCommaFieldsTwoToSevenAsText)
{
    // An empty field overwrites the old text, while a field the sentence doesn't reach keeps it.
    // The second sentence is given its length, 44, so that its closing zero bytes are part of the
    // string.
    const std::pair<QString, std::array<const char *, 6>> cases[] = {
        {"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A",
         {"A", "4807.038", "N", "01131.000", "E", "022.4"}},
        {QString::fromLatin1("$GPRMC,083000.000,V,,,,,,,161226,,,N*46\r\n\0\0\0", 44), {"V", "", "", "", "", ""}},
        {"$GPRMC,123519,A,4807.038", {"A", "4807.038", "old-ns", "old-lon", "old-ew", "old-speed"}},
        {"", {"old-signal", "old-lat", "old-ns", "old-lon", "old-ew", "old-speed"}},
        {"no commas at all", {"old-signal", "old-lat", "old-ns", "old-lon", "old-ew", "old-speed"}},
    };
    for (const auto &[sentence, expected] : cases) {
        CurrentGpsState state = stateBefore();
        parsingGPRMC(sentence, state);
        expectState(state, expected, sentence);
    }
}
