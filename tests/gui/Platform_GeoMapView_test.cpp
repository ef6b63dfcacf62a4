/*
 * These tests check a map view that fetches its tiles over HTTP or from files, against a small
 * tile server running in the same process. A test starts the server, writes its address into the
 * user settings, sets a region and draws the view into an image; that drawing is what makes the
 * view ask for tiles. Answers arrive through the Qt event loop, so the tests wait on the server's
 * recorded paths or the view's count of pending tiles before they compare pixels. The settings are
 * shared by the whole process, which is why a scope object clears them when each test ends.
 */
#include "Dashcam/MapTileSource.h"
#include "Platform/GeoMapView.h"
#include "Platform/UserDefaults.h"
#include "Shared/ZelvikSettingsKeys.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

QByteArray pngOfColour(const QColor &colour)
{
    QImage tile(256, 256, QImage::Format_RGB32);
    tile.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    tile.save(&buffer, "PNG");
    return png;
}

// Answers every GET on 127.0.0.1 with one PNG tile (or 404, or nothing for
// status 0) and records the paths asked for.
class TileServer {
public:
    // Status 0 makes a server that accepts connections and records requests but sends nothing
    // back, which keeps a client's requests under way.
    explicit TileServer(const QByteArray &png, int status = 200) : _png(png), _status(status)
    {
        // Port 0 lets the system pick a free port, so urlTemplate() has to read the real one back
        // from the listening server.
        _server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&_server, &QTcpServer::newConnection, [this] {
            // One signal may stand for several waiting connections, so the queue is drained until
            // it returns null.
            while (QTcpSocket *socket = _server.nextPendingConnection()) {
                ++connections;
                QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { answer(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, [this] { --connections; });
            }
        });
    }
    // Only %1 is replaced here; the placeholders in braces stay in the string for the view to fill
    // in.
    QString urlTemplate() const { return QStringLiteral("http://127.0.0.1:%1/{z}/{x}/{y}.png").arg(_server.serverPort()); }
    QStringList paths;
    // Connections of clients not yet closed.
    int connections = 0;

private:
    // Collects what a socket sends in a buffer of its own, because a request can arrive in pieces
    // and a kept connection can carry several, then answers each request whose header is complete.
    void answer(QTcpSocket *socket)
    {
        QByteArray &pending = _buffers[socket];
        pending += socket->readAll();
        // The removal is the loop's step expression, so it also runs after the continue below;
        // otherwise a status of 0 would find the same request forever.
        for (qsizetype end; (end = pending.indexOf("\r\n\r\n")) >= 0; pending.remove(0, end + 4)) {
            // "GET /1/0/0.png HTTP/1.1" splits into three parts, and part 1 is the path. value()
            // gives an empty array when a line has no such part.
            const QList<QByteArray> requestLine = pending.left(pending.indexOf("\r\n")).split(' ');
            paths.append(QString::fromLatin1(requestLine.value(1)));
            if (_status == 0)
                continue;
            const QByteArray body = _status == 200 ? _png : QByteArray("missing");
            // The length tells the client where the body ends, since the connection stays open
            // after the answer.
            socket->write("HTTP/1.1 " + QByteArray::number(_status) + (_status == 200 ? " OK" : " Not Found")
                          + "\r\nContent-Type: image/png\r\nContent-Length: " + QByteArray::number(body.size())
                          + "\r\n\r\n" + body);
        }
    }

    QTcpServer _server;
    QByteArray _png;
    int _status;
    QHash<QTcpSocket *, QByteArray> _buffers;
};

// Sets the tile source for one test and clears it afterwards.
struct TileSourceScope {
    TileSourceScope(const QString &urlTemplate, const QString &attribution = QString())
    {
        UserDefaults::standard().setObject(urlTemplate, ZKey::MapTileURL);
        UserDefaults::standard().setObject(attribution, ZKey::MapTileAttribution);
    }
    // Runs as well when a failed ASSERT leaves the test early, so the next test does not inherit
    // this address.
    ~TileSourceScope()
    {
        UserDefaults::standard().removeObjectForKey(ZKey::MapTileURL);
        UserDefaults::standard().removeObjectForKey(ZKey::MapTileAttribution);
    }
};

