/*
 * Sends one slider value to a picture control and words the message about it. The result is read
 * back from the control after setting, so it reflects what the control kept rather than what was
 * sent.
 */
#include "PictureColorControl.h"

#include "Platform/Localization.h"
#include "Shared/ZelvikFunctions.h"
#include "View/MoviePictureControls.h"

float applyPictureColor(MoviePictureControls *controls, int tag, double value)
{
    const float rounded = roundToHalfTenths(float(value));
    if (!controls)
        return rounded;
    switch (tag) {
    case BrightnessTag:
        controls->setBrightness(rounded);
        return controls->brightness();
    case ContrastTag:
        controls->setContrast(rounded);
        return controls->contrast();
    // Any tag other than brightness and contrast lands here, so callers must rule out foreign tags
    // first.
    default:
        controls->setSaturation(rounded);
        return controls->saturation();
    }
}

QString pictureColorMessage(int tag, float value)
{
    // The tag is the index, so the order must follow the tag values and the tag must be 0 to 2.
    static const char *const names[] = {"Brightness", "Contrast", "Saturation"};
    return QStringLiteral("%1 %2").arg(ZLocalized(names[tag])).arg(double(value), 0, 'f', 2);
}
