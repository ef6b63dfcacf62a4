#include "Platform/GstDecoderSetup.h"

#include "Platform/VideoDecoderThreads.h"

#include <gst/gst.h>
#include <gst/pbutils/pbutils.h>

namespace {

// Sets a property of an element where the element has it, of that type.
template <typename Value>
void setIfPresent(GstElement *element, const char *property, GType type, Value value)
{
    if (GParamSpec *spec = g_object_class_find_property(G_OBJECT_GET_CLASS(element), property);
        spec && G_TYPE_FUNDAMENTAL(spec->value_type) == type)
        g_object_set(element, property, value, nullptr);
}

// A libav decoder's thread type by its picture size, set when its caps come
// down, before it opens its libav decoder with them.
GstPadProbeReturn chooseThreadType(GstPad *, GstPadProbeInfo *info, gpointer decoder)
{
    GstEvent *event = GST_PAD_PROBE_INFO_EVENT(info);
    if (GST_EVENT_TYPE(event) != GST_EVENT_CAPS)
        return GST_PAD_PROBE_OK;
    GstCaps *caps = nullptr;
    gst_event_parse_caps(event, &caps);
    int width = 0, height = 0;
    if (const GstStructure *structure = caps ? gst_caps_get_structure(caps, 0) : nullptr) {
        gst_structure_get_int(structure, "width", &width);
        gst_structure_get_int(structure, "height", &height);
    }
    setIfPresent(GST_ELEMENT(decoder), "thread-type", G_TYPE_FLAGS,
                 guint(VideoDecoderThreads::typeFor(width, height)));
    return GST_PAD_PROBE_OK;
}

void setUpAddedElement(GstBin *, GstBin *, GstElement *element, gpointer)
{
    GstDecoderSetup::setUp(element);
}

// The discoverer's source sits in the decoding bin that makes its decoders.
void watchSourceBin(GstDiscoverer *, GstElement *source, gpointer)
{
    if (GstObject *bin = gst_object_get_parent(GST_OBJECT(source))) {
        g_signal_connect(bin, "deep-element-added", G_CALLBACK(&setUpAddedElement), nullptr);
        gst_object_unref(bin);
    }
}

}

// Left to themselves, libav decoders take one thread a processor, and each
// frame thread holds pictures of its own (80 MB more for a 1080p movie on
// eight processors): they get the FFmpeg engine's threads.
void GstDecoderSetup::setUp(GstElement *element)
{
    GstElementFactory *factory = gst_element_get_factory(element);
    const gchar *name = factory ? gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)) : nullptr;
    if (!name || !g_str_has_prefix(name, "avdec_"))
        return;
    setIfPresent(element, "max-threads", G_TYPE_INT, VideoDecoderThreads::count);
    if (g_object_class_find_property(G_OBJECT_GET_CLASS(element), "thread-type"))
        if (GstPad *sink = gst_element_get_static_pad(element, "sink")) {
            gst_pad_add_probe(sink, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, &chooseThreadType, element, nullptr);
            gst_object_unref(sink);
        }
    // With direct rendering the decoder's pictures, which libav keeps as
    // references, are copied once more for every picture pushed downstream
    // (a buffer it may not write): memory and a copy a picture.
    setIfPresent(element, "direct-rendering", G_TYPE_BOOLEAN, gboolean(FALSE));
}

void GstDecoderSetup::watchDiscoverer(GstDiscoverer *discoverer)
{
    g_signal_connect(discoverer, "source-setup", G_CALLBACK(&watchSourceBin), nullptr);
}
