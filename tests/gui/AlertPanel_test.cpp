/*
 * Runs the modal alert functions and checks their texts, their results and what they do to the
 * parent window. The calls block until the alert closes, so each test first arms whenAlertShows,
 * whose timer fires inside the alert's own event loop, inspects the box and clicks a button. The
 * inspecting lambdas may write to the test's locals by reference because the test is still inside
 * the blocking call at that time.
 */
#include "Shared/AlertPanel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Once the alert shows, inspects it and clicks the button with the label.
void whenAlertShows(const std::function<void(QMessageBox *)> &inspect, const QString &click)
{
    auto *timer = new QTimer;
    // The captures are copies, as this function returns before the first tick.
    QObject::connect(timer, &QTimer::timeout, [timer, inspect, click] {
        // Null while no modal widget is up, and null for one that is not a message box; the next
        // tick, 20 ms later, tries again.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        timer->stop();
        // Deleted later, not here: the timer is still emitting the signal that runs this lambda,
        // and the lambda lives in its connection.
        timer->deleteLater();
        inspect(box);
        // The text must match exactly. With no match nothing closes the alert, and the blocked
        // call goes on waiting.
        for (QAbstractButton *button : box->buttons())
            if (button->text() == click)
                button->click();
    });
    timer->start(20);
}

// Writes to formats only for a label that is not plain text, so a caller that starts with
// Qt::PlainText still has it at the end if all the labels with text are plain.
QStringList labelTexts(QMessageBox *box, Qt::TextFormat *formats = nullptr)
{
    QStringList texts;
    for (QLabel *label : box->findChildren<QLabel *>()) {
        if (label->text().isEmpty())
            continue;
        texts.append(label->text());
        if (formats && label->textFormat() != Qt::PlainText)
            *formats = label->textFormat();
    }
    return texts;
}

}

TEST(AlertPanel, ShowsPlainTextAndReportsTheButton)
{
    QWidget window;
    window.show();
    struct Case { const char *click; int expected; } cases[] = {
        {"Show Updates", ZAlertDefaultReturn},
        {"Download", ZAlertAlternateReturn},
        {"Cancel", ZAlertOtherReturn},
    };
    for (const Case &c : cases) {
        QStringList texts;
        Qt::TextFormat format = Qt::PlainText;
        whenAlertShows([&](QMessageBox *box) { texts = labelTexts(box, &format); }, c.click);
        // Title and message contain markup on purpose: read as rich text, the tags would vanish
        // from view, and the label's format would differ from PlainText.
        EXPECT_EQ(runAlertPanel(&window, "New <b>version</b>", "a <i>b</i> & c", "Show Updates", "Download", "Cancel"),
                  c.expected);
        EXPECT_TRUE(texts.contains("New <b>version</b>"));
        EXPECT_TRUE(texts.contains("a <i>b</i> & c"));
        EXPECT_EQ(format, Qt::PlainText);
    }
}

TEST(AlertPanel, LiftsAlwaysOnTopWhileTheAlertRuns)
{
    QWidget window;
    window.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    window.show();
    // Both flags start at the opposite of what is expected, so the test also fails if the
    // inspection never runs.
    bool onTopDuring = true;
    bool visibleDuring = false;
    whenAlertShows([&](QMessageBox *) {
        onTopDuring = window.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        visibleDuring = window.isVisible();
    }, "OK");
    // An empty button title still gives a button, labelled "OK", which counts as the default one.
    EXPECT_EQ(runAlertPanel(&window, "Title", "", ""), ZAlertDefaultReturn);
    EXPECT_FALSE(onTopDuring);
    // Qt hides a window when its flags change, so lifting the hint needs a new show, as does
    // putting it back.
    EXPECT_TRUE(visibleDuring);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window.isVisible());
}

TEST(AlertPanel, OpenErrorNamesThePathOrTheAddress)
{
    QWidget window;
    window.show();
    const ZError error{"Zelvik", 1, "The file is missing."};
    // A local file is named by its plain path, with the space kept; another address stays
    // percent-encoded, so "a b.avi" shows as "a%20b.avi".
    struct Case { QUrl url; const char *shown; } cases[] = {
        {QUrl::fromLocalFile("/media/card/clip 1.avi"), "The file is missing.\n\n/media/card/clip 1.avi"},
        {QUrl("https://example.com/a b.avi"), "The file is missing.\n\nhttps://example.com/a%20b.avi"},
    };
    for (const Case &c : cases) {
        QStringList texts;
        whenAlertShows([&](QMessageBox *box) { texts = labelTexts(box); }, "OK");
        EXPECT_EQ(runOpenErrorAlert(&window, error, c.url), ZAlertDefaultReturn);
        EXPECT_TRUE(texts.contains("Cannot open file"));
        EXPECT_TRUE(texts.contains(c.shown)) << texts.join("|").toStdString();
    }
}
