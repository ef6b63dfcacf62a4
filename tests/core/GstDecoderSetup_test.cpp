// GStreamer's libav decoders in the discovery of a file's tracks: those of
// a watched discoverer get two slice threads and no direct rendering, as
// the playing pipeline's do; an unwatched one keeps GStreamer's defaults.
#include "Platform/GstDecoderSetup.h"
#include "support/MovieFixtures.h"

#include <QUrl>
#include <gst/gst.h>
#include <gst/pbutils/pbutils.h>
#include <gtest/gtest.h>

#include <vector>

using TestSupport::FfmpegFixture;
using TestSupport::testSource;

namespace {

// Two seconds of 640x360 H.264 at 25 pictures a second. Its single video stream is why the test
// expects exactly one decoder.
const FfmpegFixture h264File("gst-decoder-setup.mp4", testSource("640x360", 25, 2) +
                                                          QStringList{"-c:v", "libx264", "-pix_fmt", "yuv420p"});

// The libav decoders a discovery makes, kept until the end.
struct Decoders {
    // Each pointer holds a reference taken in added(), so the decoders outlive the discoverer and
    // their properties can still be read after it is released. The destructor gives the references
    // back.
    std::vector<GstElement *> elements;

    ~Decoders()
    {
        for (GstElement *element : elements)
            gst_object_unref(element);
    }
    static void added(GstBin *, GstBin *, GstElement *element, gpointer self)
    {
        GstElementFactory *factory = gst_element_get_factory(element);
        // An element made without a factory has none to ask, hence the null check. GStreamer names
        // its libav decoders with the prefix avdec_, so parsers, demuxers and other decoders are
        // passed over.
        if (factory && g_str_has_prefix(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)), "avdec_"))
            static_cast<Decoders *>(self)->elements.push_back(GST_ELEMENT(gst_object_ref(element)));
    }
    // The discoverer does not expose its pipeline, so the source's parent bin is the way in:
    // deep-element-added also reports elements added to bins nested inside it, where the decoder
    // appears. The parent comes with a reference of its own, released once the handler is
    // connected.
    static void sourceSetUp(GstDiscoverer *, GstElement *source, gpointer self)
    {
        GstObject *bin = gst_object_get_parent(GST_OBJECT(source));
        ASSERT_TRUE(bin);
        g_signal_connect(bin, "deep-element-added", G_CALLBACK(&added), self);
        gst_object_unref(bin);
    }
};

}

TEST(GstDecoderSetup, TheDecodersOfAWatchedDiscovererGetTwoSliceThreadsWithoutDirectRendering)
{
    gst_init(nullptr, nullptr);
    const struct {
        bool watched;
        int maxThreads;
        guint threadType;
        // For the unwatched discoverer the 0, 0 and TRUE are the decoder's own defaults, with
        // thread count and type left to libav.
        gboolean directRendering;
    } cases[] = {{true, 2, 2, FALSE}, {false, 0, 0, TRUE}};
    const QByteArray uri = QUrl::fromLocalFile(h264File.path()).toEncoded();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.watched);
        GError *error = nullptr;
        GstDiscoverer *discoverer = gst_discoverer_new(10 * GST_SECOND, &error);
        ASSERT_TRUE(discoverer) << (error ? error->message : "");
        if (c.watched)
            GstDecoderSetup::watchDiscoverer(discoverer);
        Decoders decoders;
        g_signal_connect(discoverer, "source-setup", G_CALLBACK(&Decoders::sourceSetUp), &decoders);
        GstDiscovererInfo *info = gst_discoverer_discover_uri(discoverer, uri.constData(), &error);
        ASSERT_TRUE(info) << (error ? error->message : "");
        EXPECT_EQ(gst_discoverer_info_get_result(info), GST_DISCOVERER_OK);
        g_object_unref(info);
        g_object_unref(discoverer);
        ASSERT_EQ(decoders.elements.size(), 1u);
        // The starting values match neither case, so a property that was not written fails the
        // comparison.
        int maxThreads = -1;
        guint threadType = 99;
        gboolean directRendering = 99;
        g_object_get(decoders.elements[0], "max-threads", &maxThreads, "thread-type", &threadType,
                     "direct-rendering", &directRendering, nullptr);
        EXPECT_EQ(maxThreads, c.maxThreads);
        EXPECT_EQ(threadType, c.threadType);
        EXPECT_EQ(directRendering, c.directRendering);
    }
}
