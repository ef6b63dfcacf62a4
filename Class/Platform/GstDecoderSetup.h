#pragma once
// The set-up of GStreamer's libav decoders, in the playing pipeline and in
// the discovery of a file's tracks alike: two threads of the type their
// picture size asks for, and no direct rendering.
typedef struct _GstDiscoverer GstDiscoverer;
typedef struct _GstElement GstElement;

namespace GstDecoderSetup {

// Sets up the element when it is a libav decoder; any other is left alone.
void setUp(GstElement *element);

// Sets up every libav decoder the discoverer makes from now on. The
// discoverer decodes the first pictures of a file with decoders of its own,
// which left alone take frame threads, one a processor, each holding
// pictures of its own: tens of MB for a 1080p movie, the peak of its open.
void watchDiscoverer(GstDiscoverer *discoverer);

}
