// The alerts' windows: sheets are window-modal dialogs of their window, and
// every alert is titled "Zelvik" and has no minimise or maximise button.
#include "Dashcam/DashcamAlert.h"
#include "Shared/AlertPanel.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

void expectAlertLook(const QWidget *alert)
{
    EXPECT_EQ(alert->windowTitle(), "Zelvik");
    const Qt::WindowFlags flags = alert->windowFlags();
    // A window-modal message box becomes a sheet, a dialog kind of window.
    const Qt::WindowFlags type = flags & Qt::WindowType_Mask;
    EXPECT_TRUE(type == Qt::Dialog || type == Qt::Sheet) << type;
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
}

}

TEST(AlertSheet, ADashcamSheetIsAWindowModalDialogOfItsWindow)
{
    QMainWindow window;
    window.show();
    QMessageBox *sheet = showDashcamAlertSheet(&window, QStringLiteral("message"));
    ASSERT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->parentWidget(), &window);
    expectAlertLook(sheet);
    sheet->close();
}

TEST(AlertSheet, AModalAlertHasTheSameLook)
{
    QMainWindow window;
    window.show();
    bool checked = false;
    // Runs in the alert's own event loop, which only the alert's close ends:
    // the alert is closed whatever the checks find, so that a failure fails
    // the test instead of leaving it waiting.
    QTimer::singleShot(0, &window, [&] {
        auto *box = window.findChild<QMessageBox *>();
        ASSERT_NE(box, nullptr) << "the alert's loop runs without the alert";
        EXPECT_EQ(QApplication::activeModalWidget(), box);
        expectAlertLook(box);
        checked = true;
        box->close();
    });
    runAlertPanel(&window, QStringLiteral("title"), QStringLiteral("message"), QString());
    EXPECT_TRUE(checked);
}