// Paints the widget into an image of its own size without needing it on a screen. Each call is a
// full drawing, so it can also start tile requests.
QImage rendered(QWidget &view)
{
    QImage image(view.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    view.render(&image);
    return image;
}

// The view is given the function that reads the settings, not a source read once, so a test can
// write the settings after this constructor has run. The cache folder is new for each test, so no
// tile kept by an earlier one can stand in for a request, and it is declared before the view so
// that it outlives it.
class GeoMapViewTest : public ::testing::Test {
protected:
    GeoMapViewTest()
    {
        view.setTileSource(mapTileSourceFromSettings);
        view.setTileCacheFolder(cache.path());
        view.resize(512, 512);
    }
    QTemporaryDir cache;
    GeoMapView view;
};

const GeoRegion kWorld{{0, 0}, {170, 360}};
const GeoCoordinate kMunich{48.1172981, 11.5166664};

}

// The world is 256 pixels wide at zoom 0 and doubles with each zoom, so 512 pixels for 360 degrees
// give zoom 1 with two by two tiles.
TEST_F(GeoMapViewTest, TheWorldAtZoomOneAsksForItsFourTilesOnceAndDrawsThem)
{
    TileServer server(pngOfColour(QColor(200, 30, 30)));
    TileSourceScope source(server.urlTemplate(), "Tiles: test server");
    view.setRegion(kWorld, false);
    rendered(view);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return server.paths.size() == 4; }));
    QStringList paths = server.paths;
    // The requests travel over separate connections and may arrive in any order.
    paths.sort();
    EXPECT_EQ(paths, (QStringList{"/1/0/0.png", "/1/0/1.png", "/1/1/0.png", "/1/1/1.png"}));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return rendered(view).pixelColor(100, 100) == QColor(200, 30, 30); }));
    // The wait above drew the view at least once more, and none of those drawings may have asked
    // again.
    EXPECT_EQ(server.paths.size(), 4);
}

TEST_F(GeoMapViewTest, ARegionOfFourHundredMetresAsksForTheTilesAroundIt)
{
    TileServer server(pngOfColour(Qt::darkGreen));
    TileSourceScope source(server.urlTemplate());
    view.resize(300, 200);
    view.setRegion(regionWithDistance(kMunich, 400, 400), false);
    rendered(view);
    // Every tile is asked for at the first drawing; once all are answered the
    // server has seen every request.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !server.paths.isEmpty() && view.pendingTileCount() == 0; }));
    rendered(view);
    EXPECT_EQ(view.pendingTileCount(), 0) << "the tiles are drawn from what arrived";
    // 400 m on 200 pixels is zoom 15.7: the tiles of zoom 16 around the centre.
    EXPECT_TRUE(server.paths.contains("/16/34864/22749.png")) << server.paths.join(' ').toStdString();
    for (const QString &path : std::as_const(server.paths)) {
        const QStringList parts = path.split('/');
        ASSERT_EQ(parts.size(), 4);
        EXPECT_EQ(parts[1], "16");
        // Two metres a pixel at zoom 16 make the view's 300 pixels about 376 tile pixels, 188 to
        // each side of the centre. That is less than one tile of 256, so no index is more than one
        // away.
        EXPECT_LE(std::abs(parts[2].toInt() - 34864), 1) << path.toStdString();
        EXPECT_LE(std::abs(parts[3].section('.', 0, 0).toInt() - 22749), 1) << path.toStdString();
    }
    // removeDuplicates() returns how many entries it took out, so 0 means no tile was requested
    // twice.
    EXPECT_EQ(server.paths.removeDuplicates(), 0);
}

TEST_F(GeoMapViewTest, AMissingTileIsAskedForOnceAndLeavesTheGrid)
{
    TileServer server({}, 404);
    TileSourceScope source(server.urlTemplate());
    view.resize(256, 256);
    view.setRegion(kWorld, false);
    rendered(view);
    // Both conditions are needed: the path shows that the request was made, the pending count that
    // its failure has reached the view.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return server.paths.size() == 1 && view.pendingTileCount() == 0; }));
    // Drawn again after its failure, the view does not ask for it again.
    const QImage image = rendered(view);
    EXPECT_EQ(view.pendingTileCount(), 0);
    EXPECT_EQ(server.paths, QStringList{"/0/0/0.png"});
    EXPECT_EQ(image.pixelColor(30, 30), QColor(0xe9, 0xe5, 0xdc));
}

