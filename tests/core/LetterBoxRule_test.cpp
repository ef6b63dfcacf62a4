// The automatic letter box: lines the picture leaves free on the screen.
#include "View/LetterBoxRule.h"

#include <gtest/gtest.h>

TEST(LetterBoxRule, LinesBelowAWidePicture)
{
    const QSizeF screen(1920, 1080);
    struct Case {
        QSizeF movie;
        float lineHeight;
        int maxLines;
        std::optional<int> expected;
    } cases[] = {
        {{1920, 800}, 40, 3, 3},       // 280 points free: 7 lines, capped by the maximum
        {{1920, 800}, 40, 2, 2},
        {{1920, 800}, 40, 9, 3},       // never more than 3
        {{1920, 1060}, 40, 3, 1},      // 20 points free: still one line
        {{1920, 800}, 0.4f, 3, 1},     // a line below one point: one line
        {{1920, 800}, 0, 3, 1},
        {{1920, 1080}, 40, 3, std::nullopt},  // 16:9 leaves no room
        {{1440, 1080}, 40, 3, std::nullopt},
        {{0, 0}, 40, 3, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.movie.width() << "x" << c.movie.height() << " line " << c.lineHeight);
        EXPECT_EQ(autoLetterBoxLines(screen, c.movie, c.lineHeight, c.maxLines), c.expected);
    }
}
