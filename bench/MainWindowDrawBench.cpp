// Times drawing the whole main window once, with every skinned control and
// no movie: the window is shown, then rendered into an image of its size
// many times; prints the median, the slowest tenth and the processor time
// per drawing against the goal of 5 ms. With BENCH_PARTS set it first prints
// the time of each of the window's direct parts. Run it under xvfb-run.
#include "MainWindow.h"
#include "support/ProcessorTime.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    MainWindow window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "the window was not shown\n");
        return 1;
    }
    QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
    // The first drawing loads and renders the images; it is left out.
    window.render(&image);
    if (qEnvironmentVariableIsSet("BENCH_PARTS")) {
        for (QWidget *child : window.centralWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            QElapsedTimer t;
            t.start();
            for (int i = 0; i < 20; ++i)
                child->render(&image);
            std::printf("%s %s %.2f ms\n", child->metaObject()->className(), qPrintable(child->objectName()),
                        t.nsecsElapsed() / 20e6);
        }
    }
    constexpr int runs = 200;
    std::vector<double> wall;
    const double processorStart = TestSupport::processorSeconds(RUSAGE_SELF);
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        window.render(&image);
        wall.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    const double processor = (TestSupport::processorSeconds(RUSAGE_SELF) - processorStart) * 1000 / runs;
    std::sort(wall.begin(), wall.end());
    const double median = wall[runs / 2];
    std::printf("main window drawing, %d runs: median %.2f ms, 90th percentile %.2f ms, processor %.2f ms per "
                "drawing; goal under 5 ms: %s\n",
                runs, median, wall[runs * 9 / 10], processor, median < 5 ? "met" : "NOT met");
    return 0;
}