TEST(GeoMapView, ClosingWithTilesUnderWayIsSafe)
{
    TileServer server({}, 0);
    TileSourceScope source(server.urlTemplate());
    QTemporaryDir cache;
    {
        GeoMapView view;
        view.setTileSource(mapTileSourceFromSettings);
        view.setTileCacheFolder(cache.path());
        view.resize(512, 512);
        view.setRegion(kWorld, false);
        rendered(view);
        // Four requests must be open when the block ends. This server does not close connections
        // itself, so its count falls to zero only once the client side lets go.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return server.paths.size() == 4; }));
    }
    // The replies' ends, delivered after the view has gone, touch nothing of it.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return server.connections == 0; }));
}

TEST_F(GeoMapViewTest, TilesServedFromFilesAreDrawn)
{
    QTemporaryDir tiles;
    QDir().mkpath(tiles.path() + "/0/0");
    QFile file(tiles.path() + "/0/0/0.png");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pngOfColour(QColor(20, 40, 220)));
    file.close();
    TileSourceScope source(QUrl::fromLocalFile(tiles.path()).toString() + "/{z}/{x}/{y}.png");
    view.resize(256, 256);
    view.setRegion(kWorld, false);
    // The first drawing only starts the loading, even for a local file, so the tile's colour must
    // not be there yet.
    EXPECT_NE(rendered(view).pixelColor(30, 30), QColor(20, 40, 220));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return rendered(view).pixelColor(30, 30) == QColor(20, 40, 220); }));
}

TEST_F(GeoMapViewTest, PinsSitAtTheirCoordinatesAndAreDrawn)
{
    struct Pin : GeoMapAnnotation {
        GeoCoordinate coordinate() const override { return kMunich; }
        QString title() const override { return {}; }
        QString subtitle() const override { return {}; }
    };
    view.resize(300, 200);
    view.setRegion(regionWithDistance(kMunich, 400, 400), false);
    // The region's centre falls on the middle of the 300 by 200 view. Pixel rows count downwards,
    // so a point further north has a smaller y.
    EXPECT_EQ(view.pointForCoordinate(kMunich), QPointF(150, 100));
    const QPointF north = view.pointForCoordinate({kMunich.latitude + 0.001, kMunich.longitude});
    const QPointF east = view.pointForCoordinate({kMunich.latitude, kMunich.longitude + 0.001});
    EXPECT_LT(north.y(), 100);
    EXPECT_NEAR(north.x(), 150, 1e-6);
    EXPECT_GT(east.x(), 150);
    EXPECT_NEAR(east.y(), 100, 1e-6);

    // Sampled 12 pixels above the coordinate, where the pin's drawing covers the map, and kept to
    // compare with and without the pin.
    const QColor background = rendered(view).pixelColor(150, 88);
    auto pin = std::make_shared<Pin>();
    view.addAnnotation(pin);
    // Adding the same pin twice must leave a single entry.
    view.addAnnotation(pin);
    EXPECT_EQ(view.annotations().size(), 1);
    EXPECT_NE(rendered(view).pixelColor(150, 88), background);
    view.removeAnnotations(view.annotations());
    EXPECT_TRUE(view.annotations().isEmpty());
    EXPECT_EQ(rendered(view).pixelColor(150, 88), background);
}

TEST_F(GeoMapViewTest, AnAnimatedRegionChangeEndsAtTheRegion)
{
    view.show();
    const GeoRegion target = regionWithDistance(kMunich, 400, 400);
    view.setRegion(target, true);
    // The view reports the target region at once, while the points it computes reach their final
    // place only when the animation ends.
    EXPECT_EQ(view.region(), target);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return view.pointForCoordinate(kMunich) == QPointF(256, 256); }));
}
