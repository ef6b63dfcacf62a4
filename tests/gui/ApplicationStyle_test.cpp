/*
 * Checks that the toolbar extension arrows which ApplicationStyle hands out as icons look exactly
 * like those of the desktop's style.
 */
#include "Interface/ApplicationStyle.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QStyleFactory>
#include <gtest/gtest.h>

#include <memory>

// The extension arrows, read when first drawn, are the desktop style's own
// at every size.
TEST(ApplicationStyle, TheExtensionArrowsAreTheDesktopStylesOwn)
{
    // A separate instance of the style in use, created by name, serves as the reference.
    const std::unique_ptr<QStyle> desktop(QStyleFactory::create(QApplication::style()->name()));
    ASSERT_TRUE(desktop);
    ApplicationStyle style;
    for (const QStyle::StandardPixmap arrow :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        const QIcon deferred = style.standardIcon(arrow);
        EXPECT_FALSE(deferred.isNull());
        for (const int size : {8, 16, 32}) {
            const QImage drawn = deferred.pixmap(size).toImage();
            // Two null images compare equal, so this check keeps the comparison below from passing
            // on nothing.
            EXPECT_FALSE(drawn.isNull()) << arrow << " " << size;
            EXPECT_EQ(drawn, desktop->standardIcon(arrow).pixmap(size).toImage()) << arrow << " " << size;
        }
    }
}
