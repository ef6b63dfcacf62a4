#pragma once
// The layer that shows a movie's pictures; one kind per movie engine.
#include "View/Layer.h"

class ZMovie;

class ZMovieLayer : public Layer {
public:
    virtual ZMovie *movie() const = 0;
    virtual void setMovie(ZMovie *movie) = 0;
    // The size the picture is shown at before fitting: the movie's size under
    // its aspect-ratio mode; empty without a movie.
    virtual QSizeF pictureSize() const = 0;
    // How many pictures the layer has taken and drawn since it was made.
    virtual uint64_t picturesShown() const { return 0; }
    // It holds a picture taken and not yet drawn.
    virtual bool hasUndrawnPicture() const { return false; }
};
