// A second program for the drop tests: a small window at the top left of
// the screen that starts a drag of the files it is given (paths, or file
// URIs taken as they are; offered as a "text/uri-list", the way a file
// manager offers them) when a mouse button goes down on it. It
// prints the X window id of its window first, then "action ACTION" when a
// window under the drag takes it ("link", "copy" or "move"), and "ended
// ACTION" when the drag ends (the action taken, or "ignore"). It stays until it is ended: the target reads the dropped data
// from it after the drop.
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>
#include <cstdio>

namespace {

const char *actionName(Qt::DropAction action)
{
    switch (action) {
    case Qt::LinkAction: return "link";
    case Qt::CopyAction: return "copy";
    case Qt::MoveAction: return "move";
    default: return "ignore";
    }
}

class DragSource : public QWidget {
public:
    explicit DragSource(const QByteArray &uriList) : _uriList(uriList) {}

protected:
    void mousePressEvent(QMouseEvent *) override
    {
        auto *drag = new QDrag(this);
        auto *data = new QMimeData;
        data->setData(QStringLiteral("text/uri-list"), _uriList);
        drag->setMimeData(data);
        connect(drag, &QDrag::actionChanged, this, [](Qt::DropAction action) {
            if (action != Qt::IgnoreAction) {
                std::printf("action %s\n", actionName(action));
                std::fflush(stdout);
            }
        });
        const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
        std::printf("ended %s\n", actionName(action));
        std::fflush(stdout);
    }

private:
    QByteArray _uriList;
};

}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // A file URI is offered as it is given: its %XX escapes may stand for
    // bytes that are not UTF-8, which no QString path would carry.
    QByteArray uriList;
    for (const QString &argument : app.arguments().mid(1))
        uriList += (argument.startsWith(QLatin1String("file:")) ? argument.toLatin1()
                                                                 : QUrl::fromLocalFile(argument).toEncoded())
                   + "\r\n";
    DragSource source(uriList);
    source.setGeometry(0, 0, 120, 120);
    source.show();
    std::printf("0x%llx\n", static_cast<unsigned long long>(source.winId()));
    std::fflush(stdout);
    return app.exec();
}
