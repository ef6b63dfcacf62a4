#pragma once
// A test with a movie view shown on screen at the size of the main window's
// movie view (750x420), ready to be drawn and grabbed.
#include "ZMovieView.h"

#include <QTest>
#include <gtest/gtest.h>

class ShownMovieViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        view.resize(750, 420);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

public:
    ZMovieView view;
};
