#pragma once
// An on-screen-display layer of the movie view (message line, error text,
// subtitles): shows the image it is given at the place its placement codes
// choose in the root layer's layout.
#include "View/ImageLayer.h"

class ZMovieOSDLayer : public ImageLayer {
public:
    ZMovieOSDLayer();

    int horizontalPlacement() const { return _horizontalPlacement; }
    void setHorizontalPlacement(int placement);
    int verticalPlacement() const { return _verticalPlacement; }
    void setVerticalPlacement(int placement);

    // The vertical margin as a fraction of the movie frame's height (of the
    // view's without a movie): the layer stands that far inside its edge.
    double verticalMargin() const { return _verticalMargin; }
    void setVerticalMargin(double fraction) { _verticalMargin = fraction; }

    // The layer's bounds become the image's size; a null image empties it.
    void setTextImage(const QImage &image);

private:
    int _horizontalPlacement = 0;
    int _verticalPlacement = 0;
    double _verticalMargin = 0;
};
